// TFrmSpr: the splash window shown while the program starts, and the version
// box of the Help menu (the same window shown modally; a click closes it).
#pragma once

#include <QDialog>

namespace nm {

inline constexpr char kVersionLabel[] = "Version 8.0.15";

class TFrmSpr : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSpr(QWidget* parent = nullptr);

    // Shows the window at once, without waiting for the event loop.
    void showNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Image1Click / Shape1MouseDown: closes the window when it is shown
    // modally as the version box; does nothing while it is the splash.
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace nm
