// TDBEdit: a line edit bound to one field of a data source's current record.
//
// It shows the field's display text (its get-text handler) while it does not
// have the focus and the stored text while it has. The user's first change
// puts the table into edit state (a table that cannot be edited refuses the
// key with a beep). The typed text is written into the field, through the
// field's set-text and validate handlers, when the control is left and
// whenever the source moves or posts; a refused value keeps the text and the
// focus, and the exception is reported. Esc takes back what was typed.
#pragma once

#include "controls/bound/field_link.h"
#include "controls/bound/field_text_entry.h"

#include <QLineEdit>
#include <functional>

namespace nm {

class TDBEdit : public QLineEdit, public TFieldBinding {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    // The user changed the text since it was last read from the field.
    bool Modified() const { return entry_.Modified(); }
    // Writes the typed text into the field now (throws when refused).
    void UpdateRecord();

    std::function<void()> OnChange;  // after a change by the user
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void LoadFromField();
    void ShowText(const QString& text);

    TFieldTextEntry entry_{*this, link_, [this] { return this; }, [this] { LoadFromField(); }};
    bool loading_ = false;
};

}  // namespace nm
