// The check of the formula columns of the two formula masters, their key
// filters, the letter panels and the constants L and M.
#include "app/masters/grid/formula_entry.h"

#include "app/calc/calc_master_fixture.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

using FM = FormulaMaster;

TEST(MasterFormulaCheck, AcceptsAndRefusesByMaster) {
    const struct {
        const char* formula;
        bool calculation;  // passes in "自動計算品番設定"
        bool composite;    // passes in "複合単価計算式設定"
    } cases[] = {
        {"A*(B+1.5)", true, true},
        {"2A", false, false},   // a digit before a letter
        {"A2", false, false},   // a letter before a digit
        {"(*A", false, false},
        {"A**B", false, false},
        {"A+-B", false, false},
        {"A.5", false, false},
        {"1.A", false, false},
        {")A(", false, false},  // first character and pairs
        {"-A", false, false},
        {"A*-B", true, true},
        {"A/0", false, false},
        {"A/0.5", true, true},
        {"A/0+1", true, true},  // a digit 1-9 follows the first "/0"
        {"A/(0)", true, true},  // not a "/0": left to the evaluator's warning
        {"U*A", false, true},
        {"2V", false, false},
        {"K+L+M", true, true},
        {"N+O+P", true, false},  // totals of the calculation formulas only
        {"A+B+", true, true},    // an operator at the end passes
        {"(A+B", false, false},
        {"A B", false, false},
        {"W", false, false},
        {"A*(-B)", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(CheckMasterSiki(QString::fromLatin1(c.formula), FM::Calculation), c.calculation);
        EXPECT_EQ(CheckMasterSiki(QString::fromLatin1(c.formula), FM::Composite), c.composite);
    }
}

// The key filters pass a letter or digit, in either case, exactly when the
// check accepts it as a formula: the composite filter drops N, O and P as
// its check refuses them.
TEST(MasterFormulaCheck, KeyFiltersMatchTheChecks) {
    for (FM master : {FM::Calculation, FM::Composite}) {
        for (char c = '0'; c <= 'z'; ++c) {
            const QChar key = QLatin1Char(c);
            if (!key.isLetterOrNumber()) continue;
            SCOPED_TRACE(std::string(1, c));
            EXPECT_EQ(FormulaKeyAllowed(key, master), CheckMasterSiki(QString(key.toUpper()), master));
        }
        for (char c : std::string("()*+-./"))
            EXPECT_TRUE(FormulaKeyAllowed(QLatin1Char(c), master));
        for (char c : std::string(" ,=^%"))
            EXPECT_FALSE(FormulaKeyAllowed(QLatin1Char(c), master));
    }
}

TEST(MasterFormulaCheck, LetterPanels) {
    const auto calc = FormulaLetterRows(FM::Calculation);
    ASSERT_EQ(calc.size() + 1, 23u);  // with the header row
    EXPECT_EQ(calc[15].letter, "-");
    EXPECT_EQ(calc[15].meaning, "以下設定範囲内");
    EXPECT_EQ(calc[21].letter, "P");
    const auto fuku = FormulaLetterRows(FM::Composite, QStringLiteral("定数＝ 1.5"));
    ASSERT_EQ(fuku.size() + 1, 20u);
    EXPECT_EQ(fuku[16].letter, "U");
    EXPECT_EQ(fuku[17].letter, "L");  // row 18 under the header
    EXPECT_EQ(fuku[17].meaning, "定数＝ 1.5");
    EXPECT_EQ(fuku[18].meaning, "");  // an empty constant M
}

class FormulaEntryTest : public CalcMasterFixture {};

// A refused formula keeps the stored one and the row in edit; typed and
// pasted text go the same way, lower case is stored upper-cased.
TEST_F(FormulaEntryTest, FormulaColumnsCheckEveryEntry) {
    const FieldRules rules = {{"fSiki1", "単価計算式"}, {"fSiki2", "原価計算式"}};
    db::Table kis(dbm->DbTbl, "M9KIS.DB");
    ApplyFormulaEntry(kis, rules, FM::Calculation);
    kis.Open();
    kis.Insert();
    kis.FieldByName("fSiki1").SetText("a*(b+1.5)");
    EXPECT_EQ(kis.FieldByName("fSiki1").AsString(), "A*(B+1.5)");
    recorder.clear();
    EXPECT_THROW(kis.FieldByName("fSiki1").SetText("u*2"), Abort);
    EXPECT_EQ(recorder.texts(), QStringList({"\r\n単価計算式入力の誤り"}));
    EXPECT_EQ(kis.FieldByName("fSiki1").AsString(), "A*(B+1.5)");
    EXPECT_EQ(kis.State(), db::DataSetState::Insert);
    kis.FieldByName("fSiki2").SetText("");
    EXPECT_TRUE(kis.FieldByName("fSiki2").IsNull());

    db::Table fuk(dbm->DbTbl, "M9FUK.DB");
    ApplyFormulaEntry(fuk, {{"fSiki1", "複合単価計算式"}, {"fSiki2", "複合原価計算式"}}, FM::Composite);
    fuk.Open();
    fuk.Insert();
    fuk.FieldByName("fSiki1").SetText("u*2");
    EXPECT_EQ(fuk.FieldByName("fSiki1").AsString(), "U*2");
    recorder.clear();
    EXPECT_THROW(fuk.FieldByName("fSiki2").SetText("N*2"), Abort);  // pasted past the key filter
    EXPECT_EQ(recorder.texts(), QStringList({"\r\n複合原価計算式入力の誤り"}));
}

TEST_F(FormulaEntryTest, ConstantsAreStoredOrRefusedWithTheConversionMessage) {
    recorder.clear();
    EXPECT_FALSE(StoreFormulaConstant(dbm->TblDrv, "fFLSu1", "abc"));
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts()[0].startsWith("\r\n'abc' "));
    EXPECT_TRUE(dbm->TblDrv.FieldByName("fFLSu1").IsNull());
    EXPECT_TRUE(StoreFormulaConstant(dbm->TblDrv, "fFLSu1", "1.5"));
    dbm->TblDrv.Refresh();
    EXPECT_DOUBLE_EQ(dbm->TblDrv.FieldByName("fFLSu1").AsFloat(), 1.5);
    EXPECT_EQ(ConstantRowText(dbm->TblDrv.FieldByName("fFLSu1")), "定数＝ 1.5");
}

}  // namespace
}  // namespace nm::test
