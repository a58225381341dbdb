// Layout units (0.1 mm) to device pixels, and the pen weights of printing.
//
// Positions are measured from the paper edge: a converted position has the
// device's physical offset subtracted, while widths and heights are
// converted by themselves, so an object's size in pixels does not depend on
// where it stands.
#pragma once

#include "device/drawing_device.h"

#include <optional>

namespace nm {

// The form that owns the printed objects. Once its Tag is non-zero (the
// user cancelled the print) the drawing routines leave the device alone.
struct TPrintOwner {
    TPrintOwner() = default;
    explicit TPrintOwner(int tag) : Tag(tag) {}

    int Tag = 0;
    // The designer's preview and print: texts and pictures are drawn as the
    // designer shows them (see DrawItemText and DrawImageItem).
    bool DesignerDrawing = false;
    // The clip rectangle the owner has set on the device (a band), which a
    // text or picture clipped to its own box puts back afterwards.
    std::optional<DeviceRect> ClipInForce;
};

// x + 0.5 or x - 0.5, truncated toward zero: 2.5 -> 3, -2.5 -> -3.
int RoundHalfAway(long double x);
// 0.1 mm to pixels at `pixelsPerInch`, each axis a routine of its own.
int MmToDeviceX(int pixelsPerInch, long double value);
int MmToDeviceY(int pixelsPerInch, long double value);

// Scales the device's pen: widths 1, 2 and 3 are line weights that become
// dpi div 90, 60 and 40 on devices of 180 pixels per inch and more (dpi of
// the x axis for vertical lines, of the y axis otherwise).
void ScalePenWidth(const TPrintOwner& owner, DrawingDevice& device, bool vertical);

// The device rectangle of an object at `size` (0.1 mm) moved by the offsets
// (0.1 mm).
template <typename SizeType>
DeviceRect DeviceRectOf(DrawingDevice& device, const SizeType& size, long double offsetX,
                        long double offsetY) {
    DeviceRect r;
    r.left = MmToDeviceX(device.LogPixelsX(), size.Left() + offsetX) - device.PhysicalOffsetX();
    r.top = MmToDeviceY(device.LogPixelsY(), size.Top() + offsetY) - device.PhysicalOffsetY();
    r.right = r.left + MmToDeviceX(device.LogPixelsX(), size.Width());
    r.bottom = r.top + MmToDeviceY(device.LogPixelsY(), size.Height());
    return r;
}

}  // namespace nm
