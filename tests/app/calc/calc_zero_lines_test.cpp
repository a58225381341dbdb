// Deleting lines whose estimate quantity or unit price is 0: which lines go,
// how the ranges of subtotal and tax lines follow, renumbering of the items
// reached through call lines, and all-or-nothing on failure.
#include "app/calc/lines/zero_lines.h"

#include "app/calc/calc_support.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/calc_recalc_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// A line as the cases write and read it: item/line, code, kind, fMSu, fMTan
// and fGSu (for subtotal and tax lines fMSu-fGSu is the range).
struct Row {
    // Numbers of the item (fKouNo) and of the line within it (fGyoNo); the cases use item 1,
    // except where they test lines reached through call lines.
    int kouNo;
    int gyoNo;
    // Stored in fHinCD; in the cases a code such as "2" or "3" names an item, so the line calls
    // that item.
    const char* code;
    int kind;
    // The quantities and prices are kept as text, as the line table stores them. An empty string
    // is a real case: "EmptiedRangeIsDeleted" and "ZeroPrice" show that it is deleted like "0".
    const char* mSu;
    const char* mTan;
    const char* gSu;
};

// Both sides of each comparison go through this one format. For example, {1, 6, "91001", 5, "1",
// "", "5"} gives "1/6 91001 k5 1  5", where the double space is the empty unit price.
QString text(const Row& r) {
    return QStringLiteral("%1/%2 %3 k%4 %5 %6 %7")
        .arg(r.kouNo)
        .arg(r.gyoNo)
        .arg(QString::fromUtf8(r.code))
        .arg(r.kind)
        .arg(QString::fromUtf8(r.mSu), QString::fromUtf8(r.mTan), QString::fromUtf8(r.gSu));
}

class ZeroLinesTest : public RecalcFixture {
protected:
    void SetUp() override {
        RecalcFixture::SetUp();
        addEstimate();
        // Item 2 hangs under item 1 and the rest under the root page. Only item 2 is called from
        // item 1 in the cases, so item 4 is left out of every walk.
        for (int k : {0, 1, 2, 3, 4}) addItem(k, k == 2 ? 1 : 0);
    }

    void add(const std::vector<Row>& rows) {
        for (const Row& r : rows)
            addLine(r.kouNo, r.gyoNo, {{"fHinCD", r.code}, {"fGyoKu", r.kind}, {"fMSu", r.mSu},
                                       {"fMTan", r.mTan}, {"fGSu", r.gSu}});
    }

    // Every line of the estimate, in key order, as text().
    QStringList lines() {
        // The whole line table is read without a range, so lines of items the deletion should not
        // touch are compared too.
        QStringList out;
        db::Table t(dbm->DbIni, kLineFile);
        t.Open();
        for (; !t.Eof(); t.Next()) {
            // The byte arrays hold the text that the Row pointers refer to. They must live until
            // text() has built its string in the same pass of the loop.
            const QByteArray code = t.FieldByName("fHinCD").AsString().toUtf8();
            const QByteArray mSu = t.FieldByName("fMSu").AsString().toUtf8();
            const QByteArray mTan = t.FieldByName("fMTan").AsString().toUtf8();
            const QByteArray gSu = t.FieldByName("fGSu").AsString().toUtf8();
            out << text({t.FieldByName("fKouNo").AsInteger(), t.FieldByName("fGyoNo").AsInteger(),
                         code.constData(), t.FieldByName("fGyoKu").AsInteger(), mSu.constData(),
                         mTan.constData(), gSu.constData()});
        }
        return out;
    }
};

struct ZeroCase {
    const char* name;
    bool delSu;
    bool delTan;
    std::vector<Row> before;
    std::vector<Row> after;
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.name; }

