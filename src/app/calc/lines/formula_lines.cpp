// Formula expense lines; see formula_lines.h.
#include "app/calc/lines/formula_lines.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/calc/lines/composite_price.h"
#include "app/calc/estimate_context.h"
#include "app/calc/lines/expense_split.h"
#include "app/calc/lines/master_formula.h"
#include "app/calc/lines/page_lines.h"
#include "app/calc/record_repair.h"
#include "app/data_module.h"
#include "common/rounding.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace nm {

namespace {

const QString kMsgZeroDivideFormula = QStringLiteral("0 による除算.");
const QString kMsgSelectLabourRate =
    QStringLiteral("設定された式に選択歩掛があります。歩掛を選択してください。");

// KeiSikiPageCalc's switch of a full recalculation: every formula line of
// kinds 2 and 3.
constexpr int kEveryFormulaLine = 1;

// Line number bound of a called item's walk: its lines below 9999.
constexpr int kCalledItemLines = 9999;

enum RangeLetter { kK = 0, kL, kM, kN, kO, kP };

LabourRateChooser& chooser() {
    static LabourRateChooser registered;
    return registered;
}



// Which lines above a formula line its range values take, read once from
// the formula row (dbm.TblKis) and the settings row.
struct Selection {
    int syuTai = 0;
    int keiKu2 = 0;
    int kindFirst = 0;  // a null bound counts as 0
    int kindLast = 0;
    calc::CodeRange codes1, codes2;    // fHinS1-fHinE1, fHinS2-fHinE2
    calc::CodeRange labour1, labour2;  // the settings' fBunS1-fBunE1, fBunS2-fBunE2

    static Selection read(TFrmDbm& dbm) {
        db::Table& kis = dbm.TblKis;
        Selection s;
        s.syuTai = kis.FieldByName(QStringLiteral("fSyuTai")).AsInteger();
        s.keiKu2 = kis.FieldByName(QStringLiteral("fKeiKu2")).AsInteger();
        s.kindFirst = kis.FieldByName(QStringLiteral("fHSyuS")).AsInteger();
        s.kindLast = kis.FieldByName(QStringLiteral("fHSyuE")).AsInteger();
        s.codes1 = calc::CodeRange(kis, QStringLiteral("fHinS1"), QStringLiteral("fHinE1"));
        s.codes2 = calc::CodeRange(kis, QStringLiteral("fHinS2"), QStringLiteral("fHinE2"));
        if (s.syuTai == 4) {
            db::Table& settings = calc::SettingsRow(dbm);
            s.labour1 = calc::CodeRange(settings, QStringLiteral("fBunS1"), QStringLiteral("fBunE1"));
            s.labour2 = calc::CodeRange(settings, QStringLiteral("fBunS2"), QStringLiteral("fBunE2"));
        }
        return s;
    }

