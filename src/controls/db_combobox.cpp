// TDBComboBox: the data-aware combo box (see db_combobox.h).
#include "controls/db_combobox.h"

#include "controls/control_errors.h"
#include "controls/key_state.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace nm {

// The hooks are set before SetStyle, so the LoadFromField at its end can already read the bound
// field. NoInsert keeps text typed in the edit box from being added to the list as a new item.
TDBComboBox::TDBComboBox(QWidget* parent) : QComboBox(parent) {
    setInsertPolicy(QComboBox::NoInsert);
    link_.OnDataChange = [this] { LoadFromField(); };
    link_.OnUpdateData = [this] { WriteToField(); };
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
    LoadFromField();
}

// The editable style gets a new edit box from QComboBox each time.
void TDBComboBox::SetStyle(TComboBoxStyle style) {
    style_ = style;
    // Only the csDropDown style is editable. For the other styles lineEdit() is null and no edit
    // signal is connected.
    setEditable(style == csDropDown);
    if (QLineEdit* edit = lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &TDBComboBox::TextEdited,
                Qt::UniqueConnection);
    LoadFromField();
}

// Shows the field anew and forgets what was typed.
void TDBComboBox::LoadFromField() {
    // While WriteToField is storing, a notification coming back from the field must not replace
    // the text being written or clear modified_.
    if (writing_) return;
    modified_ = false;
    QString text;
    if (const db::Field* field = Field()) {
        try {
            text = field->AsString();
        } catch (const std::exception&) {
            text.clear();
        }
    }
    // The match is exact and case-sensitive, so a field holding "abc" against an item "ABC" gives
    // -1 and no item is selected. The edit box still shows the field's text.
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (isEditable()) setEditText(text);
}

// Writes the typed text through the field's text-entry path. On refusal the
// text stays as typed and the exception goes to the caller.
void TDBComboBox::WriteToField() {
    // Nothing was typed, so a move or post of the source does not store the same text again.
    if (!modified_) return;
    db::Field* field = Field();
    if (!field) return;
    writing_ = true;
    try {
        field->SetText(currentText());
    } catch (...) {
        // On refusal modified_ stays true, so the next move, post or focus change tries the write
        // again.
        writing_ = false;
        throw;
    }
    writing_ = false;
    modified_ = false;
    // The other bound controls learn of the new value.
    if (TDataSource* source = DataSource()) source->RecordChanged();
}

void TDBComboBox::UpdateRecord() { WriteToField(); }

void TDBComboBox::TextEdited() {
    // textEdited comes only from the user's typing, so the setEditText in LoadFromField does not
    // mark the text modified.
    modified_ = true;
    if (OnChange) OnChange();
}

// An item taken from the list goes into the field at once.
void TDBComboBox::Chosen(int index) {
    const QString text = itemText(index);
    // Typed text is dropped here, so a later WriteToField cannot write it over the chosen item.
    // When StoreChoice reports false, OnChange is not raised.
    modified_ = false;
    if (!link_.StoreChoice(*this, [&](db::Field& field) { field.SetText(text); })) return;
    if (OnChange) OnChange();
}

void TDBComboBox::showPopup() {
    // The list opens only when the table is already being edited or the change can begin.
    if (!link_.Editing() && !link_.BeginChange()) return;
    QComboBox::showPopup();
}

void TDBComboBox::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown) {
        int key = event->key();
        OnKeyDown(key, KeyShift(event));
        // A key handler that leaves the key code at 0 consumes the key.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    // A plain Esc reverts only when something was typed. Otherwise QComboBox receives the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && modified_) {
        LoadFromField();
        if (QLineEdit* edit = lineEdit()) edit->selectAll();
        event->accept();
        return;
    }
    // In the editable style the first text-changing key must start editing. If that is refused,
    // the key is swallowed.
    if (isEditable() && IsTextChangeKey(event) && !link_.Editing() && !link_.BeginChange()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBComboBox::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed input-method text counts as a change. Composition still in progress passes
    // through.
    if (isEditable() && !event->commitString().isEmpty() && !link_.Editing() &&
        !link_.BeginChange()) {
        event->accept();
        return;
    }
    QComboBox::inputMethodEvent(event);
}

void TDBComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // Opening the list or reactivating the window is not entering the control, so OnEnter is not
    // raised.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (OnEnter) OnEnter();
}

// Leaving writes the typed text; a refused value takes the focus back.
void TDBComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Focus lost to the list or to another window writes nothing.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    try {
        WriteToField();
    } catch (const std::exception& e) {
        if (QLineEdit* edit = lineEdit()) edit->selectAll();
        // Focus is taken back after the current focus change has finished. OnExit is not raised.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        ReportControlException(e);
        return;
    }
    if (OnExit) OnExit();
}

}  // namespace nm
