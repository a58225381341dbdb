// Formula expense lines: the range sums over the lines above, the letters and
// rounding of one line (keiSikiCalc), the labour-rate choice for "T", and the
// recalculation of an item's formula lines with their amounts and split
// (KeiSikiPageCalc), division by zero and refused formulas.
#include "app/calc/lines/formula_lines.h"
#include "app/calc/lines/page_lines.h"

#include "app/calc/calc_support.h"
#include "app/calc/calc_master_fixture.h"
#include "common/formula.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

const QString kMsgFormulaZeroDivide = QStringLiteral("0 による除算.");

struct LineRow {
    int kouNo;
    int gyoNo;
    Values values;
};

// An ordinary line of item kind `kind` and code `code`.
LineRow line(int kouNo, int gyoNo, int kind, const QString& code, double kin, double gen = 0,
             Values more = {}) {
    Values v = {{"fHinsyu", kind}, {"fHinCD", code}, {"fGyoKu", 0},
                {"fKin", QString::number(kin)}, {"fGen", gen}};
    v.insert(v.end(), more.begin(), more.end());
    return {kouNo, gyoNo, v};
}

// A call line of item kouNo calling item `called`.
LineRow callLine(int kouNo, int gyoNo, int called, const QString& mSu, const QString& gSu) {
    return {kouNo, gyoNo,
            {{"fHinsyu", 0}, {"fHinCD", QString::number(called)}, {"fGyoKu", 0},
             {"fMSu", mSu}, {"fGSu", gSu}}};
}

struct FormulaCase {
    const char* name;
    std::vector<LineRow> lines;  // besides the formula line, item 1 line 10
    Values formula;              // M9KIS.DB row of code 5001
    Values formulaLine;          // further fields of the formula line
    Values header;
    Values settings;
    double price;  // fMTan
    double cost;   // fMGen
};

void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.name; }

Values expenses(const char* siki1, const char* siki2, int keiKu2 = 1) {
    return {{"fSyuTai", 3}, {"fSiki1", siki1}, {"fMaru1", 0}, {"fSiki2", siki2}, {"fMaru2", 0},
            {"fKeiKu", 3}, {"fKeiKu2", keiKu2}};
}

const std::vector<LineRow> kFiveExpenseLines = {
    line(1, 1, 9900, "6001", 1000), line(1, 2, 9900, "6002", 2000), line(1, 3, 9900, "6003", 3000),
    line(1, 4, 9900, "6004", 4000), line(1, 5, 9900, "6005", 5000),
};

const std::vector<LineRow> kExpenseAndMaterial = {
    line(1, 1, 9900, "6001", 1000, 800), line(1, 2, 100, "1001", 500, 400),
};

const std::vector<LineRow> kCalledItem = {
    callLine(1, 1, 2, "2", "3"),
    line(2, 1, 9900, "6001", 100, 50), line(2, 2, 9900, "6002", 200, 70),
};

