// What the designer's dialogs do to their edit boxes: key filters that beep
// and drop a refused key, and text limits in CP932 bytes, the width of the
// layout field that stores the text.
#pragma once

class QLineEdit;

namespace nm::designer {

enum class KeyFilter {
    Digits,          // control keys and digits
    DigitsAndPoint,  // control keys, digits and "."
};
// Keys outside the filter (and input-method text) beep and are dropped.
void FilterKeys(QLineEdit* edit, KeyFilter filter);

// Typed or pasted text that would pass `bytes` CP932 bytes beeps and is
// taken back; text CP932 cannot hold is taken back with the message that
// names the character. Text set by the program is kept as it is.
void LimitText(QLineEdit* edit, int bytes);

}  // namespace nm::designer
