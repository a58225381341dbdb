#include "designer/dialogs/grids/header_grid_link.h"

#include "designer/files/surface_page.h"
#include "designer/page/page_model.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "designer/window/main_window.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

#include <QMessageBox>
#include <QPushButton>

namespace nm::designer {

UnlinkAnswer AskUnlinkBox(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"),
                    QStringLiteral("この明細グリッドは明細ヘッダーグリッドとリンクしています。\n"
                                   "リンクしている明細ヘッダーグリッドを削除しますか？"),
                    QMessageBox::NoButton, parent);
    QPushButton* remove = box.addButton(QStringLiteral("削除する(&D)"), QMessageBox::DestructiveRole);
    QPushButton* unlink = box.addButton(QStringLiteral("リンクを解除(&U)"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル(&C)"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == remove) return UnlinkAnswer::Delete;
    if (box.clickedButton() == unlink) return UnlinkAnswer::Unlink;
    return UnlinkAnswer::Cancel;
}

TNMMeisaiGridEx* NewHeaderGrid(TForm1& form, const QWidget& grid, GridLink link) {
    DesignSurface& surface = *form.Surface();
    const uint16_t number = form.CrtNewLink(grid.objectName(), QStringLiteral("MPrt"));
    auto* header = dynamic_cast<TNMMeisaiGridEx*>(form.SelObjs.empty() ? nullptr : form.SelObjs.front().data());
    if (!header) return nullptr;
    link.object = header->objectName();
    link.number = number;
    if (BandOf(surface, header) == kBandPageHeader) {
        if (surface.markL1 && surface.markL1->y() > 0) header->resize(header->width(), surface.markL1->y());
        header->move(header->x(), header->parentWidget()->height() - header->height());
    }
    PutDSizeToLSize(header, surface.PixelsPerInch());
    return header;
}

void ReleaseHeaderGrid(TForm1& form, GridLink link, UnlinkAnswer answer) {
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