const FormulaCase kFormulaCases[] = {
    {"FiveAmountsAbove", kFiveExpenseLines, expenses("K*0.05", "0"), {}, {}, {}, 750, 0},
    {"FirstLineOfItem", {}, expenses("K*0.05", "0"), {}, {}, {}, 0, 0},
    {"LinesAtAndBelowDoNotCount",
     {line(1, 9, 9900, "6001", 100), line(1, 11, 9900, "6002", 1000), line(3, 1, 9900, "6003", 5000)},
     expenses("K", "0"), {}, {}, {}, 100, 0},
    {"RangeKind3TakesExpenses", kExpenseAndMaterial, expenses("K", "L"), {}, {}, {}, 1000, 800},
    {"RangeKind2TakesMaterials", kExpenseAndMaterial,
     {{"fSyuTai", 2}, {"fSiki1", "K"}, {"fMaru1", 0}, {"fSiki2", "L"}, {"fMaru2", 0}}, {}, {}, {},
     500, 400},
    {"RangeKind1ByKindsAndCodes",
     {line(1, 1, 200, "2001", 100), line(1, 2, 200, "2500", 200), line(1, 3, 300, "2001", 400),
      line(1, 4, 200, "3005", 800)},
     {{"fSyuTai", 1}, {"fHSyuS", 100}, {"fHSyuE", 250}, {"fHinS1", 2000}, {"fHinE1", 2100},
      {"fHinS2", 3000}, {"fHinE2", 3010}, {"fSiki1", "K"}, {"fMaru1", 0}},
     {}, {}, {}, 900, 0},
    {"RangeKind1CodePairWithEmptyBoundUnused",
     {line(1, 1, 200, "2001", 100), line(1, 4, 200, "3005", 800)},
     {{"fSyuTai", 1}, {"fHSyuS", 100}, {"fHSyuE", 250}, {"fHinS1", 2000}, {"fHinE1", 2100},
      {"fHinE2", 3010}, {"fSiki1", "K"}, {"fMaru1", 0}},
     {}, {}, {}, 100, 0},
    {"RangeKind4TakesTheLabourRanges",
     {line(1, 1, 9900, "7001", 1000), line(1, 2, 9900, "8001", 300), line(1, 3, 100, "7002", 50),
      line(1, 4, 9900, "7550", 20)},
     {{"fSyuTai", 4}, {"fSiki1", "K"}, {"fMaru1", 0}}, {}, {},
     {{"fBunS1", 7000}, {"fBunE1", 7099}, {"fBunS2", 7500}, {"fBunE2", 7599}}, 1020, 0},
    {"CallLineOpenedWithKeiKu2Is2", kCalledItem, expenses("K", "L", 2), {}, {}, {}, 600, 360},
    {"CallLineSkippedWithKeiKu2Is1", kCalledItem, expenses("K", "L", 1), {}, {}, {}, 0, 0},
    {"PriceTextLineAddsToQuantitiesOnly",
     {{1, 1, {{"fHinsyu", 9900}, {"fHinCD", "6001"}, {"fGyoKu", 7}, {"fKin", "1000"}, {"fGen", 800},
              {"fMSu", "4"}, {"fGSu", "5"}, {"fKake", 0.5}}}},
     expenses("K+L", "M*1000+N*100+O*10+P"), {}, {}, {}, 0, 2295},
    {"TIsTheOnlyNonZeroLabourRate", {}, expenses("T*1000", "T*100"), {{"fMKake2", 0.8}}, {}, {},
     800, 80},
    {"TInTheCostFormulaOnly", {}, expenses("C+1", "T*7"), {{"fMKake3", 2.0}}, {}, {}, 1, 14},
    {"TWithoutLabourRatesIsColumn1", {}, expenses("T*1000+5", "0"), {}, {}, {}, 5, 0},
    {"LettersOfLineAndHeader", {}, expenses("A*J+V", "B+E+F+G+H+I"),
     {{"fMasTan", 1200.0}, {"fMasGen", 900.0}, {"fTeiTan", 1500.0}},
     {{"fTRitsu", 80}, {"fRoumu1", "10000"}, {"fRoumu2", "20000"}, {"fRoumu3", "30000"},
      {"fRoumu4", "40000"}, {"fRoumu5", "50000"}},
     {}, 2460, 150900},
    {"DigitBySizeOfThePrice", {},
     {{"fSyuTai", 3}, {"fSiki1", "153.7"}, {"fSiki2", "99.5"}}, {}, {}, {{"fTHasu2", 2}}, 150, 100},
    {"EmptyFormulasAreZero", {}, {{"fSyuTai", 3}, {"fSiki2", ""}}, {}, {}, {}, 0, 0},
    {"GroupsAndFirstCharacterOperands", kExpenseAndMaterial, expenses("(K+L)/(2)", "KL*2"), {}, {},
     {}, 900, 2000},
};

