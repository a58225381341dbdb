// Set items typed into a detail line: the component lines that replace the
// line, their numbering and the lines after them, quantities and lump
// prices, missing components, and what a code is (set, empty set, item).
#include "app/sets/set_expansion.h"

#include "app/calc/calc_master_fixture.h"

#include <map>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

constexpr int kItem = 1;

class SetExpansionTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        addHeader({{"fHasu", "1"}});
        append(dbm->DbIni, "M10KBN.DB", {{"fMisNo", kMisNo}, {"fKouNo", 0}, {"fOKouNo", 0}, {"fFLG", 1}});
        append(dbm->DbIni, "M10KBN.DB", {{"fMisNo", kMisNo}, {"fKouNo", kItem}, {"fOKouNo", 0}, {"fFLG", 1}});
        for (int g = 1; g <= 5; ++g)
            addLine(kItem, g, {{"fHinCD", QString::number(1000 + g)}, {"fMei", QStringLiteral("元%1").arg(g)},
                               {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "0"}, {"fMGen", "0"}, {"fKin", "0"}});
        addItem(5000, "セット", "組", "1");
        addItem(5001, "配管", "本");
        addItem(5002, "据付工事", " 式 ", "", 1000, 800);
        addItem(5003, "継手", "個", "", 0, 0, 2);
        addItem(5200, "空セット", "組", "1");
        // Set 5000: pipe x3, installation x3, fittings by their default quantity.
        addSetRow(5000, 1, 5001, 3, 0);
        addSetRow(5000, 2, 5002, 3, 0);
        addSetRow(5000, 3, 5003, 9, 1);
        // Set 5100: its second component is not in the item master.
        addSetRow(5100, 1, 5001, 1, 0);
        addSetRow(5100, 2, 5009, 1, 0);
        addSetRow(5100, 3, 5003, 1, 0);

        lines = std::make_unique<db::Table>(dbm->DbIni, "M9MEISAI.DB");
        lines->Open();
        lines->SetRange({kMisNo, kItem}, {kMisNo, kItem});
    }
    void TearDown() override {
        lines.reset();
        CalcMasterFixture::TearDown();
    }

    void addItem(int code, const char* name, const char* unit, const char* setFlag = "",
                 double price = 100, double cost = 70, double defaultQty = 0) {
        append(dbm->DbHin, "M9HINMEI.DB",
               {{"fCD", code}, {"fMei", QString::fromUtf8(name)}, {"fTani", QString::fromUtf8(unit)},
                {"fSetFlg", QString::fromUtf8(setFlag)}, {"fTanka", price}, {"fGenka", cost},
                {"fHinSu1", defaultQty}});
    }
    void addSetRow(int set, int gyo, int component, double bai, int ku1) {
        append(dbm->DbHin, "M9HINSET.DB",
               {{"fCD", set}, {"fGyo", gyo}, {"fHinCD", component}, {"fbai", bai}, {"fKu1", ku1}});
    }

    // The code validate handler as far as the expansion relies on it: a
    // component code fills the line's name, unit and prices from the master.
    void attachCodeFill() {
        lines->FieldByName("fHinCD").OnValidate = [this](db::Field& f) {
            db::Table hin(dbm->DbHin, "M9HINMEI.DB");
            hin.Open();
            if (!hin.FindKey({f.AsString().toInt()})) return;
            lines->FieldByName("fMei").SetAsString(hin.FieldByName("fMei").AsString());
            lines->FieldByName("fTani").SetAsString(hin.FieldByName("fTani").AsString());
            lines->FieldByName("fMTan").SetAsString(hin.FieldByName("fTanka").AsString());
            lines->FieldByName("fMGen").SetAsString(hin.FieldByName("fGenka").AsString());
        };
    }

    // A set code typed into a new line numbered gyoNo.
    int expandIntoNewLine(int set, int gyoNo, double count = 1) {
        lines->Append();
        lines->FieldByName("fMisNo").SetAsString(kMisNo);
        lines->FieldByName("fKouNo").SetAsInteger(kItem);
        lines->FieldByName("fHinCD").SetAsString(QString::number(set));
        attachCodeFill();
        return ExpandSetHin(*dbm, ctx, {kMisNo, kItem, gyoNo}, *lines, set, count, SetRounding{});
    }
    // A set code typed over the existing line gyoNo.
    int expandOverLine(int set, int gyoNo, double count = 1) {
        EXPECT_TRUE(lines->FindKey({kMisNo, kItem, gyoNo}));
        lines->Edit();
        lines->FieldByName("fHinCD").SetAsString(QString::number(set));
        attachCodeFill();
        return ExpandSetHin(*dbm, ctx, {kMisNo, kItem, 0}, *lines, set, count, SetRounding{});
    }

    // Line number -> code of the item's lines.
    std::map<int, QString> codes() {
        std::map<int, QString> out;
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        t.SetRange({kMisNo, kItem}, {kMisNo, kItem});
        for (t.First(); !t.Eof(); t.Next())
            out[t.FieldByName("fGyoNo").AsInteger()] = t.FieldByName("fHinCD").AsString();
        return out;
    }

    std::unique_ptr<db::Table> lines;
};

