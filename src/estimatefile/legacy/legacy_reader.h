// Reading an estimate file of version 7 to 1 (.nm7, .nm6, .nm5, .nm4, .nm3,
// .nma, .nem) into the estimate work tables.
//
// The whole file is checked and decoded first; only a file that parses is
// written to the tables, inside one transaction, so a damaged or hostile
// file leaves no row behind and the work tables, other open estimates and
// the masters stay as they were.
#pragma once

#include "estimatefile/legacy/legacy_formats.h"
#include "estimatefile/legacy/reading_rules.h"
#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QString>

namespace nm::legacy {

// Result of a reader for a file whose size is not whole records.
inline constexpr int kLoadNotThisVersion = 1;

struct LoadTargets {
    db::Table& header;    // M10KENMEI (TblKen), open; left on the new header row
    db::Table& lines;     // M9MEISAI (TblMei), open
    db::Table& items;     // M10KBN (TblKbn), open
    db::Table& grid;      // M7Grid (TblGrd); versions 1 to 4 leave it alone
    db::Table& memo;      // M9memo (TblMem)
    db::Table& repNames;  // M10RepName (TblRep)
};

// Reads the file under the estimate key `key` (grid columns are read only
// for keys beginning with "FrmMis"). Returns kLoadNotThisVersion when the
// size is not whole records (nothing read; the refusal, the format's
// message, into `refused` when given),
// else the version of record 2 (703, 600, 500, 400, 300 for files of these
// formats), or 0 when the file has no header record (no row). `window`,
// when given, receives what record 0 of the version holds of the window:
// the tree switch and display pattern (versions 7 and 6), the memo tab
// captions (version 7); the rest stays as the caller left it.
// `gridColumns`, when given, receives the columns of the window's detail
// grid that a file of versions 1 to 4 names, in order, with their widths
// at 96 dots per inch, for the caller to apply to the window (none: the
// grid stays as it is). A column that is no field of `targets.lines`, or
// more columns than it has fields, make the file damaged.
// `rules` says where the migration tool reads differently (reading_rules.h).
// Raises Error when the file cannot be read, nm8::Nm8DamagedError (the
// damaged-file message with the file's name) for a damaged file, and the
// table layer's errors; the tables are then as before the call.
int LoadLegacyFile(const LegacyFormat& format, const QString& fileName, const QString& key,
                   const LoadTargets& targets, nm8::WindowState* window = nullptr,
                   std::vector<nm8::GridColumnState>* gridColumns = nullptr, const ReadingRules& rules = {},
                   FileRefusal* refused = nullptr);

inline int LoadMisFile7(const QString& fileName, const QString& key, const LoadTargets& targets,
                        nm8::WindowState* window = nullptr, FileRefusal* refused = nullptr) {
    return LoadLegacyFile(nm7Format(), fileName, key, targets, window, nullptr, {}, refused);
}
inline int LoadMisFile6(const QString& fileName, const QString& key, const LoadTargets& targets,
                        nm8::WindowState* window = nullptr, FileRefusal* refused = nullptr) {
    return LoadLegacyFile(nm6Format(), fileName, key, targets, window, nullptr, {}, refused);
}
inline int LoadMisFile5(const QString& fileName, const QString& key, const LoadTargets& targets,
                        nm8::WindowState* window = nullptr, FileRefusal* refused = nullptr) {
    return LoadLegacyFile(nm5Format(), fileName, key, targets, window, nullptr, {}, refused);
}
// Version 4 (.nm4): a version 5 file under this name reads as version 4.
inline int LoadMisFile4(const QString& fileName, const QString& key, const LoadTargets& targets,
                        std::vector<nm8::GridColumnState>* gridColumns = nullptr, FileRefusal* refused = nullptr) {
    return LoadLegacyFile(nm4Format(), fileName, key, targets, nullptr, gridColumns, {}, refused);
}
// Versions 1 to 3 (.nm3, .nma, .nem and names of no known version).
inline int LoadMisFile3(const QString& fileName, const QString& key, const LoadTargets& targets,
                        std::vector<nm8::GridColumnState>* gridColumns = nullptr, FileRefusal* refused = nullptr) {
    return LoadLegacyFile(nm3Format(), fileName, key, targets, nullptr, gridColumns, {}, refused);
}

}  // namespace nm::legacy
