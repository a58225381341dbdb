// How the data-aware controls report an exception that ends a user action.
//
// A control that catches an exception (a set-text handler refusing a value,
// a key violation on post) must first put itself right (keep the typed text,
// keep the focus) and then have the exception shown as the application shows
// every exception. That handler lives on the program's top floor; it registers
// itself here at start-up. Until then nm::Abort is silent and any other
// exception beeps and shows its message in an error box.
#pragma once

#include <exception>
#include <functional>

namespace nm {

using ControlExceptionHandler = std::function<void(const std::exception&)>;

// Installs the handler; an empty one restores the default.
void SetControlExceptionHandler(ControlExceptionHandler handler);

// Hands an exception to the handler in force.
void ReportControlException(const std::exception& e);

// Runs `work`, reporting any exception; true when it ended normally.
bool RunReported(const std::function<void()>& work);

}  // namespace nm
