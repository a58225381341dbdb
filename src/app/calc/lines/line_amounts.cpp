// Amounts, labour quantities and composite unit values of one detail line;
// see line_amounts.h.
#include "app/calc/lines/line_amounts.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/calc/lines/composite_price.h"
#include "app/calc/lines/expense_split.h"
#include "app/data_module.h"
#include "common/rounding.h"

#include <array>
#include <utility>

namespace nm {

namespace {


// Letters of the labour-rate columns 1-5.
constexpr std::array<char16_t, 5> kColumnLetters = {u'C', u'D', u'Q', u'R', u'S'};

// The amount fields that a per-cent unit divides by 100.
constexpr std::array<const char*, 4> kPercentFields = {"fKin", "fSouKin", "fTeiKin", "fGen"};

}  // namespace

// Opens nothing here: each lookup cursor is opened on its first use and then kept open for every
// later line handled by this object.
LineAmounts::LineAmounts(TFrmDbm& dbm, const EstimateContext& ctx, QString misNo)
    : dbm_(dbm), ctx_(ctx), misNo_(std::move(misNo)), expenses_(dbm) {}

LineAmounts::~LineAmounts() = default;

// Opens its own cursor on the table of dbm_.TblKbn, not that cursor itself, so the FindKey calls
// in MeiKinCalc do not move dbm_.TblKbn.
db::Table& LineAmounts::items() {
    if (!items_) {
        items_ = std::make_unique<db::Table>(dbm_.DbIni, dbm_.TblKbn.TableName());
        items_->Open();
    }
    return *items_;
}

// The estimate's row is searched for only once. If it is missing, headerFound_ stays false and
// every later call returns nullptr without searching again.
db::Table* LineAmounts::header() {
    if (!header_) {
        header_ = std::make_unique<db::Table>(dbm_.DbIni, dbm_.TblKen.TableName());
        header_->Open();
        headerFound_ = header_->Locate(kKey1, {misNo_});
    }
    return headerFound_ ? header_.get() : nullptr;
}

void LineAmounts::MeiKinCalc(db::Table& line) {
    const db::Field& hinCD = Fld(line, "fHinCD");
    if (calc::IsBlank(hinCD)) return;
    const int code = LineCode(hinCD);
    const int mode = ctx_.kinHa;

    const double q = Num(line, "fMSu");
    const double p = Num(line, "fMTan");
    const double c = Num(line, "fMGen");
    double g = Num(line, "fGSu");
    const double g0 = g;  // the cost quantity as entered

    // The amount is fMSu x fMTan, then the tax-inclusive and list amounts, then the cost, each
    // made a whole amount by ctx_.kinHa. For example, with fMGen 300, fGSu 2 and fMSu 5, the cost
    // is 600 when gSyori is 1 and 1500 otherwise.
    std::array<double, kPercentFields.size()> amounts = {
        RoundWhole(mode, q * p),
        RoundWhole(mode, Num(line, "fSouTan") * q),
        RoundWhole(mode, Num(line, "fTeiTan") * q),
        RoundWhole(mode, ctx_.gSyori == 1 ? c * g : q * c),
    };
    // The division acts on the rounded amounts, which are rounded again.
    if (ctx_.taniPer == 1 && !IsCallCode(code) && IsPercentUnit(line))
        for (double& a : amounts) a = RoundWhole(mode, a / 100);
    // All four fit their columns or none is stored.
    const std::array<calc::FieldNumber, kPercentFields.size()> stored = {
        calc::FieldNumber(Fld(line, kPercentFields[0]), amounts[0]),
        calc::FieldNumber(Fld(line, kPercentFields[1]), amounts[1]),
        calc::FieldNumber(Fld(line, kPercentFields[2]), amounts[2]),
        calc::FieldNumber(Fld(line, kPercentFields[3]), amounts[3]),
    };
    // All four values are checked before any is stored. The throw also skips the expense split and
    // the call breakdown below.
    for (const calc::FieldNumber& n : stored)
        if (!n.Fits()) throw Error(kMsgCalcOverflow);
    for (const calc::FieldNumber& n : stored) n.Store();

    // Only an ordinary line gets the expense split, and then it returns.
    if (!IsCallCode(code)) {
        expenses_.Set(line);
        return;
    }

    // A call line: the breakdown and the carried totals from the item.
    db::Table& item = items();
    // A call line whose item is missing has already had its four amounts written above. Only the
    // breakdown fields are left as they were.
    if (!item.FindKey({misNo_, code})) return;
    line.Edit();
    // Without the cost-quantity setting, the odd block positions also scale by the estimate
    // quantity. g0 still keeps the entered cost quantity, which fMasGen and the cost payment use
    // below.
    if (ctx_.gSyori != 1) g = q;
    // Even positions scale by q and odd positions by g, each rounded to a whole amount. For
    // example, q 2 and an item total of 1500.4 give RoundWhole(mode, 3000.8).
    for (int i = kTotZai; i < kBlockSize; ++i) {
        const double quantity = i % 2 == 0 ? q : g;
        SetNum(line, kLineBlockFields[i], RoundWhole(mode, quantity * Num(item, kItemBlockFields[i])));
    }
    // Tax and payments are rounded as the totals along the tree round them
    // (KouKinCalc), so both ways of totalling give the same figures.
    const double buKinAll = q * Num(item, "fTKakeF1");
    const double buGenAll = g0 * Num(item, "fTKakeF2");
    SetNum(line, "fMasTan", q * Num(item, "fTKake1"));
    SetNum(line, "fMasGen", g0 * Num(item, "fTKake2"));
    // The tax is q times the item's tax total, rounded by the tax rounding ctx_.zHasu to 0
    // decimals.
    SetNum(line, "fMKake1", HasuCalc(ctx_.zHasu, 0, Cur(q * Num(item, "fTZei"))));
    // The text field fTanStr takes the item's payment total times q, rounded to a whole amount and
    // stored as currency.
    Fld(line, "fTanStr").SetAsCurrency(RoundWhole(mode, q * Num(item, "fTNyukin")));
    // fMKake4/fMKake5 and fBuKin/fBuGen get the same payment values, left unrounded.
    SetNum(line, "fMKake4", buKinAll);
    SetNum(line, "fMKake5", buGenAll);
    SetNum(line, "fBuKin", buKinAll);
    SetNum(line, "fBuGen", buGenAll);
}

void LineAmounts::BuKinCalc(db::Table& line) {
    const db::Field& hinCD = Fld(line, "fHinCD");
    if (calc::IsBlank(hinCD) || IsCallCode(LineCode(hinCD))) return;
    // fKake and each quantity are first brought to currency precision, and the product is stored
    // at four decimals. For example, fMSu 2.5 and fKake 0.35 give 0.875.
    const int64_t kake = Cur(Num(line, "fKake"));
    const auto product = [&](const char* quantity) {
        return Cur4(FromCur(Cur(Num(line, quantity))) * FromCur(kake));
    };
    if (!calc::IsBlank(Fld(line, "fMSu"))) SetNum(line, "fBuKin", product("fMSu"));
    if (!calc::IsBlank(Fld(line, "fGSu"))) SetNum(line, "fBuGen", product("fGSu"));
}

void LineAmounts::FukuTanSet(db::Table& line, int TankaSW) {
    // Both master cursors are opened together on first use, from dbm_.DbTbl rather than
    // dbm_.DbIni, and kept for later lines.
    if (!kinds_) {
        kinds_ = std::make_unique<db::Table>(dbm_.DbTbl, dbm_.TblHsy.TableName());
        kinds_->Open();
        fuk_ = std::make_unique<db::Table>(dbm_.DbTbl, dbm_.TblFuk.TableName());
        fuk_->Open();
    }
    const db::Field& kind = Fld(line, "fHinsyu");
    // The line is left unchanged in any of these cases: no kind, a kind missing from the master, a
    // kind without fFTanCD, an fFTanCD without a composite row, or no estimate header.
    if (kind.IsNull() || !kinds_->FindKey({kind.AsInteger()})) return;
    const db::Field& fTanCD = Fld(*kinds_, "fFTanCD");
    if (fTanCD.IsNull() || !fuk_->FindKey({fTanCD.AsInteger()})) return;
    db::Table* head = header();
    if (!head) return;

    const int kake1 = Int(line, "fKake1");
    // column is one variable, shared by both FukuTanCalc calls below.
    int column = kake1;
    const auto formulaOf = [&](const char* formulaField, const char* enteredField) {
        // When the master's formula is empty after trimming, the entered value's trimmed text
        // (fMTan or fMGen) is passed as the formula.
        const QString formula = WithLabourColumn(Fld(*fuk_, formulaField).AsString().trimmed(), kake1);
        return formula.isEmpty() ? Fld(line, enteredField).AsString().trimmed() : formula;
    };

    const double price = FukuTanCalc(dbm_, ctx_, *head, line, formulaOf("fSiki1", "fMTan"),
                                     RoundingDigitOf(Fld(*fuk_, "fMaru1")), TankaSW, column);
    // fSouTan is derived from the price at currency precision, while fMTan keeps four decimals.
    SetNum(line, "fSouTan", HasuCalcPer(ctx_.zHasu, ctx_.tanSyo, ctx_.zRitsu, Cur(price)));
    SetNum(line, "fMTan", Cur4(price));

    const double cost = FukuTanCalc(dbm_, ctx_, *head, line, formulaOf("fSiki2", "fMGen"),
                                    RoundingDigitOf(Fld(*fuk_, "fMaru2")), TankaSW, column);
    SetNum(line, "fMGen", Cur4(cost));
}

void MeiKinCalc(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, db::Table& line) {
    // Each call builds a new LineAmounts, so its cursors are opened and closed for this one line.
    LineAmounts(dbm, ctx, misNo).MeiKinCalc(line);
}

void BuKinCalc(db::Table& line) { LineAmounts::BuKinCalc(line); }

void FukuTanSet(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo, db::Table& line,
                int TankaSW) {
    LineAmounts(dbm, ctx, misNo).FukuTanSet(line, TankaSW);
}

QString WithLabourColumn(const QString& formula, int kake1) {
    // For example, "T*E" with kake1 3 gives "Q*E", while kake1 0 or 6 returns the formula
    // unchanged.
    if (kake1 < 1 || kake1 > int(kColumnLetters.size()) || !formula.contains(u'T')) return formula;
    QString s = formula;
    s.replace(u'T', QChar(kColumnLetters[kake1 - 1]));
    return s;
}

QString CompositeFormulaText(int gyoKu, const QString& formula, int kake1) {
    if (gyoKu != kKindComposite || formula.isEmpty()) return {};
    // Replaced in this order: a spelled-out name never holds a letter that a
    // later step replaces ("労A" comes after "A" was done).
    static const std::array<std::pair<char16_t, const char16_t*>, 3> kPrices = {{
        {u'A', u"単価"}, {u'B', u"原価"}, {u'V', u"定価"},
    }};
    static const std::array<std::pair<char16_t, const char16_t*>, 15> kLetters = {{
        {u'C', u"歩1"}, {u'D', u"歩2"}, {u'Q', u"歩3"}, {u'R', u"歩4"}, {u'S', u"歩5"},
        {u'E', u"労A"}, {u'F', u"労B"}, {u'G', u"労C"}, {u'H', u"労D"}, {u'I', u"労E"},
        {u'J', u"率1"}, {u'K', u"率2"}, {u'L', u"定1"}, {u'M', u"定2"}, {u'U', u"補給率"},
    }};
    QString s = formula;
    for (const auto& [letter, name] : kPrices) s.replace(QChar(letter), QString::fromUtf16(name));
    // T is resolved between the two passes, so it becomes a column letter that the second pass
    // then spells out. For example, "(A+T)*E" with kake1 2 gives "(単価+歩2)*労A".
    s = WithLabourColumn(s, kake1);
    for (const auto& [letter, name] : kLetters) s.replace(QChar(letter), QString::fromUtf16(name));
    return s;
}

QString CompositeColumnTitle(const QString& plainTitle, bool compositeShown) {
    return compositeShown ? plainTitle + QStringLiteral("（複合）") : plainTitle;
}

}  // namespace nm
