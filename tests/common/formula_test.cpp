// Formula evaluation, its refusals, the syntax guard and the text clean-up.
#include "common/formula.h"

#include "platform/errors.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

using namespace nm;

namespace {

QString groupsOfOnes(int count) {
    QStringList groups;
    for (int i = 0; i < count; ++i) groups << "(1)";
    return groups.join("+");
}

}  // namespace

TEST(Formula, EvaluatesLeftToRightWithProductsFirst) {
    struct Case { QString formula; double expected; };
    const Case cases[] = {
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10-2-3", 5},
        {"8/2/2", 2},
        {"7/2", 3.5},
        {"-5+3", -2},
        {"+5", 5},
        {"1+-2", -1},  // a sign after "+" belongs to the number
        {"2*-3", -1},  // "*" before a sign dangles (CheckSiki refuses this text)
        {"2+", 2},     // a dangling operator is dropped
        {"2-", 2},
        {"2*", 2},
        {"2/", 2},
        {"(2*)+1", 3},
        {"((1+2)*(3+4))", 21},
        {"2*(3+(4-1)*2)", 18},
        {" 2 + 3 ", 5},
        {"1.5e2/.5", 300},
        {"(1234567.89)", 1234567.89},  // a group keeps its full double value
        {"(1234567.89)*100", 1234567.89 * 100},
        {"(0.1)+(0.2)", 0.1 + 0.2},
    };
    test::MessageRecorder recorder;
    for (const auto& c : cases) {
        EXPECT_EQ(CalcSiki(c.formula), c.expected) << c.formula.toStdString();
    }
    EXPECT_EQ(CalcSiki(groupsOfOnes(kMaxFormulaGroups)), kMaxFormulaGroups);
    EXPECT_TRUE(recorder.shown.empty());
}

TEST(Formula, RefusesWithAWarningAndAbort) {
    struct Case { QString formula; QString message; };
    const Case cases[] = {
        {"1/0", kMsgZeroDivide},
        {"0/0", kMsgZeroDivide},  // never a NaN amount
        {"(0/0)*0", kMsgZeroDivide},
        {"5/(2-2)", kMsgZeroDivide},
        // A slot name typed by the user is not a number, even where a group
        // of this formula filled that slot.
        {"A1+1", kMsgNotNumber},
        {"(2)+A0", kMsgNotNumber},
        {"abc", kMsgNotNumber},
        {"a0", kMsgNotNumber},
        {"", kMsgNotNumber},
        {"()", kMsgNotNumber},
        {"1e", kMsgNotNumber},
        {"inf", kMsgNotNumber},
        {"nan", kMsgNotNumber},
        {"1e999", kMsgNotNumber},
        {QString::fromUtf8("１２"), kMsgNotNumber},  // full-width digits
        {"2**3", kMsgNotNumber},
        {"2(3+4)", kMsgNotNumber},  // a group glued to a number
        {"(1+2)5", kMsgNotNumber},
        {"-(2+3)", kMsgNotNumber},  // a sign belongs to a number, not a group
        {")1+2(", kMsgParenMismatch},
        {"(1+2", kMsgParenMismatch},
        {"1+2)", kMsgParenMismatch},
        {groupsOfOnes(kMaxFormulaGroups + 1), kMsgTooManyParens},
        {"((((((((((((1))))))))))))", kMsgTooManyParens},
        {"1e300*1e300", kMsgOverflow},
        {"1e308+1e308", kMsgOverflow},
    };
    for (const auto& c : cases) {
        test::MessageRecorder recorder;
        EXPECT_THROW(CalcSiki(c.formula), Abort) << c.formula.toStdString();
        ASSERT_EQ(recorder.shown.size(), 1u) << c.formula.toStdString();
        EXPECT_EQ(recorder.shown[0].text, c.message) << c.formula.toStdString();
        EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(recorder.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(recorder.beeps, 1);
    }
}

TEST(Formula, FlatStretchTakesOneBasedInclusivePositions) {
    test::MessageRecorder recorder;
    EXPECT_EQ(CalcSikiFlat("(2+3*4)", 2, 6), 14);
    EXPECT_EQ(CalcSikiFlat("10-2-3", 1, 4), 8);
    EXPECT_EQ(CalcSikiFlat("9", 0, 99), 9);  // clamped to the text
    // A stretch evaluated on its own has no group values to refer to.
    EXPECT_THROW(CalcSikiFlat("A0+1", 1, 4), Abort);
    EXPECT_EQ(recorder.texts(), QStringList{kMsgNotNumber});
}

TEST(Formula, CheckSikiRejectsUnbalancedCountsAndDoubledOperators) {
    struct Case { QString formula; int expected; };
    const Case cases[] = {
        {"(1+2", 1},
        {"1+2)", 1},
        {"1++2", 1},
        {"1*-2", 1},
        {"1//2", 1},
        {"-+1", 1},
        {"(1+2)*3", 0},
        {"+5", 0},
        {"2+", 0},
        {")1+2(", 0},  // only the counts are compared
        {"1,2", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckSiki(c.formula), c.expected) << c.formula.toStdString();
    }
}

TEST(Formula, CleansCommasAndFullWidthSpaces) {
    struct Case { QString text; QString withoutComma; QString withoutZenSpace; };
    const Case cases[] = {
        {"1,234,567", "1234567", "1,234,567"},
        {QString::fromUtf8("1，234"), QString::fromUtf8("1，234"), QString::fromUtf8("1，234")},
        {QString::fromUtf8("　山田　太郎　"), QString::fromUtf8("　山田　太郎　"),
         QString::fromUtf8("山田太郎")},
        {QString::fromUtf8("a b　c"), QString::fromUtf8("a b　c"), "a bc"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        QString a = c.text;
        DelComma(a);
        EXPECT_EQ(a, c.withoutComma);
        QString b = c.text;
        DelZenSpace(b);
        EXPECT_EQ(b, c.withoutZenSpace);
    }
}
