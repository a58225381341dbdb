// The one drawing surface of every printed page: printer, metafile recorder,
// preview and the designer's screen all draw through this interface.
//
// Coordinates are device pixels. Rectangles are given as the platform gives
// them (left, top, right, bottom), the right and bottom edges outside the
// area. A device reports the four capabilities the layout geometry needs:
// pixels per inch on each axis and the physical offset of the printable area
// from the paper edge (0 on everything but a real printer).
//
// State (font, pen, brush, extra character spacing) is set first and used by
// the drawing calls that follow, as on a canvas. Text is measured on the
// device it is drawn on. A backslash in text is the yen sign of the Japanese
// code page (byte 0x5C) and is always drawn and measured as "¥".
#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QString>

namespace nm {

struct DeviceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const DeviceRect&) const = default;
};

// A font as a device selects it: the face name as the layout gives it, the
// character (em) height in device pixels, style and text colour.
struct DeviceFont {
    QString name;
    int height = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
    bool operator==(const DeviceFont&) const = default;
};

// Format flags of formatted text output, with the values the layouts and
// drawing routines use.
enum TextFormat : unsigned {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextWordBreak = 16,
    kTextSingleLine = 32,
    kTextCalcRect = 1024,
    kTextNoPrefix = 2048,
};

// The text as the device shows it: every backslash becomes the yen sign.
QString YenDisplayText(const QString& text);

class DrawingDevice {
public:
    virtual ~DrawingDevice() = default;

    virtual int LogPixelsX() const = 0;
    virtual int LogPixelsY() const = 0;
    virtual int PhysicalOffsetX() const { return 0; }
    virtual int PhysicalOffsetY() const { return 0; }

    const DeviceFont& Font() const { return font_; }
    void SetFont(const DeviceFont& font) { font_ = font; }
    // Font size in points at this device's vertical resolution, as a canvas
    // keeps it: height = points x pixels per inch / 72, rounded.
    int FontSize() const;
    void SetFontSize(int points);

    const QPen& Pen() const { return pen_; }
    void SetPen(const QPen& pen) { pen_ = pen; }
    const QBrush& Brush() const { return brush_; }
    void SetBrush(const QBrush& brush) { brush_ = brush; }
    // Extra pixels after every character of text output and measurement.
    int CharacterExtra() const { return characterExtra_; }
    void SetCharacterExtra(int pixels) { characterExtra_ = pixels; }

    // A line from (x1, y1) to (x2, y2) with the pen.
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // The rectangle filled with the brush, no outline.
    virtual void FillRect(const DeviceRect& rect) = 0;
    // An ellipse inside the rectangle, outlined with the pen and filled with
    // the brush.
    virtual void Ellipse(const DeviceRect& rect) = 0;
    // The picture stretched into the rectangle.
    virtual void StretchDraw(const DeviceRect& rect, const QImage& image) = 0;
    // Output is clipped to the rectangle until ResetClip.
    virtual void SetClipRect(const DeviceRect& rect) = 0;
    virtual void ResetClip() = 0;

    // One line of text with its top left corner at (x, y), in the font's
    // colour; on a background of the brush colour unless the brush is clear.
    void TextOut(int x, int y, const QString& text);
    // Width of the text in the current font, extra spacing included.
    int TextWidth(const QString& text);
    // Height of a line of text in the current font.
    int TextHeight(const QString& text);

    // Formatted text output: the text broken into lines (at CR LF, and with
    // kTextWordBreak between words and Japanese characters where a line
    // would pass the right edge), aligned by kTextLeft/Center/Right and
    // clipped to the rectangle. With kTextCalcRect nothing is drawn and the
    // rectangle is set to the extent of the text. Returns the text height.
    int DrawFormattedText(DeviceRect& rect, unsigned format, const QString& text);

protected:
    // Output and measurement of text that is already in display form.
    virtual void DrawTextLine(int x, int y, const QString& text) = 0;
    virtual int MeasureTextWidth(const QString& text) = 0;
    virtual int MeasureLineHeight() = 0;

private:
    DeviceFont font_;
    QPen pen_{Qt::black, 1};
    QBrush brush_{Qt::white};
    int characterExtra_ = 0;
};

}  // namespace nm
