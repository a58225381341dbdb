// Drawing of the tool button pictures.
#include "shell/window/tool_icons.h"

#include "controls/program_pictures.h"

#include <QPainter>
#include <QPixmap>

#include <map>

namespace nm {

namespace {
// Tile colour of a chip by toolbar number. Toolbar 5 and any number outside 1 to 4 get the grey
// default.
QColor tileColour(int toolbar) {
    switch (toolbar) {
    case 1: return QColor(30, 90, 170);
    case 2: return QColor(20, 130, 90);
    case 3: return QColor(150, 90, 20);
    case 4: return QColor(140, 40, 110);
    default: return QColor(90, 90, 90);
    }
}

// Standard actions take the icon theme's picture, the estimating commands
// pictures of their own (resources/icons/LICENSES names each source).
const std::map<QString, QString>& pictureNames() {
    // Built once, on the first call. Keys are tool button component names; values are the names
    // handed to programPicture. A component absent here has no picture name.
    static const std::map<QString, QString> names{
        // ToolBar1
        {QStringLiteral("SpBtn3"), QStringLiteral("document-new")},
        {QStringLiteral("SpBtn4"), QStringLiteral("document-open")},
        {QStringLiteral("SpHyo"), QStringLiteral("view-list-text")},
        {QStringLiteral("SpSave"), QStringLiteral("document-save")},
        {QStringLiteral("SpMail"), QStringLiteral("mail-send")},
        {QStringLiteral("SpPrt"), QStringLiteral("document-print")},
        // ToolBar2
        {QStringLiteral("SpUekai"), QStringLiteral("go-up")},
        {QStringLiteral("SpSitakai"), QStringLiteral("go-down")},
        {QStringLiteral("SpHaba"), QStringLiteral("zoom-fit-width")},
        {QStringLiteral("SpTree"), QStringLiteral("view-list-tree")},
        {QStringLiteral("SpKin"), QStringLiteral("amount-display")},
        {QStringLiteral("SpKinSet"), QStringLiteral("amount-setting")},
        {QStringLiteral("SpSai"), QStringLiteral("recalculate")},
        {QStringLiteral("SpDEdit"), QStringLiteral("table-input")},
        {QStringLiteral("SpPEdit"), QStringLiteral("document-properties")},
        {QStringLiteral("SpFuku"), QStringLiteral("composite-price")},
        {QStringLiteral("SpFuEdit"), QStringLiteral("composite-edit")},
        {QStringLiteral("SpAuto"), QStringLiteral("auto-master")},
        // ToolBar3
        {QStringLiteral("SpSort"), QStringLiteral("view-sort-ascending")},
        {QStringLiteral("SpTanHen"), QStringLiteral("convert-price")},
        {QStringLiteral("SpGenHen"), QStringLiteral("convert-cost")},
        {QStringLiteral("SpSuHen"), QStringLiteral("convert-quantity")},
        {QStringLiteral("SpMSuHen"), QStringLiteral("convert-estimate-quantity")},
        {QStringLiteral("SpGSuHen"), QStringLiteral("convert-cost-quantity")},
        {QStringLiteral("SpKakeHen"), QStringLiteral("convert-rate")},
        // ToolBar4
        {QStringLiteral("SpBtn24"), QStringLiteral("misc-rate-1")},
        {QStringLiteral("SpBtn25"), QStringLiteral("misc-rate-2")},
        {QStringLiteral("SpBtn21"), QStringLiteral("labour-cost")},
        {QStringLiteral("SpBtn22"), QStringLiteral("total-percent")},
        {QStringLiteral("SpBtn23"), QStringLiteral("range-percent")},
        {QStringLiteral("SpKinP"), QStringLiteral("amount-percent")},
        {QStringLiteral("SpTanP"), QStringLiteral("price-percent")},
        {QStringLiteral("SpGenP"), QStringLiteral("cost-percent")},
        {QStringLiteral("SpTeiP"), QStringLiteral("list-price-percent")},
        {QStringLiteral("SpKakeP"), QStringLiteral("rate-percent")},
        {QStringLiteral("SpTMoji"), QStringLiteral("price-text")},
        // ToolBar5
        {QStringLiteral("SpSum"), QStringLiteral("subtotal-line")},
        {QStringLiteral("SpZei"), QStringLiteral("tax-line")},
        {QStringLiteral("SpRem"), QStringLiteral("remark-line")},
        {QStringLiteral("SpNyu"), QStringLiteral("payment-line")},
        {QStringLiteral("SBKake1"), QStringLiteral("rate-switch")},
    };
    return names;
}
}  // namespace

QString toolButtonPictureName(const QString& component) {
    const auto it = pictureNames().find(component);
    // An unknown component gives an empty name, which toolButtonIcon treats the same as a missing
    // picture.
    return it == pictureNames().end() ? QString() : it->second;
}

QIcon toolButtonIcon(int toolbar, const QString& component, const QString& caption, int size) {
    // A null icon, from an empty name or a picture programPicture cannot supply, falls through to
    // the drawn chip. This way every button gets a picture.
    const QIcon picture = programPicture(toolButtonPictureName(component), kToolPictureInset);
    return picture.isNull() ? toolButtonChip(toolbar, caption, size) : picture;
}

QIcon toolButtonChip(int toolbar, const QString& caption, int size) {
    QPixmap pixmap(size, size);
    // A transparent fill lets the area outside the rounded corners show the toolbar behind.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tileColour(toolbar));
    // The half-pixel offset and the size minus one keep the antialiased edge inside the pixmap.
    // The corner radius is a sixth of the size: 3 pixels at 18, 6 at 36.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont font;
    // Integer two-thirds of the tile: 18 gives a 12-pixel font, 36 gives 24.
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // Only the caption's first character is drawn. An empty caption leaves a plain tile.
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, caption.left(1));
    return QIcon(pixmap);
}

}  // namespace nm
