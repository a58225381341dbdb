// Full recalculation of an estimate: a three-level tree whose stored totals
// are wrong comes out consistent and equal to the hand-computed totals; tax
// processing, composite options, typed payments, damaged trees and the
// detaching of the line cursor's post handlers.
#include "app/calc/totals/full_recalc.h"

#include "app/calc/calc_support.h"
#include "app/calc/totals/koji_check.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/calc_recalc_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace nm::test {
namespace {

class FullRecalcTest : public RecalcFixture {
protected:
    void recalc(const RecalcOptions& options = {}, db::Table* lines = nullptr) {
        RunFullRecalc(*dbm, ctx, kMisNo, options, lines);
    }

    double num(int kouNo, int gyoNo, const char* field) { return lineNumber(kouNo, gyoNo, field); }
};

// A vector of totals: the block's amount and cost and material pair, then
// positions 18-25; the other block positions are 0.
TotalsVector totals(double kin, double gen, double zai, double zGen, double zei, double buKin,
                    double buGen, double souKin, double nyukin, double buKinAll, double buGenAll,
                    double teiKin) {
    TotalsVector v{};
    v[kTotKin] = kin;
    v[kTotGen] = gen;
    v[kTotZai] = zai;
    v[kTotZai + 1] = zGen;
    v[kTotZei] = zei;
    v[kTotBuKin] = buKin;
    v[kTotBuGen] = buGen;
    v[kTotSouKin] = souKin;
    v[kTotNyukin] = nyukin;
    v[kTotBuKinAll] = buKinAll;
    v[kTotBuGenAll] = buGenAll;
    v[kTotTeiKin] = teiKin;
    return v;
}

// The estimate: the root page calls item 1 (quantity 1) and the empty item 3;
// item 1 calls item 2 twice over (estimate quantity 2, cost quantity 3).
// Every stored amount and total is wrong to begin with.
//
// Item 2: a normal line 2 x 1000 (cost 600, rate 1.5, list price 1200), a
//   composite line 3 x 500 (cost 300, rate 2), a subtotal and a tax line
//   over both, a payment of 500, and a formula line taking 10 % of the
//   material amounts above it (recomputed only by a full recalculation).
//   Totals: amount 2000 + 1500 + tax 350 + formula 350 = 4200; cost 2100;
//   tax-inclusive 2200 + 1650 + 385; labour 3 (composite excluded), 9 (all).
// Item 1: the call of item 2 (amount 8400, cost 6300, tax 700, payments
//   1000, labour 6/9 and 18/27) and a line 1 x 100 whose unit "%" counts as
//   a plain unit with the per-cent switch off.
// Root: the call of item 1, a line 1 x 1000 (cost 700), a tax line over both
//   (10 % of 9500) and the call of item 3.
class ThreeLevelTest : public FullRecalcTest {
protected:
    void SetUp() override {
        FullRecalcTest::SetUp();
        addEstimate({{"fKin", 1}, {"fGenka", 2}, {"fZei", 3}, {"fSouKin", 4}, {"fNyukin", 5},
                     {"fBuKin2", 6}, {"fTeiKin", 7}});
        const Values wrongItem = {{"fTKin", 99}, {"fTGen", 98}, {"fTZai", 97}, {"fTZei", 96},
                                  {"fTKake1", 95}, {"fTSouKin", 94}, {"fTNyukin", 93},
                                  {"fTKakeF1", 92}, {"fTTeiKin", 91}, {"fTRou", 90}};
        addItem(0, 0, wrongItem);
        addItem(1, 0, wrongItem);
        addItem(2, 1, wrongItem);
        addItem(3, 0, wrongItem);
        append(dbm->DbTbl, "M9KIS.DB",
               {{"fCD1", 100}, {"fCD2", 5001}, {"fSyuTai", 2}, {"fSiki1", "K*0.1"}, {"fMaru1", 0},
                {"fSiki2", "0"}, {"fMaru2", 0}, {"fKeiKu", 2}, {"fKeiKu2", 1}});

        // Lines that the recalculation computes start with wrong amounts;
        // subtotal, tax and payment lines keep what they are given.
        const Values wrong = {{"fKin", "1"}, {"fGen", 1}, {"fSouKin", 1}, {"fZai", 1}};
        auto line = [&](int kouNo, int gyoNo, Values v) {
            v.insert(v.begin(), wrong.begin(), wrong.end());
            addLine(kouNo, gyoNo, v);
        };
        line(2, 1, {{"fHinCD", "1001"}, {"fGyoKu", 0}, {"fHinsyu", 100}, {"fMSu", "2"}, {"fGSu", "2"},
                    {"fMTan", "1000"}, {"fMGen", "600"}, {"fKake", 1.5}, {"fTeiTan", 1200}});
        line(2, 2, {{"fHinCD", "1002"}, {"fGyoKu", 1}, {"fHinsyu", 100}, {"fMSu", "3"}, {"fGSu", "3"},
                    {"fMTan", "500"}, {"fMGen", "300"}, {"fKake", 2}});
        addLine(2, 3, {{"fHinCD", "91001"}, {"fGyoKu", 5}, {"fMSu", "1"}, {"fGSu", "2"}});
        addLine(2, 4, {{"fHinCD", "91002"}, {"fGyoKu", 4}, {"fMSu", "1"}, {"fGSu", "2"}});
        addLine(2, 5, {{"fHinCD", "1003"}, {"fGyoKu", 11}, {"fKin", "500"}});
        line(2, 6, {{"fHinCD", "5001"}, {"fGyoKu", 2}, {"fHinsyu", 100}, {"fMSu", "1"}, {"fGSu", "1"}});

        line(1, 1, {{"fHinCD", "2"}, {"fGyoKu", 0}, {"fMSu", "2"}, {"fGSu", "3"}, {"fMTan", "5"}});
        line(1, 2, {{"fHinCD", "1004"}, {"fGyoKu", 0}, {"fHinsyu", 100}, {"fTani", "%"}, {"fMSu", "1"},
                    {"fGSu", "1"}, {"fMTan", "100"}, {"fMGen", "80"}});

        line(0, 1, {{"fHinCD", "1"}, {"fGyoKu", 0}, {"fMSu", "1"}, {"fGSu", "1"}});
        line(0, 2, {{"fHinCD", "1005"}, {"fGyoKu", 0}, {"fHinsyu", 100}, {"fMSu", "1"}, {"fGSu", "1"},
                    {"fMTan", "1000"}, {"fMGen", "700"}});
        addLine(0, 3, {{"fHinCD", "91002"}, {"fGyoKu", 4}, {"fMSu", "1"}, {"fGSu", "2"}});
        line(0, 4, {{"fHinCD", "3"}, {"fGyoKu", 0}, {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "8"}});
    }
};

TEST_F(ThreeLevelTest, TotalsEqualTheHandComputation) {
    ASSERT_NE(CheckGoukei(*dbm, kMisNo), -1);
    recalc();
    EXPECT_EQ(CheckGoukei(*dbm, kMisNo), -1);

    const struct {
        int kouNo;  // -1: the header
        TotalsVector expected;
    } items[] = {
        {2, totals(4200, 2100, 3850, 2100, 350, 3, 3, 4235, 500, 9, 9, 2400)},
        {1, totals(8500, 6380, 7800, 6380, 700, 6, 9, 9350, 1000, 18, 27, 4800)},
        {3, TotalsVector{}},
        {-1, totals(10450, 7080, 8800, 7080, 1650, 6, 9, 10450, 1000, 18, 27, 4800)},
    };
    for (const auto& item : items) {
        const TotalsVector got = totalsOf(item.kouNo);
        for (int i = 0; i < kTotalsSize; ++i)
            EXPECT_DOUBLE_EQ(got[i], item.expected[i]) << "item " << item.kouNo << " position " << i;
    }

    const struct {
        int kouNo, gyoNo;
        const char* field;
        double value;
    } lines[] = {
        {2, 1, "fKin", 2000},     {2, 1, "fSouTan", 1100},  {2, 1, "fSouKin", 2200},
        {2, 1, "fBuKin", 3},      {2, 2, "fBuKin", 6},      {2, 3, "fKin", 3500},
        {2, 4, "fKin", 350},      {2, 6, "fKin", 350},      {1, 1, "fMTan", 4200},
        {1, 1, "fMGen", 2100},    {1, 1, "fKake", 9},       {1, 1, "fKin", 8400},
        {1, 1, "fGen", 6300},     {1, 1, "fSouTan", 4620},  {1, 1, "fSouKin", 9240},
        {1, 1, "fMasGen", 9},     {1, 1, "fMKake5", 27},    {1, 1, "fTanStr", 1000},
        {1, 2, "fKin", 100},      {0, 1, "fMTan", 8500},    {0, 3, "fMasTan", 9500},
        {0, 3, "fKin", 950},      {0, 4, "fMTan", 0},       {0, 4, "fKin", 0},
    };
    for (const auto& l : lines)
        EXPECT_DOUBLE_EQ(num(l.kouNo, l.gyoNo, l.field), l.value)
            << l.kouNo << "/" << l.gyoNo << " " << l.field;
}

// An item called from lines of two items deep apart (item 2 under item 1,
// and again from the estimate's own lines after other lines) is computed
// once; both call lines carry its totals, and the lines after the second
// call are computed as well.
TEST_F(ThreeLevelTest, AnItemCalledFromTwoItemsIsCarriedByBothCallLines) {
    addLine(0, 5, {{"fHinCD", "2"}, {"fGyoKu", 0}, {"fMSu", "1"}, {"fGSu", "1"}});
    addLine(0, 6, {{"fHinCD", "1006"}, {"fGyoKu", 0}, {"fHinsyu", 100}, {"fMSu", "2"}, {"fGSu", "2"},
                   {"fMTan", "10"}, {"fMGen", "5"}, {"fKin", "1"}});
    recalc();
    EXPECT_EQ(CheckGoukei(*dbm, kMisNo), -1);
    for (const auto& [kouNo, gyoNo] : {std::pair{1, 1}, std::pair{0, 5}}) {
        EXPECT_DOUBLE_EQ(num(kouNo, gyoNo, "fMTan"), 4200) << kouNo << "/" << gyoNo;
        EXPECT_DOUBLE_EQ(num(kouNo, gyoNo, "fMGen"), 2100) << kouNo << "/" << gyoNo;
    }
    EXPECT_DOUBLE_EQ(num(0, 5, "fKin"), 4200);
    EXPECT_DOUBLE_EQ(num(0, 6, "fKin"), 20);
    EXPECT_DOUBLE_EQ(totalsOf(-1)[kTotKin], 10450 + 4200 + 20);
}

// Before the recalculation the check finds the first wrong item, beeps and
// shows its message; afterwards it finds nothing and shows nothing.
TEST_F(ThreeLevelTest, CheckKoujiGoukeiBeforeAndAfter) {
    EXPECT_TRUE(CheckKoujiGoukei(*dbm, kMisNo));
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].text, KoujiGoukeiMessage(CheckGoukei(*dbm, kMisNo)));
    EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(recorder.beeps, 1);
    recalc();
    recorder.clear();
    EXPECT_FALSE(CheckKoujiGoukei(*dbm, kMisNo));
    EXPECT_TRUE(recorder.shown.empty());
    EXPECT_EQ(recorder.beeps, 0);
}

