// TDBEdit: the data-aware line edit (see db_edit.h).
#include "controls/db_edit.h"

#include "controls/control_errors.h"
#include "controls/key_state.h"
#include "platform/messages.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>

namespace nm {

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (loading_) return;
        modified_ = true;
        if (OnChange) OnChange();
    });
}

TDBEdit::~TDBEdit() { link_.SetDataSource(nullptr); }

void TDBEdit::SetDataField(const QString& fieldName) {
    if (fieldName == dataField_) return;
    dataField_ = fieldName;
    LoadFromField();
}

db::Field* TDBEdit::Field() const {
    db::Table* table = link_.DataSet();
    if (!table || !table->Active() || dataField_.isEmpty()) return nullptr;
    return table->FindField(dataField_);
}

void TDBEdit::ShowText(const QString& text) {
    loading_ = true;
    setText(text);
    loading_ = false;
}

// Shows the field anew and forgets what was typed: the stored text while
// focused (that is what the user edits), else the display text.
void TDBEdit::LoadFromField() {
    if (writing_) return;
    modified_ = false;
    db::Field* field = Field();
    if (!field) {
        ShowText(QString());
        return;
    }
    try {
        ShowText(hasFocus() ? field->AsString() : field->Text());
    } catch (const std::exception&) {
        ShowText(QString());
    }
}

// Writes the typed text through the field's text-entry path. On refusal the
// text stays as typed and the exception goes to the caller.
void TDBEdit::WriteToField() {
    if (!modified_) return;
    db::Field* field = Field();
    if (!field) return;
    writing_ = true;
    try {
        field->SetText(text());
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
    modified_ = false;
    if (TDataSource* source = DataSource()) source->RecordChanged();
}

void TDBEdit::UpdateRecord() { WriteToField(); }

// Before the user's first change: the table goes into edit state. False (with
// a beep) when the field cannot be changed.
bool TDBEdit::BeginChange() {
    if (isReadOnly()) return false;
    bool editing = false;
    const bool ran = RunReported([&] { editing = Field() && link_.Edit(); });
    if (ran && !editing) messages().beep();
    return editing;
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (modified_) {
            LoadFromField();
            selectAll();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (IsTextChangeKey(event) && !link_.Editing()) {
        if (!BeginChange()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TDBEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !link_.Editing() && !BeginChange()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TDBEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (!modified_) LoadFromField();
    if (OnEnter) OnEnter();
}

// Leaving writes the typed text; a refused value takes the focus back.
void TDBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    try {
        WriteToField();
    } catch (const std::exception& e) {
        selectAll();
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        ReportControlException(e);
        return;
    }
    if (!modified_) LoadFromField();
    if (OnExit) OnExit();
}

}  // namespace nm
