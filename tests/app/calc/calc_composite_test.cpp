// Composite unit prices: the letters by price switch, the labour-rate column
// handed back, groups, rounding by digit or by the price bands, division by
// zero and refusals; and the rounding digit of a unit price by its size.
#include "app/calc/lines/composite_price.h"

#include "app/calc/calc_master_fixture.h"
#include "common/formula.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// The warning recorded on division by zero, compared with the recorder's texts.
const QString kMsgZeroDivide = QStringLiteral("ぜろで割ろうとした");
// A value the formulas never produce, so a kakeKu left unchanged shows that the column was not
// written.
constexpr int kUntouched = 7;

class CompositeTest : public CalcMasterFixture {
protected:
    // FukuTanCalc over a header and line 1 of item 1 written with the values.
    double calculate(const QString& formula, QChar digit, int tankaSW, const Values& line,
                     const Values& header, int& kakeKu) {
        addHeader(header);
        addLine(1, 1, line);
        db::Table ken(dbm->DbIni, "M10KENMEI.DB");
        ken.Open();
        auto mei = openLine(1, 1);
        return FukuTanCalc(*dbm, ctx, ken, *mei, formula, digit, tankaSW, kakeKu);
    }
};

TEST_F(CompositeTest, Formulas) {
    const Values roumu = {{"fTRitsu", 100}, {"fRoumu1", "18000"}, {"fRoumu2", "20"},
                          {"fRoumu3", "100"}, {"fRoumu4", "200"}, {"fRoumu5", "3"}};
    const struct {
        const char* name;
        const char* formula;
        QChar digit;
        int tankaSW;
        Values line;
        Values header;
        Values settings;
        int hasu;
        double value;
        int kakeKu;
        bool zeroDivide;
    } cases[] = {
        {"A master price times rate", "A", u'0', 0, {{"fMasTan", 1000.0}, {"fMTan", "800"}},
         {{"fTRitsu", 95}}, {}, 1, 950, 0, false},
        {"A master or entered price", "A", u'0', 1, {{"fMasTan", 0.0}, {"fMTan", "800"}},
         {{"fTRitsu", 100}}, {}, 1, 800, 0, false},
        {"A entered price", "A", u'0', 2, {{"fMasTan", 1000.0}, {"fMTan", "800"}},
         {{"fTRitsu", 100}}, {}, 1, 800, 0, false},
        {"A rounded by fHasu", "A*10", QChar(), 0, {{"fMasTan", 333.0}}, {{"fTRitsu", 33}}, {}, 2,
         1090, 0, false},
        {"B master or entered cost", "B*1.1", u'0', 1, {{"fMasGen", 0.0}, {"fMGen", "200"}}, {},
         {}, 1, 220, 0, false},
        {"B master cost", "B", u'0', 0, {{"fMasGen", 0.0}, {"fMGen", "200"}}, {}, {}, 1, 0, 0,
         false},
        {"B entered cost", "B", u'0', 2, {{"fMasGen", 300.0}, {"fMGen", "200"}}, {}, {}, 1, 200,
         0, false},
        {"C labour rate 1", "C*E", u'0', 0, {{"fMKake1", 0.5}, {"fKake", 1.5}}, roumu, {}, 1, 9000,
         1, false},
        {"C master or line rate", "C*E", u'0', 1, {{"fMKake1", 0.0}, {"fKake", 1.5}}, roumu, {}, 1,
         27000, 1, false},
        {"C line rate", "C*E", u'0', 2, {{"fMKake1", 0.5}, {"fKake", 1.5}}, roumu, {}, 1, 27000, 1,
         false},
        {"last labour letter names the column", "D*F+S*I", u'0', 0,
         {{"fMKake2", 2.0}, {"fMKake5", 3.0}}, roumu, {}, 1, 49, 5, false},
        {"last labour letter, other order", "S*I+D*F", u'0', 0,
         {{"fMKake2", 2.0}, {"fMKake5", 3.0}}, roumu, {}, 1, 49, 2, false},
        {"Q and R", "Q+R", u'0', 0, {{"fMKake3", 1.0}, {"fMKake4", 2.0}}, {}, {}, 1, 3, 4, false},
        {"G and H", "G+H", u'0', 0, {}, roumu, {}, 1, 300, 0, false},
        {"group first", "(A+B)*J", u'0', 0,
         {{"fMasTan", 1000.0}, {"fMasGen", 600.0}, {"fRitsu1", 10}}, {{"fTRitsu", 100}}, {}, 1,
         160, 0, false},
        {"second group", "(A+B)*(J+K)", u'0', 0,
         {{"fMasTan", 1000.0}, {"fMasGen", 600.0}, {"fRitsu1", 10}, {"fRitsu2", 5}},
         {{"fTRitsu", 100}}, {}, 1, 240, 0, false},
        {"constants of the settings", "L+M", QChar(), 0, {}, {},
         {{"fFLSu1", 1.5}, {"fFMSu1", 2.5}}, 1, 4, 0, false},
        {"empty constants", "L+M+1", u'0', 0, {}, {}, {}, 1, 1, 0, false},
        {"supply rate and list price", "U*V", u'0', 0, {{"fHokyu", 1.2}, {"fTeiTan", 1000.0}}, {},
         {}, 1, 1200, 0, false},
        {"digit 2 half up", "12345", u'2', 0, {}, {}, {}, 1, 12300, 0, false},
        {"digit 2 up", "12345", u'2', 0, {}, {}, {}, 3, 12400, 0, false},
        {"digit by price band", "153.7", QChar(), 0, {}, {}, {{"fTHasu2", 2}}, 1, 150, 0, false},
        {"division by zero", "A/0", u'0', 0, {{"fMasTan", 1000.0}}, {}, {}, 1, 0, 0, true},
        {"division by zero in a group", "(B/0)+5", u'0', 0, {{"fMasGen", 10.0}}, {}, {}, 1, 5, 0,
         true},
        // Formulas that the composite master's check lets through: the stretch
        // gives 0 after the warning, never an infinity for the rounding.
        {"stored division by zero then a term", "A/0+1", u'0', 0, {{"fMasTan", 1000.0}}, {}, {}, 1, 0, 0,
         true},
        {"stored division by a zero group", "A/(0)", u'0', 0, {{"fMasTan", 1000.0}}, {}, {}, 1, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deleteLine(1, 1);
        { db::Table ken(dbm->DbIni, "M10KENMEI.DB"); ken.EmptyTable(); }
        // Band 2 and the constants are reset before each case's own settings are applied.
        setSettings({{"fTHasu2", 0}, {"fFLSu1", QVariant()}, {"fFMSu1", QVariant()}});
        setSettings(c.settings);
        recorder.clear();
        ctx.hasu = c.hasu;
        int kakeKu = kUntouched;
        EXPECT_DOUBLE_EQ(calculate(c.formula, c.digit, c.tankaSW, c.line, c.header, kakeKu), c.value);
        EXPECT_EQ(kakeKu, c.kakeKu);
        EXPECT_EQ(recorder.texts(), c.zeroDivide ? QStringList({kMsgZeroDivide}) : QStringList());
    }
}

TEST_F(CompositeTest, EmptyFormulaLeavesTheColumn) {
    int kakeKu = kUntouched;
    // An empty formula gives 0 without writing the column.
    EXPECT_EQ(calculate("", u'0', 0, {{"fMasTan", 1000.0}}, {}, kakeKu), 0);
    EXPECT_EQ(kakeKu, kUntouched);
}

// Eleven groups are refused; evaluated, the group named "Z1" in place of
// group 10 would silently give 57 instead of 66.
TEST_F(CompositeTest, MoreThanTenGroupsAreRefused) {
    int kakeKu = kUntouched;
    EXPECT_THROW(calculate("(1)+(2)+(3)+(4)+(5)+(6)+(7)+(8)+(9)+(10)+(11)", u'0', 0, {}, {}, kakeKu),
                 Abort);
    // The message is recorded before the Abort, and the column stays untouched.
    EXPECT_EQ(recorder.texts(), QStringList({kMsgTooManyParens}));
    EXPECT_EQ(kakeKu, kUntouched);
}

// The band of a unit price picks its setting; the digit is the setting's
// index minus 1, so "初期設定" (0) and an empty setting give -1, and so do
// negative prices and prices between two bands.
TEST_F(CompositeTest, GetTankaHasuByBand) {
    setSettings({{"fTHasu1", 1}, {"fTHasu2", 2}, {"fTHasu3", 3}, {"fTHasu4", 4}, {"fTHasu5", 5},
                 {"fTHasu6", 6}});
    const struct {
        double value;
        int digit;
    } cases[] = {
        {0, 0},       {99, 0},      {99.5, -1},    {100, 1},     {153.7, 1},  {999, 1},
        {999.5, -1},  {1000, 2},    {9999, 2},     {10000, 3},   {99999, 3},  {100000, 4},
        {999999, 4},  {1000000, 5}, {5e9, 5},      {-1, -1},     {-0.5, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GetTankaHasu(*dbm, c.value), c.digit);
    }
    setSettings({{"fTHasu2", 0}, {"fTHasu3", QVariant()}});
    // 500 lies in band 2, set to 0, and 5000 in band 3, emptied; both give -1.
    EXPECT_EQ(GetTankaHasu(*dbm, 500), -1);
    EXPECT_EQ(GetTankaHasu(*dbm, 5000), -1);
}

}  // namespace
}  // namespace nm::test
