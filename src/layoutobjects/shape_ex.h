// TNMShapeEx: a rectangle, ellipse or set of frame lines of a layout.
#pragma once

#include "layoutobjects/layout_control.h"
#include "layoutobjects/printable_size.h"

namespace nm {

// Stored as one byte 0-5 in the layouts.
enum TNMShapeType : uint8_t {
    nmsRectangle = 0,
    nmsCircle = 1,
    nmsVerLine = 2,
    nmsHorLine = 3,
    nmsTopAndBottom = 4,
    nmsRightAndLeft = 5,
};

// Which edges of its frame a shape draws (an ellipse draws none).
struct ShapeEdges {
    bool left, top, bottom, right;
};
ShapeEdges EdgesOf(TNMShapeType shape);

class TNMShapeEx : public TNMLayoutControl {
public:
    void Accept(LayoutObjectVisitor& visitor) override { visitor.VisitShape(*this); }
    explicit TNMShapeEx(QWidget* owner = nullptr);

    TNMPrintableSize Size;
    int16_t Page = 1;

    TNMShapeType Shape() const { return shape_; }
    void SetShape(TNMShapeType shape);
    const QPen& Pen() const { return pen_; }
    void SetPen(const QPen& pen);
    const QBrush& Brush() const { return brush_; }
    void SetBrush(const QBrush& brush);

    void PaintOn(DrawingDevice& device) override;

private:
    TNMShapeType shape_ = nmsRectangle;
    QPen pen_{Qt::black, 1, Qt::SolidLine};
    QBrush brush_{Qt::white};
};

}  // namespace nm
