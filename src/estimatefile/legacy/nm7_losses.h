// What a version 7 file cannot hold of an estimate, for the question before
// the estimate is saved in that format.
#pragma once

#include "estimatefile/legacy/nm7_writer.h"

#include <QStringList>

namespace nm::nm7 {

// The losses of the estimate whose header row is the current row of
// `header`, one line each: the columns of the current format that version 7
// lacks (where they hold a value), texts it cuts and numbers it cannot
// store, the lines without an item code (left out with their pictures and
// long texts), the layouts of the print patterns that it does not embed,
// and the save history (`saveLog`, when given). Empty when nothing is lost.
QStringList LostInMisFile7(db::Table& header, db::Table& lines, db::Table& items, const SaveSources& sources,
                           db::Table* saveLog);

}  // namespace nm::nm7
