// The splash and version window: a drawn picture with the product's name and
// version.
#include "shell/window/splash_form.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace nm {

// The window has no title bar or border and a fixed 480 by 300 size, so the picture below can be
// drawn to exact pixel offsets.
TFrmSpr::TFrmSpr(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmSpr"));
    setFixedSize(480, 300);
    // The window's own centre is moved onto the centre of the primary screen's available area;
    // without a primary screen it keeps the position Qt gives it.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFrmSpr::showNow() {
    show();
    raise();
    // repaint draws at once, and processEvents then handles pending show and paint events while
    // ignoring user input, so the picture appears even while the caller is still busy starting up.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmSpr::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Bevel3 frames the picture Image1, which fills its client area.
    const QRect frame = rect().adjusted(6, 6, -7, -7);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(frame);
    // The gradient starts one pixel inside the frame's top-left and is filled after the border is
    // drawn.
    const QRect image = frame.adjusted(1, 1, 0, 0);
    QLinearGradient sky(image.topLeft(), image.bottomLeft());
    sky.setColorAt(0.0, QColor(0, 64, 128));
    sky.setColorAt(1.0, QColor(0, 128, 128));
    p.fillRect(image, sky);

    p.setPen(Qt::white);
    QFont title(font());
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    // Each text is placed by moving the image rectangle's edge: the title 40 px below the top, the
    // subtitle 110 px below, and the version 16 px in from the right and 14 px up from the bottom.
    p.drawText(image.adjusted(0, 40, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("ネモリア"));
    QFont sub(font());
    sub.setPixelSize(18);
    p.setFont(sub);
    p.drawText(image.adjusted(0, 110, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("for Windows Ver.8"));
    QFont small(font());
    small.setPixelSize(13);
    p.setFont(small);
    p.drawText(image.adjusted(0, 0, -16, -14), Qt::AlignRight | Qt::AlignBottom,
               QString::fromLatin1(kVersionLabel));
}

void TFrmSpr::mousePressEvent(QMouseEvent* event) {
    // Only a modal showing is ended by a click, which is the version box run with exec; the splash
    // ignores clicks, and the base handler receives the event in both cases.
    if (isModal()) accept();
    QDialog::mousePressEvent(event);
}

}  // namespace nm