class FormulaLineCase : public CalcMasterFixture,
                        public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(FormulaLineCase, UnitPriceAndCost) {
    const FormulaCase& c = GetParam();
    int dialogs = 0;
    SetLabourRateChooser([&](const LabourRateQuestion&) { ++dialogs; return 2; });
    addHeader(c.header);
    setSettings(c.settings);
    for (const LineRow& l : c.lines) addLine(l.kouNo, l.gyoNo, l.values);
    Values formulaLine = {{"fHinsyu", 9900}, {"fHinCD", "5001"}, {"fGyoKu", 3}};
    formulaLine.insert(formulaLine.end(), c.formulaLine.begin(), c.formulaLine.end());
    addLine(1, 10, formulaLine);
    addFormula(5001, c.formula);
    standOnFormula(5001);

    auto formula = openLine(1, 10);
    formula->Edit();
    keiSikiCalc(*dbm, ctx, kMisNo, 1, 10, *formula);
    formula->Post();

    EXPECT_DOUBLE_EQ(lineNumber(1, 10, "fMTan"), c.price);
    EXPECT_DOUBLE_EQ(lineNumber(1, 10, "fMGen"), c.cost);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(recorder.shown.empty());
    EXPECT_FALSE(dbm->TblMei.Active());
    EXPECT_FALSE(dbm->TblKen.Active());
}