TEST_F(SetExpansionTest, NewLineBecomesTheComponentsAndShiftsTheRest) {
    EXPECT_EQ(expandIntoNewLine(5000, 4), 6);
    const std::map<int, QString> expected = {{1, "1001"}, {2, "1002"}, {3, "1003"}, {4, "5001"},
                                             {5, "5002"}, {6, "5003"}, {7, "1004"}, {8, "1005"}};
    EXPECT_EQ(codes(), expected);
    EXPECT_EQ(lineValue(kItem, 7, "fMei").toString(), QStringLiteral("元4"));
    EXPECT_EQ(lineValue(kItem, 5, "fMei").toString(), QStringLiteral("据付工事"));
}

TEST_F(SetExpansionTest, ExistingLineIsReplacedAndTheOthersInsertedAfterIt) {
    EXPECT_EQ(expandOverLine(5000, 4), 6);
    const std::map<int, QString> expected = {{1, "1001"}, {2, "1002"}, {3, "1003"}, {4, "5001"},
                                             {5, "5002"}, {6, "5003"}, {7, "1005"}};
    EXPECT_EQ(codes(), expected);
}

// Count 2: a piece unit multiplies the quantity, a lump unit ("式", blanks
// around it) keeps quantity 1 and multiplies the prices; fKu1 1 takes the
// component's default quantity instead of the multiplier.
TEST_F(SetExpansionTest, QuantitiesAndLumpPricesFollowTheCount) {
    expandIntoNewLine(5000, 4, 2);
    const struct {
        int gyoNo;
        double mSu, gSu, mTan, mGen;
    } cases[] = {
        {4, 6, 6, 100, 70},     // 本: 2 x 3
        {5, 1, 0, 6000, 4800},  // 式: quantity 1, prices x 6 (fGSu as the code left it)
        {6, 4, 4, 0, 0},        // default quantity 2 x count 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gyoNo);
        EXPECT_DOUBLE_EQ(lineNumber(kItem, c.gyoNo, "fMSu"), c.mSu);
        EXPECT_DOUBLE_EQ(lineNumber(kItem, c.gyoNo, "fGSu"), c.gSu);
        EXPECT_DOUBLE_EQ(lineNumber(kItem, c.gyoNo, "fMTan"), c.mTan);
        EXPECT_DOUBLE_EQ(lineNumber(kItem, c.gyoNo, "fMGen"), c.mGen);
    }
}

// A fractional count is rounded by the quantity settings (3 decimals,
// rounding half up).
TEST_F(SetExpansionTest, QuantityIsRoundedBySettings) {
    expandIntoNewLine(5000, 4, 1.0 / 3.0);
    EXPECT_EQ(lineValue(kItem, 4, "fMSu").toString(), QStringLiteral("1"));
    EXPECT_EQ(lineValue(kItem, 6, "fMSu").toString(), QStringLiteral("0.667"));
}

TEST_F(SetExpansionTest, MissingComponentIsSkippedAndLeavesItsGap) {
    EXPECT_EQ(expandIntoNewLine(5100, 4), 5);
    const std::map<int, QString> expected = {{1, "1001"}, {2, "1002"}, {3, "1003"}, {4, "5001"},
                                             {5, "5003"}, {7, "1004"}, {8, "1005"}};
    EXPECT_EQ(codes(), expected);
}

// The per-line posting work of the window stays out of the expansion and is
// attached again afterwards, also when the expansion fails.
TEST_F(SetExpansionTest, LineHandlersAreDetachedAndRestored) {
    int afterPosts = 0;
    lines->AfterPost = [&afterPosts](db::Table&) { ++afterPosts; };
    expandIntoNewLine(5000, 4);
    EXPECT_EQ(afterPosts, 0);
    ASSERT_TRUE(lines->AfterPost);

    lines->FieldByName("fHinCD").OnValidate = [](db::Field&) { throw Error("refused"); };
    lines->Append();
    EXPECT_THROW(ExpandSetHin(*dbm, ctx, {kMisNo, kItem, 2}, *lines, 5000, 1, SetRounding{}), Error);
    EXPECT_TRUE(lines->AfterPost);
    lines->Cancel();
}

TEST_F(SetExpansionTest, KindOfCode) {
    const struct {
        int code;
        SetItemKind kind;
    } cases[] = {{5000, SetItemKind::Set}, {5200, SetItemKind::EmptySet},
                 {5001, SetItemKind::NotSet}, {5100, SetItemKind::NotSet}, {7777, SetItemKind::NotSet}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SetItemKindOf(*dbm, c.code), c.kind);
    }
    EXPECT_EQ(kMsgSetWithoutComponents, QStringLiteral("このｾｯﾄ品番には子品番が１件も登録されていません。"));
}

}  // namespace
}  // namespace nm::test
