// The screen side shared by every printable layout object: a widget whose
// bounds are its screen geometry and whose painting goes through a drawing
// device, so the designer's screen and the tests see the same primitives.
#pragma once

#include "device/painter_device.h"
#include "layoutobjects/layout_object_visitor.h"

#include <QWidget>

namespace nm {

class TNMLayoutControl : public QWidget {
public:
    explicit TNMLayoutControl(QWidget* owner) : QWidget(owner) {}

    // Paints the object in its own client coordinates on `device`.
    virtual void PaintOn(DrawingDevice& device) = 0;
    // Calls the visitor's function for the object's class.
    virtual void Accept(LayoutObjectVisitor& visitor) = 0;
    // Repaint after a change of pen, brush or font.
    void StyleChanged() { update(); }

protected:
    void paintEvent(QPaintEvent*) override;
};

// A device that measures text as the screen shows it and draws nothing.
PainterDevice& ScreenMeasureDevice();

}  // namespace nm
