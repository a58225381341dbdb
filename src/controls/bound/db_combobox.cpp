// TDBComboBox: the data-aware combo box (see db_combobox.h).
#include "controls/bound/db_combobox.h"

#include "controls/key_state.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace nm {

TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent) {
    // NoInsert keeps typed text from being added to the list on Enter. activated fires only for
    // the user's choices, not for setCurrentIndex in LoadFromField. SetStyle runs last so that the
    // edit box exists before the field is shown.
    setInsertPolicy(QComboBox::NoInsert);
    link_.OnDataChange = [this] { LoadFromField(); };
    link_.OnUpdateData = [this] { UpdateRecord(); };
    connect(this, &QComboBox::activated, this, &TDBComboBox::Chosen);
    SetStyle(csDropDown);
}

QStringList TDBComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i) items << itemText(i);
    return items;
}

void TDBComboBox::SetItems(const QStringList& items) {
    clear();
    addItems(items);
    // Reloads so that the selection matches the new items.
    LoadFromField();
}

// The editable style gets a new edit box from QComboBox each time.
void TDBComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    setEditable(style == csDropDown);
    // lineEdit() is null in the list-only style. UniqueConnection avoids a second connection when
    // the same edit box survives a repeated call.
    if (QLineEdit* edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TDBComboBox::TextEdited,
                Qt::UniqueConnection);
    LoadFromField();
}

// Shows the field anew and forgets what was typed.
void TDBComboBox::LoadFromField() {
    if (!entry_.BeginShow()) return;
    QString text;
    if (const db::Field* field = Field()) {
        try {
            text = field->AsString();
        } catch (const std::exception&) {
            text.clear();
        }
    }
    // An exact, case-sensitive match; -1 clears the selection. The editable style still shows the
    // field text when no item matches.
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (isEditable()) setEditText(text);
}

// In the list-only style, currentText() is the selected item's text, or empty when none is
// selected.
void TDBComboBox::UpdateRecord() { entry_.Write(currentText()); }

void TDBComboBox::TextEdited() {
    entry_.SetModified(true);
    if (OnChange) OnChange();
}

// An item taken from the list goes into the field at once.
void TDBComboBox::Chosen(int index) {
    const QString text = itemText(index);
    // Cleared before storing, since the chosen item replaces whatever was typed; OnChange fires
    // only after a successful store.
    entry_.SetModified(false);
    if (!link_.StoreChoice(*this, [&](db::Field& field) { field.SetText(text); })) return;
    if (OnChange) OnChange();
}

void TDBComboBox::showPopup() {
    // The list opens only when the link is already editing or can begin a change.
    if (!link_.Editing() && !link_.BeginChange()) return;
    QComboBox::showPopup();
}

void TDBComboBox::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown) {
        // The key is copied so the handler can zero it; a zeroed key is accepted so it goes no
        // further.
        int key = event->key();
        OnKeyDown(key, KeyShift(event));
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (entry_.KeyPress(event)) return;
    QComboBox::keyPressEvent(event);
}

void TDBComboBox::inputMethodEvent(QInputMethodEvent* event) {
    if (entry_.InputMethod(event)) return;
    QComboBox::inputMethodEvent(event);
}

void TDBComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // Focus changes that IsPassingFocus accepts fire no OnEnter.
    if (IsPassingFocus(event->reason())) return;
    if (OnEnter) OnEnter();
}

// Leaving writes the typed text; a refused value takes the focus back.
void TDBComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The base handler runs first; when Leave refuses the text, OnExit does not fire.
    if (IsPassingFocus(event->reason()) || !entry_.Leave(currentText())) return;
    if (OnExit) OnExit();
}

}  // namespace nm
