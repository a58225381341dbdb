// A drawing device that writes down what it is asked to draw, one line per
// primitive with the state that shapes it, so tests compare drawings
// without pixels. Text is measured as the metafile recorder measures it.
#pragma once

#include "device/device_fonts.h"
#include "device/drawing_device.h"

#include <QFontMetrics>
#include <QStringList>

namespace nm::test {

// Records each primitive drawn on it as one line of text in the public `lines` list, in call
// order, with the pen, brush or font state that shapes it, so a test can compare the list instead
// of pixels. Nothing is rasterised. Text widths and line heights come from QFontMetrics of the
// current device font, so layout done through this device matches the measuring that the
// recorder's text lines reflect.
class PrimitiveLog : public DrawingDevice {
public:
    // The resolution and offsets are only reported back through the four getters below; no
    // recorded coordinate is scaled or shifted by them.
    explicit PrimitiveLog(int dpi = 254, int offsetX = 0, int offsetY = 0)
        : dpi_(dpi), offsetX_(offsetX), offsetY_(offsetY) {}

    int LogPixelsX() const override { return dpi_; }
    int LogPixelsY() const override { return dpi_; }
    int PhysicalOffsetX() const override { return offsetX_; }
    int PhysicalOffsetY() const override { return offsetY_; }

    void DrawLine(int x1, int y1, int x2, int y2) override {
        lines << QString("line %1,%2-%3,%4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(PenText());
    }
    void FillRect(const DeviceRect& r) override {
        // A fill with no brush adds no line at all, so an invisible fill never shows up in the
        // log.
        if (Brush().style() == Qt::NoBrush) return;
        lines << QString("fill %1 %2").arg(RectText(r), Brush().color().name());
    }
    void Ellipse(const DeviceRect& r) override {
        lines << QString("ellipse %1 %2 %3").arg(RectText(r), PenText(),
                                                 Brush().style() == Qt::NoBrush ? "clear" : Brush().color().name());
    }
    void StretchDraw(const DeviceRect& r, const QImage& image) override {
        lines << QString("picture %1 %2x%3").arg(RectText(r)).arg(image.width()).arg(image.height());
    }
    void SetClipRect(const DeviceRect& r) override { lines << "clip " + RectText(r); }
    void ResetClip() override { lines << "noclip"; }

    static QString RectText(const DeviceRect& r) {
        return QString("%1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    }

    QStringList lines;

protected:
    void DrawTextLine(int x, int y, const QString& text) override {
        const DeviceFont& f = Font();
        lines << QString("text %1,%2 \"%3\" font %4/%5%6%7 %8 extra %9 back %10")
                     .arg(x).arg(y).arg(text, f.name).arg(f.height)
                     .arg(f.bold ? " bold" : "", f.underline ? " underline" : "", f.color.name())
                     .arg(CharacterExtra())
                     .arg(Brush().style() == Qt::NoBrush ? "clear" : Brush().color().name());
    }
    // The width is summed one character at a time, so no kerning applies: "ab" with advances 10
    // and 12 and an extra of 2 gives 10+2+12+2 = 26.
    int MeasureTextWidth(const QString& text) override {
        const QFontMetrics metrics(ToQFont(Font()));
        int width = 0;
        for (QChar c : text) width += metrics.horizontalAdvance(c) + CharacterExtra();
        return width;
    }
    int MeasureLineHeight() override { return QFontMetrics(ToQFont(Font())).height(); }

private:
    QString PenText() const {
        // The pen style is written as its Qt::PenStyle number, not by name.
        return QString("pen %1/%2/%3").arg(Pen().width()).arg(int(Pen().style())).arg(Pen().color().name());
    }
    int dpi_, offsetX_, offsetY_;
};

}  // namespace nm::test
