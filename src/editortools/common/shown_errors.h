// How the editor's dialogs end an action that failed: an nm::Error is shown
// in an error box, an nm::Abort (already told to the user) ends it silently,
// and the dialog stays open.
#pragma once

#include <functional>

namespace nm {

// Runs `work`; true when it ended without nm::Error or nm::Abort.
bool runShowingErrors(const std::function<void()>& work);

}  // namespace nm
