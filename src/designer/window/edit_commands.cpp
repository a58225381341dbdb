// The main window's editing commands on the selection: delete, cut, copy
// and paste through the scratch files of the designer's folder, one-step
// undo by exchange, and the enabled states of the Edit and popup menus.
#include "designer/editing/surface_editor.h"
#include "designer/editing/undo_store.h"
#include "designer/files/designer_folder.h"
#include "designer/files/layout_loader.h"
#include "designer/files/layout_writer.h"
#include "designer/files/surface_page.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "designer/window/main_window.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_file.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace nm::designer {

namespace {

// Every scratch file of the editing commands lives in the designer's folder, as DesignerFile
// places it.
QString ScratchPath(const char* name) { return DesignerFile(name); }

}  // namespace

// Each command is reached from its Edit menu action and from its popup twin, and each menu sets
// its enabled states just before it shows.
void TForm1::ConnectEditCommands() {
    const auto connectTo = [this](std::initializer_list<const char*> names, void (TForm1::*command)()) {
        for (const char* name : names)
            connect(actions_.value(QLatin1String(name)), &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    connectTo({"Copy1", "PnCopy"}, &TForm1::Copy1Click);
    connectTo({"Cut1", "PnCut"}, &TForm1::Cut1Click);
    connectTo({"Paste1", "PnPaste"}, &TForm1::Paste1Click);
    connectTo({"Undo1"}, &TForm1::Undo1Click);
    if (QMenu* edit = menuBar()->findChild<QMenu*>(QStringLiteral("Edit1")))
        connect(edit, &QMenu::aboutToShow, this, [this] { Edit1Click(); });
    connect(popup_, &QMenu::aboutToShow, this, [this] { PopMenu1Popup(); });
}

// SelObjs holds guarded pointers, so an object deleted elsewhere shows up as null and is skipped,
// which can make the result shorter than SelObjs.
std::vector<QWidget*> TForm1::SelectedObjects() const {
    std::vector<QWidget*> objects;
    for (const auto& object : SelObjs)
        if (object) objects.push_back(object.data());
    return objects;
}

// Returns true when the file matches the selection, either because it was written or because it is
// absent when there was nothing to write; a failed write shows an error and returns false.
bool TForm1::SaveSelection(const QString& path) {
    const LayoutFile file = BuildSelectionFile(*surface_, Page, SelectedObjects(), surface_->PixelsPerInch());
    // A selection of nothing the file holds (take-off grids) leaves no file.
    if (file.records.empty()) return QFile::remove(path) || !QFile::exists(path);
    QString error;
    if (WriteLayoutFile(path, file, &error)) return true;
    showError(SaveFailedMessage(path));
    return false;
}

namespace {

// Copy: the selection to "temp001.dat"; ClipFlag when the file holds
// something. False when it could not be written.
bool CopySelection(TForm1& form) {
    // The copy goes to one fixed file, so each copy replaces the last one, and Paste reads it back
    // while ClipFlag is set.
    const QString path = ScratchPath(kCopiedObjectsFile);
    if (!form.SaveSelection(path)) return false;
    // This step only sets ClipFlag: a selection that leaves no file keeps the flag as it was.
    if (QFile::exists(path)) form.ClipFlag = true;
    return true;
}

}  // namespace

void TForm1::Copy1Click() {
    if (!SelectedObjects().empty()) CopySelection(*this);
}

void TForm1::Cut1Click() {
    // Nothing is deleted that could not be pasted back.
    if (!SelectedObjects().empty() && CopySelection(*this)) DeleteObj();
}

// Pasting leaves the copy file in place, so the same objects can be pasted again.
void TForm1::Paste1Click() {
    if (ClipFlag) PasteFromFile(ScratchPath(kCopiedObjectsFile));
}

// The selection is saved to the undo file before anything is deleted, so that Undo (kind 11) can
// paste it back; linked partners are settled as each grid goes, and the editor is reset only after
// all deletions.
void TForm1::DeleteObj() {
    const std::vector<QWidget*> selection = SelectedObjects();
    if (selection.empty()) return;
    // Without the objects kept for Undo nothing is deleted.
    if (!SaveSelection(ScratchPath(kUndoObjectsFile))) return;
    editor_->DrawSizeRect(false);
    // A grid's partner may go with it: the places are watched as they empty.
    const std::vector<QPointer<QWidget>> targets(SelObjs.begin(), SelObjs.end());
    for (const QPointer<QWidget>& target : targets) {
        // A partner deleted in an earlier turn is null here, because QPointer clears itself when
        // its object is destroyed.
        if (!target) continue;
        // A detail grid asks whether its partner goes too, while a take-off grid's header is
        // deleted without asking.
        if (dynamic_cast<TNMMeisaiGridEx*>(target.data()))
            ReleaseGridLink(target, selection);
        else if (dynamic_cast<TNMHiroiGrid*>(target.data()))
            ReleaseHiroiLink(target);
        delete target.data();
    }
    editor_->ResetObj();
    EditState = 0;
    // Nothing to bring back (take-off grids are not kept): Undo is off.
    UndoKind = QFile::exists(ScratchPath(kUndoObjectsFile)) ? 11 : 0;
    // The layout changed: closing asks whether to save.
    Tag = 1;
}

// The loader runs in paste mode into the current page and band, and the adopted objects become the
// selection; they are then saved as the undo file, so Undo (kind 10) deletes them again.
void TForm1::PasteFromFile(const QString& path) {
    if (!SelectedObjects().empty()) editor_->ResetObj();
    QFile f(path);
    LayoutFile file;
    LoadedLayout loaded;
    LoadRequest request;
    request.paste = true;
    request.curPage = CurPage;
    request.curBand = editor_->CurBand;
    request.pixelsPerInch = surface_->PixelsPerInch();
    QString error;
    // The three steps are chained, so a failure to open, parse or read shows one damaged-layout
    // message and adds nothing.
    if (!f.open(QIODevice::ReadOnly) || !ParseLayoutRecords(f.readAll(), layout::kRecordSize, &file, &error) ||
        !ReadLayoutObjects(file, request, *surface_, Page, {RepKind, DefaultFontOf(*surface_), 800}, &loaded,
                           &error)) {
        showError(LayoutDamagedMessage(path));
        return;
    }
    const std::vector<QWidget*> added = AdoptLayoutObjects(*surface_, loaded, request, Page, RepKind);
    // When nothing is adopted, the selection and the undo state keep their values apart from the
    // reset above.
    if (added.empty()) return;
    if (loaded.curBand) editor_->CurBand = loaded.curBand;
    SelObjs.assign(added.begin(), added.end());
    // The result is not checked, so a failed write still sets kind 10, which deletes the selection
    // rather than reading this file.
    SaveSelection(ScratchPath(kUndoObjectsFile));
    UndoKind = 10;
    QRect bounds;
    for (QWidget* object : added) bounds |= object->geometry();
    editor_->FocusRect = bounds;
    EditState = kSelected;
    editor_->DisplayObj();
    Tag = 1;
}

// UndoKind chooses the action: 0 does nothing, 10 deletes what was pasted and 11 pastes back what
// was deleted; any other kind exchanges the stored values with the current ones, so a second Undo
// redoes.
void TForm1::Undo1Click() {
    switch (UndoKind) {
    case 0:
        return;
    case 10:
        DeleteObj();
        return;
    case 11:
        PasteFromFile(ScratchPath(kUndoObjectsFile));
        return;
    default:
        break;
    }
    const int ppi = surface_->PixelsPerInch();
    editor_->DrawSizeRect(false);
    QWidget* first = SelObjs.empty() ? nullptr : SelObjs.front().data();
    auto* grid = UndoKind == 7 ? dynamic_cast<TNMMeisaiGridEx*>(first) : nullptr;
    // Kind 7 exchanges a detail grid's last column width with the stored one, so undo and redo
    // alternate. For example, a stored 20 and a current 30 leave 20 shown and 30 stored.
    if (grid && grid->ColCount() > 0 && !UndoObjs.empty()) {
        const int last = grid->ColCount() - 1;
        const double width = grid->ColWidth(last);
        grid->SetColWidth(last, UndoObjs[0].LastColWidth);
        UndoObjs[0].LastColWidth = width;
    }
    // A picture's details go back before its geometry, whose automatic
    // size they may change; the others' after it.
    if (UndoKind == 6 && first && !UndoObjs.empty()) SwapUndoDetails(6, UndoObjs[0], UndoText, first);
    QRect bounds;
    // The loop pairs selection i with record i and stops at the end of the shorter list.
    for (int i = 0; i < int(SelObjs.size()) && i < int(UndoObjs.size()); ++i) {
        QWidget* object = SelObjs[i];
        if (!object) continue;
        SwapUndoSize(UndoObjs[i], object, ppi);
        // Each restored grid drags its linked partner along, so the pair stays aligned after undo.
        LinkedGridFollows(object);
        // Kinds 2 to 4 also exchange fonts, and kinds 3 to 5 then exchange the first object's
        // details after all geometry is back.
        if (UndoKind >= 2 && UndoKind <= 4) SwapUndoFont(UndoObjs[i], object);
        bounds |= object->geometry();
    }
    if (UndoKind >= 3 && UndoKind <= 5 && first && !UndoObjs.empty())
        SwapUndoDetails(UndoKind, UndoObjs[0], UndoText, first);
    editor_->FocusRect = bounds;
    EditState = kSelected;
    editor_->DisplayObj();
    Tag = 1;
}

// The states follow the selection at the moment the menu opens: front, back, cut and copy need at
// least one object, and align needs two.
void TForm1::Edit1Click() {
    const int selected = int(SelectedObjects().size());
    // A picture is recognised by the "IPr" prefix of its object name, as in MnImgHi1Click.
    const bool onePicture = selected == 1 && SelectedObjects().front()->objectName().startsWith(QLatin1String("IPr"));
    const auto enable = [this](const char* name, bool on) { actions_.value(QLatin1String(name))->setEnabled(on); };
    enable("MnYose", selected >= 2);
    for (const char* name : {"MnBrng", "MnSend", "Cut1", "Copy1"}) enable(name, selected > 0);
    enable("MnImgHi1", onePicture);
    enable("Paste1", ClipFlag);
    enable("Undo1", UndoKind != 0);
}

void TForm1::PopMenu1Popup() {
    const int selected = int(SelectedObjects().size());
    const bool onePicture = selected == 1 && SelectedObjects().front()->objectName().startsWith(QLatin1String("IPr"));
    const auto enable = [this](const char* name, bool on) { actions_.value(QLatin1String(name))->setEnabled(on); };
    // The popup is stricter than the Edit menu: information, front and back need exactly one
    // object.
    for (const char* name : {"PnInfo", "PnFront", "PnBack"}) enable(name, selected == 1);
    enable("PnYose", selected >= 2);
    enable("PnCut", selected > 0);
    enable("PnCopy", selected > 0);
    enable("PnPaste", ClipFlag);
    enable("Undo1", UndoKind != 0);
    enable("MnImgHi2", onePicture);
}

}  // namespace nm::designer