    bool selects(int kind, int code) const {
        switch (syuTai) {
        case 1:
            return kindFirst <= kind && kind <= kindLast && (codes1.Holds(code) || codes2.Holds(code));
        case 2:
            return kind < kExpenseKindStart;
        case 3:
            return kind >= kExpenseKindStart;
        case 4:
            return kind >= kExpenseKindStart && (labour1.Holds(code) || labour2.Holds(code));
        default:
            return false;
        }
    }
};

// The current record of a line table as AddRangeLine reads it.
struct TableLine {
    db::Table& line;
    int code() const { return LineCode(line.FieldByName(QStringLiteral("fHinCD"))); }
    double value(int field) const { return Num(line, PageFieldName(field)); }
    int hinsyu() const { return line.FieldByName(QStringLiteral("fHinsyu")).AsInteger(); }
    int lineKind() const { return line.FieldByName(QStringLiteral("fGyoKu")).AsInteger(); }
};

// A line held in memory as AddRangeLine reads it.
struct HeldLine {
    const PageLine& line;
    int code() const { return line.code; }
    double value(int field) const { return line.value(field); }
    int hinsyu() const { return static_cast<int>(line.value(kPfHinsyu)); }
    int lineKind() const { return line.kind; }
};

// Adds a line that is not a call line, or the call line itself after the
// item it calls, to the range values `h` when the selection takes it.
template <typename Line>
void AddRangeLine(const Selection& selection, const Line& line, RangeValues& h) {
    const int kind = line.hinsyu();
    const int lineKind = line.lineKind();
    const bool priced = lineKind >= kKindNormal && lineKind <= kKindAutoFormula;
    if (kind < 1 || !(priced || lineKind == kKindPriceText) || !selection.selects(kind, line.code())) return;
    if (priced) {
        h[kK] += line.value(kPfKin);
        h[kL] += line.value(kPfKin + 1);  // fGen
    }
    const double mSu = line.value(kPfMSu);
    const double gSu = line.value(kPfGSu);
    const double kake = line.value(kPfKake);
    h[kM] += mSu * kake;
    h[kN] += gSu * kake;
    h[kO] += mSu;
    h[kP] += gSu;
}

// The range values of the lines above line gyoNo held in memory, for a
// formula that opens no call line (call lines add nothing).
void sumHeldLines(const Selection& selection, const PageLines& held, int gyoNo, RangeValues& h) {
    for (const PageLine& line : held.lines()) {
        if (line.gyoNo < 1) continue;
        if (line.gyoNo > gyoNo - 1) break;
        if (IsCallCode(line.code)) continue;
        AddRangeLine(selection, HeldLine{line}, h);
    }
}

// The walk of KeiSikiHaniSub over dbm.TblMei. The items being summed on the
// way down are guarded, so items that call each other in a circle raise
// KouTreeDamaged instead of walking for ever.
class RangeWalk {
public:
    RangeWalk(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, Selection selection)
        : mei_(dbm.TblMei), ctx_(ctx), misNo_(misNo), selection_(std::move(selection)) {}

    // Ranged on the lines above line gyoNo, so the cursor reads no rows past
    // them.
    void sum(int kouNo, int gyoNo, RangeValues& h) {
        path_.Enter(kouNo);
        rangeLinesAbove(kouNo, gyoNo);
        for (; !mei_.Eof(); mei_.Next()) addLine(kouNo, gyoNo, h);
        path_.Leave(kouNo);
    }

private:
    void rangeLinesAbove(int kouNo, int gyoNo) {
        mei_.SetRange({misNo_, kouNo, 1}, {misNo_, kouNo, gyoNo - 1});
    }

    void addLine(int kouNo, int gyoNo, RangeValues& h) {
        const TableLine line{mei_};
        if (IsCallCode(line.code())) {
            if (selection_.keiKu2 != 2) return;  // call lines are not opened
            addCalledItem(line.code(), kouNo, gyoNo, h);
        }
        AddRangeLine(selection_, line, h);
    }

    // A call line adds the called item's range values times its quantities;
    // amounts and costs as whole amounts.
    // The walk of line gyoNo of item kouNo goes on afterwards.
    void addCalledItem(int called, int kouNo, int gyoNo, RangeValues& h) {
        const double q = Num(mei_, "fMSu");
        const double g = Num(mei_, "fGSu");
        const db::Bookmark here = mei_.GetBookmark();
        RangeValues c{};
        sum(called, kCalledItemLines, c);
        rangeLinesAbove(kouNo, gyoNo);
        mei_.GotoBookmark(here);
        const double costQuantity = ctx_.gSyori == 1 ? g : q;
        h[kK] += RoundWhole(ctx_.kinHa, q * c[kK]);
        h[kL] += RoundWhole(ctx_.kinHa, costQuantity * c[kL]);
        h[kM] += q * c[kM];
        h[kN] += g * c[kN];
        h[kO] += q * c[kO];
        h[kP] += g * c[kP];
    }

    db::Table& mei_;
    const EstimateContext& ctx_;
    QString misNo_;
    Selection selection_;
    WalkGuard path_;
};

class FormulaLetters {
public:
    FormulaLetters(db::Table& line, const FormulaHeaderValues& header, const RangeValues& range)
        : line_(line), header_(header), range_(range) {}

