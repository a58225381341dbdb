// Reading a DOS estimate file (.nv4) into the estimate work tables.
//
// The whole file is read, checked and converted first, the item totals
// derived from the lines that call the items included; only then are its
// rows written, in one transaction. A damaged file leaves no row and the
// work tables, other open estimates and the masters stay as they were.
#pragma once

#include "estimatefile/legacy/reading_rules.h"
#include "platform/db/table.h"

#include <QString>

namespace nm::dos {

// The refusal of a file whose size is not whole records (a warning box with
// the button Yes).
inline const QString kNotDosFileMessage = QStringLiteral("ネモリアのファイルではありません");

struct LoadTargets {
    db::Table& header;  // M10KENMEI (TblKen), open
    db::Table& lines;   // M9MEISAI (TblMei), open
    db::Table& items;   // M10KBN (TblKbn), open
};

// The settings that derive the unit totals of the construction items.
struct TotalsModes {
    int kinHa = 1;   // gKinHa: rounding of the whole amounts
    int gSyori = 1;  // gGSyori: 1 divides the cost side by the cost quantity
    // Decimals of the rate totals fTKake1 and fTKake2 (rounded half up).
    int rateDecimals = 4;
    // fTKake2 divided as the cost side is (by gSyori); otherwise always by
    // the cost quantity.
    bool costRateBySide = false;
};

// Reads the file under the estimate key `key`. Returns false when the size
// is not a multiple of 256 bytes (nothing read; the refusal into `refused`
// when given), true when the estimate was read. `rules` says
// where the migration tool reads otherwise (reading_rules.h).
// Raises Error when the file cannot be read, nm8::Nm8DamagedError (the
// damaged-file message with the file's name) for a file of fewer than three
// records or a damaged one, and the table layer's errors; the tables are
// then as before the call.
bool LoadMisFileNv4(const QString& fileName, const QString& key, const LoadTargets& targets,
                    TotalsModes modes, const legacy::ReadingRules& rules = {}, FileRefusal* refused = nullptr);

}  // namespace nm::dos
