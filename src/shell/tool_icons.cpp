// Drawing of the tool button pictures.
#include "shell/tool_icons.h"

#include <QPainter>
#include <QPixmap>

namespace nm {

namespace {
// Toolbars 1 to 4 each get their own colour; any other number, ToolBar5 included, gets grey.
QColor tileColour(int toolbar) {
    switch (toolbar) {
    case 1: return QColor(30, 90, 170);
    case 2: return QColor(20, 130, 90);
    case 3: return QColor(150, 90, 20);
    case 4: return QColor(140, 40, 110);
    default: return QColor(90, 90, 90);
    }
}
}  // namespace

// The tile is inset half a pixel with a corner radius of size / 6, and the letter is bold at two
// thirds of the size. At 18 pixels this gives radius 3 and a 12-pixel font. An empty caption gives
// a bare tile.
QIcon toolButtonIcon(int toolbar, const QString& caption, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tileColour(toolbar));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont font;
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, caption.left(1));
    return QIcon(pixmap);
}

}  // namespace nm
