// Computation of subtotal and tax lines, one at a time, per item, and by
// difference after one line changed; see subtotal_lines.h.
#include "app/calc/lines/subtotal_lines.h"

#include "app/calc/calc_support.h"
#include "app/calc/lines/page_lines.h"
#include "app/data_module.h"
#include "common/rounding.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>
#include <vector>

namespace nm {

namespace {

// The fields a subtotal sums, in the order it writes them.
constexpr std::array<const char*, 22> kSubtotalFields = {
    "fKin",   "fGen",   "fZai",   "fZGen",   "fRoumu", "fRGen",  "fKeihi", "fKGen",
    "fEKei",  "fEGen",  "fEKei1", "fEGen1",  "fEKei2", "fEGen2", "fSouKin", "fTeiKin",
    "fBuKin", "fBuGen", "fEKei3", "fEGen3",  "fEKei4", "fEGen4",
};

// kSubtotalFields as fields of a held line.
constexpr std::array<int, kSubtotalFields.size()> kSubtotalPageFields = {
    kPfKin,     kPfKin + 1,  kPfKin + 2,  kPfKin + 3,  kPfKin + 4,  kPfKin + 5,  kPfKin + 6,  kPfKin + 7,
    kPfKin + 8, kPfKin + 9,  kPfKin + 10, kPfKin + 11, kPfKin + 12, kPfKin + 13, kPfSouKin,   kPfTeiKin,
    kPfBuKin,   kPfBuGen,    kPfKin + 14, kPfKin + 15, kPfKin + 16, kPfKin + 17,
};

bool isLabourQuantity(const char* name) {
    return qstrcmp(name, "fBuKin") == 0 || qstrcmp(name, "fBuGen") == 0;
}

// The lines of the item from key `from` to key `to`, in line order, read
// once through TblMei (left closed), so that every summing line of a page
// sums from memory.
PageLines readSummedLines(TFrmDbm& dbm, const QVariantList& from, const QVariantList& to) {
    PageLines lines;
    db::Table& mei = dbm.TblMei;
    CloseOnExit closer{&mei};
    OpenOnIndex(mei, "");
    mei.SetRange(from, to);
    lines.ReadRange(mei);
    return lines;
}

// A summed field of a held line in four-decimal fixed point.
int64_t summedValue(const PageLine& line, size_t i) { return Cur(line.value(kSubtotalPageFields[i])); }

// Calls `visit` for each line of the range of the summing line gyoNo, in
// line order: from line strGyo (none when it does not exist) up to endGyo,
// stopping at the summing line itself and at the end of the item.
template <typename Visit>
void walkRange(const PageLines& page, int gyoNo, int strGyo, int endGyo, Visit visit) {
    const std::vector<PageLine>& lines = page.lines();
    auto it = std::lower_bound(lines.begin(), lines.end(), strGyo,
                               [](const PageLine& line, int n) { return line.gyoNo < n; });
    if (it == lines.end() || it->gyoNo != strGyo || strGyo > endGyo) return;
    for (; it != lines.end() && it->gyoNo <= endGyo; ++it) {
        if (it->gyoNo == gyoNo) break;
        visit(*it);
    }
}

void sumSubtotal(const PageLines& lines, int gyoNo, int strGyo, int endGyo,
                 db::Table& into) {
    std::array<int64_t, kSubtotalFields.size()> sums{};
    walkRange(lines, gyoNo, strGyo, endGyo, [&](const PageLine& line) {
        if (!CountsInTotals(line.kind)) return;
        const bool amounts = CountsInSubtotal(line.kind);
        for (size_t i = 0; i < kSubtotalFields.size(); ++i)
            if (amounts || isLabourQuantity(kSubtotalFields[i])) sums[i] += summedValue(line, i);
    });
    for (size_t i = 0; i < kSubtotalFields.size(); ++i)
        Fld(into, kSubtotalFields[i]).SetAsFloat(FromCur(sums[i]));
}

void sumTax(const PageLines& lines, const EstimateContext& ctx, int gyoNo, int strGyo,
            int endGyo, db::Table& into) {
    int64_t base = 0;
    walkRange(lines, gyoNo, strGyo, endGyo, [&](const PageLine& line) {
        if (CountsInTaxBase(line.kind)) base += Cur(line.value(kPfKin));
    });
    const double baseValue = FromCur(base);
    const double tax = baseValue * (ctx.zRitsu / 100.0);
    Fld(into, "fMasTan").SetAsFloat(baseValue);
    Fld(into, "fKin").SetAsFloat(HasuCalc(ctx.zHasu, 0, Cur(tax)));
}

// newValue - oldValue added to a field, in four-decimal fixed point.
void shiftField(db::Table& t, const char* name, double oldValue, double newValue) {
    db::Field& f = Fld(t, name);
    f.SetAsFloat(FromCur(Cur(NumValue(f)) - Cur(oldValue) + Cur(newValue)));
}

// Ranges TblMei4 (index MeiIX4) on the lines of one kind of the item.
void rangeKind(db::Table& mei4, const QString& misNo, int kouNo, int kind) {
    mei4.SetRange({misNo, kouNo, kind}, {misNo, kouNo, kind});
}

bool covers(db::Table& line, int gyoNo) {
    return LineNumber(line, "fMSu") <= gyoNo && gyoNo <= LineNumber(line, "fGSu");
}

}  // namespace

QString TaxLineName(int rate) {
    return QStringLiteral("消 費 税 (") + QString::number(rate) + QStringLiteral("%)");
}

void SyoukeiMod(TFrmDbm& dbm, const QString& misNo, int kouNo, int gyoNo, int strGyo,
                int endGyo, db::Table& into) {
    sumSubtotal(readSummedLines(dbm, {misNo, kouNo, strGyo}, {misNo, kouNo, endGyo}), gyoNo, strGyo, endGyo, into);
}

void ZeiMod(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo, int gyoNo,
            int strGyo, int endGyo, db::Table& into) {
    sumTax(readSummedLines(dbm, {misNo, kouNo, strGyo}, {misNo, kouNo, endGyo}), ctx, gyoNo, strGyo, endGyo, into);
}

namespace {

// SyoukeiPageCalc over the item's lines, read by `readLines` when the first
// summing line comes.
// `leaveOpen`: TblMei4 stays open for the caller.
template <typename ReadLines>
void syoukeiPageCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                     bool renameTaxLines, bool leaveOpen, ReadLines readLines) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& mei4 = dbm.TblMei4;
    CloseOnExit closer{leaveOpen ? nullptr : &mei4};
    OpenOnIndex(mei4, "MeiIX4");
    mei4.SetRange({misNo, kouNo, kKindTax}, {misNo, kouNo, kKindSubtotal});
    // The item's lines are read once for all its summing lines; each
    // summing line is taken back into them as posted, so a subtotal after
    // a tax line (tax lines come first) sums the new tax.
    PageLines* lines = nullptr;
    for (; !mei4.Eof(); mei4.Next()) {
        const int gyoNo = Int(mei4, "fGyoNo");
        const int strGyo = LineNumber(mei4, "fMSu");
        const int endGyo = LineNumber(mei4, "fGSu");
        const bool subtotal = Int(mei4, "fGyoKu") == kKindSubtotal;
        if (!lines) lines = &readLines();
        mei4.Edit();
        if (subtotal) {
            sumSubtotal(*lines, gyoNo, strGyo, endGyo, mei4);
        } else {
            sumTax(*lines, ctx, gyoNo, strGyo, endGyo, mei4);
            if (renameTaxLines) Fld(mei4, "fMei").SetAsString(TaxLineName(ctx.zRitsu));
        }
        mei4.Post();
        lines->Update(mei4);
    }
    transaction.Commit();
}

}  // namespace

void SyoukeiPageCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                     int /*cGyoNo*/, bool renameTaxLines) {
    PageLines lines;
    syoukeiPageCalc(dbm, ctx, misNo, kouNo, renameTaxLines, false, [&]() -> PageLines& {
        lines = readSummedLines(dbm, {misNo, kouNo}, {misNo, kouNo});
        return lines;
    });
}

void SyoukeiPageCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                     bool renameTaxLines, PageLines& lines) {
    syoukeiPageCalc(dbm, ctx, misNo, kouNo, renameTaxLines, true, [&]() -> PageLines& { return lines; });
}

void Syoukei1Mod(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                 int gyoNo, TotalsVector& oldKin, TotalsVector& newKin) {
    db::Table& mei4 = dbm.TblMei4;
    const bool leaveOpen = mei4.Active() && mei4.IndexName().compare("MeiIX4", Qt::CaseInsensitive) == 0;
    CloseOnExit closer{leaveOpen ? nullptr : &mei4};
    // Each range below is set anew; a table left open on the index (the
    // walk up the parents) needs no switch, which would go to a first row.
    if (!leaveOpen || mei4.State() != db::DataSetState::Browse) OpenOnIndex(mei4, "MeiIX4");

    // Subtotals over the line follow its change. The list-price amount
    // follows too, so that the subtotal stays the sum of its range.
    rangeKind(mei4, misNo, kouNo, kKindSubtotal);
    for (; !mei4.Eof(); mei4.Next()) {
        if (!covers(mei4, gyoNo)) continue;
        mei4.Edit();
        for (int i = 0; i < kBlockSize; ++i)
            shiftField(mei4, kLineBlockFields[i], oldKin[i], newKin[i]);
        shiftField(mei4, "fSouKin", oldKin[kTotSouKin], newKin[kTotSouKin]);
        shiftField(mei4, "fTeiKin", oldKin[kTotTeiKin], newKin[kTotTeiKin]);
        shiftField(mei4, "fBuKin", oldKin[kTotBuKinAll], newKin[kTotBuKinAll]);
        shiftField(mei4, "fBuGen", oldKin[kTotBuGenAll], newKin[kTotBuGenAll]);
        mei4.Post();
    }

    // Tax lines over the line: the base follows the amount, the tax is
    // recomputed, and the subtotals over each tax line follow the tax.
    std::vector<int> taxLines;
    rangeKind(mei4, misNo, kouNo, kKindTax);
    for (; !mei4.Eof(); mei4.Next())
        if (covers(mei4, gyoNo)) taxLines.push_back(Int(mei4, "fGyoNo"));

    for (int taxGyo : taxLines) {
        rangeKind(mei4, misNo, kouNo, kKindTax);
        if (!mei4.Locate("fGyoNo", {taxGyo})) continue;
        mei4.Edit();
        shiftField(mei4, "fMasTan", oldKin[kTotKin], newKin[kTotKin]);
        const double oldTax = Num(mei4, "fKin");
        const double newTax =
            HasuCalc(ctx.zHasu, 0, Cur(Num(mei4, "fMasTan") * (ctx.zRitsu / 100.0)));
        oldKin[kTotZei] += oldTax;
        oldKin[kTotKin] += oldTax;
        Fld(mei4, "fKin").SetAsFloat(newTax);
        newKin[kTotZei] += newTax;
        newKin[kTotKin] += newTax;
        mei4.Post();

        rangeKind(mei4, misNo, kouNo, kKindSubtotal);
        for (; !mei4.Eof(); mei4.Next()) {
            if (!covers(mei4, taxGyo)) continue;
            mei4.Edit();
            shiftField(mei4, "fKin", oldTax, newTax);
            mei4.Post();
        }
    }
}

}  // namespace nm
