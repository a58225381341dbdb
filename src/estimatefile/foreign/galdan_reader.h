// Reading ガルダン's version 1 files (.gd1) into the import tables, from
// which the import makes an estimate of its own.
//
// The whole file is checked and decoded first; only a file that parses is
// written to the tables, inside one transaction, so a damaged or hostile
// file leaves the import tables, the work tables and the masters as they
// were. The file is opened for reading only.
#pragma once

#include "platform/db/table.h"

#include <QString>

namespace nm::foreign {

// The text of the box for a file whose size is not whole records.
inline const QString kNotGaldanV1Message = QStringLiteral("ガルダンV1のファイルではありません");

// Result of ReadGaldanV1 for a file whose size is not whole records.
inline constexpr int kReadNotGaldan = 1;

struct ImportTargets {
    db::Table& header;    // P3KENMEI (TblKKen), open
    db::Table& lines;     // P3MEISAI (TblKMei), open
    db::Table& items;     // P2KBN (TblKKbn), open
    db::Table& repNames;  // P2RepName (TblKRep), open
    db::Table& grid;      // M7Grid (TblGrd): the columns under `estimateNo`
    db::Table& memo;      // M9memo (TblMem): page 0 under `estimateNo`
};

// Reads the file under the estimate number `estimateNo`: one header row,
// the report names of print slots 1 to 6 (empty names included), and unless
// `headerOnly` the lines and construction items; grid columns only for a
// number beginning with "FrmMis". The other product's own fields go into
// the import columns of their names.
// Returns kReadNotGaldan after the warning box when the size is not a
// multiple of 514 (nothing read), 0 for a file without header records
// (nothing read), else the version code of header record 1 (100).
// Raises Error when the file cannot be read, nm8::Nm8DamagedError (the
// damaged-file message with the file's name) for a damaged file, and the
// table layer's errors; the tables are then as before the call.
int ReadGaldanV1(const QString& path, const QString& estimateNo, bool headerOnly, const ImportTargets& targets);

}  // namespace nm::foreign
