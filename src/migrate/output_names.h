// The names of the batch run's files in the destination folder: the output
// name of a converted file, the free numbered name beside a taken one, and
// the removal of what a run that was killed left there. A file is written
// into its work file first, named by workFileName of platform/replace_file
// ("~=" + name, or "~=" and a digest of a name too long for that).
#pragma once

#include <QString>

namespace nm::migrate {

// The prefix of the work file of an output name ("~=" + name).
inline const QString kWorkFilePrefix = QStringLiteral("~=");

// `fileName` with the extension of its file name (from the last dot)
// replaced by ".nm8".
QString withNm8Extension(const QString& fileName);

// False when `fileName` now names no existing entry: unchanged when it was
// free, else the first free of "stem (1).nm8" to "stem (999).nm8" in its
// folder. True, the name unchanged, when all 999 are taken.
bool MakeUniqueFileName(QString& fileName);

// Removes from `destination` what a run killed half-way left: the work
// files ("~=" + a name ending in ".nm8", or "~=" + the digest of a long
// one; never the old-version names of the estimate program's saves), the
// writer's temporary files of such work files, and the scratch folder of
// extracted layouts.
void removeRunLeftovers(const QString& destination);

}  // namespace nm::migrate
