// TDBComboBox: a combo box bound to one field of a data source's current
// record.
//
// It shows the field's stored text: in the drop-down list style the item of
// that text is selected (none when no item has it); in the editable style the
// text stands in the edit box. Taking an item from the list (by the list, the
// arrow keys or the wheel) puts the table into edit state and stores the
// item's text at once through the field's set-text and validate handlers; a
// refused item shows the field as it was again, the box keeps the focus and
// the exception is reported. Opening the list puts the table into edit state
// (a table that cannot be edited refuses with a beep).
//
// Typing into the editable style works as in TDBEdit: the first key puts the
// table into edit state, the typed text is written when the box is left and
// whenever the source moves or posts, a refused text stays as typed with the
// focus, and Esc takes back what was typed.
#pragma once

#include "controls/bound/field_link.h"
#include "controls/bound/field_text_entry.h"

#include <QComboBox>
#include <QStringList>
#include <functional>

namespace nm {

enum TComboBoxStyle {
    csDropDown,      // an edit box with a list
    csDropDownList,  // a list only
};

class TDBComboBox : public QComboBox, public TFieldBinding {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr);

    bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool on) { link_.SetReadOnly(on); }

    QStringList Items() const;
    void SetItems(const QStringList& items);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    // The selected item; -1 when the shown text is no item's.
    int ItemIndex() const { return currentIndex(); }
    // The user typed since the text was last read from the field.
    bool Modified() const { return entry_.Modified(); }
    // Writes the typed text into the field now (throws when refused).
    void UpdateRecord();

    // Events. OnKeyDown runs before the box handles a key and may set the key
    // to 0 to consume it.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void()> OnChange;  // after a change by the user
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void LoadFromField();
    void Chosen(int index);
    void TextEdited();

    TFieldTextEntry entry_{*this, link_, [this] { return lineEdit(); }, [this] { LoadFromField(); }};
    TComboBoxStyle style_ = csDropDown;
};

}  // namespace nm
