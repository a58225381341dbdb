// TDBEdit: the data-aware line edit (see db_edit.h).
#include "controls/bound/db_edit.h"

#include "controls/key_state.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace nm {

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
    link_.OnDataChange = [this] { LoadFromField(); };
    link_.OnUpdateData = [this] { UpdateRecord(); };
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (loading_) return;
        entry_.SetModified(true);
        if (OnChange) OnChange();
    });
}

TDBEdit::~TDBEdit() { link_.SetDataSource(nullptr); }

void TDBEdit::ShowText(const QString& text) {
    loading_ = true;
    setText(text);
    loading_ = false;
}

// Shows the field anew and forgets what was typed: the stored text while
// focused (that is what the user edits), else the display text.
void TDBEdit::LoadFromField() {
    if (!entry_.BeginShow()) return;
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

void TDBEdit::UpdateRecord() { entry_.Write(text()); }

void TDBEdit::keyPressEvent(QKeyEvent* event) {
    if (entry_.KeyPress(event)) return;
    QLineEdit::keyPressEvent(event);
}

void TDBEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (entry_.InputMethod(event)) return;
    QLineEdit::inputMethodEvent(event);
}

// Entering shows the stored text for editing, unless text typed before is
// still waiting to be written.
void TDBEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (IsPassingFocus(event->reason())) return;
    if (!entry_.Modified()) LoadFromField();
    if (OnEnter) OnEnter();
}

// Leaving writes the typed text and shows the display text again; a refused
// value takes the focus back.
void TDBEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (IsPassingFocus(event->reason()) || !entry_.Leave(text())) return;
    if (!entry_.Modified()) LoadFromField();
    if (OnExit) OnExit();
}

}  // namespace nm
