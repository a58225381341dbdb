// Amounts of one detail line: rounding modes, per-cent units, cost modes,
// the breakdown of call lines from the called item, labour quantities, the
// composite unit prices and the display of composite formulas.
#include "app/calc/lines/line_amounts.h"

#include "app/calc/calc_recalc_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class LineAmountsTest : public RecalcFixture {
protected:
    // The base fixture's set-up runs before addEstimate, so each test starts from a prepared
    // fixture holding the estimate whose item 1 receives every line the tests add.
    void SetUp() override {
        RecalcFixture::SetUp();
        addEstimate();
    }

    // Runs `calc` on line (1, gyoNo) in edit state and posts it.
    template <typename Calc>
    void onLine(int gyoNo, Calc calc) {
        auto line = openLine(1, gyoNo);
        line->Edit();
        calc(*line);
        // Post runs even when the lambda has caught a refusal, so the refused case can check
        // afterwards that the stored amounts still read 777.
        line->Post();
    }

    // Reads a field of item 1's line as a double, so fields written as text, such as fKin, compare
    // against the numbers in the cases.
    double num(int gyoNo, const char* field) { return lineNumber(1, gyoNo, field); }
};

// One detail line per case; quantities and prices are passed as strings, so an empty string
// exercises the empty-quantity and empty-code rows.
struct AmountCase {
    const char* name;
    const char* code;
    const char* unit;
    const char* mSu;
    const char* gSu;
    const char* mTan;
    const char* mGen;
    // Tax-inclusive and list unit prices: 2.5 by 1100.5 gives 2751.25, stored as 2751 under
    // half-up rounding, and 2.5 by 1300 gives 3250.
    double souTan;
    double teiTan;
    // Amount rounding mode: 2.5 by 333 is 832.5, giving 833 for modes 1 and 3, 832 for mode 2, and
    // 833 for mode 0.
    int kinHa;
    // Per-cent switch: with the unit "%" or "％", 3 by 1000 is divided by 100 to give 30, and every
    // amount is divided the same way (500 to 15, 1100 to 33, 1200 to 36); with the switch at 0, or
    // on the call line with code 9, fKin stays 3000.
    int taniPer;
    // Cost mode: the cost price 100 is multiplied by the cost quantity 3 in mode 1 (300) and by
    // the estimate quantity 2 in mode 2 (200).
    int gSyori;
    // Expected fKin, fGen, fSouKin, fTeiKin, and fZai (the expense split of
    // an ordinary line of a material kind takes the amount).
    double kin, gen, souKin, teiKin, zai;
};

// Every line starts with 777 in its amounts and its material amount.
const AmountCase kAmountCases[] = {
    {"HalfUp", "1001", "", "2.5", "2.5", "333", "0", 0, 0, 1, 0, 1, 833, 0, 0, 0, 833},
    {"Truncate", "1001", "", "2.5", "2.5", "333", "0", 0, 0, 2, 0, 1, 832, 0, 0, 0, 832},
    {"RoundUp", "1001", "", "2.5", "2.5", "333", "0", 0, 0, 3, 0, 1, 833, 0, 0, 0, 833},
    {"ModeZeroRoundsHalfUp", "1001", "", "2.5", "2.5", "333", "0", 0, 0, 0, 0, 1, 833, 0, 0, 0, 833},
    {"PercentUnit", "1001", "%", "3", "3", "1000", "0", 0, 0, 1, 1, 1, 30, 0, 0, 0, 30},
    {"FullWidthPercentUnit", "1001", "％", "3", "3", "1000", "0", 0, 0, 1, 1, 1, 30, 0, 0, 0, 30},
    {"PercentUnitOnCallLine", "9", "%", "3", "3", "1000", "0", 0, 0, 1, 1, 1, 3000, 0, 0, 0, 777},
    {"PercentSwitchOff", "1001", "%", "3", "3", "1000", "0", 0, 0, 1, 0, 1, 3000, 0, 0, 0, 3000},
    {"PercentRoundedTwice", "1001", "%", "1", "1", "50", "0", 0, 0, 3, 1, 1, 1, 0, 0, 0, 1},
    {"PercentDividesEveryAmount", "1001", "%", "3", "3", "1000", "500", 1100, 1200, 1, 1, 1, 30,
     15, 33, 36, 30},
    {"CostModeOneTakesCostQuantity", "1001", "", "2", "3", "10", "100", 0, 0, 1, 0, 1, 20, 300, 0,
     0, 20},
    {"CostModeTwoTakesEstimateQuantity", "1001", "", "2", "3", "10", "100", 0, 0, 1, 0, 2, 20, 200,
     0, 0, 20},
    {"TaxInclusiveAndListPrice", "1001", "", "2.5", "2.5", "0", "0", 1100.5, 1300, 1, 0, 1, 0, 0,
     2751, 3250, 0},
    {"EmptyQuantityCountsZero", "1001", "", "", "", "500", "300", 0, 0, 1, 0, 1, 0, 0, 0, 0, 0},
    {"EmptyCodeKeepsAmounts", "", "", "2", "2", "500", "300", 0, 0, 1, 0, 1, 777, 777, 777, 777, 777},
};

