// TFieldTextEntry: the typing side of a data-aware control with an edit box
// (TDBEdit, the editable TDBComboBox).
//
// It remembers whether the user typed since the field was last shown. The
// first key or input-method text that changes the text puts the table into
// edit state; a table that cannot be edited refuses it with a beep, a
// read-only edit box or link silently. The typed text is written through the
// field's set-text and validate handlers when the control is left and
// whenever the source moves or posts; a refused text stays as typed, the
// control takes the focus back and the exception is reported. Esc takes back
// what was typed.
#pragma once

#include "controls/bound/field_link.h"

#include <QString>
#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace nm {

// Refuses typed or pasted text that a field of the estimate file cannot keep
// (a character CP932 lacks, a control character): raises nm::Error with a
// message naming the character. Every path by which typed text reaches a
// field passes here before the field is written.
void CheckTypedText(const QString& text);

class TFieldTextEntry {
public:
    // `editBox` gives the control's edit box, null while it has none (keys
    // then pass to the control untouched); `showField` shows the field anew
    // the control's own way and starts with BeginShow.
    TFieldTextEntry(QWidget& control, TFieldDataLink& link, std::function<QLineEdit*()> editBox,
                    std::function<void()> showField);
    TFieldTextEntry(const TFieldTextEntry&) = delete;
    TFieldTextEntry& operator=(const TFieldTextEntry&) = delete;

    // The user typed since the text was last read from the field.
    bool Modified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }

    // Opens the control's showing of the field: forgets what was typed. False
    // (show nothing) while Write is storing, so that the source's news of
    // that store does not replace the text being written.
    bool BeginShow();
    // Writes `text` into the field when the user typed; tells the source.
    // On refusal the text stays typed and the exception goes to the caller;
    // text the field cannot keep (CheckTypedText) is taken back instead, so
    // the control shows the field's old value again.
    void Write(const QString& text);

    // Before the control handles a key or input-method text: Esc takes back
    // what was typed, a change of the text first puts the table into edit
    // state. True when the event was consumed.
    bool KeyPress(QKeyEvent* event);
    bool InputMethod(QInputMethodEvent* event);

    // The focus left the control: writes `text`. When refused, selects the
    // typed text, has the control take the focus back, reports the exception
    // and returns false.
    bool Leave(const QString& text);

private:
    // The user is about to change the text; false when that is refused.
    bool MayChange();

    QWidget& control_;
    TFieldDataLink& link_;
    std::function<QLineEdit*()> editBox_;
    std::function<void()> showField_;
    bool modified_ = false;
    bool writing_ = false;
};

}  // namespace nm
