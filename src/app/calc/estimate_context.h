// The values an estimate's calculations read besides its rows: the header
// values of the estimate being worked on (tax rate and tax rounding, unit-price
// rounding, amount rounding, per-cent unit switch) and the program settings
// that decide how quantities multiply costs and how unit prices are rounded.
//
// The calculations take them explicitly, so they run headless and give the
// same results whichever window is active. The editor fills a context from
// the header row of its estimate (LoadHeaderValues) and the program settings;
// the totals routines that read the amount rounding from the header row
// themselves (KouKinCalc, SetKingakuHasu) update kinHa and taniPer.
#pragma once

#include <QString>

namespace nm::db {
class Table;
}

namespace nm {

struct EstimateContext {
    // Header of the estimate (M10KENMEI.DB); a null field counts as 0.
    int zRitsu = 0;  // fZRitsu: consumption tax rate in per cent
    int zHasu = 0;   // fZHasu: rounding mode of tax amounts and tax-inclusive prices
    int hasu = 0;    // fHasu: rounding mode of unit prices produced by formulas

    // Calculation state of the estimate (the data module's mKinHa, mTaniPer).
    int kinHa = 0;    // amount rounding mode (header fKinHa)
    int taniPer = 0;  // 1: a line whose unit is "%" or "％" divides its amount by 100

    // Program settings (M10drv.DB and the registry).
    int gSyori = 1;    // gGSyori: 1 costs use the cost quantity, else the estimate quantity
    int tanSyo = 1;    // gTanSyo: decimals of unit prices
    int gKinHa = 1;    // gKinHa: amount rounding of estimates without their own
    int gTaniPer = 0;  // gTaniPer: per-cent unit switch of estimates without their own
};

// Fills zRitsu, zHasu, hasu, kinHa and taniPer from the current row of a
// header table (a null or non-numeric field gives 0).
void LoadHeaderValues(EstimateContext& ctx, db::Table& header);

// The integer value of a short text setting such as fZHasu ("1"); 0 when the
// text is empty or not a number.
int TextSettingValue(const QString& text);

}  // namespace nm
