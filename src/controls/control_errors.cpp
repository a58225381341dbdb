// Reporting of exceptions caught by the data-aware controls (see
// control_errors.h).
#include "controls/control_errors.h"

#include "platform/errors.h"
#include "platform/messages.h"

namespace nm {

namespace {

ControlExceptionHandler& Handler() {
    // A single handler for the whole program, empty until one is installed.
    static ControlExceptionHandler handler;
    return handler;
}

void DefaultReport(const std::exception& e) {
    // Abort is silent. An nm::Error shows its own message; any other exception shows what()
    // decoded from the local 8-bit encoding.
    if (dynamic_cast<const Abort*>(&e)) return;
    const auto* error = dynamic_cast<const Error*>(&e);
    showError(error ? error->message() : QString::fromLocal8Bit(e.what()));
}

}  // namespace

void SetControlExceptionHandler(ControlExceptionHandler handler) { Handler() = std::move(handler); }

void ReportControlException(const std::exception& e) {
    // An empty handler, including one installed to reset, falls back to the default.
    if (Handler()) {
        Handler()(e);
    } else {
        DefaultReport(e);
    }
}

// Only std::exception is caught and reported; anything else propagates.
bool RunReported(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        ReportControlException(e);
    }
    return false;
}

}  // namespace nm
