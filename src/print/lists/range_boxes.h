// The code range boxes of the list print dialogs: digits only, typed or
// pasted; another key is dropped with the default beep.
#pragma once

class QEvent;
class QLineEdit;
class QObject;

namespace nm {

// A box of at most `length` digits whose keys go through `filter`.
QLineEdit* RangeBox(const char* name, int length, QObject* filter);
// For the filter's eventFilter: true (after the beep) when `event` is a
// key press a range box does not take: anything but digits, Backspace,
// Enter and Esc.
bool RefusedRangeKey(const QEvent* event);

}  // namespace nm
