/*
 * Runs the question of whether a linked header grid should be deleted, makes a new header grid for
 * a grid, and lets go of a link. TFrDlg1 is a message box with three added buttons, and Answer
 * maps the button that closed it to an UnlinkAnswer. NewHeaderGrid takes the header from the
 * selection that follows CrtNewLink. ReleaseHeaderGrid writes through the GridLink references, so
 * the calling grid's own link fields are cleared.
 */
#include "designer/dialogs/grids/header_grid_link.h"

#include "designer/editing/designer_host.h"
#include "designer/files/surface_page.h"
#include "designer/page/page_model.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

#include <QPushButton>

namespace nm::designer {

TFrDlg1::TFrDlg1(QWidget* parent)
    : QMessageBox(QMessageBox::Question, QStringLiteral("確認"),
                  QStringLiteral("この明細グリッドは明細ヘッダーグリッドとリンクしています。\n"
                                 "リンクしている明細ヘッダーグリッドを削除しますか？"),
                  QMessageBox::NoButton, parent) {
    setObjectName(QStringLiteral("FrDlg1"));
    // The buttons are kept so that Answer can compare them with clickedButton. Closing the box any
    // other way leaves Cancel as the answer.
    BtnDelete = addButton(QStringLiteral("削除する(&D)"), QMessageBox::DestructiveRole);
    BtnUnlink = addButton(QStringLiteral("リンクを解除(&U)"), QMessageBox::ActionRole);
    BtnCancel = addButton(QStringLiteral("キャンセル(&C)"), QMessageBox::RejectRole);
    setDefaultButton(BtnCancel);
    setEscapeButton(BtnCancel);
}

UnlinkAnswer TFrDlg1::Answer() const {
    if (clickedButton() == BtnDelete) return UnlinkAnswer::Delete;
    if (clickedButton() == BtnUnlink) return UnlinkAnswer::Unlink;
    return UnlinkAnswer::Cancel;
}

UnlinkAnswer AskUnlinkBox(QWidget* parent) {
    TFrDlg1 dialog(parent);
    dialog.exec();
    return dialog.Answer();
}

TNMMeisaiGridEx* NewHeaderGrid(DesignerHost& form, const QWidget& grid, GridLink link) {
    DesignSurface& surface = *form.Surface();
    const uint16_t number = form.CrtNewLink(grid.objectName(), QStringLiteral("MPrt"));
    // The new header is the first selected object. The result is null when nothing is selected or
    // that object is not a TNMMeisaiGridEx.
    auto* header = dynamic_cast<TNMMeisaiGridEx*>(form.SelObjs.empty() ? nullptr : form.SelObjs.front().data());
    if (!header) return nullptr;
    link.object = header->objectName();
    link.number = number;
    if (BandOf(surface, header) == kBandPageHeader) {
        // When markL1 lies below the band's top, its y becomes the header's height.
        if (surface.markL1 && surface.markL1->y() > 0) header->resize(header->width(), surface.markL1->y());
        header->move(header->x(), header->parentWidget()->height() - header->height());
    }
    PutDSizeToLSize(header, surface.PixelsPerInch());
    return header;
}

// Cancel clears the links just as Unlink does. Only Delete also removes the header grid.
void ReleaseHeaderGrid(DesignerHost& form, GridLink link, UnlinkAnswer answer) {
    QWidget* partner = form.Surface()->Objects().Find(link.object);
    if (auto* header = dynamic_cast<TNMMeisaiGridEx*>(partner)) {
        header->LinkNo = 0;
        header->LinkObject.clear();
        if (answer == UnlinkAnswer::Delete) delete header;
    }
    link.number = 0;
    link.object.clear();
}

}  // namespace nm::designer