TEST_F(LineAmountsTest, MeiKinCalcCases) {
    int gyoNo = 0;
    for (const AmountCase& c : kAmountCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a line of its own, so the lines of earlier cases stay untouched in the
        // table.
        ++gyoNo;
        addLine(1, gyoNo, {{"fHinCD", c.code}, {"fGyoKu", 0}, {"fHinsyu", 100}, {"fTani", c.unit},
                           {"fMSu", c.mSu}, {"fGSu", c.gSu}, {"fMTan", c.mTan}, {"fMGen", c.mGen},
                           {"fSouTan", c.souTan}, {"fTeiTan", c.teiTan}, {"fKin", "777"},
                           {"fGen", 777}, {"fSouKin", 777}, {"fTeiKin", 777}, {"fZai", 777}});
        // ctx is shared fixture state that is never reset between cases, so every case sets all
        // three switches itself.
        ctx.kinHa = c.kinHa;
        ctx.taniPer = c.taniPer;
        ctx.gSyori = c.gSyori;
        onLine(gyoNo, [&](db::Table& line) { MeiKinCalc(*dbm, ctx, kMisNo, line); });
        EXPECT_EQ(num(gyoNo, "fKin"), c.kin);
        EXPECT_EQ(num(gyoNo, "fGen"), c.gen);
        EXPECT_EQ(num(gyoNo, "fSouKin"), c.souKin);
        EXPECT_EQ(num(gyoNo, "fTeiKin"), c.teiKin);
        EXPECT_EQ(num(gyoNo, "fZai"), c.zai);
    }
}

// An amount whose text does not fit the 15 characters of fKin is refused like
// any amount beyond the fixed-point range, and no amount of the line changes;
// the largest one that fits is stored whole.
TEST_F(LineAmountsTest, AmountTooLongForItsColumnIsRefused) {
    struct Case {
        const char* price;
        bool fits;
    };
    // 50000 by -9999999999 is -499999999950000, sixteen characters with the sign, while the
    // positive product has fifteen digits and fits.
    const Case cases[] = {{"-9999999999", false}, {"9999999999", true}};
    int gyoNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        ++gyoNo;
        addLine(1, gyoNo, {{"fHinCD", "1001"}, {"fGyoKu", 0}, {"fMSu", "50000"}, {"fGSu", "0"},
                           {"fMTan", c.price}, {"fMGen", "0"}, {"fKin", "777"}, {"fGen", 777},
                           {"fSouKin", 777}, {"fTeiKin", 777}});
        ctx.kinHa = 1;
        onLine(gyoNo, [&](db::Table& line) {
            if (c.fits) {
                MeiKinCalc(*dbm, ctx, kMisNo, line);
                return;
            }
            // Only the refused case expects MeiKinCalc to throw, and the catch lets onLine go on
            // to post the untouched line.
            try {
                MeiKinCalc(*dbm, ctx, kMisNo, line);
                ADD_FAILURE() << "not refused";
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), "計算結果が大きすぎます。");
            }
        });
        // The raw text is compared so the full fifteen digits are checked exactly rather than as a
        // double.
        EXPECT_EQ(rowValue(kLineFile, {kMisNo, 1, gyoNo}, "fKin").toString(),
                  c.fits ? "499999999950000" : "777");
        EXPECT_EQ(num(gyoNo, "fSouKin"), c.fits ? 0 : 777);
    }
}