TEST(KojiCheckTextTest, Messages) {
    const QString advice = QStringLiteral("\r\n明細を修正するか再計算を行ってください。");
    EXPECT_EQ(KoujiGoukeiMessage(-1), QString());
    EXPECT_EQ(KoujiGoukeiMessage(0), QStringLiteral("総合計と明細の合計が違います。") + advice);
    EXPECT_EQ(KoujiGoukeiMessage(12),
              QStringLiteral("工事項目計（コード= 12）と明細の合計が違います。") + advice);
}

TEST(KojiCheckTextTest, CalculationSettingsText) {
    const struct {
        int kinHa, taniPer;
        const char* text;
    } cases[] = {
        {1, 0, "[金額端数：四捨五入] [単位が％の場合、金額＝数量×単価]"},
        {2, 1, "[金額端数：切り捨て] [単位が％の場合、金額＝数量×単価÷100]"},
        {3, 2, "[金額端数：切り上げ] [単位が％の場合、金額＝数量×単価÷100]"},
        {0, 0, "[金額端数：] [単位が％の場合、金額＝数量×単価]"},
        {4, 0, "[金額端数：] [単位が％の場合、金額＝数量×単価]"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeisanSetteiText(c.kinHa, c.taniPer), QString::fromUtf8(c.text));
}

TEST_F(ThreeLevelTest, SecondRunChangesNothing) {
    recalc();
    const auto first = dump();
    recalc();
    EXPECT_EQ(dump(), first);
}

TEST_F(ThreeLevelTest, ItemCallingItsParentLeavesEverythingAsItWas) {
    addLine(2, 7, {{"fHinCD", "1"}, {"fGyoKu", 0}, {"fMSu", "1"}, {"fGSu", "1"}});
    const auto before = dump();
    EXPECT_THROW(recalc(), KouTreeDamaged);
    EXPECT_EQ(dump(), before);
    // The line table of the item passes is closed on its index.
    EXPECT_FALSE(dbm->TblMei4.Active());
    EXPECT_EQ(dbm->TblMei4.IndexName().toLower(), "meiix4");
}

// The walk goes over the caller's line cursor with its post handlers
// detached (the estimate window's would re-total the item and write a backup
// copy after every line); they are back afterwards, also after a failure.
TEST_F(ThreeLevelTest, LineCursorPostHandlersDetachedDuringTheWalk) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged tree" : "sound tree");
        if (damaged) addLine(2, 7, {{"fHinCD", "2"}, {"fGyoKu", 0}, {"fMSu", "1"}});
        db::Table windowLines(dbm->DbIni, kLineFile);
        windowLines.Open();
        windowLines.SetRange({kMisNo, 1}, {kMisNo, 1});
        int posts = 0;
        windowLines.BeforePost = [&](db::Table&) { ++posts; };
        windowLines.AfterPost = [&](db::Table&) { ++posts; };
        if (damaged)
            EXPECT_THROW(recalc({}, &windowLines), KouTreeDamaged);
        else
            recalc({}, &windowLines);
        EXPECT_EQ(posts, 0);
        ASSERT_TRUE(windowLines.BeforePost && windowLines.AfterPost);
        EXPECT_EQ(windowLines.State(), db::DataSetState::Browse);

        windowLines.FindKey({kMisNo, 0, 2});
        windowLines.Edit();
        windowLines.FieldByName("fMei").SetAsString("x");
        windowLines.Post();
        EXPECT_EQ(posts, 2);
    }
}

