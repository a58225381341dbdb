// The clickable colour box.
#include "shell/options/colour_shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace nm {

ColourShape::ColourShape(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // The size is fixed at 40 by 20 pixels.
    setFixedSize(40, 20);
    setCursor(Qt::PointingHandCursor);
}

void ColourShape::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void ColourShape::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // The colour fills only the area inside the frame. The painter is ended before the base class
    // paints, so the frame is drawn over the fill.
    p.fillRect(contentsRect(), colour_);
    p.end();
    QFrame::paintEvent(event);
}

void ColourShape::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // The callback runs only for a left-button release inside the shape, so pressing and then
    // dragging off does not fire it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onMouseUp) onMouseUp();
}

}  // namespace nm
