// A drawing device that records one page as an Enhanced Metafile.
//
// The metafile's reference device is the page itself at the resolution
// given, so that its logical units are the device pixels the drawing
// routines compute and any EMF reader places the page at its real size.
// Text is measured as the player and the preview measure it (fonts by pixel
// height), and every text record carries its character spacing.
#pragma once

#include "device/drawing_device.h"

#include <QByteArray>
#include <QSizeF>

#include <optional>

namespace nm {

class EmfRecorder : public DrawingDevice {
public:
    // A page of `pageSizeMm` (width, height in mm) at `dpi` pixels per inch
    // on both axes. A size or resolution that is not positive is taken as
    // the smallest valid one (1 mm, 1 pixel per inch).
    EmfRecorder(QSizeF pageSizeMm, int dpi);

    int LogPixelsX() const override { return dpi_; }
    int LogPixelsY() const override { return dpi_; }

    void DrawLine(int x1, int y1, int x2, int y2) override;
    void FillRect(const DeviceRect& rect) override;
    void Ellipse(const DeviceRect& rect) override;
    void StretchDraw(const DeviceRect& rect, const QImage& image) override;
    void SetClipRect(const DeviceRect& rect) override;
    void ResetClip() override;

    // The complete metafile: header, the records drawn so far, end record.
    QByteArray Finish() const;

protected:
    void DrawTextLine(int x, int y, const QString& text) override;
    int MeasureTextWidth(const QString& text) override;
    int MeasureLineHeight() override;

private:
    void Record(uint32_t type, const QByteArray& body);
    void Include(int left, int top, int right, int bottom);
    void SelectPen(const QPen& pen);
    void SelectBrush(const QBrush& brush);
    void SelectFont();

    QSizeF pageMm_;
    int dpi_;
    QByteArray records_;
    uint32_t recordCount_ = 0;
    bool hasBounds_ = false;
    int boundLeft_ = 0, boundTop_ = 0, boundRight_ = -1, boundBottom_ = -1;
    bool clipped_ = false;
    // What the metafile has selected, to write a selection only on change.
    std::optional<QPen> pen_;
    std::optional<QBrush> brush_;
    std::optional<DeviceFont> font_;
    std::optional<uint32_t> bkMode_;
    std::optional<uint32_t> bkColor_;
    std::optional<uint32_t> textColor_;
};

}  // namespace nm