const ZeroCase kZeroCases[] = {
    {"SubtotalRangeShrinksAndMovesUp", true, false,
     {{1, 1, "1001", 0, "1", "10", ""}, {1, 2, "1002", 0, "0", "10", ""},
      {1, 3, "1003", 0, "1", "10", ""}, {1, 4, "1004", 0, "1", "10", ""},
      {1, 5, "1005", 0, "0", "10", ""}, {1, 6, "91001", 5, "1", "", "5"}},
     {{1, 1, "1001", 0, "1", "10", ""}, {1, 2, "1003", 0, "1", "10", ""},
      {1, 3, "1004", 0, "1", "10", ""}, {1, 4, "91001", 5, "1", "", "3"}}},
    {"LineAboveTheRangeShiftsIt", true, false,
     {{1, 1, "1001", 0, "0", "10", ""}, {1, 2, "1002", 0, "1", "10", ""},
      {1, 3, "1003", 0, "1", "10", ""}, {1, 4, "91002", 4, "2", "", "3"}},
     {{1, 1, "1002", 0, "1", "10", ""}, {1, 2, "1003", 0, "1", "10", ""},
      {1, 3, "91002", 4, "1", "", "2"}}},
    {"EmptiedRangeIsDeleted", true, false,
     {{1, 1, "1001", 0, "1", "10", ""}, {1, 2, "1002", 0, "0", "10", ""},
      {1, 3, "1003", 0, "", "10", ""}, {1, 4, "91001", 5, "2", "", "3"},
      {1, 5, "1005", 0, "1", "10", ""}},
     {{1, 1, "1001", 0, "1", "10", ""}, {1, 2, "1005", 0, "1", "10", ""}}},
    // The emptied subtotal at line 2 goes as well, so the subtotal at line 6
    // covers only line 3 of old, not the line after it.
    {"RangesFollowAnEmptiedSubtotal", true, false,
     {{1, 1, "1001", 0, "0", "10", ""}, {1, 2, "91001", 5, "1", "", "1"},
      {1, 3, "1003", 0, "1", "10", ""}, {1, 4, "1004", 0, "1", "10", ""},
      {1, 5, "91001", 5, "1", "", "3"}},
     {{1, 1, "1003", 0, "1", "10", ""}, {1, 2, "1004", 0, "1", "10", ""},
      {1, 3, "91001", 5, "1", "", "1"}}},
    {"KindsThatStay", true, false,
     {{1, 1, "1001", 6, "0", "", ""}, {1, 2, "1002", 8, "0", "", ""},
      {1, 3, "1003", 7, "0", "10", ""}, {1, 4, "1004", 11, "0", "", ""},
      {1, 5, "1005", 2, "0", "10", ""}, {1, 6, "1006", 1, "0", "10", ""},
      {1, 7, "91001", 5, "1", "", "0"}},
     {{1, 1, "1001", 6, "0", "", ""}, {1, 2, "1002", 8, "0", "", ""},
      {1, 3, "91001", 5, "1", "", "0"}}},
    {"CalledItemsRenumbered", true, false,
     {{1, 1, "2", 0, "1", "", ""}, {1, 2, "1002", 0, "0", "10", ""}, {1, 3, "3", 0, "0", "", ""},
      {2, 1, "2001", 0, "1", "10", ""}, {2, 2, "2002", 0, "0", "10", ""},
      {2, 3, "2003", 0, "1", "10", ""}, {2, 4, "2004", 0, "0", "10", ""},
      {2, 5, "2005", 0, "1", "10", ""}, {3, 1, "3001", 0, "0", "10", ""},
      {4, 1, "4001", 0, "0", "10", ""}},
     {{1, 1, "2", 0, "1", "", ""}, {1, 2, "3", 0, "0", "", ""},
      {2, 1, "2001", 0, "1", "10", ""}, {2, 2, "2003", 0, "1", "10", ""},
      {2, 3, "2005", 0, "1", "10", ""}, {4, 1, "4001", 0, "0", "10", ""}}},
    {"ZeroPrice", false, true,
     {{1, 1, "1001", 0, "1", "0", ""}, {1, 2, "1002", 0, "0", "10", ""},
      {1, 3, "1003", 0, "2", "", ""}},
     {{1, 1, "1002", 0, "0", "10", ""}}},
    {"BothConditions", true, true,
     {{1, 1, "1001", 0, "1", "0", ""}, {1, 2, "1002", 0, "0", "10", ""},
      {1, 3, "1003", 0, "2", "5", ""}},
     {{1, 1, "1003", 0, "2", "5", ""}}},
    {"NothingToDelete", true, false,
     {{1, 1, "1001", 0, "1", "10", ""}, {1, 3, "1003", 0, "1", "10", ""}},
     {{1, 1, "1001", 0, "1", "10", ""}, {1, 3, "1003", 0, "1", "10", ""}}},
};

class ZeroLineCases : public ZeroLinesTest, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(ZeroLineCases, LinesAfterDeletion) {
    const ZeroCase& c = GetParam();
    add(c.before);
    // Only item 1, and the items reached from it, are worked on. delSu selects zero quantities and
    // delTan zero unit prices.
    DeleteZeroSuMod(*dbm, kMisNo, 1, c.delSu, c.delTan);
    QStringList expected;
    for (const Row& r : c.after) expected << text(r);
    EXPECT_EQ(lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZeroLineCases, ::testing::ValuesIn(kZeroCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Item 2 calls item 1, which calls item 2: the deletion in item 1 that came
// before the loop was found is undone with everything else.
TEST_F(ZeroLinesTest, FailureLeavesTheEstimateAsItWas) {
    add({{1, 1, "1001", 0, "0", "10", ""}, {1, 2, "1002", 0, "1", "10", ""}, {1, 3, "2", 0, "1", "", ""},
         {2, 1, "2001", 0, "0", "10", ""}, {2, 2, "1", 0, "1", "", ""}});
    const auto before = dump();
    EXPECT_THROW(DeleteZeroSuMod(*dbm, kMisNo, 1, true, false), KouTreeDamaged);
    EXPECT_EQ(dump(), before);
}

TEST_F(ZeroLinesTest, DeletionThenRecalculation) {
    add({{0, 1, "1", 0, "1", "", ""}, {1, 1, "1001", 0, "0", "10", ""}, {1, 2, "1002", 0, "3", "10", ""}});
    // A stale header amount, so that the expected 30 can only come from the recalculation.
    setRow(kHeaderFile, {kMisNo}, {{"fKin", 999}});

    // Item 3 has no lines in this estimate, and the call reports false.
    EXPECT_FALSE(DeleteZeroLinesAndRecalc(*dbm, ctx, kMisNo, 3, true, false));
    EXPECT_TRUE(DeleteZeroLinesAndRecalc(*dbm, ctx, kMisNo, 1, true, false));
    EXPECT_EQ(lines(), QStringList({text({0, 1, "1", 0, "1", "30", ""}),
                                    text({1, 1, "1002", 0, "3", "10", ""})}));
    EXPECT_EQ(CheckGoukei(*dbm, kMisNo), -1);
    // totalsOf(-1) reads the header's totals, where 30 has replaced the 999 written above.
    EXPECT_EQ(totalsOf(-1)[kTotKin], 30);
}

}  // namespace
}  // namespace nm::test
