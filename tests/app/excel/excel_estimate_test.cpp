// The estimate as the sheet writers read it from the work tables: items
// flagged for output with their calling lines' names and heading records,
// line numbers read as the totals engine reads them.
#include "app/calc/calc_master_fixture.h"
#include "app/excel/excel_estimate.h"
#include "platform/errors.h"

using namespace nm;
using namespace nm::test;

namespace {

// Checks ReadExcelEstimate against work tables seeded by the fixture. Only items flagged for
// output are read. An item that a line of item 0 calls takes that line's name as its heading, and
// each item gets a heading record found from its lines or its own pNo. Number texts in line fields
// are parsed, with empty text read as 0, and a text that is no number ends the read with the table
// layer's error. SetUp writes the header and the heading records that every test relies on.
class ExcelEstimateTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        // The header gives the estimate's tax mode (3) and title, which the first test reads back
        // as zSyori and hyodai.
        addHeader({{"fZSyori", "3"}, {"fHyodai", QStringLiteral("御見積書")}});
        db::Table prh(dbm->DbTbl, "M8PRH.db");
        prh.Open();
        // The record table is emptied first so that only records 7, 98 and 99 exist. Each has
        // names that end in its own code, which lets the expectations show which record an item
        // got.
        prh.DeleteRange();
        for (int code : {7, 98, 99}) {
            prh.Append();
            post(prh, {{"fCD", code}, {"fHinM", QStringLiteral("名称%1").arg(code)},
                       {"fHyoM", QStringLiteral("表題%1").arg(code)}, {"fMoji2", QStringLiteral("計%1").arg(code)}});
        }
    }
    // flag 1 marks an item for output. pNo, when given, names the item's own heading record.
    void addItem(int kouNo, int flag, int pNo = 0) {
        append(dbm->DbIni, "M10KBN.DB",
               {{"fMisNo", kMisNo}, {"fKouNo", kouNo}, {"fFLG", flag}, {"fOKouNo", kouNo}, {"fPNo", pNo}});
    }
};

TEST_F(ExcelEstimateTest, ItemsFlaggedForOutputWithHeadingsRecordsAndNumbers) {
    addItem(0, 1);
    addItem(1, 0);
    addItem(2, 1);
    addItem(3, 1, 7);
    // Item 0's first line has the name "電気工事", and item 2 later carries that name as its heading.
    addLine(0, 1, {{"fGyoKu", 0}, {"fHinCD", "2"}, {"fMei", QStringLiteral("電気工事")}, {"fMSu", "1"},
                   {"fTani", QStringLiteral("式")}, {"fMTan", "1500"}, {"fKin", "1500"}, {"fSouKin", 1650.0}});
    // A remark line without quantity or price.
    addLine(0, 2, {{"fGyoKu", 6}, {"fMei", QStringLiteral("注記")}, {"fMSu", ""}, {"fKin", ""}});
    addLine(0, 3, {{"fGyoKu", 0}, {"fHinCD", "3"}, {"fMei", QStringLiteral("空調工事")}});
    // Item 1 has flag 0, so this line never appears: only items 0, 2 and 3 are read.
    addLine(1, 1, {{"fGyoKu", 0}, {"fMei", QStringLiteral("出力しない")}});
    addLine(2, 1, {{"fGyoKu", 0}, {"fHinCD", "1001"}, {"fMei", QStringLiteral("ケーブル")}, {"fMSu", "1.5"},
                   {"fTani", "m"}, {"fMTan", "100"}, {"fKin", "150"}, {"fSouTan", 110.0}, {"fSouKin", 165.0},
                   {"fBikou", QStringLiteral("0012")}});

    const ExcelEstimate e = ReadExcelEstimate(*dbm, kMisNo);
    EXPECT_EQ(e.zSyori, 3);
    EXPECT_EQ(e.hyodai, QStringLiteral("御見積書"));
    ASSERT_EQ(e.items.size(), size_t(3));
    const ExcelItem &zero = e.items[0], &two = e.items[1], &three = e.items[2];
    EXPECT_EQ(zero.kouNo, 0);
    EXPECT_EQ(zero.heading, QString());
    EXPECT_EQ(zero.prh.captions.hinM, QStringLiteral("名称98"));  // its first line calls an item
    EXPECT_TRUE(zero.prh.found);
    ASSERT_EQ(zero.lines.size(), size_t(3));
    EXPECT_EQ(zero.lines[0].souKin, 1650);
    EXPECT_EQ(zero.lines[1].gyoKu, 6);
    EXPECT_EQ(zero.lines[1].mSu, 0);
    EXPECT_EQ(zero.lines[1].kin, 0);

    EXPECT_EQ(two.kouNo, 2);
    EXPECT_EQ(two.heading, QStringLiteral("電気工事"));
    EXPECT_EQ(two.prh.captions.hinM, QStringLiteral("名称99"));
    EXPECT_EQ(two.prh.moji2, QStringLiteral("計99"));
    ASSERT_EQ(two.lines.size(), size_t(1));
    const ExcelLine& l = two.lines[0];
    EXPECT_EQ(l.mei, QStringLiteral("ケーブル"));
    EXPECT_EQ(l.mSu, 1.5);
    EXPECT_EQ(l.mTan, 100);
    EXPECT_EQ(l.kin, 150);
    EXPECT_EQ(l.souTan, 110);
    EXPECT_EQ(l.souKin, 165);
    EXPECT_EQ(l.tani, "m");
    // The remark "0012" stays text with its leading zeros.
    EXPECT_EQ(l.bikou, "0012");

    // An item without lines that names its own record.
    EXPECT_EQ(three.heading, QStringLiteral("空調工事"));
    EXPECT_TRUE(three.lines.empty());
    EXPECT_EQ(three.prh.hyoM, QStringLiteral("表題7"));
}

// "1a" in fMSu must end the read with the table layer's message, which names the text and the
// field.
TEST_F(ExcelEstimateTest, ANumberTextThatIsNoNumberStopsWithTheTableLayersMessage) {
    addItem(0, 1);
    addLine(0, 1, {{"fGyoKu", 0}, {"fMei", QStringLiteral("品")}, {"fMSu", "1a"}});
    try {
        ReadExcelEstimate(*dbm, kMisNo);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1a' は数値ではありません（フィールド fMSu）。"));
    }
    // A heading line's numbers are not read.
    setRow("M9MEISAI.DB", {kMisNo, 0, 1}, {{"fGyoKu", 8}});
    EXPECT_EQ(ReadExcelEstimate(*dbm, kMisNo).items[0].lines[0].gyoKu, 8);
}

}  // namespace
