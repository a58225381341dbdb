// The amount setting: the settings file, the input check, the exclusion
// pairs and price bands, and runs over a small estimate with material lines,
// an excluded kind, an expense line, a tax line, a called item and the
// rounding-adjustment line.
#include "app/amounts/amount_setting.h"
#include "app/calc/totals/full_recalc.h"
#include "app/calc/calc_recalc_fixture.h"
#include "support/scratch.h"

#include <cmath>

#include <QFile>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Pairs fill slots from 0 in list order; any slot past the list stays empty in both kinds and
// codes.
KinSetSettings exclusionPairs(std::initializer_list<std::pair<const char*, const char*>> list) {
    KinSetSettings s;
    int i = 0;
    for (const auto& [kind, code] : list) {
        s.kinds[i] = QString::fromLatin1(kind);
        s.codes[i] = QString::fromLatin1(code);
        ++i;
    }
    return s;
}

TEST(AmountSettingRules, SettingsFileRoundTripDefaultsAndDamage) {
    ScratchDir dir;
    const QString file = KinSetFileName(dir.path());
    const std::array<int, kPriceBandCount> defaults{1, 2, 3, 1, 0, 2};

    // Missing: the defaults, no exclusions.
    KinSetSettings s = ReadKinSetFile(file, defaults);
    EXPECT_EQ(s.bands, defaults);
    EXPECT_TRUE(s.kinds[0].isEmpty());

    s.bands = {0, 1, 2, 2, 3, 3};
    s.kinds[0] = "100";
    s.codes[1] = "2001";
    s.kinds[4] = "9999";
    s.codes[4] = "90999";
    WriteKinSetFile(file, s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0,1,2,2,3,3\r\n100,,,2001,,,,,9999,90999\r\n"));
    f.close();
    const KinSetSettings back = ReadKinSetFile(file, defaults);
    EXPECT_EQ(back.bands, s.bands);
    EXPECT_EQ(back.kinds, s.kinds);
    EXPECT_EQ(back.codes, s.codes);

    const struct {
        const char* what;
        QByteArray bytes;
        std::array<int, kPriceBandCount> bands;
        const char* kind1;
    } cases[] = {
        {"only line 1", "0,1,2,2,3,3\r\n", {0, 1, 2, 2, 3, 3}, ""},
        {"empty boxes", "1,1,1,1,1,1\r\n,,,,,,,,,\r\n", {1, 1, 1, 1, 1, 1}, ""},
        {"short line 1", "0,1,2", defaults, ""},
        {"index beyond the band's list", "3,1,2,2,3,3\r\n100,,,,,,,,,\r\n", defaults, ""},
        {"not numbers", "a,b,c,d,e,f\r\n", defaults, ""},
        {"box not digits", "0,1,2,2,3,3\r\nx1,,,,,,,,,\r\n", {0, 1, 2, 2, 3, 3}, ""},
        {"empty file", "", defaults, ""},
        {"binary", QByteArray("\x00\xff\x01,\x02", 5), defaults, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const KinSetSettings r = ReadKinSetFile(file, defaults);
        EXPECT_EQ(r.bands, c.bands);
        // Only slot 0 is checked, which is where every case puts its one exclusion.
        EXPECT_EQ(r.kinds[0], QString::fromLatin1(c.kind1));
    }
}

// Kind boxes are numbered 0 to 4 and code boxes 5 to 9, so pair 2's code is box 6; ranges are
// inclusive, as pairs 100/1001 and 9999/90999 pass.
TEST(AmountSettingRules, InputCheck) {
    const struct {
        const char* target;
        KinSetSettings settings;
        const char* message;  // "" accepted
        int box;
    } cases[] = {
        {"", {}, "\r\n設定金額を入力してください", -1},
        {"0", {}, "\r\n設定金額を入力してください", -1},
        {"1000", {}, "", -1},
        {"1000", exclusionPairs({{"99", ""}}), "\r\n品種コードは100から9999の値で入力してください", 0},
        {"1000", exclusionPairs({{"100", ""}, {"", "1000"}}), "\r\n品名コードは1001から90999の値で入力してください", 6},
        {"1000", exclusionPairs({{"100", "1001"}, {"9999", "90999"}}), "", -1},
        {"1000", exclusionPairs({{"", ""}, {"", "91000"}}), "\r\n品名コードは1001から90999の値で入力してください", 6},
        // The first fault stops the check: pair 1's code before pair 2's kind.
        {"1000", exclusionPairs({{"100", "5"}, {"10", ""}}), "\r\n品名コードは1001から90999の値で入力してください", 5},
    };
    for (const auto& c : cases) {
        const AmountInputError e = CheckAmountInput(QString::fromUtf8(c.target), c.settings);
        EXPECT_EQ(e.message, QString::fromUtf8(c.message)) << c.target;
        // The box is meaningful only for a rejected input.
        if (!e.message.isEmpty()) {
            EXPECT_EQ(e.box, c.box) << c.target;
        }
    }
}

TEST(AmountSettingRules, ExclusionPairs) {
    // Pairs 1 and 2 give a kind only, pair 3 a code only, pair 4 both.
    const KinSetSettings s = exclusionPairs({{"100", ""}, {"200", ""}, {"", "5001"}, {"300", "6001"}});
    const struct {
        int hinsyu, code;
        bool changeable;
    } cases[] = {
        {100, 1001, false}, {200, 1001, false},  // kind only: every code of the kind
        {150, 5001, false},                      // code only: in every kind
        {300, 6001, false}, {300, 6002, true}, {301, 6001, true},  // both: only together
        {150, 1001, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsLineChangeable(s, c.hinsyu, c.code), c.changeable) << c.hinsyu << " " << c.code;
    EXPECT_TRUE(IsLineChangeable(KinSetSettings{}, 100, 1001));  // empty pairs never match
}

TEST(AmountSettingRules, PriceBands) {
    KinSetSettings s;
    s.bands = {1, 3, 4, 4, 5, 7};  // 整数, 100, 1,000, 1,000, 10,000, 1,000,000
    const struct {
        double price, rate;
        int hasu, tanSyo;
        int digit;
        double expected;
    } cases[] = {
        {50, 1.23, 1, 2, 0, 62},             // band 1 whole units: 61.5 half up
        {99, 1.0, 1, 2, 0, 99},              // upper bound of band 1
        {99.5, 1.1, 1, 2, -1, 109.45},       // between bands: the initial rounding
        {100, 1.234, 1, 2, 2, 100},          // lower bound of band 2, hundreds
        {250, 1.1, 1, 2, 2, 300},            // 2.75 rounded to 3, times 100
        {250, 1.1, 2, 2, 2, 200},            // truncated
        {5000, 1.1, 1, 0, 3, 6000},          // band 4 ... choice 1,000
        {-10, 1.5, 1, 0, -1, -15},           // negative: the initial rounding
        {9999999, 1.0, 1, 0, 6, 10000000},   // top band, millions
        {10000000, 1.05, 1, 0, -1, 10500000},  // above every band
    };
    // The digit is the band's setting minus 1: 100 lies in band 2, setting 3, digit 2, so 250 ×
    // 1.1 = 275 rounds to 300 half up or 200 truncated; with -1 the scaled price is rounded to
    // tanSyo decimals, 99.5 × 1.1 kept as 109.45.
    for (const auto& c : cases) {
        const int digit = PriceRoundDigit(s, c.price);
        EXPECT_EQ(digit, c.digit) << c.price;
        EXPECT_DOUBLE_EQ(ScaledBandPrice(c.price, c.rate, digit, c.hasu, c.tanSyo), c.expected) << c.price;
    }
    s.bands = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(PriceRoundDigit(s, 500), -1);  // 初期設定
}

// Item 0: a material line, a line of excluded kind 200, an expense line, a
// call of item 1 twice, the adjustment line (kind 100, code 1999, quantity
// 1) and a tax line over lines 1-5. Item 1: one material line.
class AmountSettingRun : public RecalcFixture {
protected:
    void SetUp() override {
        RecalcFixture::SetUp();
        // These settings name kind 100, code 1999 as the adjustment line, matching gyoNo 5 of item
        // 0.
        setSettings({{"fHaHin", 100}, {"fHaHinCD", 1999}});
        addEstimate();
        addItem(0, 0);
        addItem(1, 0);
        line(0, 1, 100, 1001, "2", "1000", "800");
        line(0, 2, 200, 2001, "1", "500", "400");
        line(0, 3, 9900, 1002, "1", "3000", "3000");
        addLine(0, 4, {{"fGyoKu", 0}, {"fHinCD", "1"}, {"fMSu", "2"}, {"fGSu", "2"}, {"fMei", "sub"}});
        line(0, 5, 100, 1999, "1", "0", "0");
        addLine(0, 6, {{"fGyoKu", 4}, {"fHinCD", "91002"}, {"fMSu", "1"}, {"fGSu", "5"}});
        line(1, 1, 100, 1003, "3", "250", "200");
        recalc();
    }
    // The header cursor goes before the data module that holds its file.
    void TearDown() override {
        header_.reset();
        RecalcFixture::TearDown();
    }

    void line(int kouNo, int gyoNo, int hinsyu, int code, const char* qty, const char* tan, const char* gen,
              const Values& more = {}) {
        Values v = {{"fGyoKu", 0}, {"fHinCD", QString::number(code)}, {"fSHin", code}, {"fHinsyu", hinsyu},
                    {"fMSu", qty}, {"fGSu", qty}, {"fTani", "m"}, {"fMTan", tan}, {"fMGen", gen}};
        v.insert(v.end(), more.begin(), more.end());
        addLine(kouNo, gyoNo, v);
    }

    void recalc() {
        // The run works on a copy, so the fixture's context stays as SetUp left it.
        EstimateContext c = ctx;
        RunFullRecalc(*dbm, c, kMisNo, RecalcOptions{});
    }

    double header(const char* f) { return rowValue(kHeaderFile, {kMisNo}, f).toString().toDouble(); }
    double scopeAmount(int kouNo = 0, int mode = kAmountPrice) {
        return ReadScopeTotals(*dbm, kMisNo, kouNo).of(mode);
    }

    AmountOutcome run(AmountRequest r) {
        EstimateContext c = ctx;
        // The header cursor is kept in header_, so it stays open for CalcScaleRate and
        // ApplyAmountSetting; adjustment receives the position of the line that took up the
        // rounding.
        LoadHeaderValues(c, openHeader());
        const ScaleRate rate = CalcScaleRate(*dbm, c, kMisNo, r);
        return ApplyAmountSetting(*dbm, c, kMisNo, r, rate, adjustment);
    }
    db::Table& openHeader() {
        // A new cursor replaces the one from an earlier run, and FindKey positions it on the
        // estimate's row.
        header_ = std::make_unique<db::Table>(dbm->DbIni, kHeaderFile);
        header_->Open();
        header_->FindKey({kMisNo});
        return *header_;
    }

    Dump dumpRows() { return dump(); }

    AdjustmentLine adjustment;
    std::unique_ptr<db::Table> header_;
};

TEST_F(AmountSettingRun, WholeEstimateReachesTheTargetExactly) {
    ASSERT_DOUBLE_EQ(scopeAmount(), 7000);  // 2000 + 500 + 3000 + 2 × 750
    AmountRequest r;
    r.target = 10000;
    r.settings.kinds[0] = "200";
    // Price scalable part: 2000 + 2 × 750 = 3500; fixed: 3000 expenses and 500 of excluded kind
    // 200.
    ASSERT_EQ(run(r), AmountOutcome::Changed);

    // fKin includes the tax, fZei is 1000 on the 10000, so fKin is 11000.
    EXPECT_DOUBLE_EQ(header("fKin") - header("fZei"), 10000);
    EXPECT_DOUBLE_EQ(header("fZei"), 1000);  // the tax line follows
    // rate (10000 - 3000 - 500) / 3500: 1000 → 1857, 250 → 464.
    EXPECT_DOUBLE_EQ(lineNumber(0, 1, "fMTan"), 1857);
    EXPECT_DOUBLE_EQ(lineNumber(0, 1, "fKin"), 3714);
    EXPECT_DOUBLE_EQ(lineNumber(0, 1, "fSouTan"), 2043);  // 1857 × 1.1 half up
    EXPECT_DOUBLE_EQ(lineNumber(1, 1, "fMTan"), 464);
    // Summed, 3714 + 500 + 3000 + 2784 = 9998 before the adjustment line.
    EXPECT_DOUBLE_EQ(lineNumber(0, 4, "fKin"), 2784);  // the call line: 2 × 1392
    // Excluded and expense lines keep their prices and amounts.
    EXPECT_DOUBLE_EQ(lineNumber(0, 2, "fMTan"), 500);
    EXPECT_DOUBLE_EQ(lineNumber(0, 2, "fKin"), 500);
    EXPECT_DOUBLE_EQ(lineNumber(0, 3, "fMTan"), 3000);
    EXPECT_DOUBLE_EQ(lineNumber(0, 3, "fKin"), 3000);
    // The adjustment line took what rounding left: 10000 - 9998.
    EXPECT_DOUBLE_EQ(lineNumber(0, 5, "fMTan"), 2);
    EXPECT_EQ(adjustment.kouNo, 0);
    EXPECT_EQ(adjustment.gyoNo, 5);
    // Costs did not move.
    EXPECT_DOUBLE_EQ(lineNumber(0, 1, "fMGen"), 800);
}

TEST_F(AmountSettingRun, CostModeMovesUnitCostsOnly) {
    ASSERT_DOUBLE_EQ(scopeAmount(0, kAmountCost), 6200);  // 1600 + 400 + 3000 + 2 × 600
    AmountRequest r;
    r.mode = kAmountCost;
    // No exclusions: only the 3000 expense is fixed, so the other 3200 of cost is scaled to 4200,
    // a rate of 1.3125, while prices keep their values.
    r.target = 7200;
    ASSERT_EQ(run(r), AmountOutcome::Changed);
    EXPECT_DOUBLE_EQ(header("fGenka"), 7200);
    EXPECT_DOUBLE_EQ(lineNumber(0, 1, "fMTan"), 1000);
    EXPECT_DOUBLE_EQ(lineNumber(0, 3, "fMGen"), 3000);
    EXPECT_GT(lineNumber(0, 1, "fMGen"), 800);
}

TEST_F(AmountSettingRun, OneItemChangesOnlyItAndTheHeaderFollows) {
    const Dump before = dumpRows();
    AmountRequest r;
    r.scope = 1;
    // The scope is item 1 alone, so the target of 1000 applies to one call, a rate of 4/3.
    r.target = 1000;  // item 1 is 750 per call
    ASSERT_EQ(run(r), AmountOutcome::Changed);
    EXPECT_DOUBLE_EQ(lineNumber(1, 1, "fMTan"), 333);  // 250 × 4/3
    EXPECT_DOUBLE_EQ(lineNumber(1, 1, "fKin"), 999);
    // The adjustment line lies outside the scope: the rounding stays.
    EXPECT_DOUBLE_EQ(lineNumber(0, 5, "fMTan"), 0);
    // The call line follows item 1: 2 × 999, so the estimate misses 2000 by 2.
    EXPECT_DOUBLE_EQ(lineNumber(0, 4, "fKin"), 1998);
    EXPECT_DOUBLE_EQ(header("fKin") - header("fZei"), 2000 + 500 + 3000 + 1998);
    // The lines of item 0 other than the call line are untouched.
    const Dump after = dumpRows();
    for (int gyoNo : {1, 2, 3, 5})
        EXPECT_EQ(before.at(QStringLiteral("M9MEISAI.DB/FrmMis/0/%1").arg(gyoNo)),
                  after.at(QStringLiteral("M9MEISAI.DB/FrmMis/0/%1").arg(gyoNo)));
}

TEST_F(AmountSettingRun, PercentUnitDividesTheRoundedAmount) {
    line(0, 7, 100, 1004, "15", "333", "0", {{"fTani", "%"}});
    // fTaniPer switches on the percent unit for the header's estimate before the recalc.
    setRow(kHeaderFile, {kMisNo}, {{"fTaniPer", 1}});
    recalc();
    const double before = scopeAmount();
    AmountRequest r;
    r.target = before * 2;
    // Setting 1 in every band rounds prices to whole units.
    r.settings.bands = {1, 1, 1, 1, 1, 1};
    ASSERT_EQ(run(r), AmountOutcome::Changed);
    const double tan = lineNumber(0, 7, "fMTan");
    // The amount is the quantity times price rounded, divided by 100 and rounded again.
    EXPECT_DOUBLE_EQ(lineNumber(0, 7, "fKin"), std::round(std::round(15 * tan) / 100));
    EXPECT_DOUBLE_EQ(header("fKin") - header("fZei"), r.target);
}

TEST_F(AmountSettingRun, RefusedRunsChangeNothing) {
    const Dump before = dumpRows();
    const struct {
        const char* what;
        double target;
        KinSetSettings settings;
        AmountOutcome outcome;
    } cases[] = {
        // The fixed part (500 excluded + 3000 expenses) is above the target.
        {"below the fixed part", 3000, exclusionPairs({{"200", ""}}), AmountOutcome::Unreachable},
        // Every material line excluded.
        {"all excluded", 9000, exclusionPairs({{"100", ""}, {"200", ""}}), AmountOutcome::Unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AmountRequest r;
        r.target = c.target;
        r.settings = c.settings;
        EXPECT_EQ(run(r), c.outcome);
        // The dump is compared after each case, so a refused run must leave every row untouched.
        EXPECT_EQ(dumpRows(), before);
    }
}

TEST_F(AmountSettingRun, NothingScalableIsRateZero) {
    // Moving every material line to kind 9900, the expense line's kind, leaves nothing to scale.
    setRow(kLineFile, {kMisNo, 0, 1}, {{"fHinsyu", 9900}});
    setRow(kLineFile, {kMisNo, 0, 2}, {{"fHinsyu", 9900}});
    setRow(kLineFile, {kMisNo, 0, 5}, {{"fHinsyu", 9900}});
    setRow(kLineFile, {kMisNo, 1, 1}, {{"fHinsyu", 9900}});
    recalc();
    const Dump before = dumpRows();
    AmountRequest r;
    r.target = 123456;
    EXPECT_EQ(run(r), AmountOutcome::NothingToDo);
    EXPECT_EQ(dumpRows(), before);
}

TEST_F(AmountSettingRun, AdjustmentLineOfAnyQuantityAndRoundingReachesTheTarget) {
    const struct {
        const char* qty;
        int kinHa;  // amount rounding: 1 half up, 2 truncated, 3 rounded up
        double target;
    } cases[] = {{"4", 1, 10000}, {"3", 2, 10001}, {"3", 3, 9999}, {"7", 2, 12345}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.qty) + " " + std::to_string(c.kinHa));
        // Each case resets the adjustment price to 0 and recalculates, so the runs do not build on
        // each other.
        setRow(kLineFile, {kMisNo, 0, 5}, {{"fMSu", c.qty}, {"fGSu", c.qty}, {"fMTan", "0"}});
        setRow(kHeaderFile, {kMisNo}, {{"fKinHa", c.kinHa}});
        recalc();
        // Cleared because the member keeps the previous run's position.
        adjustment = {};
        AmountRequest r;
        r.target = c.target;
        ASSERT_EQ(run(r), AmountOutcome::Changed);
        EXPECT_DOUBLE_EQ(header("fKin") - header("fZei"), c.target);
    }
}

TEST_F(AmountSettingRun, AnItemCalledTwiceIsScaledOnce) {
    addLine(0, 7, {{"fGyoKu", 0}, {"fHinCD", "1"}, {"fMSu", "1"}, {"fGSu", "1"}, {"fMei", "sub"}});
    recalc();
    // 7000 + 750: the new call of quantity 1 adds item 1 once more.
    ASSERT_DOUBLE_EQ(scopeAmount(), 7750);  // item 1 now counts three times
    AmountRequest r;
    r.target = 10750;
    r.settings.kinds[0] = "200";
    ASSERT_EQ(run(r), AmountOutcome::Changed);
    // rate (10750 - 3000 - 500) / (4750 - 500) = 1.70588...: 250 → 426,
    // not 250 × rate².
    EXPECT_DOUBLE_EQ(lineNumber(1, 1, "fMTan"), 426);
    EXPECT_DOUBLE_EQ(header("fKin") - header("fZei"), 10750);
}

}  // namespace
}  // namespace nm::test