INSTANTIATE_TEST_SUITE_P(Cases, FormulaLineCase, ::testing::ValuesIn(kFormulaCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FormulaLineTest : public CalcMasterFixture {
protected:
    // Computes the formula line (item 1, line 10) through keiSikiCalc.
    void compute() {
        standOnFormula(5001);
        auto formula = openLine(1, 10);
        formula->Edit();
        keiSikiCalc(*dbm, ctx, kMisNo, 1, 10, *formula);
        formula->Post();
    }
};

// Two or more non-zero labour rates: the user picks the column that "T"
// stands for; a dialog closed otherwise, or no dialog at all, takes column 1.
TEST_F(FormulaLineTest, LabourRateChoiceForT) {
    addHeader();
    addLine(1, 10, {{"fHinsyu", 9900}, {"fHinCD", "5001"}, {"fGyoKu", 3},
                    {"fMKake1", 0.5}, {"fMKake2", 0.8}});
    addFormula(5001, expenses("T*1000", "0"));

    const struct {
        bool registered;
        int answer;
        double price;
    } cases[] = {{true, 2, 800}, {true, 0, 500}, {false, 0, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<LabourRateQuestion> asked;
        if (c.registered)
            SetLabourRateChooser([&](const LabourRateQuestion& q) { asked.push_back(q); return c.answer; });
        else
            SetLabourRateChooser({});
        compute();
        EXPECT_DOUBLE_EQ(lineNumber(1, 10, "fMTan"), c.price);
        ASSERT_EQ(asked.size(), c.registered ? 1u : 0u);
        if (!asked.empty()) {
            EXPECT_EQ(asked[0].hinsyu, 9900);
            EXPECT_EQ(asked[0].hinCD, "5001");
            EXPECT_EQ(asked[0].kakeValueKind, 0);
            EXPECT_EQ(asked[0].message1, "設定された式に選択歩掛があります。歩掛を選択してください。");
            EXPECT_EQ(asked[0].message2, "式：T*1000");
        }
        dbm->TblKis.Close();
    }
}

// A division by zero warns, gives 0 for its stretch and the rest of the
// formula is evaluated; the line is written.
TEST_F(FormulaLineTest, DivisionByZeroWarnsAndTheLineIsWritten) {
    addHeader();
    addLine(1, 1, line(1, 1, 9900, "6001", 1000).values);
    addLine(1, 10, {{"fHinsyu", 9900}, {"fHinCD", "5001"}, {"fGyoKu", 3}, {"fMSu", "2"}, {"fGSu", "2"},
                    {"fMTan", "1"}, {"fMGen", "1"}});
    addFormula(5001, expenses("(K/0)+5", "K/(1-1)"));

    KeiSikiPageCalc(*dbm, ctx, kMisNo, 1, 0, 0);

    EXPECT_EQ(recorder.texts(), QStringList({kMsgFormulaZeroDivide, kMsgFormulaZeroDivide}));
    EXPECT_EQ(recorder.shown[0].buttons, MsgButtons::Ok);
    EXPECT_DOUBLE_EQ(lineNumber(1, 10, "fMTan"), 5);
    EXPECT_DOUBLE_EQ(lineNumber(1, 10, "fKin"), 10);
    EXPECT_DOUBLE_EQ(lineNumber(1, 10, "fMGen"), 0);
    EXPECT_DOUBLE_EQ(lineNumber(1, 10, "fGen"), 0);
}

// An estimate without a header row: the line is left as it was.
TEST_F(FormulaLineTest, NoHeaderRowLeavesTheLine) {
    addLine(1, 10, {{"fHinsyu", 9900}, {"fHinCD", "5001"}, {"fGyoKu", 3}, {"fMTan", "7"}});
    addFormula(5001, expenses("123", "45"));
    compute();
    EXPECT_EQ(lineValue(1, 10, "fMTan").toString(), "7");
    EXPECT_TRUE(lineValue(1, 10, "fMGen").isNull());
}

// Items whose call lines call each other in a circle end with the damaged
// tree error instead of walking for ever.
TEST_F(FormulaLineTest, CallLinesInACircleAreRefused) {
    addHeader();
    addLine(1, 1, callLine(1, 1, 2, "1", "1").values);
    addLine(2, 1, callLine(2, 1, 1, "1", "1").values);
    addLine(1, 10, {{"fHinsyu", 9900}, {"fHinCD", "5001"}, {"fGyoKu", 3}});
    addFormula(5001, expenses("K", "0", 2));
    EXPECT_THROW(compute(), KouTreeDamaged);
    EXPECT_FALSE(dbm->TblMei.Active());
}

// The item used by the recalculation tests: three expense lines (amounts
// 1000, 2000, 3000, costs 800, 1600, 2400), formula lines below them.
class FormulaPageTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        addHeader({{"fKinHa", 1}, {"fTaniPer", 0}});
        setSettings({{"fBunS3", 5000}, {"fBunE3", 5999}});  // formula codes are overheads
        addLine(1, 1, line(1, 1, 9900, "6001", 1000, 800).values);
        addLine(1, 2, line(1, 2, 9900, "6002", 2000, 1600).values);
        addLine(1, 3, line(1, 3, 9900, "6003", 3000, 2400).values);
        const Values codes = {{"fSyuTai", 1}, {"fHSyuS", 9900}, {"fHSyuE", 9900},
                              {"fHinS1", 6000}, {"fHinE1", 6999}, {"fMaru1", 0}, {"fMaru2", 0}};
        Values manual = codes, automatic = codes;
        manual.insert(manual.end(), {{"fSiki1", "K*0.1"}, {"fSiki2", "L*0.1"}, {"fKeiKu", 2}});
        automatic.insert(automatic.end(), {{"fSiki1", "K*0.05"}, {"fSiki2", "L*0.05"}, {"fKeiKu", 3}});
        addFormula(5001, manual);
        addFormula(5002, automatic);
    }

    void addFormulaLine(int gyoNo, int kind, const QString& code, Values more = {}) {
        Values v = {{"fHinsyu", 9900}, {"fHinCD", code}, {"fGyoKu", kind}, {"fMSu", "2"},
                    {"fGSu", "3"}, {"fMTan", "1"}, {"fMGen", "1"}, {"fTeiTan", 10.0}};
        v.insert(v.end(), more.begin(), more.end());
        addLine(1, gyoNo, v);
    }
};

// Which lines a recalculation takes: SaiSW 1 kinds 2 and 3 with formulas
// of fKeiKu 2 or 3, SaiSW 0 kind 3 with fKeiKu 3; only lines below tGyoNo;
// lines without a formula row are skipped.
TEST_F(FormulaPageTest, SaiSWChoosesTheLines) {
    const struct {
        int saiSW;
        int gyoNo;
        std::vector<int> recomputed;
    } cases[] = {
        {0, 0, {5}},
        {1, 0, {4, 5, 6}},
        {1, 5, {6}},
        {0, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SaiSW " << c.saiSW << " below " << c.gyoNo);
        for (int gyoNo : {4, 5, 6, 7}) deleteLine(1, gyoNo);
        recorder.clear();
        addFormulaLine(4, 2, "5001");  // full recalculation only
        addFormulaLine(5, 3, "5002");  // automatic
        addFormulaLine(6, 3, "5001");  // automatic kind, but its formula is not
        addFormulaLine(7, 3, "5999");  // no formula row

        KeiSikiPageCalc(*dbm, ctx, kMisNo, 1, c.gyoNo, c.saiSW);

        for (int gyoNo : {4, 5, 6, 7}) {
            const bool expected = std::find(c.recomputed.begin(), c.recomputed.end(), gyoNo) !=
                                  c.recomputed.end();
            EXPECT_EQ(lineNumber(1, gyoNo, "fMTan") != 1, expected) << "line " << gyoNo;
        }
        EXPECT_FALSE(dbm->TblMei4.Active());
        EXPECT_FALSE(dbm->TblKis.Active());
    }
}

// A recomputed line: unit values, tax-inclusive price, amounts as whole
// amounts of quantity x unit value, the cost by the cost quantity, and the
// expense split.
TEST_F(FormulaPageTest, RecomputedLineAmountsAndSplit) {
    addFormulaLine(5, 3, "5002");
    KeiSikiPageCalc(*dbm, ctx, kMisNo, 1, 0, 0);

    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fMTan"), 300);   // 6000 x 0.05
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fMGen"), 240);   // 4800 x 0.05
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fSouTan"), 330);
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fKin"), 600);    // 2 x 300
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fSouKin"), 660);
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fTeiKin"), 20);
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fGen"), 720);    // cost quantity 3 x 240
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fKeihi"), 600);
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fKGen"), 720);
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fZai"), 0);
}

// The amount rules of a recomputed line: the cost quantity by gGSyori, an
// empty quantity keeps the amounts, and a "%" unit divides by 100 when the
// estimate's per-cent switch is on.
TEST_F(FormulaPageTest, AmountRules) {
    const struct {
        const char* name;
        int taniPer;
        int gSyori;
        const char* unit;
        QVariant mSu;
        QVariant gSu;
        double kin;
        double gen;
    } cases[] = {
        {"cost quantity", 0, 1, "式", "2", "3", 600, 720},
        {"estimate quantity for costs", 0, 2, "式", "2", "3", 600, 480},
        {"no estimate quantity", 0, 1, "式", QVariant(), "3", 55, 720},
        {"no cost quantity", 0, 1, "式", "2", QVariant(), 600, 66},
        {"per cent", 1, 1, "%", "2", "3", 6, 7},
        {"full-width per cent", 1, 1, "％", "2", "3", 6, 7},
        {"per cent with blanks", 1, 1, " % ", "2", "3", 6, 7},
        {"per cent switch off", 0, 1, "%", "2", "3", 600, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            deleteLine(1, 5);
            db::Table ken(dbm->DbIni, "M10KENMEI.DB");
            ken.Open();
            ken.Edit();
            ken.FieldByName("fTaniPer").SetAsInteger(c.taniPer);
            ken.Post();
        }
        addFormulaLine(5, 3, "5002", {{"fTani", c.unit}, {"fMSu", c.mSu}, {"fGSu", c.gSu},
                                      {"fKin", "55"}, {"fGen", 66.0}});
        ctx.gSyori = c.gSyori;
        KeiSikiPageCalc(*dbm, ctx, kMisNo, 1, 0, 0);
        EXPECT_EQ(ctx.taniPer, c.taniPer);
        EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fKin"), c.kin);
        EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fGen"), c.gen);
    }
}

// Formula lines are recomputed in line order whatever the order they were
// stored in, so a formula over another formula line sees its new amount.
TEST_F(FormulaPageTest, FormulaLinesInLineOrder) {
    Values overFormula = {{"fSyuTai", 1}, {"fHSyuS", 9900}, {"fHSyuE", 9900}, {"fHinS1", 5002},
                          {"fHinE1", 5002}, {"fSiki1", "K"}, {"fMaru1", 0}, {"fKeiKu", 3}};
    addFormula(5003, overFormula);
    addFormulaLine(8, 3, "5003");  // stored first
    addFormulaLine(5, 3, "5002", {{"fKin", "0"}});

    KeiSikiPageCalc(*dbm, ctx, kMisNo, 1, 0, 0);

    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fKin"), 600);
    EXPECT_DOUBLE_EQ(lineNumber(1, 8, "fMTan"), 600);
}

// The full recalculation hands the item's lines in memory: the formula
// lines sum them as the table walk would, and each posted formula line is
// taken back into them, so the formula below sees the new amount.
TEST_F(FormulaPageTest, HeldLinesFollowThePostedFormulaLines) {
    Values overFormula = {{"fSyuTai", 1}, {"fHSyuS", 9900}, {"fHSyuE", 9900}, {"fHinS1", 5002},
                          {"fHinE1", 5002}, {"fSiki1", "K"}, {"fMaru1", 0}, {"fKeiKu", 3}};
    addFormula(5003, overFormula);
    addFormulaLine(8, 3, "5003");
    addFormulaLine(5, 3, "5002", {{"fKin", "0"}});

    PageLines held;
    {
        db::Table mei(dbm->DbIni, "M9MEISAI.DB");
        mei.Open();
        mei.SetRange({kMisNo, 1}, {kMisNo, 1});
        held.ReadRange(mei);
    }
    KeiSikiPageCalc(*dbm, ctx, kMisNo, 1, 0, 0, &held);

    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fKin"), 600);
    EXPECT_DOUBLE_EQ(lineNumber(1, 8, "fMTan"), 600);
    ASSERT_EQ(held.lines().size(), 5u);
    EXPECT_DOUBLE_EQ(held.lines()[3].value(kPfKin), 600);
    EXPECT_DOUBLE_EQ(held.lines()[4].value(kPfKin), 1200);  // 2 x 600
}

// A formula with more than ten parenthesised groups is refused with a
// message: the group name holds one digit, so group 10 would read group 1.
// Nothing of the recalculation is kept. (The 36-character formula field
// holds eleven groups only nested.)
TEST_F(FormulaPageTest, MoreThanTenGroupsAreRefused) {
    addFormula(5004, {{"fSyuTai", 3}, {"fKeiKu", 3}, {"fMaru1", 0},
                      {"fSiki1", "(((((((((((1)))))))))))"}});
    addFormulaLine(5, 3, "5002");
    addFormulaLine(6, 3, "5004");

    EXPECT_THROW(KeiSikiPageCalc(*dbm, ctx, kMisNo, 1, 0, 0), Abort);

    EXPECT_EQ(recorder.texts(), QStringList({kMsgTooManyParens}));
    EXPECT_DOUBLE_EQ(lineNumber(1, 5, "fMTan"), 1);
    EXPECT_DOUBLE_EQ(lineNumber(1, 6, "fMTan"), 1);
    EXPECT_FALSE(dbm->TblMei4.Active());
    EXPECT_FALSE(dbm->TblKis.Active());
}

}  // namespace
}  // namespace nm::test
