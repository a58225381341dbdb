// Range maintenance of subtotal and tax lines; see subtotal_ranges.h.
#include "app/calc/lines/subtotal_ranges.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"

#include <algorithm>

namespace nm {

namespace {

// Calls `visit` on every subtotal and tax line of the item (TblMei4, kinds 4
// to 5), inside one transaction; the table is closed afterwards.
template <typename Visit>
void forEachSummingLine(TFrmDbm& dbm, const QString& misNo, int kouNo, Visit visit) {
    // Commit runs only after every subtotal and tax line of the item has been visited, so the
    // visits' posts go into one transaction.
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& mei4 = dbm.TblMei4;
    CloseOnExit closer{&mei4};
    OpenOnIndex(mei4, "MeiIX4");
    mei4.SetRange({misNo, kouNo, kKindTax}, {misNo, kouNo, kKindSubtotal});
    for (; !mei4.Eof(); mei4.Next()) visit(mei4);
    transaction.Commit();
}

void setLineNumber(db::Table& t, const char* name, int value) {
    Fld(t, name).SetAsInteger(value);
}

}  // namespace

void SyouGyoNoAdd(TFrmDbm& dbm, const QString& misNo, int kouNo, int n, int d) {
    forEachSummingLine(dbm, misNo, kouNo, [&](db::Table& line) {
        const int gyoNo = Int(line, "fGyoNo");
        if (gyoNo == 0) return;  // the line being inserted itself
        const int first = LineNumber(line, "fMSu");
        const int last = LineNumber(line, "fGSu");
        // A summing line directly below its range takes in a line inserted
        // right above it.
        const int reach = gyoNo == last + 1 ? last + 1 : last;
        // Example: range 3..5 with its summing line at 6. Inserting d=2 at n=6 gives reach 6,
        // which is not below n, so the range becomes 3..7. Inserting at n=2 shifts it to 5..7.
        if (reach < n) return;
        line.Edit();
        // The first bound moves only when the insertion is strictly above it; at n == first the
        // range grows instead of shifting.
        if (first > n) setLineNumber(line, "fMSu", first + d);
        setLineNumber(line, "fGSu", last + d);
        line.Post();
    });
}

void SyouGyoNoDel(TFrmDbm& dbm, const QString& misNo, int kouNo, int n) {
    forEachSummingLine(dbm, misNo, kouNo, [&](db::Table& line) {
        if (Int(line, "fGyoNo") == n) return;
        // Ranges ending above the deleted line are untouched.
        if (LineNumber(line, "fGSu") < n) return;
        line.Edit();
        if (LineNumber(line, "fMSu") > n) SetNum(line, "fMKake1", Num(line, "fMKake1") - 1);
        SetNum(line, "fMKake2", Num(line, "fMKake2") - 1);
        line.Post();
    });
}

void SyouGyoNoSet(TFrmDbm& dbm, const QString& misNo, int kouNo) {
    forEachSummingLine(dbm, misNo, kouNo, [&](db::Table& line) {
        const int shiftFirst = static_cast<int>(Num(line, "fMKake1"));
        const int shiftLast = static_cast<int>(Num(line, "fMKake2"));
        if (shiftFirst == 0 && shiftLast == 0) return;
        line.Edit();
        setLineNumber(line, "fMSu", std::max(0, LineNumber(line, "fMSu") + shiftFirst));
        setLineNumber(line, "fGSu", std::max(0, LineNumber(line, "fGSu") + shiftLast));
        SetNum(line, "fMKake1", 0);
        SetNum(line, "fMKake2", 0);
        line.Post();
    });
}

void HaniGyoHenkoMod(TFrmDbm& dbm, const QString& misNo, int kouNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& copied = dbm.TblWMei;
    CloseOnExit closer{&copied};
    OpenOnIndex(copied, "");
    copied.SetRange({misNo, kouNo}, {misNo, kouNo});
    int position = 0;
    for (; !copied.Eof(); copied.Next()) {
        ++position;
        const int kind = Int(copied, "fGyoKu");
        if (kind != kKindTax && kind != kKindSubtotal) continue;
        const int shift = position - Int(copied, "fGyoNo");
        int first = LineNumber(copied, "fMSu") + shift;
        int last = LineNumber(copied, "fGSu") + shift;
        // Only negative bounds are raised to 1; a bound of 0 stays 0.
        if (first < 0) first = 1;
        if (last < 0) last = 1;
        if (last < first) last = first;
        copied.Edit();
        setLineNumber(copied, "fMSu", first);
        setLineNumber(copied, "fGSu", last);
        copied.Post();
    }
    transaction.Commit();
}

}  // namespace nm