// Every item's lines, those of called items too, are walked on the caller's
// line cursor: the estimate window's table checks each unit price set on it
// (its fields' OnValidate), and a line of a called item the walk set on a
// cursor of its own would miss that check.
TEST_F(ThreeLevelTest, LinesOfCalledItemsAreSetOnTheCallersCursor) {
    db::Table windowLines(dbm->DbIni, kLineFile);
    windowLines.Open();
    std::set<int> items;
    windowLines.FieldByName("fMTan").OnValidate = [&](db::Field&) {
        items.insert(windowLines.FieldByName("fKouNo").AsInteger());
    };
    recalc({}, &windowLines);
    EXPECT_EQ(items, (std::set<int>{0, 1}));  // item 1's call of item 2; the estimate's calls
    EXPECT_EQ(CheckGoukei(*dbm, kMisNo), -1);
}

// The formula lines of all items read the header's values (read once per
// recalculation) as they stand when the recalculation starts: a second
// recalculation after the header changed follows the change.
TEST_F(ThreeLevelTest, FormulaLinesFollowTheHeaderFromOneRecalculationToTheNext) {
    append(dbm->DbTbl, "M9KIS.DB",
           {{"fCD1", 100}, {"fCD2", 5002}, {"fSyuTai", 2}, {"fSiki1", "E+J*10"}, {"fMaru1", 0},
            {"fSiki2", "F"}, {"fMaru2", 0}, {"fKeiKu", 2}, {"fKeiKu2", 1}});
    addLine(1, 3, {{"fHinCD", "5002"}, {"fGyoKu", 2}, {"fHinsyu", 100}, {"fMSu", "2"}, {"fGSu", "1"}});
    setRow(kHeaderFile, {kMisNo}, {{"fRoumu1", 1000}, {"fRoumu2", 500}, {"fKinHa", 1}});
    recalc();
    EXPECT_EQ(num(1, 3, "fMTan"), 1010);
    EXPECT_EQ(num(1, 3, "fMGen"), 500);
    EXPECT_EQ(num(1, 3, "fKin"), 2020);

    setRow(kHeaderFile, {kMisNo}, {{"fRoumu1", 2000}, {"fTRitsu", 50}});
    recalc();
    EXPECT_EQ(num(1, 3, "fMTan"), 2005);
    EXPECT_EQ(num(1, 3, "fKin"), 4010);
    EXPECT_EQ(CheckGoukei(*dbm, kMisNo), -1);
}

