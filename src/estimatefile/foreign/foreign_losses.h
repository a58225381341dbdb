// What a partner product's file cannot hold of an estimate, for the
// question before the estimate is saved in that format.
#pragma once

#include "estimatefile/foreign/foreign_writer.h"

#include <QStringList>

namespace nm::foreign {

// The losses of the estimate whose header row is the current row of
// `header` in `format`, one line each: the columns of the current format
// that the partner's records lack (where they hold a value; the partner's
// own fields, written as zero, keep nothing), texts cut and numbers beyond
// their fields, the lines left out (without an item code, payment lines),
// pictures and long texts (in formats without chunk records), the report
// names past the format's slots, the grid columns the partner's grid does
// not know, memo pages past the format's, the layouts of the print patterns in
// `sources.reportFolder` it does not embed (none without chunk records) and
// the save history (`saveLog`, when given). Empty when nothing is lost.
QStringList LostInForeignFile(const ForeignFormat& format, db::Table& header, db::Table& lines, db::Table& items,
                              const ForeignSources& sources, db::Table* saveLog);

}  // namespace nm::foreign
