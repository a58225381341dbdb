// What a file of version 7, 6 or 5 cannot hold of an estimate, for the
// question before the estimate is saved in that version.
#pragma once

#include "estimatefile/legacy/legacy_writer.h"

#include <QStringList>

namespace nm::legacy {

// The losses of the estimate whose header row is the current row of
// `header`, one line each: the columns of the current format that the
// version lacks (where they hold a value), texts it cuts and numbers it
// cannot store, the lines without an item code (left out with their
// pictures and long texts), the second memo page where the version keeps
// one, layout names longer than its name field, the grid columns it does
// not write, the layouts of the print patterns that it does not embed, and
// the save history (`saveLog`, when given). Empty when nothing is lost.
QStringList LostInLegacyFile(const LegacyFormat& format, db::Table& header, db::Table& lines, db::Table& items,
                             const SaveSources& sources, db::Table* saveLog);

}  // namespace nm::legacy