    std::optional<double> operator()(QChar letter) const {
        const char16_t c = letter.unicode();
        if (c >= u'E' && c <= u'I') return header_.roumu[c - u'E'];
        if (c >= u'K' && c <= u'P') return range_[c - u'K'];
        switch (c) {
        case u'A': return Num(line_, "fMasTan");
        case u'B': return Num(line_, "fMasGen");
        case u'C': return Num(line_, "fMKake1");
        case u'D': return Num(line_, "fMKake2");
        case u'Q': return Num(line_, "fMKake3");
        case u'R': return Num(line_, "fMKake4");
        case u'S': return Num(line_, "fMKake5");
        case u'J': return header_.priceRate;
        case u'V': return Num(line_, "fTeiTan");
        default: return std::nullopt;
        }
    }

private:
    db::Table& line_;
    const FormulaHeaderValues& header_;
    const RangeValues& range_;
};

// The labour-rate column that "T" stands for: the last non-zero labour rate
// of the line (1 when none); with two or more the user chooses.
int labourColumn(TFrmDbm& dbm, db::Table& line, const QString& formulaWithT) {
    int column = 1;
    int nonZero = 0;
    for (int n = 1; n <= 5; ++n) {
        if (NumValue(line.FieldByName(calc::Numbered("fMKake", n))) != 0) {
            column = n;
            ++nonZero;
        }
    }
    if (nonZero < 2) return column;
    LabourRateQuestion question;
    question.hinsyu = line.FieldByName(QStringLiteral("fHinsyu")).AsInteger();
    question.kakeValueKind = &line == &dbm.TblMei4 ? 4 : 0;
    question.hinCD = line.FieldByName(QStringLiteral("fHinCD")).AsString();
    question.message1 = kMsgSelectLabourRate;
    question.message2 = QStringLiteral("式：") + formulaWithT;
    const int chosen = chooser() ? chooser()(question) : 0;
    return chosen >= 1 && chosen <= 5 ? chosen : 1;
}

QString formulaText(db::Table& kis, const QString& name) {
    const db::Field& f = kis.FieldByName(name);
    return calc::IsBlank(f) ? QString() : f.AsString();
}

bool refersToRange(const QString& formula) {
    return std::any_of(formula.begin(), formula.end(),
                       [](QChar c) { return c >= u'K' && c <= u'P'; });
}

}  // namespace

void SetLabourRateChooser(LabourRateChooser chooserFunction) { chooser() = std::move(chooserFunction); }

void KeiSikiHaniSub(TFrmDbm& dbm, const EstimateContext& ctx, const QString& tMisNo, int tKouNo,
                    int tGyoNo, RangeValues& HaniValue) {
    RangeWalk(dbm, ctx, tMisNo, Selection::read(dbm)).sum(tKouNo, tGyoNo, HaniValue);
}

namespace {

// The header values of the row on which `ken` stands.
FormulaHeaderValues readHeaderValues(db::Table& ken) {
    FormulaHeaderValues header;
    for (int n = 1; n <= 5; ++n) header.roumu[n - 1] = NumValue(ken.FieldByName(calc::Numbered("fRoumu", n)));
    header.priceRate = Num(ken, "fTRitsu") / 100;
    return header;
}

// keiSikiCalc with the header's values given.
void computeFormulaLine(TFrmDbm& dbm, const EstimateContext& ctx, const QString& tMisNo, int tKouNo,
                        int tGyoNo, db::Table& tTbl, const PageLines* held, const FormulaHeaderValues& header) {
    db::Table& kis = dbm.TblKis;
    const QString siki1 = formulaText(kis, QStringLiteral("fSiki1"));
    const QString siki2 = formulaText(kis, QStringLiteral("fSiki2"));

    int column = 0;
    if (siki1.contains(u'T'))
        column = labourColumn(dbm, tTbl, siki1);
    else if (siki2.contains(u'T'))
        column = labourColumn(dbm, tTbl, siki2);

    RangeValues range{};
    if (refersToRange(siki1) || refersToRange(siki2)) {
        Selection selection = Selection::read(dbm);
        if (held && selection.keiKu2 != 2) {
            sumHeldLines(selection, *held, tGyoNo, range);
        } else {
            CloseOnExit closeLines{&dbm.TblMei};
            dbm.TblMei.Open();
            RangeWalk(dbm, ctx, tMisNo, std::move(selection)).sum(tKouNo, tGyoNo, range);
        }
    }

    FormulaLetters letters(tTbl, header, range);
    const MasterFormulaRules rules{std::cref(letters), kMsgZeroDivideFormula};
    for (int f = 1; f <= 2; ++f) {
        QString s = f == 1 ? siki1 : siki2;
        if (s.isEmpty()) s = QStringLiteral("0");
        if (column >= 1) s.replace(u'T', QChar(u"CDQRS"[column - 1]));
        double value = EvaluateMasterFormula(s, rules);

        const QChar digit = RoundingDigitOf(kis.FieldByName(calc::Numbered("fMaru", f)));
        const int e = (digit >= u'0' && digit <= u'9') ? digit.unicode() - u'0' : GetTankaHasu(dbm, value);
        value = RoundUnitPrice(ctx.hasu, ctx.tanSyo, e, value);

        if (f == 1) {
            tTbl.FieldByName(QStringLiteral("fSouTan"))
                .SetAsFloat(HasuCalc(ctx.zHasu, ctx.tanSyo, Cur(value * (100 + ctx.zRitsu) / 100)));
            tTbl.FieldByName(QStringLiteral("fMTan")).SetAsFloat(value);
        } else {
            tTbl.FieldByName(QStringLiteral("fMGen")).SetAsFloat(value);
        }
    }
}

}  // namespace

void keiSikiCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& tMisNo, int tKouNo,
                 int tGyoNo, db::Table& tTbl, const PageLines* held) {
    FormulaHeaderValues header;
    {
        CloseOnExit closeHeader{&dbm.TblKen};
        dbm.TblKen.Open();
        if (!dbm.TblKen.Locate(kKey1, {tMisNo})) return;
        header = readHeaderValues(dbm.TblKen);
    }
    computeFormulaLine(dbm, ctx, tMisNo, tKouNo, tGyoNo, tTbl, held, header);
}

namespace {

// Amounts of a formula line from its new unit values.
void lineAmounts(const EstimateContext& ctx, db::Table& line) {
    auto field = [&](const char* name) -> db::Field& { return line.FieldByName(QString::fromLatin1(name)); };
    const bool hasQ = !calc::IsBlank(field("fMSu"));
    const bool hasG = !calc::IsBlank(field("fGSu"));
    const double q = Num(line, "fMSu");
    const double g = Num(line, "fGSu");
    if (hasQ) {
        field("fKin").SetAsFloat(RoundWhole(ctx.kinHa, q * Num(line, "fMTan")));
        field("fSouKin").SetAsFloat(RoundWhole(ctx.kinHa, q * Num(line, "fSouTan")));
        field("fTeiKin").SetAsFloat(RoundWhole(ctx.kinHa, q * Num(line, "fTeiTan")));
    }
    if (ctx.gSyori == 1) {
        if (hasG) field("fGen").SetAsFloat(RoundWhole(ctx.kinHa, g * Num(line, "fMGen")));
    } else if (hasQ) {
        field("fGen").SetAsFloat(RoundWhole(ctx.kinHa, q * Num(line, "fMGen")));
    }
    if (ctx.taniPer == 1 && IsPercentUnit(line)) {
        for (const char* name : {"fKin", "fSouKin", "fTeiKin", "fGen"})
            field(name).SetAsFloat(RoundWhole(ctx.kinHa, Num(line, name) / 100));
    }
}

}  // namespace

