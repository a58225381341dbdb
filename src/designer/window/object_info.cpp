// The object information command: the property dialog of the one selected
// object, chosen by the prefix of its name, shown modally; afterwards the
// selection is shown again on the object's band.
#include "designer/dialogs/grids/detail_grid_dialog.h"
#include "designer/dialogs/grids/line_grid_dialog.h"
#include "designer/dialogs/grids/takeoff_grid_dialog.h"
#include "designer/dialogs/objects/image_dialog.h"
#include "designer/dialogs/objects/label_dialog.h"
#include "designer/dialogs/objects/print_item_dialog.h"
#include "designer/dialogs/objects/shape_dialog.h"
#include "designer/editing/surface_editor.h"
#include "designer/window/main_window.h"

#include <memory>

namespace nm::designer {

namespace {

std::unique_ptr<QDialog> DialogFor(TForm1& form, const QString& prefix, const QString& name) {
    if (prefix == QLatin1String("LPrt")) return std::make_unique<TFrmILb>(form);
    if (prefix == QLatin1String("SPrt")) return std::make_unique<TFrmISp>(form);
    if (prefix == QLatin1String("IPrt")) return std::make_unique<TFrmIImg>(form);
    if (prefix == QLatin1String("GPrt")) return std::make_unique<TFrmILGrd>(form);
    if (prefix == QLatin1String("MPrt")) return std::make_unique<TFrmIMGrd>(form);
    if (prefix == QLatin1String("HPrt")) return std::make_unique<TFrmIHGrd>(form);
    // A print item's number: the name's characters after the layout digit.
    if (prefix == QLatin1String("KPrt")) return std::make_unique<TFrmInfK>(form, name.mid(5).toInt());
    return nullptr;
}

}  // namespace

void TForm1::ShowObjectInfo() {
    const std::vector<QWidget*> selected = SelectedObjects();
    if (selected.size() != 1) return;
    QWidget* object = selected.front();
    const QString prefix = object->objectName().left(4);
    std::unique_ptr<QDialog> dialog = DialogFor(*this, prefix, object->objectName());
    if (!dialog) return;
    int result = QDialog::Rejected;
    {
        HookPause pause(*editor_);
        result = dialog->exec();
    }
    dialog.reset();
    // The dialog may have moved the selection to another object.
    object = SelObjs.empty() ? nullptr : SelObjs.front().data();
    if (!object) return;
    if (result == QDialog::Accepted && prefix == QLatin1String("LPrt")) ShowObjFont();
    if (prefix == QLatin1String("GPrt") || prefix == QLatin1String("MPrt")) UndoKind = 0;
    editor_->CurBand = editor_->BandNumber(object->parentWidget());
    editor_->StartRect = editor_->FocusRect = object->geometry();
    EditState = kSelected;
    object->update();
    editor_->DisplayObj();
}

}  // namespace nm::designer
