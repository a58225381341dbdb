// The main window's font and text style commands: the font name and size
// boxes, bold, italic and underline, the text alignment, and the font of
// the one selected label shown on the tool bar.
#include "designer/dialogs/font_dialog.h"
#include "designer/editing/surface_editor.h"
#include "designer/files/surface_page.h"
#include "designer/surface/design_surface.h"
#include "designer/surface/object_geometry.h"
#include "designer/window/main_window.h"
#include "layoutobjects/label_ex.h"

#include <QAction>
#include <QComboBox>

namespace nm::designer {

namespace {

// The style each style button adds or takes away.
int StyleOf(const QString& button) {
    // Any name other than SpBold or SpIt maps to fsUnderline, so only the three buttons connected
    // in ConnectTextCommands should reach this.
    if (button == QLatin1String("SpBold")) return fsBold;
    if (button == QLatin1String("SpIt")) return fsItalic;
    return fsUnderline;
}

}  // namespace

void TForm1::ConnectTextCommands() {
    Combo1->setEnabled(true);
    Combo2->setEnabled(true);
    // Both boxes run Combo1Change, which reads the name and the size together, so changing either
    // box applies both.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1Change(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo1Change(); });
    for (const char* name : {"SpBold", "SpIt", "SpUnder"}) {
        QAction* button = actions_.value(QLatin1String(name));
        button->setEnabled(true);
        // The button passes itself, so SpBoldClick reads its checked state and its object name.
        connect(button, &QAction::triggered, this, [this, button] { SpBoldClick(button); });
    }
    QAction* fontItem = actions_.value(QStringLiteral("MnFont"));
    fontItem->setEnabled(true);
    connect(fontItem, &QAction::triggered, this, [this] { MnFontClick(); });
    // Each alignment has a tool bar button (Sp) and a menu item (Mn), and the two of a pair run
    // MnLeftClick with the same alignment.
    const std::pair<const char*, TAlignment> alignments[] = {
        {"SpLeft", taLeftJustify}, {"MnLeft", taLeftJustify}, {"SpCenter", taCenter},
        {"MnCenter", taCenter},    {"SpRight", taRightJustify}, {"MnRight", taRightJustify}};
    for (const auto& [name, alignment] : alignments) {
        QAction* item = actions_.value(QLatin1String(name));
        item->setEnabled(true);
        // The alignment is copied into the lambda, so each connection keeps its own value after
        // the loop ends.
        connect(item, &QAction::triggered, this, [this, alignment = alignment] { MnLeftClick(alignment); });
    }
}

// Every selected object gets an undo entry, but only labels are changed. UndoKind becomes 2 when a
// label was changed, otherwise 1, and the focus rectangle becomes the union of all the selected
// objects' geometries.
void TForm1::ChangeSelectedText(const std::function<void(TNMLabelEx&)>& change) {
    const int ppi = surface_->PixelsPerInch();
    editor_->DrawSizeRect(false);
    UndoObjs.clear();
    bool text = false;
    QRect bounds;
    for (int i = 0; i < int(SelObjs.size()); ++i) {
        QWidget* object = SelObjs[i];
        // A null entry gets no undo entry and adds nothing to the bounds.
        if (!object) continue;
        SetUndoSize(i, object);
        if (auto* label = dynamic_cast<TNMLabelEx*>(object)) {
            RecordUndoFont(UndoObjs[i], label);
            change(*label);
            // An auto-sizing label has its size worked out again after the change, at the
            // surface's pixels per inch.
            if (label->MAuto()) PutDSizeToLSize(label, ppi, {false, false, true, true});
            text = true;
        }
        // An empty QRect united with a rectangle gives that rectangle, so the first object starts
        // the bounds.
        bounds |= object->geometry();
    }
    UndoKind = text ? 2 : 1;
    editor_->FocusRect = bounds;
    EditState = kSelected;
    editor_->DisplayObj();
    Tag = 1;
}

void TForm1::Combo1Change() {
    // The name box shows none where the face in use is not installed: the
    // size alone is changed then, the face's name kept.
    const QString name = Combo1->currentText();
    // A size box text that is not a number gives 0, which the checks below treat as "keep the
    // current size".
    const int size = Combo2->currentText().toInt();
    // With no selection, the surface's default font changes instead. An empty name with size 12
    // keeps the current face and sets size 12.
    if (SelectedObjects().empty()) {
        const DefaultFont current = DefaultFontOf(*surface_);
        SetDefaultFont(*surface_, {name.isEmpty() ? current.name : name, size > 0 ? size : current.size});
    } else {
        ChangeSelectedText([&](TNMLabelEx& label) {
            LayoutFont font = label.Font();
            if (!name.isEmpty()) font.Name = name;
            if (size > 0) font.Size = size;
            label.SetFont(font);
        });
    }
    // No box keeps the focus, so the keys go to the surface again.
    surface_->setFocus();
    Tag = 1;
}

void TForm1::MnFontClick() {
    const std::vector<QWidget*> selected = SelectedObjects();
    LayoutFont start;
    // The dialog starts from the first selected object's font when that object is a label.
    // Otherwise it starts from the boxes, with no style and the window's text colour.
    if (auto* label = selected.empty() ? nullptr : dynamic_cast<TNMLabelEx*>(selected.front())) {
        start = label->Font();
    } else {
        start.Name = Combo1->currentText();
        start.Size = Combo2->currentText().toInt();
        start.Style = 0;
        start.Color = palette().color(QPalette::WindowText);
    }
    std::optional<LayoutFont> chosen;
    {
        HookPause pause(*editor_);
        chosen = ChooseFont(this, start);
    }
    if (!chosen) return;
    ShowFontName(Combo1, chosen->Name);
    // The size box moves only when the chosen size is one of its entries; otherwise it keeps its
    // previous entry.
    if (const int i = Combo2->findText(QString::number(chosen->Size)); i >= 0) Combo2->setCurrentIndex(i);
    // With no selection, only the boxes show the choice. Unlike Combo1Change, the surface's
    // default font is left as it was.
    if (selected.empty()) return;
    ChangeSelectedText([&](TNMLabelEx& label) { label.SetFont(*chosen); });
}

void TForm1::SpBoldClick(QAction* button) {
    // Without a selection the button is not pressed down.
    if (SelectedObjects().empty()) {
        button->setChecked(false);
        return;
    }
    const int style = StyleOf(button->objectName());
    // A checkable action has already toggled when triggered is emitted, so this is the new state.
    // Bold turned on gives Style | fsBold for each label, and turned off clears only that bit.
    const bool on = button->isChecked();
    ChangeSelectedText([&](TNMLabelEx& label) {
        LayoutFont font = label.Font();
        font.Style = on ? font.Style | style : font.Style & ~style;
        label.SetFont(font);
    });
}

void TForm1::MnLeftClick(TAlignment alignment) {
    // With no selection, nothing changes; there is no default alignment to set.
    if (SelectedObjects().empty()) return;
    ChangeSelectedText([&](TNMLabelEx& label) { label.SetAlignment(alignment); });
}

void TForm1::ShowObjFont() {
    const std::vector<QWidget*> selected = SelectedObjects();
    // Only a selection of exactly one label updates the tool bar; any other selection leaves the
    // boxes and buttons as they are.
    auto* label = selected.size() == 1 ? dynamic_cast<TNMLabelEx*>(selected.front()) : nullptr;
    if (!label) return;
    const LayoutFont& font = label->Font();
    ShowFontName(Combo1, font.Name);
    // findText returns -1 for a size that is not listed, which leaves the size box with no current
    // item.
    Combo2->setCurrentIndex(Combo2->findText(QString::number(font.Size)));
    actions_.value(QStringLiteral("SpBold"))->setChecked(font.Style & fsBold);
    actions_.value(QStringLiteral("SpIt"))->setChecked(font.Style & fsItalic);
    actions_.value(QStringLiteral("SpUnder"))->setChecked(font.Style & fsUnderline);
}

}  // namespace nm::designer
