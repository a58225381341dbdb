// Batch changes over a line range; see batch_change.h.
#include "app/linetools/batch_change.h"

#include "app/calc/calc_support.h"
#include "app/calc/lines/composite_price.h"
#include "app/calc/lines/formula_lines.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/lines/line_amounts.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/data_module.h"
#include "common/rounding.h"
#include "platform/db/table.h"

#include <cmath>
#include <memory>

namespace nm {

namespace {

// LabourFactor is not among these, so ReadBatchInput neither range-checks nor defaults its digit.
bool isQuantity(BatchTarget t) {
    return t == BatchTarget::Quantities || t == BatchTarget::EstimateQuantity || t == BatchTarget::CostQuantity;
}

// A whole number as the boxes take it; nullopt for any other text.
std::optional<int> wholeNumber(const QString& text) {
    // Surrounding blanks are dropped before conversion, so " 12 " reads 12, while "1.5" or "12a"
    // is refused.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The message starts with a line break and quotes the rejected text as it was entered.
QString notInteger(const QString& text) {
    return QStringLiteral("\r\n'%1' は整数ではありません").arg(text);
}

double pow10(int d) { return std::pow(10.0, d); }

// The composite formula of the line's item kind, with the digit of its
// rounding; none when the kind or its formula row is missing.
struct CompositeFormula {
    QString formula;
    QChar digit;
};

// Built only for a composite-formula source, so the other runs open no extra tables. of() looks up
// the line's fHinsyu in kinds_ and that row's fFTanCD in fuk_. It reads fSiki1/fMaru1 for a price
// and fSiki2/fMaru2 for a cost. A null field or a missed key at either step gives nullopt.
class CompositeLookup {
public:
    explicit CompositeLookup(TFrmDbm& dbm)
        : kinds_(dbm.DbTbl, dbm.TblHsy.TableName()), fuk_(dbm.DbTbl, dbm.TblFuk.TableName()) {
        kinds_.Open();
        fuk_.Open();
    }
    std::optional<CompositeFormula> of(db::Table& line, bool price) {
        const db::Field& kind = Fld(line, "fHinsyu");
        if (kind.IsNull() || !kinds_.FindKey({kind.AsInteger()})) return std::nullopt;
        const db::Field& code = Fld(kinds_, "fFTanCD");
        if (code.IsNull() || !fuk_.FindKey({code.AsInteger()})) return std::nullopt;
        return CompositeFormula{Fld(fuk_, price ? "fSiki1" : "fSiki2").AsString().trimmed(),
                                RoundingDigitOf(Fld(fuk_, price ? "fMaru1" : "fMaru2"))};
    }

private:
    db::Table kinds_;
    db::Table fuk_;
};

// The labour column a formula letter stands for: 0 and 1 are column 1.
int labourColumn(int kake1) { return kake1 < 1 ? 1 : std::min(kake1, 5); }

}  // namespace

// Checks run in box order (first, last, percent, digit), and the first failure wins. fail returns
// a copy of `in` as filled so far, with only the error and focus set. Example: lineCount 40, first
// empty, last "50" gives first 1 and last 40, while last "0" gives last 0 < 1, the range error.
// With lineCount 0 and both boxes empty, last is 0, so the range error is always raised.
BatchInput ReadBatchInput(BatchTarget target, const QString& firstText, const QString& lastText,
                          const QString& percentText, const QString& digitText, int lineCount,
                          int quantityDecimals) {
    BatchInput in;
    in.options.target = target;
    const QString first = firstText.trimmed().isEmpty() ? QStringLiteral("1") : firstText.trimmed();
    const QString last = lastText.trimmed().isEmpty() ? QString::number(lineCount) : lastText.trimmed();
    const auto fail = [&](const QString& message, bool focus) {
        in.error = message;
        in.focusPercent = focus;
        return in;
    };
    const auto a = wholeNumber(first);
    if (!a) return fail(notInteger(first), true);
    const auto b = wholeNumber(last);
    if (!b) return fail(notInteger(last), true);
    in.first = *a;
    in.last = std::min(*b, lineCount);
    if (in.last < in.first) return fail(QStringLiteral("\r\n行範囲指定の誤り"), false);
    if (!percentText.trimmed().isEmpty()) {
        const auto p = wholeNumber(percentText);
        if (!p) return fail(notInteger(percentText.trimmed()), true);
        in.options.percent = *p;
    }
    if (!digitText.trimmed().isEmpty()) {
        const auto d = wholeNumber(digitText);
        if (!d) return fail(notInteger(digitText.trimmed()), true);
        in.options.digit = *d;
    }
    // For a price or cost an absent digit stays absent, so ScaledPrice rounds to tanSyo decimals.
    // A quantity change without a digit takes quantityDecimals.
    if (target == BatchTarget::Price || target == BatchTarget::Cost) {
        if (in.options.digit && (*in.options.digit < 0 || *in.options.digit > 6))
            return fail(QStringLiteral("\r\n端数処理桁は 0 から 6 の範囲が許されます"), false);
    } else if (isQuantity(target)) {
        if (in.options.digit && (*in.options.digit < 0 || *in.options.digit > 3))
            return fail(QStringLiteral("\r\n小数点以下桁は 0 から 3 の範囲が許されます"), false);
        if (!in.options.digit) in.options.digit = quantityDecimals;
    }
    return in;
}

// With a digit d the value is divided by 10^d, rounded whole by hasu and multiplied back. Example:
// b 1234, percent 110, d 2 gives n 1357.4, then 13.574, rounded to 13 or 14 by the mode, so 1300
// or 1400. Without a digit, n is rounded to tanSyo decimals.
double ScaledPrice(double b, int percent, std::optional<int> digit, int hasu, int tanSyo) {
    const double n = b * percent / 100.0;
    if (digit) return HasuCalc(hasu, 0, Cur(n / pow10(*digit))) * pow10(*digit);
    return HasuCalc(hasu, tanSyo, Cur(n));
}

double ScaledQuantity(double b, int percent, int mode, int decimals) {
    return HasuCalc(mode, decimals, Cur(b * percent / 100.0));
}

// Example: kake 0.1234 at 110 percent gives 1357.4, rounded whole to 1357 (by mode), so 0.1357.
double ScaledFactor(double kake, int percent, int mode) {
    // The factor × percent × 100 rounded whole, then back to four decimals.
    return HasuCalc(mode, 0, Cur(kake * percent * 100.0)) / 10000.0;
}

// FindNearest lands on the first line at or after `first`. The walk stops as soon as the estimate
// or item changes or fGyoNo passes `last`. Lines of another kind or with a code below
// kOrdinaryCode are left untouched and not counted.
int RunBatchChange(TFrmDbm& dbm, const BatchRounding& rounding, db::Table& header, db::Table& lines,
                   const QString& misNo, int kouNo, int first, int last, const BatchOptions& o) {
    const EstimateContext& ctx = rounding.ctx;
    const bool priceMode = o.target == BatchTarget::Price;
    std::unique_ptr<CompositeLookup> composite;
    if ((o.target == BatchTarget::Price || o.target == BatchTarget::Cost) && o.source == kSrcComposite)
        composite = std::make_unique<CompositeLookup>(dbm);

    int changed = 0;
    lines.FindNearest({misNo, kouNo, first});
    for (; !lines.Eof(); lines.Next()) {
        if (Fld(lines, "fMisNo").AsString() != misNo || Int(lines, "fKouNo") != kouNo) break;
        if (Int(lines, "fGyoNo") > last) break;
        const int kind = Int(lines, "fGyoKu");
        if ((kind != kKindNormal && kind != kKindComposite) || LineCode(Fld(lines, "fHinCD")) < kOrdinaryCode)
            continue;

        switch (o.target) {
        case BatchTarget::Price:
        case BatchTarget::Cost: {
            double b = 0;
            // column starts as the line's fKake1 and is handed to FukuTanCalc. Whatever it holds
            // afterwards is written back to fKake1 below and picks the fKaMei/fMKake pair.
            int column = Int(lines, "fKake1");
            switch (o.source) {
            case kSrcPrice: b = Num(lines, "fMTan"); break;
            case kSrcCost: b = Num(lines, "fMGen"); break;
            case kSrcMaster: b = Num(lines, priceMode ? "fMasTan" : "fMasGen"); break;
            case kSrcComposite:
                // When no formula is found, b stays 0, and skipZero then skips the line.
                if (const auto f = composite->of(lines, priceMode)) {
                    const QString formula = WithLabourColumn(f->formula, labourColumn(Int(lines, "fKake1")));
                    b = FukuTanCalc(dbm, ctx, header, lines, formula, f->digit, o.compositeMode, column);
                }
                break;
            // kSrcList and any other source value take fTeiTan.
            default: b = Cur4(Num(lines, "fTeiTan")); break;
            }
            // skipZero applies only here and to the single-quantity changes. The two-quantity
            // change and the labour factor always skip on zero.
            if (b == 0 && o.skipZero) continue;
            const double a = ScaledPrice(b, o.percent, o.digit, ctx.hasu, ctx.tanSyo);
            lines.Edit();
            if (priceMode) {
                // fSouTan gets a further rounding of the new price by zHasu with zRitsu, while
                // fMTan takes the scaled price itself.
                SetNum(lines, "fSouTan", HasuCalcPer(ctx.zHasu, ctx.tanSyo, ctx.zRitsu, Cur(a)));
                SetNum(lines, "fMTan", a);
            } else {
                SetNum(lines, "fMGen", a);
            }
            if (o.source == kSrcComposite) {
                Fld(lines, "fGyoKu").SetAsInteger(kKindComposite);
                Fld(lines, "fKake1").SetAsInteger(column);
                if (column >= 1 && column <= 5) {
                    const QString n = QString::number(column);
                    Fld(lines, "fKaMei0").SetAsString(lines.FieldByName(QStringLiteral("fKaMei") + n).AsString());
                    const double master = NumValue(lines.FieldByName(QStringLiteral("fMKake") + n));
                    // Mode 0 always takes the master factor, mode 1 only a non-zero one; any other
                    // mode leaves fKake as it is.
                    if (o.compositeMode == 0 || (o.compositeMode == 1 && master != 0))
                        SetNum(lines, "fKake", master);
                }
            } else if (o.source == kSrcMaster) {
                // A master-price source turns the line back into an ordinary line.
                Fld(lines, "fGyoKu").SetAsInteger(kKindNormal);
            }
            break;
        }
        case BatchTarget::Quantities: {
            const double m = Num(lines, "fMSu"), c = Num(lines, "fGSu");
            // Each quantity is scaled from its own value. The 3 is used only when the options
            // carry no digit, since ReadBatchInput always sets one for quantities.
            if (m == 0 && c == 0) continue;
            const int d = o.digit.value_or(3);
            lines.Edit();
            SetNum(lines, "fMSu", ScaledQuantity(m, o.percent, rounding.quantityMode, d));
            SetNum(lines, "fGSu", ScaledQuantity(c, o.percent, rounding.quantityMode, d));
            break;
        }
        case BatchTarget::EstimateQuantity:
        case BatchTarget::CostQuantity: {
            // Source 0 reads fMSu, any other fGSu. So an estimate-quantity change with source 1
            // sets fMSu from fGSu × percent.
            const double b = Num(lines, o.source == 0 ? "fMSu" : "fGSu");
            if (b == 0 && o.skipZero) continue;
            lines.Edit();
            SetNum(lines, o.target == BatchTarget::EstimateQuantity ? "fMSu" : "fGSu",
                   ScaledQuantity(b, o.percent, rounding.quantityMode, o.digit.value_or(3)));
            break;
        }
        case BatchTarget::LabourFactor: {
            const double kake = Num(lines, "fKake");
            if (kake == 0) continue;
            lines.Edit();
            SetNum(lines, "fKake", ScaledFactor(kake, o.percent, o.factorRounding));
            break;
        }
        }
        // Every path that reaches here has put the line in edit state. Paths that continue earlier
        // post nothing.
        lines.Post();
        ++changed;
    }
    return changed;
}

void RecalcAfterLineChange(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo, bool formulaLines) {
    // The formula lines are recomputed only when asked. The subtotal pass and the item total
    // follow in this order.
    if (formulaLines) KeiSikiPageCalc(dbm, ctx, misNo, kouNo, 0, 0);
    SyoukeiPageCalc(dbm, ctx, misNo, kouNo, 0, false);
    KouKinCalc(dbm, ctx, misNo, kouNo);
}

}  // namespace nm
