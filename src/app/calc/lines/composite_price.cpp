// Composite unit prices and the rounding digit of unit prices; see
// composite_price.h.
#include "app/calc/lines/composite_price.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/calc/estimate_context.h"
#include "app/calc/lines/master_formula.h"
#include "app/data_module.h"
#include "common/formula.h"
#include "common/rounding.h"

#include <array>
#include <limits>

namespace nm {

namespace {

// The unit-price bands of the settings fTHasu1-6, bounds inclusive.
struct PriceBand {
    double first;
    double last;
};
constexpr std::array<PriceBand, 6> kPriceBands = {{
    {0, 99}, {100, 999}, {1000, 9999}, {10000, 99999}, {100000, 999999},
    {1000000, std::numeric_limits<double>::infinity()},
}};

// The labour-rate letters in column order.
constexpr std::array<char16_t, 5> kLabourLetters = {u'C', u'D', u'Q', u'R', u'S'};



// The master value, or the entered one, by TankaSW.
double chosen(int tankaSW, double master, double entered) {
    // With TankaSW 1, a master of 0 and an entered 120 give 120, while a master of 80 gives 80.
    // Any switch other than 1 or 2 takes the master.
    switch (tankaSW) {
    case 1:
        return master != 0 ? master : entered;
    case 2:
        return entered;
    default:
        return master;
    }
}

// Resolves each letter of a composite formula for EvaluateMasterFormula. Each labour-rate letter
// writes its column through column_, so the caller sees the column of the last one evaluated.
class CompositeLetters {
public:
    CompositeLetters(TFrmDbm& dbm, const EstimateContext& ctx, db::Table& header, db::Table& line,
                     int tankaSW, int& column)
        : dbm_(dbm), ctx_(ctx), header_(header), line_(line), tankaSW_(tankaSW), column_(column) {}

    std::optional<double> operator()(QChar letter) {
        const char16_t c = letter.unicode();
        // The letter's position in kLabourLetters gives the column: 'Q' is at index 2, so it is
        // column 3 and reads fMKake3. The entered value is always fKake, whatever the column.
        for (int n = 1; n <= 5; ++n) {
            if (c == kLabourLetters[n - 1]) {
                column_ = n;
                const double master = NumValue(line_.FieldByName(calc::Numbered("fMKake", n)));
                return chosen(tankaSW_, master, Num(line_, "fKake"));
            }
        }
        // 'E' to 'I' map to fRoumu1 to fRoumu5 by their offset from 'E', so 'G' reads fRoumu3.
        if (c >= u'E' && c <= u'I')
            return NumValue(header_.FieldByName(calc::Numbered("fRoumu", c - u'E' + 1)));
        switch (c) {
        case u'A': {
            const double rate = Num(header_, "fTRitsu") / 100;
            const double price = chosen(tankaSW_, Num(line_, "fMasTan"), Num(line_, "fMTan"));
            // A price of 1000 with fTRitsu 95 gives 950. HasuCalc then rounds it by ctx.hasu to
            // ctx.tanSyo decimals.
            return HasuCalc(ctx_.hasu, ctx_.tanSyo, Cur(price * rate));
        }
        case u'B':
            return chosen(tankaSW_, Num(line_, "fMasGen"), Num(line_, "fMGen"));
        case u'J':
            return Num(line_, "fRitsu1") / 100;
        case u'K':
            return Num(line_, "fRitsu2") / 100;
        case u'L':
            return setting("fFLSu1");
        case u'M':
            return setting("fFMSu1");
        case u'U':
            return Num(line_, "fHokyu");
        case u'V':
            return Num(line_, "fTeiTan");
        default:
            // An unhandled letter gives no value, and the formula rules decide what follows.
            return std::nullopt;
        }
    }

private:
    // Looks up the settings row on every call.
    double setting(const char* name) { return Num(calc::SettingsRow(dbm_), name); }

    TFrmDbm& dbm_;
    const EstimateContext& ctx_;
    db::Table& header_;
    db::Table& line_;
    int tankaSW_;
    int& column_;
};

}  // namespace

int GetTankaHasu(TFrmDbm& dbm, double myKin) {
    db::Table& settings = calc::SettingsRow(dbm);
    // A price of 2500 lies in band index 2, so the result is fTHasu3 minus 1.
    for (int band = 0; band < int(kPriceBands.size()); ++band) {
        if (myKin >= kPriceBands[band].first && myKin <= kPriceBands[band].last)
            return settings.FieldByName(calc::Numbered("fTHasu", band + 1)).AsInteger() - 1;
    }
    return -1;
}

double FukuTanCalc(TFrmDbm& dbm, const EstimateContext& ctx, db::Table& header, db::Table& line,
                   const QString& wShiki, QChar MKeta, int TankaSW, int& myKakeKu) {
    // Returns before column is written back, so myKakeKu keeps its old value.
    if (wShiki.isEmpty()) return 0;
    int column = 0;
    CompositeLetters letters(dbm, ctx, header, line, TankaSW, column);
    MasterFormulaRules rules{std::ref(letters), kMsgZeroDivide};
    double value = EvaluateMasterFormula(wShiki, rules);
    // MKeta '3' gives digit 3. Any other character takes the band digit of the unrounded value.
    const int digit = (MKeta >= u'0' && MKeta <= u'9') ? MKeta.unicode() - u'0' : GetTankaHasu(dbm, value);
    value = RoundUnitPrice(ctx.hasu, ctx.tanSyo, digit, value);
    myKakeKu = column;
    return value;
}

QChar RoundingDigitOf(const db::Field& f) {
    // A blank field gives a null QChar. That fails every '0'-'9' test, so the digit falls back to
    // GetTankaHasu.
    if (calc::IsBlank(f)) return QChar();
    return f.AsString().at(0);
}

}  // namespace nm