// The expense split reads the settings' code ranges once per
// recalculation: a second recalculation after they changed follows them.
TEST_F(ThreeLevelTest, ExpenseSplitFollowsTheSettingsFromOneRecalculationToTheNext) {
    addLine(1, 3, {{"fHinCD", "7001"}, {"fGyoKu", 0}, {"fHinsyu", 9900}, {"fMSu", "1"}, {"fGSu", "1"},
                   {"fMTan", "100"}, {"fMGen", "60"}});
    setSettings({{"fBunS1", "7000"}, {"fBunE1", "7999"}, {"fBunS3", "8000"}, {"fBunE3", "8999"}});
    recalc();
    EXPECT_EQ(num(1, 3, "fRoumu"), 100);
    EXPECT_EQ(num(1, 3, "fRGen"), 60);
    EXPECT_EQ(num(1, 3, "fKeihi"), 0);

    setSettings({{"fBunS1", "8000"}, {"fBunE1", "8999"}, {"fBunS3", "7000"}, {"fBunE3", "7999"}});
    recalc();
    EXPECT_EQ(num(1, 3, "fRoumu"), 0);
    EXPECT_EQ(num(1, 3, "fKeihi"), 100);
    EXPECT_EQ(num(1, 3, "fKGen"), 60);
}

// The shared formula master and header tables are left as the formula lines
// of each item leave them: the master closed, the header closed when the
// estimate's own lines hold a formula line, else open on the header row;
// a formula master the caller left open is used as a fresh one. The line
// table the formula and summing lines go over is closed on its index.
TEST_F(ThreeLevelTest, SharedTablesLeftAsTheFormulaLinesLeaveThem) {
    for (const bool kisOpen : {false, true}) {
        for (const bool rootFormula : {false, true}) {
            SCOPED_TRACE(QStringLiteral("master open %1, root formula %2").arg(kisOpen).arg(rootFormula).toStdString());
            if (rootFormula)
                addLine(0, 5, {{"fHinCD", "5001"}, {"fGyoKu", 2}, {"fHinsyu", 100}, {"fMSu", "1"}, {"fGSu", "1"}});
            if (kisOpen) {
                dbm->TblKis.Open();
                dbm->TblKis.Last();
            }
            recalc();
            EXPECT_EQ(num(2, 6, "fMTan"), 350);
            EXPECT_EQ(num(2, 6, "fKin"), 350);
            EXPECT_FALSE(dbm->TblKis.Active());
            EXPECT_FALSE(dbm->TblMei4.Active());
            EXPECT_EQ(dbm->TblMei4.IndexName().toLower(), "meiix4");
            ASSERT_EQ(dbm->TblKen.Active(), !rootFormula);
            if (!rootFormula) {
                EXPECT_EQ(dbm->TblKen.FieldByName("fMisNo").AsString(), kMisNo);
            }
            deleteLine(0, 5);
        }
    }
}

