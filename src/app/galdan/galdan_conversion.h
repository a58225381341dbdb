// Turning an estimate of the other product ガルダン, as its readers leave it
// in the import tables (P3KENMEI, P3MEISAI, P2KBN, P2RepName, P3Memo), into
// an estimate of this program in the copy tables (M10WKEN, M10WKBN, M9WMEI)
// and the report-name and memo tables, under the import number.
//
// Columns are copied by name; numbers left empty become 0. The other
// product's name and grade (規格) become one name, cut to the name's 80
// bytes; its set items that were never expanded (items above 999) get free
// numbers below 1000 with everything that hangs on them; its expense lines,
// recognised by their item kind through the expense map M10GtoN.DB, take
// item codes from the ranges the settings reserve for this program's expense
// kinds. What does not carry over exactly is written to the import's log.
//
// No widgets: the import form of src/legacy/ runs it, and tests run it on
// tables alone.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

// The estimate number under which an import is converted.
inline const QString kGaldanImportKey = QStringLiteral("FrmMis_gton");

// The item kind of this program's expense lines.
inline constexpr int kExpenseItemKind = 9900;

// The names of the seven expense kinds of the map (fSubCD 1 to 7), as its
// editor shows them; empty for another value.
QString ExpenseKindName(int subCD);

// The expense category of the settings (1 to 7) that an expense kind of the
// map draws its codes from; 0 for a kind outside 1 to 7.
int ExpenseCategoryOf(int subCD);

// The item-code ranges of the settings: range k (1 to 14) runs from
// fBunS k to fBunE k of M10drv.DB; category c owns ranges 2c - 1 and 2c.
struct ExpenseRanges {
    std::array<int, 14> start{};
    std::array<int, 14> end{};

    // The settings row that `settings` (on M10drv.DB) stands on.
    static ExpenseRanges Of(db::Table& settings);
};

// The codes given within one import (the work map M10WGtoN.DB): the other
// product's item code of a line to the code this program gave it.
using GivenExpenseCodes = std::map<QString, int>;

// The next code to give per expense category, started from the settings
// when the import form is made and carried on across its lines.
class ExpenseCodes {
public:
    explicit ExpenseCodes(const ExpenseRanges& ranges);

    // The code for a line of the other product's item code `otherCode` and
    // the expense kind `kind`: the code given before to the same `otherCode`,
    // else for a kind 1 to 7 its category's next code. Nothing for a
    // category without a range (with a line in `log`); past the end of its
    // last range the category gives the range's last code again, with a line
    // in `log`. A kind outside 1 to 7 gives nothing and no line.
    std::optional<int> AssignExpenseCode(int kind, const QString& otherCode, GivenExpenseCodes& given,
                                         QStringList& log);

    // The next code of a category (1 to 7); 0 when it has no range.
    int Counter(int category) const { return counters_[category - 1]; }

private:
    bool inRange(int range, int code) const;

    ExpenseRanges ranges_;
    std::array<int, 7> counters_{};
};

// The lines of the log that a name over 80 bytes adds once per import.
inline const QString kLongNameHeading = QStringLiteral("品名文字数オーバー");
inline const QString kLongNameColumns = QStringLiteral("工事\t行\t品コード\t品名\t仕様");

// The line's name: `name`, or `name` "_" `grade` with blanks and control
// characters taken off both ends when `grade` (規格) is not empty.
QString JoinedGaldanName(const QString& name, const QString& grade);

// Deletes every row of estimate `key` from M9WMEI, M10WKBN, M10WKEN,
// M9memo, M10RepName and M7Grid, in one transaction.
void ClearWorkEstimate(TFrmDbm& dbm, const QString& key);

// Empties the import tables and the work map M10WGtoN.DB, in one
// transaction.
void EmptyImportTables(TFrmDbm& dbm);

// Converts the import tables' estimate (the P3KENMEI row's fMisNo) into the
// copy tables, M10RepName and M9memo, in one transaction: a failure leaves
// those tables as they were. The expense map is read from M10GtoN.DB; the
// codes given are also written to M10WGtoN.DB. Messages go to `log`.
void ConvertGaldanTables(TFrmDbm& dbm, ExpenseCodes& codes, QStringList& log);

// What a header of a file before version 3 takes from this program: its
// calendar kind (SetRekiKubun), its creation date from its year, month and
// day, and the amount rounding and percent-unit handling of the settings.
struct ImportedHeaderSettings {
    int gKinHa = 1;
    int gTaniPer = 0;
};
void SetOlderImportHeader(TFrmDbm& dbm, const QString& key, const ImportedHeaderSettings& settings);

// The log lines of an imported estimate whose total `before` (as the file
// gave it) differs from its total `after` the recalculation; none when they
// are equal.
QStringList TotalDifferenceLines(double before, double after);

}  // namespace nm
