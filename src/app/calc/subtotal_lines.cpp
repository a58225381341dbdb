// Computation of subtotal and tax lines, one at a time, per item, and by
// difference after one line changed; see subtotal_lines.h.
#include "app/calc/subtotal_lines.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "common/rounding.h"

#include <array>

namespace nm {

namespace {

// The fields a subtotal sums, in the order it writes them.
constexpr std::array<const char*, 22> kSubtotalFields = {
    "fKin",   "fGen",   "fZai",   "fZGen",   "fRoumu", "fRGen",  "fKeihi", "fKGen",
    "fEKei",  "fEGen",  "fEKei1", "fEGen1",  "fEKei2", "fEGen2", "fSouKin", "fTeiKin",
    "fBuKin", "fBuGen", "fEKei3", "fEGen3",  "fEKei4", "fEGen4",
};

bool isLabourQuantity(const char* name) {
    return qstrcmp(name, "fBuKin") == 0 || qstrcmp(name, "fBuGen") == 0;
}

// Calls `visit` for each line of the range of the summing line gyoNo, in
// line order: from line strGyo (none when it does not exist) up to endGyo,
// stopping at the summing line itself and at the end of the item.
template <typename Visit>
void walkRange(TFrmDbm& dbm, const QString& misNo, int kouNo, int gyoNo, int strGyo, int endGyo,
               Visit visit) {
    db::Table& mei = dbm.TblMei;
    CloseOnExit closer{&mei};
    ReopenOnIndex(mei, "");
    mei.SetRange({misNo, kouNo, strGyo}, {misNo, kouNo, endGyo});
    if (mei.Eof() || Int(mei, "fGyoNo") != strGyo) return;
    for (; !mei.Eof(); mei.Next()) {
        if (Int(mei, "fGyoNo") == gyoNo) break;
        visit(mei);
    }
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
    std::array<int64_t, kSubtotalFields.size()> sums{};
    walkRange(dbm, misNo, kouNo, gyoNo, strGyo, endGyo, [&](db::Table& line) {
        const int kind = Int(line, "fGyoKu");
        if (!CountsInTotals(kind)) return;
        for (size_t i = 0; i < kSubtotalFields.size(); ++i) {
            const char* name = kSubtotalFields[i];
            if (!isLabourQuantity(name) && !CountsInSubtotal(kind)) continue;
            const db::Field& f = Fld(line, name);
            if (!f.IsNull()) sums[i] += Cur(NumValue(f));
        }
    });
    for (size_t i = 0; i < kSubtotalFields.size(); ++i)
        Fld(into, kSubtotalFields[i]).SetAsFloat(FromCur(sums[i]));
}

void ZeiMod(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo, int gyoNo,
            int strGyo, int endGyo, db::Table& into) {
    int64_t base = 0;
    walkRange(dbm, misNo, kouNo, gyoNo, strGyo, endGyo, [&](db::Table& line) {
        if (!CountsInTaxBase(Int(line, "fGyoKu"))) return;
        const db::Field& kin = Fld(line, "fKin");
        if (!kin.IsNull()) base += Cur(NumValue(kin));
    });
    const double baseValue = FromCur(base);
    const double tax = baseValue * (ctx.zRitsu / 100.0);
    Fld(into, "fMasTan").SetAsFloat(baseValue);
    Fld(into, "fKin").SetAsFloat(HasuCalc(ctx.zHasu, 0, Cur(tax)));
}

void SyoukeiPageCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                     int cGyoNo, bool renameTaxLines) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& mei4 = dbm.TblMei4;
    CloseOnExit closer{&mei4};
    ReopenOnIndex(mei4, "MeiIX4");
    mei4.SetRange({misNo, kouNo, kKindTax}, {misNo, kouNo, kKindSubtotal});
    for (; !mei4.Eof(); mei4.Next()) {
        const int gyoNo = Int(mei4, "fGyoNo");
        const int strGyo = LineNumber(mei4, "fMSu");
        const int endGyo = LineNumber(mei4, "fGSu");
        mei4.Edit();
        if (Int(mei4, "fGyoKu") == kKindSubtotal) {
            SyoukeiMod(dbm, misNo, kouNo, gyoNo, strGyo, endGyo, mei4);
        } else {
            ZeiMod(dbm, ctx, misNo, kouNo, gyoNo, strGyo, endGyo, mei4);
            if (renameTaxLines) Fld(mei4, "fMei").SetAsString(TaxLineName(ctx.zRitsu));
        }
        mei4.Post();
    }
    transaction.Commit();
}

void Syoukei1Mod(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                 int gyoNo, TotalsVector& oldKin, TotalsVector& newKin) {
    db::Table& mei4 = dbm.TblMei4;
    const bool leaveOpen = mei4.Active() && mei4.IndexName().compare("MeiIX4", Qt::CaseInsensitive) == 0;
    CloseOnExit closer{leaveOpen ? nullptr : &mei4};
    ReopenOnIndex(mei4, "MeiIX4");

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
