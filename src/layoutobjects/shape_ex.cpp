// The shape of a layout.
#include "layoutobjects/shape_ex.h"

namespace nm {

// The flags are in the order left, top, bottom, right. A rectangle sets all four, a vertical line
// only left, a horizontal line only top, top-and-bottom top and bottom, right-and-left left and
// right, and a circle none.
ShapeEdges EdgesOf(TNMShapeType s) {
    return {s == nmsRectangle || s == nmsVerLine || s == nmsRightAndLeft,
            s == nmsRectangle || s == nmsHorLine || s == nmsTopAndBottom,
            s == nmsRectangle || s == nmsTopAndBottom,
            s == nmsRectangle || s == nmsRightAndLeft};
}

TNMShapeEx::TNMShapeEx(QWidget* owner) : TNMLayoutControl(owner) {
    resize(65, 65);
}

void TNMShapeEx::SetShape(TNMShapeType shape) {
    // Setting the shape it already has returns early, so no repaint is queued.
    if (shape == shape_) return;
    shape_ = shape;
    update();
}

void TNMShapeEx::SetPen(const QPen& pen) {
    pen_ = pen;
    StyleChanged();
}

void TNMShapeEx::SetBrush(const QBrush& brush) {
    brush_ = brush;
    StyleChanged();
}

void TNMShapeEx::PaintOn(DrawingDevice& device) {
    const int w = width(), h = height();
    device.SetPen(pen_);
    device.SetBrush(brush_);
    if (shape_ == nmsCircle) {
        device.Ellipse({0, 0, w, h});
        return;
    }
    // Thick pens are drawn twice as wide on the bound itself; thin pens on
    // the last pixel inside it.
    int offset = -1;
    // A 3-pixel pen is drawn 6 wide with the bottom and right lines on h and w. A 1-pixel pen
    // keeps its width, and those lines go on h-1 and w-1.
    if (pen_.width() >= 2) {
        QPen wide = pen_;
        wide.setWidth(pen_.width() * 2);
        device.SetPen(wide);
        offset = 0;
    }
    // The fill comes before the edges so that the lines stay on top of it.
    device.FillRect({0, 0, w, h});
    const ShapeEdges edges = EdgesOf(shape_);
    if (edges.left) device.DrawLine(0, 0, 0, h);
    if (edges.top) device.DrawLine(0, 0, w, 0);
    if (edges.bottom) device.DrawLine(0, h + offset, w, h + offset);
    if (edges.right) device.DrawLine(w + offset, 0, w + offset, h);
}

}  // namespace nm
