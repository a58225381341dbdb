// A drawing device over a QPainter: the printer's page, the preview and the
// designer's screen. The painter's paint device measures the text, and
// the text is drawn as it is measured, extra character spacing included.
#pragma once

#include "device/drawing_device.h"

class QPainter;

namespace nm {

struct DeviceFace;
struct FaceLine;

struct DeviceCaps {
    int dpiX = 96;
    int dpiY = 96;
    int offsetX = 0;
    int offsetY = 0;
};

class PainterDevice : public DrawingDevice {
public:
    PainterDevice() = default;
    PainterDevice(QPainter* painter, const DeviceCaps& caps) : painter_(painter), caps_(caps) {}
    void SetPainter(QPainter* painter, const DeviceCaps& caps) {
        painter_ = painter;
        caps_ = caps;
    }

    int LogPixelsX() const override { return caps_.dpiX; }
    int LogPixelsY() const override { return caps_.dpiY; }
    int PhysicalOffsetX() const override { return caps_.offsetX; }
    int PhysicalOffsetY() const override { return caps_.offsetY; }

    void DrawLine(int x1, int y1, int x2, int y2) override;
    void FillRect(const DeviceRect& rect) override;
    void Ellipse(const DeviceRect& rect) override;
    void StretchDraw(const DeviceRect& rect, const QImage& image) override;
    void SetClipRect(const DeviceRect& rect) override;
    void ResetClip() override;

protected:
    void DrawTextLine(int x, int y, const QString& text) override;
    int MeasureTextWidth(const QString& text) override;
    int MeasureLineHeight() override;

private:
    void UsePen();
    // The text as this device sets it, for measuring and drawing alike.
    FaceLine LayOut(const DeviceFace& face, const QString& text) const;
    QPainter* painter_ = nullptr;
    DeviceCaps caps_;
};

// The pen as the painter draws it: a width of 0 or 1 is one device pixel.
QPen PainterPen(const QPen& pen);

}  // namespace nm
