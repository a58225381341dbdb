// A coloured box that the user clicks to choose a colour (the shapes of the
// options dialog: line-kind colours, the automatic master's colour, the
// line-number column and the guide backgrounds).
#pragma once

#include <QColor>
#include <QFrame>
#include <functional>

namespace nm {

class ColourShape : public QFrame {
    Q_OBJECT
public:
    explicit ColourShape(QWidget* parent = nullptr);

    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);

    // Runs on a click released over the shape.
    std::function<void()> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor colour_ = Qt::white;
};

}  // namespace nm
