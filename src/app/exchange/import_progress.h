// How far a long import has come, told to whoever shows it: `done` of
// `total` steps (bytes of the file read, or lines written). The callback
// may raise nm::Abort (the user cancelled); the import then ends with
// nothing changed, as it does on a refused value.
#pragma once

#include <QtGlobal>
#include <functional>

namespace nm {

using ImportProgress = std::function<void(qint64 done, qint64 total)>;

}  // namespace nm