// A call line takes its breakdown from the called item's totals: amounts by
// the estimate quantity, costs by the cost quantity (cost mode 1) or the
// estimate quantity (cost mode 2), while the labour cost quantities always
// take the cost quantity as entered. Amount rounding truncates here, the tax
// rounding rounds half up.
TEST_F(LineAmountsTest, CallLineTakesTheCalledItemsTotals) {
    // Item 7 is what the call lines with code 7 refer to; each expected value is one of these
    // totals times 2.5 or 4, e.g. fTRou 33.3 by 2.5 is 83.25, truncated to 83.
    addItem(7, 1, {{"fTKin", 1000}, {"fTGen", 600}, {"fTZai", 100}, {"fTZGen", 60}, {"fTRou", 33.3},
                   {"fTRGen", 20}, {"fTKei", 10}, {"fTKGen", 5}, {"fTEKei4", 40}, {"fTEGen4", 30},
                   {"fTZei", 101}, {"fTKake1", 1.5}, {"fTKake2", 2.5}, {"fTNyukin", 101},
                   {"fTKakeF1", 4}, {"fTKakeF2", 6}});
    using Expected = std::vector<std::pair<const char*, double>>;
    // fMasGen 10 and fBuGen 24 take the cost quantity 4 even in cost mode 2; 253 and 252 both come
    // from 101 by 2.5 = 252.5, rounded half up by the tax rounding and truncated by the amount
    // rounding.
    const Expected common = {
        {"fKin", 2500},  {"fZai", 250},    {"fRoumu", 83},   {"fKeihi", 25},   {"fEKei4", 100},
        {"fEKei1", 0},   {"fMasTan", 3.75}, {"fMasGen", 10}, {"fMKake1", 253}, {"fTanStr", 252},
        {"fMKake4", 10}, {"fMKake5", 24},  {"fBuKin", 10},   {"fBuGen", 24},
    };
    const struct {
        int gSyori;
        Expected costs;
    } cases[] = {
        {1, {{"fGen", 2400}, {"fZGen", 240}, {"fRGen", 80}, {"fKGen", 20}, {"fEGen4", 120}}},
        {2, {{"fGen", 1500}, {"fZGen", 150}, {"fRGen", 50}, {"fKGen", 12}, {"fEGen4", 75}}},
    };
    ctx.kinHa = 2;
    ctx.zHasu = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gSyori);
        ctx.gSyori = c.gSyori;
        addLine(1, c.gSyori, {{"fHinCD", "7"}, {"fGyoKu", 0}, {"fHinsyu", 100}, {"fMSu", "2.5"},
                              {"fGSu", "4"}, {"fMTan", "1000"}, {"fMGen", "600"}});
        onLine(c.gSyori, [&](db::Table& line) { MeiKinCalc(*dbm, ctx, kMisNo, line); });
        for (const Expected* list : {&common, &c.costs})
            for (const auto& [field, value] : *list) EXPECT_EQ(num(c.gSyori, field), value) << field;
    }
}

TEST_F(LineAmountsTest, CallLineToMissingItemKeepsItsBreakdown) {
    // No item 8 exists, so the line keeps its entered breakdown and only fKin (2 by 450 = 900) and
    // fGen (2 by 300 = 600) are computed.
    addLine(1, 1, {{"fHinCD", "8"}, {"fGyoKu", 0}, {"fMSu", "2"}, {"fGSu", "2"}, {"fMTan", "450"},
                   {"fMGen", "300"}, {"fZai", 55}, {"fZGen", 44}, {"fMasTan", 66}, {"fMKake1", 5},
                   {"fBuKin", 77}});
    onLine(1, [&](db::Table& line) { MeiKinCalc(*dbm, ctx, kMisNo, line); });
    EXPECT_EQ(num(1, "fKin"), 900);
    EXPECT_EQ(num(1, "fGen"), 600);
    for (const auto& [field, value] : std::vector<std::pair<const char*, double>>{
             {"fZai", 55}, {"fZGen", 44}, {"fMasTan", 66}, {"fMKake1", 5}, {"fBuKin", 77}})
        EXPECT_EQ(num(1, field), value) << field;
}

// BuKinCalc multiplies fKake by the estimate quantity into fBuKin and by the cost quantity into
// fBuGen: 1.5 by 0.25 is 0.375 and 2 by 0.25 is 0.5; 0.3333 squared is 0.11108889, kept as 0.1111.
TEST_F(LineAmountsTest, BuKinCalcCases) {
    const struct {
        const char* name;
        const char* code;
        const char* mSu;
        const char* gSu;
        double kake;
        double buKin, buGen;  // both start at 9
    } cases[] = {
        {"BothQuantities", "1001", "1.5", "2", 0.25, 0.375, 0.5},
        {"EmptyEstimateQuantityKeepsItsTotal", "1001", "", "2", 0.25, 9, 0.5},
        {"EmptyCostQuantityKeepsItsTotal", "1001", "1.5", "", 0.25, 0.375, 9},
        {"FourDecimals", "1001", "0.3333", "0.3333", 0.3333, 0.1111, 0.1111},
        {"CallLineUntouched", "5", "2", "2", 3, 9, 9},
        {"LineWithoutCodeUntouched", "", "2", "2", 3, 9, 9},
    };
    int gyoNo = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++gyoNo;
        addLine(1, gyoNo, {{"fHinCD", c.code}, {"fGyoKu", 0}, {"fMSu", c.mSu}, {"fGSu", c.gSu},
                           {"fKake", c.kake}, {"fBuKin", 9}, {"fBuGen", 9}});
        onLine(gyoNo, [](db::Table& line) { BuKinCalc(line); });
        EXPECT_DOUBLE_EQ(num(gyoNo, "fBuKin"), c.buKin);
        EXPECT_DOUBLE_EQ(num(gyoNo, "fBuGen"), c.buGen);
    }
}

