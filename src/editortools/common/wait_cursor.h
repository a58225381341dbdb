// The hourglass for the length of a scope: set when made, restored when the
// scope ends, also when an exception leaves it. Used by the editor's
// commands and dialogs around work the user waits for.
#pragma once

#include <QApplication>
#include <QCursor>

namespace nm {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace nm
