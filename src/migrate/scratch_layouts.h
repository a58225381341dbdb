// The layout files an old estimate file carries ("rep" chunk streams),
// written out for the tool's .nm8 writer to embed again.
//
// They go to a scratch folder of the run inside the destination folder, not
// into the destination itself: a layout the user keeps there under the same
// name is never replaced, and removing the scratch folder after the run
// removes exactly what the tool extracted.
#pragma once

#include "platform/errors.h"

#include <QString>

#include <vector>

namespace nm::migrate {

// The scratch folder's name inside the destination; only the tool makes it.
inline const QString kLayoutScratchName = QStringLiteral("~=NMMigrate_layouts");

// The scratch folder of `destination`, with a trailing "/".
QString layoutScratchFolder(const QString& destination);
// Removes the scratch folder of `destination` with what it holds; another
// entry of its name (a file, a symbolic link) is removed itself.
void removeLayoutScratch(const QString& destination);

// A layout that could not be written into the scratch folder: the
// destination refuses the write (read-only, full).
class LayoutWriteError : public Error {
public:
    using Error::Error;
};

// Writes every layout file embedded in the old file `oldFile` of version
// `version` into `folder` (made when missing), in file order; a name
// embedded twice is written twice, the second copy replacing the first,
// each whole through a work file. The records are read at the version's
// size: 844 bytes from version 7 (700), 788 for version 6 (600), else 586.
// Answers the names of the layouts passed over (damaged, or not under a
// plain file name). Raises Error when the file cannot be read, and
// LayoutWriteError when a layout cannot be written.
std::vector<QString> ExtractReports(const QString& oldFile, int version, const QString& folder);

}  // namespace nm::migrate
