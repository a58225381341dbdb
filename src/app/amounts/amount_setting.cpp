// The amount setting's rules and run; see amount_setting.h.
#include "app/amounts/amount_setting.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/calc/lines/expense_split.h"
#include "app/calc/item_tree.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/data_module.h"
#include "common/comma_text.h"
#include "common/rounding.h"
#include "platform/utf8_text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <map>
#include <set>

namespace nm {

// The message for AmountOutcome::Unreachable, shown when the scaling or the adjustment line cannot
// bring the total to the target.
const QString kMsgAmountUnreachable =
    u("\r\n設定金額にすることができません。\r\n金額変更しない明細と諸経費の合計が設定金額を超えているか、"
      "金額を変更できる明細がないか、端数調整品番の明細で差額を調整できません。");

namespace {

// One price range, inclusive at both ends.
struct BandBounds {
    double first;
    double last;
};
// Band b covers 10^b to 10^(b+1)-1, except band 0, which starts at 0. A negative price, or one of
// 10,000,000 and more, is in no band, so PriceRoundDigit gives -1.
constexpr std::array<BandBounds, kPriceBandCount> kBandBounds = {{
    {0, 99}, {100, 999}, {1000, 9999}, {10000, 99999}, {100000, 999999}, {1000000, 9999999},
}};

// A whole number typed into a box; nullopt for an empty or other text.
std::optional<qlonglong> boxNumber(const QString& text) {
    // Surrounding spaces are ignored. Signs are accepted, but "1.5", "1,000" and "12a" give
    // nullopt.
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

// Empty text passes, so an empty box is allowed in the file; only ASCII digits are accepted, with
// no sign.
bool isBoxDigits(const QString& text, int maxLength) {
    if (text.size() > maxLength) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Kinds 0 and from kExpenseKindStart up are not materials, so scaling never touches them.
bool isMaterialKind(int hinsyu) { return hinsyu >= 1 && hinsyu < kExpenseKindStart; }

double amountOf(db::Table& line, int mode) { return Num(line, mode == kAmountCost ? "fGen" : "fKin"); }

// The quantity that multiplies a line's price in the mode: fMSu for prices,
// the cost quantity for costs.
double quantityOf(db::Table& line, int mode, const EstimateContext& ctx) {
    // Only cost mode with gSyori 1 uses the separate cost quantity fGSu.
    if (mode == kAmountCost && ctx.gSyori == 1) return Num(line, "fGSu");
    return Num(line, "fMSu");
}

// The walk of one run over the lines of the estimate, on a cursor of its
// own on the primary index.
class AmountWalk {
public:
    // ctx and request are held by reference and must outlive the walk. The cursor of its own keeps
    // the walk's seeks from moving dbm.TblMei.
    AmountWalk(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, const AmountRequest& request)
        : ctx_(ctx), misNo_(misNo), request_(request), lines_(dbm.DbIni, dbm.TblMei.TableName()) {
        lines_.Open();
    }

    // The fixed part of item kouNo: its excluded material lines and, for
    // each calling line, its quantity times the fixed part of the item it
    // calls.
    double fixedPart(int kouNo) {
        // Enter and Leave bracket this item; the recursive calls at the end run between them.
        guard_.Enter(kouNo);
        double sum = 0;
        // Calls are gathered first and followed only after the loop, because following one would
        // move the shared cursor lines_.
        std::vector<std::pair<int, double>> calls;  // item, quantity
        for (lines_.FindNearest({misNo_, kouNo, 0}); !lines_.Eof() && belongs(kouNo); lines_.Next()) {
            if (Int(lines_, "fGyoKu") > kKindAutoFormula) continue;
            const int code = LineCode(Fld(lines_, "fHinCD"));
            if (code >= kOrdinaryCode) {
                // Only excluded material lines are fixed here; the changeable ones are what scale
                // changes.
                if (isMaterialKind(Int(lines_, "fHinsyu")) &&
                    !IsLineChangeable(request_.settings, Int(lines_, "fHinsyu"), code))
                    sum += amountOf(lines_, request_.mode);
            } else if (IsCallCode(code)) {
                calls.emplace_back(code, quantityOf(lines_, request_.mode, ctx_));
            }
        }
        // Each call is rounded on its own: quantity 2.5 times a fixed part of 1001 gives 2502.5,
        // rounded by kinHa before it is added.
        for (const auto& [item, quantity] : calls) sum += RoundWhole(ctx_.kinHa, quantity * fixedPart(item));
        guard_.Leave(kouNo);
        return sum;
    }

    // Scales the lines of item kouNo and of the items below it, each item
    // once; `changed` receives the items walked, children before parents.
    void scale(int kouNo, double rate, AdjustmentLine& adjustment, std::vector<int>& changed) {
        // An item called from several places is scaled and listed once; later visits return at
        // once.
        if (!scaled_.insert(kouNo).second) return;
        guard_.Enter(kouNo);
        for (lines_.FindNearest({misNo_, kouNo, 0}); !lines_.Eof() && belongs(kouNo); lines_.Next()) {
            if (Int(lines_, "fGyoKu") > kKindAutoFormula) continue;
            const int code = LineCode(Fld(lines_, "fHinCD"));
            const int hinsyu = Int(lines_, "fHinsyu");
            // The first adjustment line in walk order is kept, and only when the caller passed
            // none yet (gyoNo 0).
            if (adjustment.gyoNo == 0 && code >= kOrdinaryCode && isAdjustmentLine(hinsyu, code)) {
                adjustment.kouNo = kouNo;
                adjustment.gyoNo = Int(lines_, "fGyoNo");
            }
            if (code >= kOrdinaryCode) {
                if (isMaterialKind(hinsyu) && IsLineChangeable(request_.settings, hinsyu, code)) scaleLine(rate);
            } else if (IsCallCode(code)) {
                const int gyoNo = Int(lines_, "fGyoNo");
                // The recursion moves the cursor. The calling line is sought again so that Next
                // continues after it, and if it is gone the item's walk stops.
                scale(code, rate, adjustment, changed);
                if (!lines_.FindKey({misNo_, kouNo, gyoNo})) break;
            }
        }
        guard_.Leave(kouNo);
        // Pushed after its children, so the recalculation in ApplyAmountSetting updates the lower
        // items before the items that call them.
        changed.push_back(kouNo);
    }

    db::Table& lines() { return lines_; }

    void setAdjustmentCode(int hinsyu, int code) {
        haHin_ = hinsyu;
        haHinCD_ = code;
    }

private:
    bool belongs(int kouNo) {
        return Fld(lines_, "fMisNo").AsString() == misNo_ && Int(lines_, "fKouNo") == kouNo;
    }

    bool isAdjustmentLine(int hinsyu, int code) const {
        // A code below kOrdinaryCode, such as the default 0, means there is no adjustment line.
        return haHinCD_ >= kOrdinaryCode && hinsyu == haHin_ && code == haHinCD_;
    }

    void scaleLine(double rate) {
        const bool cost = request_.mode == kAmountCost;
        const char* priceField = cost ? "fMGen" : "fMTan";
        const double old = Num(lines_, priceField);
        // The new price is rounded in its band's digit from the settings, taken from the old
        // price's band.
        const double price =
            ScaledBandPrice(old, rate, PriceRoundDigit(request_.settings, old), ctx_.hasu, ctx_.tanSyo);
        // The amounts are divided by 100 only when the context has taniPer 1 and the line's unit
        // is a percent. For example, quantity 3 at 1200 gives 3600, or 36 as a percent.
        const bool percent = ctx_.taniPer == 1 && IsPercentUnit(lines_);
        const auto amt = [this](double v) { return RoundWhole(ctx_.kinHa, v); };
        lines_.Edit();
        SetNum(lines_, priceField, price);
        // Cost mode writes fGen and fZGen; price mode writes fKin and fZai, along with fSouTan and
        // fSouKin derived from the new price.
        if (cost) {
            double gen = amt(quantityOf(lines_, request_.mode, ctx_) * price);
            if (percent) gen = amt(gen / 100);
            SetNum(lines_, "fGen", gen);
            SetNum(lines_, "fZGen", gen);
        } else {
            const double mSu = Num(lines_, "fMSu");
            double kin = amt(mSu * price);
            const double souTan = HasuCalcPer(ctx_.zHasu, ctx_.tanSyo, ctx_.zRitsu, Cur(price));
            double souKin = amt(mSu * souTan);
            if (percent) {
                kin = amt(kin / 100);
                souKin = amt(souKin / 100);
            }
            SetNum(lines_, "fKin", kin);
            SetNum(lines_, "fZai", kin);
            SetNum(lines_, "fSouTan", souTan);
            SetNum(lines_, "fSouKin", souKin);
        }
        lines_.Post();
    }

    const EstimateContext& ctx_;
    QString misNo_;
    const AmountRequest& request_;
    db::Table lines_;
    WalkGuard guard_;
    std::set<int> scaled_;
    int haHin_ = 0;
    int haHinCD_ = 0;
};

// The material total of the scope: the header's fZai/fZGen, or the item's
// fTZai/fTZGen.
double materialTotal(TFrmDbm& dbm, const QString& misNo, int kouNo, int mode) {
    // Scope 0 is the whole estimate; any other scope is the item's section row. A missing row
    // gives 0, and CalcScaleRate turns that into NothingToDo.
    if (kouNo == 0) {
        db::Table ken(dbm.DbIni, dbm.TblKen.TableName());
        ken.Open();
        return ken.FindKey({misNo}) ? Num(ken, mode == kAmountCost ? "fZGen" : "fZai") : 0;
    }
    db::Table kbn(dbm.DbIni, dbm.TblKbn.TableName());
    kbn.Open();
    return kbn.FindKey({misNo, kouNo}) ? Num(kbn, mode == kAmountCost ? "fTZGen" : "fTZai") : 0;
}

// The factor by which a change of one unit of the adjustment line's price
// changes the scope total: its own quantity times the quantities of the
// calling lines from its item up to the scope item; 0 when the scope is
// not above it.
double adjustmentFactor(db::Table& lines, const QString& misNo, const AdjustmentLine& adj, int scope, int mode,
                        const EstimateContext& ctx) {
    if (!lines.FindKey({misNo, adj.kouNo, adj.gyoNo})) return 0;
    double factor = quantityOf(lines, mode, ctx);
    // The first calling line of each item, as the tree shows it.
    std::map<int, std::pair<int, int>> caller;  // item -> (item, line) calling it
    for (const auto& [item, calls] : readCallLines(lines, misNo))
        for (const CallLine& c : calls) caller.try_emplace(c.code, item, c.gyoNo);
    int item = adj.kouNo;
    std::set<int> seen;
    // The walk goes up one caller at a time. An item with no caller before the scope is reached,
    // or one seen twice, gives 0.
    while (item != scope) {
        const auto it = caller.find(item);
        if (it == caller.end() || !seen.insert(item).second) return 0;
        if (!lines.FindKey({misNo, it->second.first, it->second.second})) return 0;
        factor *= quantityOf(lines, mode, ctx);
        item = it->second.first;
    }
    return factor;
}

// The subtotal lines first, then the item total that depends on them.
void recalcScaledItem(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo) {
    SyoukeiPageCalc(dbm, ctx, misNo, kouNo, 0, false);
    KouKinCalc(dbm, ctx, misNo, kouNo);
}

}  // namespace

// Band b offers b+3 choices, 0 to b+2, which PriceRoundDigit maps to digits -1 to b+1.
int BandChoiceCount(int band) { return band + 3; }

QString KinSetFileName(const QString& workFolder) {
    return QDir(workFolder).filePath(QStringLiteral("kinset.dat"));
}

// With no settings row every band is 0. A stored value outside 0 to b+2 also falls back to 0.
std::array<int, kPriceBandCount> DefaultBands(TFrmDbm& dbm) {
    db::Table& drv = calc::SettingsRow(dbm);
    std::array<int, kPriceBandCount> bands{};
    if (drv.IsEmpty()) return bands;
    drv.First();
    for (int b = 0; b < kPriceBandCount; ++b) {
        const int v = drv.FieldByName(calc::Numbered("fTHasu", b + 1)).AsInteger();
        bands[b] = v >= 0 && v < BandChoiceCount(b) ? v : 0;
    }
    return bands;
}

// A missing file keeps the defaults. A bad first line keeps the default bands and empty boxes. A
// good first line with a bad second line keeps the read bands but no boxes; the copy withBoxes
// ensures a half-read second line is never used.
KinSetSettings ReadKinSetFile(const QString& fileName, const std::array<int, kPriceBandCount>& defaults) {
    KinSetSettings s;
    s.bands = defaults;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return s;
    // Two short lines of digits and commas; anything longer is not ours.
    const QList<QByteArray> lines = file.read(4096).split('\n');
    const auto lineText = [&](int i) {
        return i < lines.size() ? QString::fromLatin1(lines[i]).remove(QLatin1Char('\r')) : QString();
    };
    const QStringList bands = ParseCommaText(lineText(0));
    if (bands.size() < kPriceBandCount) return s;
    std::array<int, kPriceBandCount> read{};
    for (int b = 0; b < kPriceBandCount; ++b) {
        bool ok = false;
        read[b] = bands[b].toInt(&ok);
        // One bad band rejects the whole first line.
        if (!ok || read[b] < 0 || read[b] >= BandChoiceCount(b)) return s;
    }
    s.bands = read;
    const QStringList boxes = ParseCommaText(lineText(1));
    if (boxes.size() < 2 * kExclusionPairs) return s;
    KinSetSettings withBoxes = s;
    for (int i = 0; i < kExclusionPairs; ++i) {
        const QString kind = boxes[2 * i].trimmed(), code = boxes[2 * i + 1].trimmed();
        // A kind of up to 4 digits and a code of up to 5, either of them possibly empty.
        if (!isBoxDigits(kind, 4) || !isBoxDigits(code, 5)) return s;
        withBoxes.kinds[i] = kind;
        withBoxes.codes[i] = code;
    }
    return withBoxes;
}

// Writes the two CRLF-ended lines that ReadKinSetFile reads. QSaveFile keeps the old file if any
// step fails, and the Error names the path.
void WriteKinSetFile(const QString& fileName, const KinSetSettings& settings) {
    QStringList bands, boxes;
    for (int b : settings.bands) bands << QString::number(b);
    for (int i = 0; i < kExclusionPairs; ++i) boxes << settings.kinds[i] << settings.codes[i];
    const QByteArray text = (bands.join(QLatin1Char(',')) + kCrLf + boxes.join(QLatin1Char(',')) + kCrLf).toLatin1();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error(u("\r\nファイルに書き込めません。\r\n") + QDir::toNativeSeparators(fileName));
}

// The returned index names the box at fault: -1 for the target, i for kind i, and
// kExclusionPairs+i for code i. Empty boxes are skipped, and a default result means the input is
// accepted.
AmountInputError CheckAmountInput(const QString& targetText, const KinSetSettings& settings) {
    // A target of 0, and any text that is no whole number, is refused here.
    if (TargetAmount(targetText) == 0) return {u("\r\n設定金額を入力してください"), -1};
    for (int i = 0; i < kExclusionPairs; ++i) {
        if (!settings.kinds[i].trimmed().isEmpty()) {
            const auto v = boxNumber(settings.kinds[i]);
            if (!v || *v < 100 || *v > 9999) return {u("\r\n品種コードは100から9999の値で入力してください"), i};
        }
        if (!settings.codes[i].trimmed().isEmpty()) {
            const auto v = boxNumber(settings.codes[i]);
            if (!v || *v < 1001 || *v > 90999)
                return {u("\r\n品名コードは1001から90999の値で入力してください"), kExclusionPairs + i};
        }
    }
    return {};
}

double TargetAmount(const QString& targetText) {
    return static_cast<double>(boxNumber(targetText).value_or(0));
}

// A pair with only a kind excludes every line of that kind, one with only a code excludes that
// code in any kind, and one with both needs both to match. A box holding "0" counts as empty.
bool IsLineChangeable(const KinSetSettings& settings, int hinsyu, int hinCD) {
    for (int i = 0; i < kExclusionPairs; ++i) {
        const qlonglong kind = boxNumber(settings.kinds[i]).value_or(0);
        const qlonglong code = boxNumber(settings.codes[i]).value_or(0);
        if (kind == 0 && code == 0) continue;
        if ((kind == 0 || kind == hinsyu) && (code == 0 || code == hinCD)) return false;
    }
    return true;
}

int PriceRoundDigit(const KinSetSettings& settings, double price) {
    for (int b = 0; b < kPriceBandCount; ++b)
        if (price >= kBandBounds[b].first && price <= kBandBounds[b].last) return settings.bands[b] - 1;
    return -1;
}

double ScaledBandPrice(double price, double rate, int digit, int hasu, int tanSyo) {
    // Without a band digit, the scaled price is rounded with hasu at tanSyo decimals.
    if (digit < 0) return HasuCalc(hasu, tanSyo, Cur(price * rate));
    const double scale = std::pow(10.0, digit);
    // With digit 2, price 4500 and rate 1.1 give 4950 / 100 = 49.5, which HasuCalc rounds to a
    // whole 49 or 50 by hasu; times 100, that is 4900 or 5000.
    return HasuCalc(hasu, 0, Cur(price / scale * rate)) * scale;
}

ScopeTotals ReadScopeTotals(TFrmDbm& dbm, const QString& misNo, int kouNo) {
    ScopeTotals t;
    if (kouNo == 0) {
        db::Table ken(dbm.DbIni, dbm.TblKen.TableName());
        ken.Open();
        if (ken.FindKey({misNo})) {
            // The whole estimate's amount leaves out fZei; an item's amount is the sum of its
            // eight section totals. A missing row gives zeros.
            t.amount = Num(ken, "fKin") - Num(ken, "fZei");
            t.cost = Num(ken, "fGenka");
        }
        return t;
    }
    db::Table kbn(dbm.DbIni, dbm.TblKbn.TableName());
    kbn.Open();
    if (kbn.FindKey({misNo, kouNo})) {
        for (const char* f : {"fTZai", "fTRou", "fTKei", "fTEKei", "fTEKei1", "fTEKei2", "fTEKei3", "fTEKei4"})
            t.amount += Num(kbn, f);
        t.cost = Num(kbn, "fTGen");
    }
    return t;
}

ScaleRate CalcScaleRate(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo,
                        const AmountRequest& request) {
    // m is the scope's material total, f its fixed part, and g its total. g - m is taken to stay
    // as it is, so rate = (target - (g - m) - f) / (m - f). For example, g 10000, m 6000, f 1000
    // and target 12000 give 7000 / 5000 = 1.4.
    const double m = materialTotal(dbm, misNo, request.scope, request.mode);
    if (m == 0) return {0, true};
    AmountWalk walk(dbm, ctx, misNo, request);
    const double f = walk.fixedPart(request.scope);
    const double g = ReadScopeTotals(dbm, misNo, request.scope).of(request.mode);
    // Every material line is excluded: no rate moves the total.
    if (m - f == 0) return {0, request.target == g};
    const double rate = (request.target - (g - m) - f) / (m - f);
    // A target below what stays fixed would need negative prices.
    if (rate < 0 || !std::isfinite(rate)) return {0, false};
    return {rate, true};
}

AmountOutcome ApplyAmountSetting(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                                 const AmountRequest& request, const ScaleRate& rate,
                                 AdjustmentLine& adjustment) {
    // The order is: scale every reached item, recalculate them children first, then move the
    // adjustment line's price to close the rounding gap, and check the total. Nothing is committed
    // unless the check passes.
    if (!rate.reachable) return AmountOutcome::Unreachable;
    if (rate.rate == 0) return AmountOutcome::NothingToDo;
    // Kept so that the caller's adjustment line can be restored when the run is refused.
    const AdjustmentLine adjustmentBefore = adjustment;
    const int mode = request.mode;
    {
        db::Database::Transaction transaction(dbm.DbIni);
        AmountWalk walk(dbm, ctx, misNo, request);
        db::Table& drv = calc::SettingsRow(dbm);
        if (!drv.IsEmpty()) {
            drv.First();
            walk.setAdjustmentCode(Int(drv, "fHaHin"), Int(drv, "fHaHinCD"));
        }
        std::vector<int> changed;
        walk.scale(request.scope, rate.rate, adjustment, changed);
        for (int kouNo : changed) recalcScaledItem(dbm, ctx, misNo, kouNo);

        bool adjusted = false;
        if (adjustment.gyoNo > 0) {
            // What scaling still left between the target and the scope total.
            const double diff = request.target - ReadScopeTotals(dbm, misNo, request.scope).of(mode);
            db::Table& lines = walk.lines();
            const double factor = adjustmentFactor(lines, misNo, adjustment, request.scope, mode, ctx);
            // A factor of 0 changes nothing, but adjusted is still set, so the check below may
            // refuse the run.
            if (factor != 0 && lines.FindKey({misNo, adjustment.kouNo, adjustment.gyoNo})) {
                const auto amt = [&ctx](double v) { return RoundWhole(ctx.kinHa, v); };
                const char* priceField = mode == kAmountCost ? "fMGen" : "fMTan";
                const double q = quantityOf(lines, mode, ctx);
                // diff / factor is the change of price per unit; times q, it gives the line's own
                // change. For example, diff 30, q 2 and factor 6 (a calling quantity of 3) raise
                // the price by 5, the line by 10 and the scope by 30.
                const double wanted = amountOf(lines, mode) + diff * q / factor;
                // The price whose rounded amount is the one wanted: the
                // quotient at four decimals may round one unit short.
                double price = Cur4(Num(lines, priceField) + diff / factor);
                // At most two nudges of 0.0001, turned the other way for a negative quantity.
                for (int step = 0; step < 2 && amt(q * price) != wanted; ++step)
                    price = Cur4(price + (amt(q * price) < wanted ? 0.0001 : -0.0001) * (q < 0 ? -1 : 1));
                lines.Edit();
                SetNum(lines, priceField, price);
                SetNum(lines, mode == kAmountCost ? "fGen" : "fKin", amt(q * price));
                // fSouTan follows fMTan in both modes.
                const double souTan = HasuCalcPer(ctx.zHasu, ctx.tanSyo, ctx.zRitsu, Cur(Num(lines, "fMTan")));
                SetNum(lines, "fSouTan", souTan);
                SetNum(lines, "fSouKin", amt(Num(lines, "fMSu") * souTan));
                KeihiSetMod(dbm, lines);
                lines.Post();
                recalcScaledItem(dbm, ctx, misNo, adjustment.kouNo);
            }
            adjusted = true;
        }
        // Compared at Cur precision. Without an adjustment line the scaled total is kept as it is,
        // even when rounding leaves it off the target.
        if (adjusted && Cur(ReadScopeTotals(dbm, misNo, request.scope).of(mode)) != Cur(request.target)) {
            adjustment = adjustmentBefore;
            return AmountOutcome::Unreachable;  // the transaction is rolled back
        }
        transaction.Commit();
    }
    return AmountOutcome::Changed;
}

}  // namespace nm
