// Shared vocabulary of the totals routines: reading line codes, kinds and
// numeric texts, four-decimal fixed point with a range check, amount
// rounding, the errors they raise, and small guards that leave tables
// closed and make a routine's writes all-or-nothing.
#pragma once

#include "app/calc/totals/totals_vector.h"
#include "common/rounding.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/errors.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace nm {

// Shown when a construction item calls itself or one of the items above it,
// or when an item's parent chain loops: the estimate's rows are damaged.
extern const QString kMsgKouTreeDamaged;

// The construction-item tree of an estimate loops. Raised instead of
// walking for ever; the opener of an estimate treats it as a damaged file.
class KouTreeDamaged : public Error {
public:
    KouTreeDamaged() : Error(kMsgKouTreeDamaged) {}
};

// Lines whose code is 1 to this call the construction item of that number;
// codes above are ordinary lines, and a code of 0 or below (an empty code
// reads as 0) calls nothing.
inline constexpr int kMaxCallCode = 999;
// The code given to a line whose code text is empty or not a whole number.
inline constexpr int kOrdinaryCode = 1000;

// Line kinds (fGyoKu).
enum LineKind : int {
    kKindNormal = 0,
    kKindComposite = 1,
    kKindFormula = 2,
    kKindAutoFormula = 3,
    kKindTax = 4,
    kKindSubtotal = 5,
    kKindRemark = 6,
    kKindPriceText = 7,
    kKindHeading = 8,
    kKindPayment = 11,
};

// Kinds 0-4 and 7: the lines that count in item and header totals and in
// labour-quantity sums.
inline bool CountsInTotals(int kind) { return kind < kKindSubtotal || kind == kKindPriceText; }
// Kinds 0-4: amounts of a subtotal, the totals check and the repair.
inline bool CountsInSubtotal(int kind) { return kind >= 0 && kind <= kKindTax; }
// Kinds 0-3: the base of a tax line.
inline bool CountsInTaxBase(int kind) { return kind >= 0 && kind < kKindTax; }

inline bool IsCallCode(int code) { return code >= 1 && code <= kMaxCallCode; }

// Item kinds from this code up are the expense categories (諸経費).
inline constexpr int kExpenseKindStart = 9900;

// Index names of the detail table the routines walk: by estimate, and by
// estimate and construction item.
inline const QString kKey1 = QStringLiteral("fMisNo");
inline const QString kKeyItem = QStringLiteral("fMisNo;fKouNo");

// The kind (fGyoKu) of the line the table stands on.
int LineKindOf(db::Table& line);

// The unit of a lump-sum line.
inline const QString kLumpUnit = QStringLiteral("式");

// The line's unit is "%" or "％": its amounts are a percentage.
bool IsPercentUnit(db::Table& line);

// The line code of fHinCD as an integer; kOrdinaryCode when the text is
// empty or not a whole number.
int LineCode(const db::Field& hinCD);
// The same of a code text read without its field (`isNull`: no code).
int LineCode(const QString& hinCD, bool isNull);

// The field of the current record by name; the name's QString is made once
// per name (the routines read many fields of many rows).
db::Field& Fld(db::Table& table, const char* name);

// The text columns of a detail line that hold numbers: the quantities
// fMSu, fGSu, the prices fMTan, fMGen and the amount fKin.
bool IsNumberTextField(const QString& field);
// Whether the column holds a number: a number type, or a text column that
// holds numbers. Names, units, part numbers and remarks do not.
bool HoldsNumber(const db::Field& field);

// The value of a numeric field or of a numeric text column (fMSu, fKin ...);
// 0 for NULL and for an empty or blank text. A text that is not a number
// raises the table layer's error.
double NumValue(const db::Field& field);
// As NumValue, for a field read by name.
double Num(db::Table& table, const char* name);
// The integer value of a field read by name (0 for NULL).
int Int(db::Table& table, const char* name);
// Stores a number into a field read by name (a numeric text column gets the
// number's text). A number whose text does not fit its column raises
// CalcOverflow and stores nothing.
void SetNum(db::Table& table, const char* name, double value);
// A line number kept in a numeric text column (fMSu, fGSu of subtotal and
// tax lines), truncated and held within the Smallint range.
int LineNumber(db::Table& table, const char* name);

// The value times 10000 rounded to the nearest integer, ties to even; a
// value outside the fixed-point range (or not finite) raises
// CalcOverflow.
int64_t Cur(double value);
// The value rounded to four decimals (through Cur).
double Cur4(double value);
// A currency value back as a double.
inline double FromCur(int64_t currency) { return static_cast<double>(currency) / 10000.0; }

// A whole amount: HasuCalc(mode, 0, Cur(value)).
double RoundWhole(int mode, double value);

// The vector's block fields read from the current record by name.
void ReadBlock(db::Table& table, const std::array<const char*, kBlockSize>& names,
               TotalsVector& into);

// Leaves the table open on the index ("" for the primary key), without a
// range, on its first row: as closing, selecting the index and opening again
// (an unposted record is discarded), but an open table is not reopened.
void ReopenOnIndex(db::Table& table, const QString& indexName);
// As ReopenOnIndex, without reading the first row, for a caller that sets a
// range or looks a key up next and so places the cursor itself: an open
// table in Browse state stays on its record.
void OpenOnIndex(db::Table& table, const QString& indexName);

// Closes the tables given at construction (null entries are skipped) when
// the scope ends, also after an exception: the totals routines leave the
// data module's tables closed.
class CloseOnExit {
public:
    CloseOnExit(std::initializer_list<db::Table*> tables) : tables_(tables) {}
    ~CloseOnExit();
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    std::vector<db::Table*> tables_;
};

// Closes the table when the scope ends, also after an exception, and puts it
// back on the given index ("" the primary key): a routine that switched the
// line table to another index leaves it as its callers expect.
class CloseOnIndexOnExit {
public:
    CloseOnIndexOnExit(db::Table& table, QString indexName)
        : table_(table), indexName_(std::move(indexName)) {}
    ~CloseOnIndexOnExit();
    CloseOnIndexOnExit(const CloseOnIndexOnExit&) = delete;
    CloseOnIndexOnExit& operator=(const CloseOnIndexOnExit&) = delete;

private:
    db::Table& table_;
    QString indexName_;
};

// Guards a sequence of item numbers walked through the tree: Enter(k)
// raises KouTreeDamaged when k was entered before.
class WalkGuard {
public:
    void Enter(int kouNo);
    void Leave(int kouNo);
    bool Contains(int kouNo) const;

private:
    std::vector<bool> seen_;
};

// Posts the row when a change put the table in Edit or Insert.
void PostIfEditing(db::Table& t);

}  // namespace nm