// Composite lines of item kind 200 (composite code 1) with labour-rate
// column 2: master price 1000, cost 600, rate 1.5; entered price 800, cost
// 500, rate 2. The header's price rate is 100 %, tax 10 % half up.
TEST_F(LineAmountsTest, FukuTanSetCases) {
    // Item kind 200 points to composite code 1, the fCD of the single formula row written for each
    // case.
    append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 200}, {"fFTanCD", 1}});
    const struct {
        const char* name;
        const char* siki1;
        const char* siki2;
        int tankaSW;
        int hinsyu;
        Values line;
        double mTan, souTan, mGen;
    } cases[] = {
        {"MasterValues", "A*T", "B*T", 0, 200, {}, 1500, 1650, 900},
        {"EnteredValues", "A*T", "B*T", 2, 200, {}, 1600, 1760, 1000},
        {"MasterValueOrEnteredWhereZero", "A*T", "B*T", 1, 200, {{"fMKake2", 0}}, 2000, 2200, 1200},
        {"EmptyPriceFormulaKeepsEnteredPrice", "", "B", 0, 200, {}, 800, 880, 600},
        {"KindWithoutCompositeFormula", "A*T", "B*T", 0, 300, {}, 800, 1, 500},
    };
    int gyoNo = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++gyoNo;
        // The composite table is emptied in every case, so only that case's formula row exists
        // when FukuTanSet runs.
        dbm->TblFuk.Close();
        {
            db::Table fuk(dbm->DbTbl, "M9FUK.DB");
            fuk.EmptyTable();
        }
        append(dbm->DbTbl, "M9FUK.DB", {{"fCD", 1}, {"fSiki1", c.siki1}, {"fSiki2", c.siki2}});
        // fKake1 2 makes T read the rate fMKake2, as in the master case: 1000 by 1.5 gives 1500,
        // and 10 % tax on top gives 1650.
        Values row = {{"fHinCD", "1001"}, {"fGyoKu", 1},       {"fHinsyu", c.hinsyu},
                      {"fKake1", 2},      {"fMasTan", 1000},   {"fMasGen", 600},
                      {"fMKake2", 1.5},   {"fMTan", "800"},    {"fMGen", "500"},
                      {"fKake", 2},       {"fSouTan", 1}};
        row.insert(row.end(), c.line.begin(), c.line.end());
        addLine(1, gyoNo, row);
        // tankaSW 2 takes the entered price 800 and rate 2 (1600); tankaSW 1 takes the master
        // price 1000 with the entered rate 2 where fMKake2 is 0 (2000); kind 300 changes nothing,
        // so fSouTan stays at 1.
        onLine(gyoNo, [&](db::Table& line) { FukuTanSet(*dbm, ctx, kMisNo, line, c.tankaSW); });
        EXPECT_EQ(num(gyoNo, "fMTan"), c.mTan);
        EXPECT_EQ(num(gyoNo, "fSouTan"), c.souTan);
        EXPECT_EQ(num(gyoNo, "fMGen"), c.mGen);
    }
}

TEST(CompositeFormulaTextTest, LettersSpelledOut) {
    const struct {
        int gyoKu;
        const char* formula;
        int kake1;
        const char* shown;
    } cases[] = {
        {1, "A*T", 2, "単価*歩2"},
        {1, "B+V*E", 1, "原価+定価*労A"},
        {1, "A*C+D+Q+R+S", 0, "単価*歩1+歩2+歩3+歩4+歩5"},
        {1, "F+G+H+I+J+K+L+M+U", 0, "労B+労C+労D+労E+率1+率2+定1+定2+補給率"},
        {1, "T*2", 7, "T*2"},
        {1, "", 2, ""},
        {0, "A*T", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompositeFormulaText(c.gyoKu, QString::fromUtf8(c.formula), c.kake1),
                  QString::fromUtf8(c.shown))
            << c.formula;
    // With true the composite marker is appended to the title; with false the title comes back
    // unchanged.
    EXPECT_EQ(CompositeColumnTitle(QStringLiteral("単　価"), true), QStringLiteral("単　価（複合）"));
    EXPECT_EQ(CompositeColumnTitle(QStringLiteral("原　価"), false), QStringLiteral("原　価"));
}

}  // namespace
}  // namespace nm::test
