// A reader's refusal of a file it reads nothing of (a size that is not whole
// records): the message and the box it calls for. The readers hand it back;
// the estimate program shows it (showRefusal), the migration tool logs it.
#pragma once

#include <QString>

namespace nm {

enum class RefusalKind {
    Warning,     // beep, warning box with OK
    WarningYes,  // beep, warning box with the single button Yes (the older formats' readers)
};

struct FileRefusal {
    QString message;
    RefusalKind kind = RefusalKind::Warning;
};

// Hands `refusal` to the caller's `refused`, when it asked for it.
inline void refuse(FileRefusal* refused, const QString& message, RefusalKind kind) {
    if (refused) *refused = {message, kind};
}

// The beep and the box of the refusal.
void showRefusal(const FileRefusal& refusal);

}  // namespace nm
