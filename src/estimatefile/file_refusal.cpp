// Showing a reader's refusal to the user.
#include "estimatefile/file_refusal.h"

#include "platform/messages.h"

namespace nm {

void showRefusal(const FileRefusal& refusal) {
    if (refusal.kind == RefusalKind::WarningYes)
        showWarningYes(refusal.message);
    else
        showWarning(refusal.message);
}

}  // namespace nm
