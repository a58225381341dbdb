// The evaluator of the formula and composite masters: operand scanning by
// first character, group numbering, division by zero per stretch, refusals;
// and the rounding of formula unit prices by digit.
#include "app/calc/lines/master_formula.h"

#include "common/formula.h"
#include "platform/errors.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

const QString kZero = QStringLiteral("ゼロ");

// Letters X = 10 and Y = 4; every evaluated letter is logged.
struct Letters {
    QString log;
    std::optional<double> operator()(QChar c) {
        log += c;
        if (c == u'X') return 10.0;
        if (c == u'Y') return 4.0;
        return std::nullopt;
    }
};

TEST(MasterFormula, Evaluation) {
    const struct {
        const char* formula;
        double value;
        int zeroDivides;
        const char* letters;  // letters evaluated, in order
    } cases[] = {
        {"2+3*4", 14, 0, ""},
        {"10-2-3", 5, 0, ""},
        {"8/2/2", 2, 0, ""},
        {"-5+3", -2, 0, ""},
        {"X*Y+1", 41, 0, "XY"},
        {"XYZ*2", 20, 0, "X"},            // an operand is valued by its first letter
        {"X*-1", 9, 0, "X"},              // "*" before a sign is dropped: X - 1
        {"2+", 2, 0, ""},
        {"2*", 2, 0, ""},
        {"(X+Y)*(X-Y)", 84, 0, "XYXY"},   // groups Z0 and Z1
        {"((1+2)*(3+4))", 21, 0, ""},
        {"(X/0)+Y", 4, 1, "XY"},          // the group is 0, the rest goes on
        {"X/0+Y", 0, 1, "X"},             // the whole stretch is 0
        {"0/0", 0, 1, ""},
        {"Y/(X-10)*X", 0, 1, "XY"},       // stopped at the division
        {"((((((((((1))))))))))", 1, 0, ""},  // ten groups
        {" 2.5 *2", 5, 0, ""},
        {"1e3", 1000, 0, ""},
        {"Z5+1", 1, 0, ""},               // a group never formed is 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        MessageRecorder recorder;
        Letters letters;
        const double value = EvaluateMasterFormula(c.formula, {std::ref(letters), kZero});
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(recorder.shown.size(), size_t(c.zeroDivides));
        for (const ShownMessage& m : recorder.shown) {
            EXPECT_EQ(m.text, kZero);
            EXPECT_EQ(m.buttons, MsgButtons::Ok);
        }
        EXPECT_EQ(letters.log, c.letters);
    }
}

// Refused formulas show their message and abort; a refused formula of
// eleven groups would otherwise read group 1 for its group 10.
TEST(MasterFormula, Refusals) {
    const struct {
        const char* formula;
        QString message;
    } cases[] = {
        {"(1)+(2)+(3)+(4)+(5)+(6)+(7)+(8)+(9)+(10)+(11)", kMsgTooManyParens},
        {"(1+2", kMsgParenMismatch},
        {"1+2)", kMsgParenMismatch},
        {")1+2(", kMsgParenMismatch},
        {"W+1", kMsgNotNumber},     // a letter without meaning
        {"-X", kMsgNotNumber},      // the first character is "-", not a letter
        {"Z", kMsgNotNumber},
        {"1,000", kMsgNotNumber},
        {"", kMsgNotNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        MessageRecorder recorder;
        Letters letters;
        EXPECT_THROW(EvaluateMasterFormula(c.formula, {std::ref(letters), kZero}), Abort);
        EXPECT_EQ(recorder.texts(), QStringList({c.message}));
        EXPECT_EQ(recorder.beeps, 1);
    }
}

TEST(MasterFormula, RoundUnitPriceByDigit) {
    const struct {
        int mode;
        int tanSyo;
        int digit;
        double value;
        double rounded;
    } cases[] = {
        {1, 0, 1, 153.7, 150},
        {1, 0, 2, 12345, 12300},
        {3, 0, 2, 12345, 12400},
        {2, 0, 2, 12399, 12300},
        {1, 0, 0, 749.5, 750},
        {1, 2, -1, 1.235, 1.24},   // -1: the unit-price decimals
        {2, 1, -1, 1.29, 1.2},
        {1, 0, 3, -1500, -2000},   // halves away from zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " digit " << c.digit << " mode " << c.mode);
        EXPECT_DOUBLE_EQ(RoundUnitPrice(c.mode, c.tanSyo, c.digit, c.value), c.rounded);
    }
}

}  // namespace
}  // namespace nm::test
