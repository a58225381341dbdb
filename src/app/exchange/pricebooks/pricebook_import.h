// The two price-book imports without widgets. 建設物価 (LoadKensetsu): line 1
// chooses the layout and is not imported; 積算資料 (LoadSekisan): every line
// is data. Both run an update pass (items linked to the line's code by
// fExpCD1 or fExpCD2 get its price, and on request its name) that copies the
// lines it cannot place to "work.dat", then an add pass over "work.dat" that
// appends new items with codes from the range table; lines without a code
// go to the log of unprocessed data.
//
// A run is one transaction of the item master: every line is checked as
// the update pass reads it, and a line that cannot be read (too few fields,
// no code, a price that is no number, a code whose first six characters are
// not digits where the add pass needs them, bytes that are not Shift-JIS)
// ends the run with a message naming the line, and the item master stays as
// it was. Blank lines are passed over. "work.dat" is deleted in every case.
// A run the user cancels leaves the item master as it was too.
#pragma once

#include "app/exchange/import_progress.h"
#include "app/exchange/pricebooks/price_lines.h"
#include "app/exchange/pricebooks/range_table.h"

#include <QDateTime>
#include <QString>

namespace nm {

class TFrmDbm;

struct PriceBookResult {
    int read = 0;         // 読込件数
    int updated = 0;      // 更新件数
    int added = 0;        // 追加件数
    int unprocessed = 0;  // 未処理件数
    int over = 0;         // 品名ｵｰﾊﾞｰ件数 (積算資料)
    RangeRows rows;       // the range table after the run (積算資料 column 8)
};

// File names in the work folder.
QString KensetsuLogName();   // "建設物価未処理データ.txt"
QString SekisanLogName();    // "積算資料未処理データ.txt"
QString SekisanOverName();   // "積算資料品名オーバーデータ.txt"

// The first line of the log: "更新開始　" and the date and time.
QString LogHeading(const QDateTime& when);

// Indexes on fExpCD1 and fExpCD2 of the current item master, added to a
// master made without them.
void EnsurePriceBookIndexes(TFrmDbm& dbm);

// Runs an import of `input` (Shift-JIS text) with the files in `workFolder`
// (with trailing "/"). Raises Error on a line that cannot be read (see
// above) and when a file cannot be opened or written. `progress` hears of
// every line: the bytes read of the input in the update pass, then of
// "work.dat" in the add pass; an Abort it raises ends the run, the item
// master as it was.
PriceBookResult LoadKensetsu(TFrmDbm& dbm, const QString& input, PriceFileKind kind, const QString& workFolder,
                             const PriceBookSettings& settings, const ImportProgress& progress = {});
PriceBookResult LoadSekisan(TFrmDbm& dbm, const QString& input, const QString& workFolder,
                            const PriceBookSettings& settings, const ImportProgress& progress = {});

}  // namespace nm
