// Reading a .nm8 file into the estimate work tables.
//
// The whole file is checked and decoded first (parseNm8); only a file that
// parses is written to the tables, inside one transaction, so a damaged or
// hostile file leaves no row behind and never touches another estimate's
// rows.
#pragma once

#include "estimatefile/file_refusal.h"
#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QString>

namespace nm::nm8 {

// The refusal of a file whose size is not whole records (a warning box).
inline const QString kNotNm8FileMessage = QStringLiteral("ネモリアV8のファイルではありません");

// Result of LoadMisFile8 for a file whose size is not whole records.
inline constexpr int kLoadNotNm8 = 1;

struct LoadTargets {
    db::Table& header;    // M10KENMEI (TblKen), open; left on the new header row
    db::Table& lines;     // M9MEISAI (TblMei), open
    db::Table& items;     // M10KBN (TblKbn), open
    db::Table& saveLog;   // M10MisLog (TblMLog), open
    db::Table& grid;      // M7Grid (TblGrd)
    db::Table& memo;      // M9memo (TblMem)
    db::Table& repNames;  // M10RepName (TblRep)
};

// Reads the file under the estimate key `key` (the estimate window's name;
// grid columns are read only for keys beginning with "FrmMis"). Returns
// kLoadNotNm8 when the size is not a multiple of 859 (nothing read; the
// refusal, kNotNm8FileMessage, into `refused` when given), else the version code of record 2 (801 for files of this
// format), or 0 when the file has no record 2 (an empty file: no row).
// `window`, when given, receives the window state of record 0.
// Raises Error when the file cannot be opened, Nm8DamagedError for damaged
// records or a version code of 1, Error for a report slot that is no
// number, and the table layer's errors; the tables are then as before the
// call (inside a transaction of the caller's, the rows written so far are
// the caller's to roll back).
int LoadMisFile8(const QString& fileName, const QString& key, const LoadTargets& targets,
                 WindowState* window = nullptr, FileRefusal* refused = nullptr);

// Writes parsed lines and items under the key (shared with the undo restore).
void appendLines(const Nm8Content& content, const QString& key, db::Table& lines);
void appendItems(const Nm8Content& content, const QString& key, db::Table& items);

// Each print kind's column list in M7Grid becomes the given one: columns
// 1..n edited or added (keeping the columns the file does not carry, such as
// the colours), the columns after n removed. `layout` binds the values.
void applyGridColumns(const std::map<int, std::vector<RecordValues>>& columnLists, const RecordLayout& layout,
                      const QString& key, db::Table& source);

}  // namespace nm::nm8
