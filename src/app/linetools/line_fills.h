// Writing one value into a range of detail lines of a construction item, or
// replacing text in their names: the range inputs of the estimate window
// (発注先一括入力, 単価・金額文字一括入力, 品名置換).
//
// Each routine walks the posted lines of M9MEISAI.DB of one estimate and item
// on a cursor of its own, writes in one transaction (all lines or none) and
// recalculates nothing: none of the fields written takes part in an amount.
#pragma once

#include <QString>
#include <optional>

namespace nm {

namespace db {
class Database;
}

// The lines first..last of item kouNo of estimate misNo.
struct LineRange {
    db::Database& db;
    QString misNo;
    int kouNo = 0;
    int first = 1;
    int last = 0;
};

// fHatCD := hatCD (NULL when none) on the item lines of the range: lines of
// kinds 0-3 and 7 that call no construction item. With intoCalledItems a
// call line of the range has every item line of the called item, and of the
// items that one calls in turn, filled as well; the call line itself keeps
// its destination. Each called item is filled once, so an item that calls
// itself or an item above it ends the descent. Answers the lines changed.
int FillOrderDestination(const LineRange& range, std::optional<int> hatCD, bool intoCalledItems);

// fTanStr := tanStr and fKinStr := kinStr on the price-as-text lines
// (kind 7) of the range. Answers the lines changed.
int FillPriceTexts(const LineRange& range, const QString& tanStr, const QString& kinStr);

struct NameReplacement {
    int changed = 0;  // lines whose name changed
    int cut = 0;      // of them, names cut to the width of fMei
};

// Replaces every occurrence of oldText in the names fMei of every line of the
// range, whatever its kind; letters match exactly with matchCase, else
// regardless of case. A name that grows past the width of fMei is cut to it
// in CP932 bytes, never within a character. Nothing is written for an empty
// oldText.
NameReplacement ReplaceNames(const LineRange& range, const QString& oldText, const QString& newText,
                             bool matchCase);

// What ReplaceNames would do, without writing anything.
NameReplacement PreviewNameReplacement(const LineRange& range, const QString& oldText, const QString& newText,
                                       bool matchCase);

// The name with every occurrence of oldText replaced (see ReplaceNames).
QString ReplacedName(const QString& name, const QString& oldText, const QString& newText, bool matchCase);

}  // namespace nm