namespace {

// KeiSikiPageCalc, with the header's values and dbm.TblKis of `pass` when
// given (the pass has begun the item).
void formulaPage(TFrmDbm& dbm, EstimateContext& ctx, const QString& tMisNo, int tKouNo, int tGyoNo, int SaiSW,
                 PageLines* held, FormulaPass* pass) {
    if (!pass) SetKingakuHasu(dbm, ctx, tMisNo);

    // All lines or none: a refused formula leaves the item as it was.
    db::Database::Transaction transaction(dbm.DbIni);
    db::Table& mei4 = dbm.TblMei4;
    db::Table& kis = dbm.TblKis;
    // The pass keeps both open from item to item.
    CloseOnExit closeTables{pass ? nullptr : &mei4, pass ? nullptr : &kis};
    kis.Open();
    mei4.Open();
    const int firstKind = SaiSW == 1 ? kKindFormula : kKindAutoFormula;
    mei4.SetRange({tMisNo, tKouNo, firstKind}, {tMisNo, tKouNo, int(kKindAutoFormula)});

    // The index puts lines of one kind in line order, so a formula line that
    // sums another one above it sees that line's new amounts.
    for (mei4.First(); !mei4.Eof(); mei4.Next()) {
        const int gyoNo = mei4.FieldByName(QStringLiteral("fGyoNo")).AsInteger();
        const QVariantList formulaKey = {mei4.FieldByName(QStringLiteral("fHinsyu")).AsInteger(),
                                         LineCode(mei4.FieldByName(QStringLiteral("fHinCD")))};
        if (!kis.Locate(QStringLiteral("fCD1;fCD2"), formulaKey)) continue;
        const int keiKu = kis.FieldByName(QStringLiteral("fKeiKu")).AsInteger();
        if (SaiSW == 1 ? (keiKu != 2 && keiKu != 3) : keiKu != 3) continue;
        if (gyoNo <= tGyoNo) continue;

        mei4.Edit();
        if (pass)
            computeFormulaLine(dbm, ctx, tMisNo, tKouNo, gyoNo, mei4, held, pass->Header());
        else
            keiSikiCalc(dbm, ctx, tMisNo, tKouNo, gyoNo, mei4, held);
        lineAmounts(ctx, mei4);
        KeihiSetMod(dbm, mei4);
        mei4.Post();
        if (held) held->Update(mei4);
    }
    transaction.Commit();
}

}  // namespace

void KeiSikiPageCalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& tMisNo, int tKouNo,
                     int tGyoNo, int SaiSW, PageLines* held) {
    formulaPage(dbm, ctx, tMisNo, tKouNo, tGyoNo, SaiSW, held, nullptr);
}

FormulaPass::FormulaPass(TFrmDbm& dbm, EstimateContext& ctx, QString misNo)
    : dbm_(dbm), ctx_(ctx), misNo_(std::move(misNo)) {}

FormulaPass::~FormulaPass() {
    try {
        Finish();
    } catch (...) {
        // Closing and finding the header row again read what was read
        // already; the walk's own error is the one reported.
    }
}

bool FormulaPass::BeginItem() {
    if (refused_) return false;
    db::Table& ken = dbm_.TblKen;
    if (!started_) {
        // Opened by the caller, dbm.TblKis would be used as the caller left
        // it for the first item only; the way without the pass closes it.
        if (dbm_.TblKis.Active()) return false;
        if (!ken.Active()) ken.Open();
        if (!ken.Locate(kKey1, {misNo_})) {
            refused_ = true;
            return false;
        }
        kinHa_ = Int(ken, "fKinHa");
        taniPer_ = Int(ken, "fTaniPer");
        header_ = readHeaderValues(ken);
        dbm_.TblKis.Open();
        started_ = true;
    }
    ctx_.kinHa = kinHa_;
    ctx_.taniPer = taniPer_;
    itemReadHeader_ = false;
    return true;
}

void FormulaPass::Finish() {
    if (!started_) return;
    started_ = false;
    dbm_.TblKis.Close();
    dbm_.TblMei4.Close();
    // Each formula line read the header through dbm.TblKen and closed it;
    // an item without one found the header row and left it open there.
    db::Table& ken = dbm_.TblKen;
    if (itemReadHeader_) {
        ken.Close();
    } else {
        if (!ken.Active()) ken.Open();
        ken.Locate(kKey1, {misNo_});
    }
}

void KeiSikiPageCalc(TFrmDbm& dbm, EstimateContext& ctx, const QString& tMisNo, int tKouNo,
                     PageLines& held, FormulaPass& pass) {
    formulaPage(dbm, ctx, tMisNo, tKouNo, 0, kEveryFormulaLine, &held, pass.BeginItem() ? &pass : nullptr);
}

}  // namespace nm