TEST_F(FullRecalcTest, TaxProcessingAndTaxLineNames) {
    addEstimate();
    addItem(0, 0);
    const struct {
        int zSyori;
        bool rename;
        const char* mTan;
        double souTan;
        double expectMTan, expectSouTan, expectKin;
        const char* taxName;
    } cases[] = {
        {3, false, "0", 1100, 1000, 1100, 2000, "税"},
        {3, false, "0", 1101, 1001, 1101, 2002, "税"},
        {1, true, "1000", 0, 1000, 1100, 2000, "消 費 税 (10%)"},
        {2, false, "1000", 5, 1000, 1100, 2000, "税"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zSyori);
        {
            db::Table t(dbm->DbIni, kLineFile);
            t.EmptyTable();
        }
        addLine(0, 1, {{"fHinCD", "1001"}, {"fGyoKu", 0}, {"fMSu", "2"}, {"fGSu", "2"},
                       {"fMTan", c.mTan}, {"fSouTan", c.souTan}});
        addLine(0, 2, {{"fHinCD", "91002"}, {"fGyoKu", 4}, {"fMSu", "1"}, {"fGSu", "1"}, {"fMei", "税"}});
        RecalcOptions options;
        options.zSyori = c.zSyori;
        options.renameTaxLines = c.rename;
        recalc(options);
        EXPECT_EQ(num(0, 1, "fMTan"), c.expectMTan);
        EXPECT_EQ(num(0, 1, "fSouTan"), c.expectSouTan);
        EXPECT_EQ(num(0, 1, "fKin"), c.expectKin);
        EXPECT_EQ(lineValue(0, 2, "fMei").toString(), QString::fromUtf8(c.taxName));
    }
}

