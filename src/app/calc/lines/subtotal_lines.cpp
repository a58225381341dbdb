// Computation of subtotal and tax lines, one at a time, per item, and by
// difference after one line changed; see subtotal_lines.h.
#include "app/calc/lines/subtotal_lines.h"

#include "app/calc/calc_support.h"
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

bool isLabourQuantity(const char* name) {
    return qstrcmp(name, "fBuKin") == 0 || qstrcmp(name, "fBuGen") == 0;
}

// One line as the subtotal and tax lines read it: its number, its kind and
// the summed fields in four-decimal fixed point (NULL as 0). A field that
// cannot be read as a number keeps its error, raised only when a summing
// line takes the field in.
struct SummedLine {
    int gyoNo = 0;
    int kind = 0;
    std::array<int64_t, kSubtotalFields.size()> values{};
    std::vector<std::pair<size_t, std::exception_ptr>> errors;

    int64_t value(size_t i) const {
        for (const auto& [field, error] : errors)
            if (field == i) std::rethrow_exception(error);
        return values[i];
    }
};
// fKin, the tax base, stands first among the summed fields.
constexpr size_t kSummedKin = 0;

// Reads lines of TblMei into SummedLine, the field lookups made once.
class SummedLineReader {
public:
    explicit SummedLineReader(db::Table& mei) : mei_(mei) {
        for (size_t i = 0; i < kSubtotalFields.size(); ++i) fields_[i] = &Fld(mei, kSubtotalFields[i]);
    }

    // The current record of the table.
    void read(SummedLine& line) const {
        line.gyoNo = Int(mei_, "fGyoNo");
        line.kind = Int(mei_, "fGyoKu");
        line.values.fill(0);
        line.errors.clear();
        if (!CountsInTotals(line.kind)) return;  // summed by no summing line
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i]->IsNull()) continue;
            try {
                line.values[i] = Cur(NumValue(*fields_[i]));
            } catch (...) {
                line.errors.emplace_back(i, std::current_exception());
            }
        }
    }

private:
    db::Table& mei_;
    std::array<const db::Field*, kSubtotalFields.size()> fields_{};
};

// The lines of the item from key `from` to key `to`, in line order, read
// once through TblMei (left closed), so that every summing line of a page
// sums from memory.
std::vector<SummedLine> readSummedLines(TFrmDbm& dbm, const QVariantList& from, const QVariantList& to) {
    std::vector<SummedLine> lines;
    db::Table& mei = dbm.TblMei;
    CloseOnExit closer{&mei};
    ReopenOnIndex(mei, "");
    mei.SetRange(from, to);
    const SummedLineReader reader(mei);
    for (; !mei.Eof(); mei.Next()) reader.read(lines.emplace_back());
    return lines;
}

// Reads the lines numbered `written` of the item again into `lines`, as
// they were posted (TblMei left closed).
void rereadSummedLines(TFrmDbm& dbm, const QString& misNo, int kouNo, const std::vector<int>& written,
                       std::vector<SummedLine>& lines) {
    db::Table& mei = dbm.TblMei;
    CloseOnExit closer{&mei};
    ReopenOnIndex(mei, "");
    const SummedLineReader reader(mei);
    for (int gyoNo : written) {
        auto it = std::lower_bound(lines.begin(), lines.end(), gyoNo,
                                   [](const SummedLine& line, int n) { return line.gyoNo < n; });
        if (it != lines.end() && it->gyoNo == gyoNo && mei.FindKey({misNo, kouNo, gyoNo})) reader.read(*it);
    }
}

// Calls `visit` for each line of the range of the summing line gyoNo, in
// line order: from line strGyo (none when it does not exist) up to endGyo,
// stopping at the summing line itself and at the end of the item.
template <typename Visit>
void walkRange(const std::vector<SummedLine>& lines, int gyoNo, int strGyo, int endGyo, Visit visit) {
    auto it = std::lower_bound(lines.begin(), lines.end(), strGyo,
                               [](const SummedLine& line, int n) { return line.gyoNo < n; });
    if (it == lines.end() || it->gyoNo != strGyo || strGyo > endGyo) return;
    for (; it != lines.end() && it->gyoNo <= endGyo; ++it) {
        if (it->gyoNo == gyoNo) break;
        visit(*it);
    }
}

void sumSubtotal(const std::vector<SummedLine>& lines, int gyoNo, int strGyo, int endGyo,
                 db::Table& into) {
    std::array<int64_t, kSubtotalFields.size()> sums{};
    walkRange(lines, gyoNo, strGyo, endGyo, [&](const SummedLine& line) {
        if (!CountsInTotals(line.kind)) return;
        const bool amounts = CountsInSubtotal(line.kind);
        for (size_t i = 0; i < kSubtotalFields.size(); ++i)
            if (amounts || isLabourQuantity(kSubtotalFields[i])) sums[i] += line.value(i);
    });
    for (size_t i = 0; i < kSubtotalFields.size(); ++i)
        Fld(into, kSubtotalFields[i]).SetAsFloat(FromCur(sums[i]));
}

void sumTax(const std::vector<SummedLine>& lines, const EstimateContext& ctx, int gyoNo, int strGyo,
            int endGyo, db::Table& into) {
    int64_t base = 0;
    walkRange(lines, gyoNo, strGyo, endGyo, [&](const SummedLine& line) {
        if (CountsInTaxBase(line.kind)) base += line.value(kSummedKin);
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

void SyoukeiPageCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, int kouNo,
                     int cGyoNo, bool renameTaxLines) {
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& mei4 = dbm.TblMei4;
    CloseOnExit closer{&mei4};
    ReopenOnIndex(mei4, "MeiIX4");
    mei4.SetRange({misNo, kouNo, kKindTax}, {misNo, kouNo, kKindSubtotal});
    // The item's lines are read once for all its summing lines. Tax lines
    // (which come first) sum no tax or subtotal line, and subtotals sum no
    // subtotal, so only the tax lines written are read again, before the
    // first subtotal, which sums the new tax.
    std::vector<SummedLine> lines;
    bool linesRead = false;
    std::vector<int> taxesWritten;
    for (; !mei4.Eof(); mei4.Next()) {
        const int gyoNo = Int(mei4, "fGyoNo");
        const int strGyo = LineNumber(mei4, "fMSu");
        const int endGyo = LineNumber(mei4, "fGSu");
        const bool subtotal = Int(mei4, "fGyoKu") == kKindSubtotal;
        if (!linesRead) {
            lines = readSummedLines(dbm, {misNo, kouNo}, {misNo, kouNo});
            linesRead = true;
        } else if (subtotal && !taxesWritten.empty()) {
            rereadSummedLines(dbm, misNo, kouNo, taxesWritten, lines);
            taxesWritten.clear();
        }
        mei4.Edit();
        if (subtotal) {
            sumSubtotal(lines, gyoNo, strGyo, endGyo, mei4);
        } else {
            sumTax(lines, ctx, gyoNo, strGyo, endGyo, mei4);
            if (renameTaxLines) Fld(mei4, "fMei").SetAsString(TaxLineName(ctx.zRitsu));
            taxesWritten.push_back(gyoNo);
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
