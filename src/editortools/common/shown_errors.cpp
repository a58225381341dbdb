// Errors shown by the editor's dialogs; see shown_errors.h.
#include "editortools/common/shown_errors.h"

#include "platform/errors.h"
#include "platform/messages.h"

namespace nm {

bool runShowingErrors(const std::function<void()>& work) {
    try {
        work();
    } catch (const Abort&) {
        return false;
    } catch (const Error& e) {
        showError(e.message());
        return false;
    }
    return true;
}

}  // namespace nm
