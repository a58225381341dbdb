// The main window's arranging commands on the selection: front and back,
// the alignment of several objects to the first, the picture's aspect
// ratio, and the object information command.
#include "designer/editing/edit_overlay.h"
#include "designer/editing/surface_editor.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "designer/window/main_window.h"
#include "layoutobjects/image_ex.h"
#include "platform/messages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <cmath>

namespace nm::designer {

namespace {

// The position along one axis that a choice gives an object of `size`
// against the reference's start and size.
int Aligned(AlignChoice choice, int start, int size, int refStart, int refSize) {
    switch (choice) {
    case AlignChoice::Start:
        return refStart;
    case AlignChoice::Centre:
        return refStart + (refSize - size) / 2;
    case AlignChoice::End:
        return refStart + refSize - size;
    case AlignChoice::None:
        break;
    }
    return start;
}

}  // namespace

void TForm1::ConnectArrangeCommands() {
    const auto connectTo = [this](std::initializer_list<const char*> names, void (TForm1::*command)()) {
        for (const char* name : names)
            connect(actions_.value(QLatin1String(name)), &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    connectTo({"MnBrng", "PnFront"}, &TForm1::MnBrngClick);
    connectTo({"MnSend", "PnBack"}, &TForm1::MnSendClick);
    connectTo({"MnYose", "PnYose"}, &TForm1::MnYoseClick);
    connectTo({"MnImgHi1", "MnImgHi2"}, &TForm1::MnImgHi1Click);
    connectTo({"MnInfo", "PnInfo", "SpKou"}, &TForm1::MnInfoClick);
    actions_.value(QStringLiteral("MnInfo"))->setEnabled(true);
    actions_.value(QStringLiteral("SpKou"))->setEnabled(true);
    // The View menu shows its object information item enabled only with a
    // selection; closed, the item is enabled again, so that F11 reaches
    // the command, which warns when nothing is selected.
    if (QMenu* show = menuBar()->findChild<QMenu*>(QStringLiteral("Show1"))) {
        connect(show, &QMenu::aboutToShow, this, [this] { Show1Click(); });
        connect(show, &QMenu::aboutToHide, this,
                [this] { actions_.value(QStringLiteral("MnInfo"))->setEnabled(true); });
    }
}

void TForm1::Show1Click() { actions_.value(QStringLiteral("MnInfo"))->setEnabled(!SelectedObjects().empty()); }

void TForm1::MnBrngClick() {
    const std::vector<QWidget*> selected = SelectedObjects();
    if (selected.empty()) return;
    selected.front()->raise();
    // The editing feedback stays above every object.
    if (EditOverlay* overlay = editor_->Overlay(editor_->BandNumber(selected.front()->parentWidget())))
        overlay->raise();
    editor_->DrawSizeRect(true);
    Tag = 1;
}

void TForm1::MnSendClick() {
    const std::vector<QWidget*> selected = SelectedObjects();
    if (selected.empty()) return;
    surface_->SendToBack(selected.front());
    editor_->DrawSizeRect(true);
    Tag = 1;
}

void TForm1::AlignToFirst(const Alignment& alignment) {
    const std::vector<QWidget*> selected = SelectedObjects();
    if (selected.size() < 2) return;
    if (alignment.horizontal == AlignChoice::None && alignment.vertical == AlignChoice::None) return;
    const int ppi = surface_->PixelsPerInch();
    UndoObjs.clear();
    QWidget* reference = selected.front();
    SetUndoSize(0, reference);
    const QRect ref = reference->geometry();
    for (int i = 1; i < int(selected.size()); ++i) {
        QWidget* object = selected[i];
        SetUndoSize(i, object);
        const QRect r = object->geometry();
        if (alignment.horizontal != AlignChoice::None) {
            object->move(Aligned(alignment.horizontal, r.x(), r.width(), ref.x(), ref.width()), object->y());
            PutDSizeToLSize(object, ppi, {true, false, false, false});
        }
        if (alignment.vertical != AlignChoice::None) {
            object->move(object->x(), Aligned(alignment.vertical, r.y(), r.height(), ref.y(), ref.height()));
            PutDSizeToLSize(object, ppi, {false, true, false, false});
        }
    }
    UndoKind = 1;
    Tag = 1;
}

void TForm1::MnYoseClick() {
    const std::vector<QWidget*> selected = SelectedObjects();
    if (selected.size() < 2) return;
    std::optional<Alignment> choice;
    {
        HookPause pause(*editor_);
        choice = ChooseAlignment(this);
    }
    if (choice) {
        AlignToFirst(*choice);
        QRect bounds;
        for (QWidget* object : selected) bounds |= object->geometry();
        editor_->StartRect = editor_->FocusRect = bounds;
    }
    EditState = kSelected;
    editor_->DisplayObj();
}

void TForm1::MnImgHi1Click() {
    const std::vector<QWidget*> selected = SelectedObjects();
    if (selected.size() != 1 || !selected.front()->objectName().startsWith(QLatin1String("IPr"))) return;
    auto* image = dynamic_cast<TNMImageEx*>(selected.front());
    // No picture, or one without width, has no proportions to follow.
    if (!image || image->Picture().isNull() || image->Picture().width() <= 0) return;
    const QSize bitmap = image->Picture().size();
    const QRect r = image->geometry();
    // Halves to even.
    const int height = int(std::nearbyint(double(bitmap.height()) * r.width() / bitmap.width()));
    editor_->DrawSizeRect(false);
    editor_->StartRect = r;
    editor_->FocusRect = QRect(r.x(), r.y(), r.width(), height);
    EditState = 8;
    editor_->DisplayObj();
}

void TForm1::MnInfoClick() {
    if (!SelectedObjects().empty()) return ShowObjectInfo();
    messages().beep();
    showWarning(QStringLiteral("\r\n印刷項目を選択してください。"));
}

}  // namespace nm::designer
