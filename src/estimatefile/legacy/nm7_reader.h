// Reading a version 7 estimate file (.nm7) into the estimate work tables.
//
// The whole file is checked and decoded first; only a file that parses is
// written to the tables, inside one transaction, so a damaged or hostile
// file leaves no row behind and the work tables, other open estimates and
// the masters stay as they were.
#pragma once

#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QString>

namespace nm::nm7 {

// The text of the box for a file whose size is not whole records.
inline const QString kNotNm7FileMessage = QStringLiteral("ネモリアV7のファイルではありません");

// Result of LoadMisFile7 for a file whose size is not whole records.
inline constexpr int kLoadNotNm7 = 1;

struct LoadTargets {
    db::Table& header;    // M10KENMEI (TblKen), open; left on the new header row
    db::Table& lines;     // M9MEISAI (TblMei), open
    db::Table& items;     // M10KBN (TblKbn), open
    db::Table& grid;      // M7Grid (TblGrd)
    db::Table& memo;      // M9memo (TblMem)
    db::Table& repNames;  // M10RepName (TblRep)
};

// Reads the file under the estimate key `key` (grid columns are read only for
// keys beginning with "FrmMis"). Returns kLoadNotNm7 after the warning box
// when the size is not a multiple of 844 (nothing read), else the version of
// record 2 (703 for files of this format), or 0 when the file has no header
// record (no row). `window`, when given, receives the tree switch, display
// pattern and memo tab captions of record 0.
// Raises Error when the file cannot be read, nm8::Nm8DamagedError (the
// damaged-file message with the file's name) for a damaged file, and the
// table layer's errors; the tables are then as before the call.
int LoadMisFile7(const QString& fileName, const QString& key, const LoadTargets& targets,
                 nm8::WindowState* window = nullptr);

}  // namespace nm::nm7
