// The range tables of the price-book imports, which give a price-book code
// that no item carries yet the classes its new item may take, and the
// settings files hinload_KB.dat and hinload_SK.dat that keep them with the
// dialog's options.
//
// A row is the grid row's cells. 建設物価 (8 cells): 0 number, 1 "01-02-03 ～
// 04-05-06", 2 "→", 3 classes "f ～ l", 4 and 5 first and last code as six
// digits, 6 and 7 first and last class as typed. 積算資料 (9 cells): 1
// "0012-AB000 ～ 0012-AB999", 4 and 5 the nine-character keys (分類２ and
// 表コード padded with zeros), 8 the last item code the row gave out since the
// dialog opened.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace nm {

enum class PriceBook { Kensetsu, Sekisan };  // 建設物価, 積算資料

using RangeRows = std::vector<QStringList>;

int RangeCellCount(PriceBook book);

// The row from the entry fields, in the order they are checked: 建設物価 the
// first code's major, middle, minor class, the last code's three, the first
// and the last class; 積算資料 the first 分類２ and 表コード, the last two, the
// first and the last class. Returns -1 and fills columns 1 and 3 to 7 (the
// 積算資料 column 8 emptied), or the index of the first entry that is empty
// (or, for a field of digits, not digits) with `cells` unchanged.
int MakeRangeRow(PriceBook book, const QStringList& entries, QStringList& cells);

// The entry fields of a row, in the order above (the inverse of MakeRangeRow).
QStringList RangeRowEntries(PriceBook book, const QStringList& cells);

// The message refusing a run for a row whose codes or classes cannot be
// read ("変換テーブル 2 行目 ..."), or "" when every row can be used.
QString CheckRangeRows(PriceBook book, const RangeRows& rows);

struct PriceBookSettings {
    int kind = 0;     // 建設物価: 0 CSV, 1 fixed length; 積算資料: half-width option 0..2
    int hinmei = 0;   // 0 existing names updated, 1 kept
    int hin = 0;      // 0 joined by "_", 1 by `space`
    QString space;    // at most 10 characters
    RangeRows rows;
};

// Line 1 the three options and the quoted joining text, then one comma text
// line per row, CR LF, CP932.
QByteArray PriceBookSettingsBytes(PriceBook book, const PriceBookSettings& settings);

// Reads the settings: the options only from a first line of exactly four
// values with options in their range; every further non-empty line is a row
// (cells missing filled empty, the 積算資料 column 8 emptied).
void ReadPriceBookSettings(PriceBook book, const QByteArray& bytes, PriceBookSettings& settings);

// The joining text of a run.
QString LinkText(const PriceBookSettings& settings);

}  // namespace nm
