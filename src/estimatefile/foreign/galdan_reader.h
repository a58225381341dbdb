// Reading ガルダン's version 1 to 3 files (.gd1, .gd2, .gd3) into the import tables, from
// which the import makes an estimate of its own.
//
// The whole file is checked and decoded first; only a file that parses is
// written to the tables, inside one transaction, so a damaged or hostile
// file leaves the import tables, the work tables and the masters as they
// were. The file is opened for reading only.
#pragma once

#include "estimatefile/file_refusal.h"
#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QString>

namespace nm::foreign {

// The refusal of a file whose size is not whole records (a warning box with
// the button Yes).
inline const QString kNotGaldanV1Message = QStringLiteral("ガルダンV1のファイルではありません");
inline const QString kNotGaldanV2Message = QStringLiteral("ガルダンV2のファイルではありません");
inline const QString kNotGaldanV3Message = QStringLiteral("ガルダンV3のファイルではありません");

// Result of ReadGaldanV1 for a file whose size is not whole records.
inline constexpr int kReadNotGaldan = 1;

struct ImportTargets {
    db::Table& header;    // P3KENMEI (TblKKen), open
    db::Table& lines;     // P3MEISAI (TblKMei), open
    db::Table& items;     // P2KBN (TblKKbn), open
    db::Table& repNames;  // P2RepName (TblKRep), open
    db::Table& grid;      // M7Grid (TblGrd): the columns under `estimateNo`
    db::Table& memo;      // M9memo (TblMem): page 0 under `estimateNo`; for .gd3 P3Memo, pages 0 and 1
    // Receives the memo tab captions of a format that carries them (.gd3).
    nm8::WindowState* window = nullptr;
    // Receives the refusal of a file whose size is not whole records.
    FileRefusal* refused = nullptr;
};

// Reads the file under the estimate number `estimateNo`: one header row,
// the report names of print slots 1 to 6 (empty names included), and unless
// `headerOnly` the lines and construction items; grid columns only for a
// number beginning with "FrmMis". The other product's own fields go into
// the import columns of their names.
// Returns kReadNotGaldan when the size is not a multiple of 514 (nothing
// read; the refusal into `targets.refused`), 0 for a file without header records
// (nothing read), else the version code of header record 1 (100).
// Raises Error when the file cannot be read, nm8::Nm8DamagedError (the
// damaged-file message with the file's name) for a damaged file, and the
// table layer's errors; the tables are then as before the call.
int ReadGaldanV1(const QString& path, const QString& estimateNo, bool headerOnly, const ImportTargets& targets);

// The same for version 2 (539-byte records, version code 200), which adds
// the lines' pictures and long texts and the report names of print slots 1
// to 10 from "ren" chunks (the first name of a slot counts, a row that
// exists keeps its name; a line beginning with no slot number makes the
// file damaged). `headerOnly` also skips the long texts and chunks. A file
// whose name begins with "~=" (a backup copy) leaves fPass unset.
int ReadGaldanV2(const QString& path, const QString& estimateNo, bool headerOnly, const ImportTargets& targets);

// The same for version 3 (729-byte records, version code 300): memo pages 0
// and 1 go to `targets.memo` (the import's P3Memo) by the page number of
// each memo record, and the memo tab captions to `targets.window`.
int ReadGaldanV3(const QString& path, const QString& estimateNo, bool headerOnly, const ImportTargets& targets);

}  // namespace nm::foreign