// Composite lines of kind 1 (item kind 200, composite code 1, price formula
// A*C): line 1 has master price 1000 and rate 2, line 2 no master values;
// both have the entered price 700 and rate 3. A normal line of the same kind
// keeps its price whatever the option.
TEST_F(FullRecalcTest, CompositeOptionsRecomputeCompositeLines) {
    addEstimate({{"fTRitsu", 100}});
    addItem(0, 0);
    append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 200}, {"fFTanCD", 1}});
    append(dbm->DbTbl, "M9FUK.DB", {{"fCD", 1}, {"fSiki1", "A*C"}, {"fSiki2", "B"}});
    const struct {
        int fukuSW;
        double line1, line2;
    } cases[] = {{0, 700, 700}, {1, 2000, 0}, {2, 2000, 2100}, {3, 2100, 2100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fukuSW);
        {
            db::Table t(dbm->DbIni, kLineFile);
            t.EmptyTable();
        }
        const Values entered = {{"fHinsyu", 200}, {"fKake1", 1}, {"fMSu", "1"}, {"fGSu", "1"},
                                {"fMTan", "700"}, {"fMGen", "0"}, {"fKake", 3}};
        auto add = [&](int gyoNo, int kind, Values master) {
            Values v = {{"fHinCD", QString::number(1000 + gyoNo)}, {"fGyoKu", kind}};
            v.insert(v.end(), entered.begin(), entered.end());
            v.insert(v.end(), master.begin(), master.end());
            addLine(0, gyoNo, v);
        };
        add(1, 1, {{"fMasTan", 1000}, {"fMKake1", 2}});
        add(2, 1, {});
        add(3, 0, {{"fMasTan", 1000}, {"fMKake1", 2}});
        RecalcOptions options;
        options.fukuSW = c.fukuSW;
        recalc(options);
        EXPECT_EQ(num(0, 1, "fMTan"), c.line1);
        EXPECT_EQ(num(0, 1, "fKin"), c.line1);
        EXPECT_EQ(num(0, 2, "fMTan"), c.line2);
        EXPECT_EQ(num(0, 3, "fMTan"), 700);
    }
}

TEST_F(FullRecalcTest, TypedPaymentsStay) {
    addEstimate({{"fNyuKu", 1}, {"fNyukin", 12345}});
    addItem(0, 0);
    addLine(0, 1, {{"fHinCD", "1003"}, {"fGyoKu", 11}, {"fKin", "500"}});
    recalc();
    EXPECT_EQ(totalsOf(-1)[kTotNyukin], 12345);
}

TEST_F(FullRecalcTest, EstimateWithoutHeaderIsLeftAlone) {
    addItem(0, 0, {{"fTKin", 5}});
    addLine(0, 1, {{"fHinCD", "1001"}, {"fGyoKu", 0}, {"fMSu", "2"}, {"fMTan", "10"}, {"fKin", "1"}});
    const auto before = dump();
    recalc();
    EXPECT_EQ(dump(), before);
}

}  // namespace
}  // namespace nm::test
