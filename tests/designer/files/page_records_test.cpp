// The page records of a layout file and the page settings scratch file:
// the header, text and layout-table bytes against records built by hand
// from the file format's tables, the read back, and "pagedata.dat".
#include "designer/designer_world.h"
#include "designer/files/page_data_file.h"
#include "designer/files/page_records.h"
#include "designer/record_bytes.h"
#include "layoutfile/layout_building.h"
#include "layoutfile/layout_fields.h"

#include <QFile>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

using namespace nm::designer;

// Automatic rows on layout 1 (page 2970, margins 100, heads 400 and 100,
// foot 100, row 80: 27 rows); layout 2 has objects on its detail band
// only; layout 3 is named and has no objects.
TDesignPage SamplePage() {
    TDesignPage page;
    page.margins = {"10.25", "10", "10.25", "10"};
    page.KouGrd1[0] = KouRow{"かがみ", "40", "10", "8", "10", "", "1"};
    page.KouGrd1[1] = KouRow{"明細", "20", "10", "8", "10", "5", ""};
    page.KouGrd1[2] = KouRow{"別紙", "30", "0", "5", "10", "10", ""};
    page.jiyoM1 = "次葉へ";
    page.documentTexts[0] = "見積";
    page.repStr = "〃";
    SetPageLayout(page);
    return page;
}

BandUse SampleUse() {
    BandUse use;
    use.has[2][2] = true;
    return use;
}

const PageHead kHead{kEstimate, {"ＭＳ 明朝", 11}, 800};

TEST(PageRecords, HeaderTextsAndLayoutTableByteForByte) {
    LayoutFile file;
    // The sample fills only layouts 1 to 3, so the header, one record for each of the text kinds
    // 1, 2 and 3, and a table for layout 3 are all that appear.
    AppendPageRecords(file, SamplePage(), kHead, SampleUse(), 225);
    ASSERT_EQ(file.records.size(), 5u);  // header, kinds 1, 2, 3, layout table

    Bytes header(225, 0);
    // The margins 10.25 and 10 are written in tenths: 102.5 becomes 103 on the left and 102 on the
    // right. The 27 rows come from 2970 less 100 and 100 of margin, 400 and 100 of heads and 100
    // of foot, which leaves 2170 and holds 27 rows of 80.
    header.i16(1, 800).u8(3, '1').i16(4, 1)
        .i16(10, 103).i16(12, 100).i16(14, 102).i16(16, 100)  // left half away, right half to even
        .i16(18, 400).i16(20, 400).i16(22, 100).i16(24, 100)  // layout 2 takes layout 1's head bands
        .i16(26, 80).i16(28, 80).i16(30, 100).i16(32, 100)
        .u8(34, 1).i16(35, 27).i16(37, 5).u8(39, 1)
        .i16(41, 1).i16(43, 1).u8(49, 1).u8(51, 1).u8(52, 1).u8(53, 1)
        .raw(54, "\x8e\x9f\x97\x74\x82\xd6")
        .raw(144, "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9").i32(176, 11)
        .u8(180, '1').raw(181, "\x93\xe0\x96\xf3\x96\xbe\x8d\xd7\x8f\x91")
        .u8(196, 1).u8(198, 1).u8(199, '/');
    // The bytes are compared as spaced hex so that a failure shows the offset that differs.
    EXPECT_EQ(file.records[0].Bytes().toHex(' '), header.data.toHex(' '));

    Bytes estimate(225, 1);
    estimate.raw(1, "\x8c\xa9\x90\xcf").raw(193, "\x81\x56");
    // Only the estimate text record carries content here; the other two kinds stay blank.
    EXPECT_EQ(file.records[1].Bytes(), estimate.data);
    EXPECT_EQ(file.records[2].Bytes(), Bytes(225, 2).data);
    EXPECT_EQ(file.records[3].Bytes(), Bytes(225, 3).data);

    // Layout 3 has no objects: its bands are layout 2's, its rows its own.
    Bytes table(225, 15);
    // Layout 3 reuses layout 2's band heights, while its 10 at offset 161 is its own value from
    // its row in the grid.
    table.raw(1, "\x95\xca\x8e\x86").i16(121, 400).i16(131, 100).i16(141, 80).i16(151, 100).i16(161, 10);
    EXPECT_EQ(file.records[4].Bytes().toHex(' '), table.data.toHex(' '));
}

TEST(PageRecords, WhatTheKindAndTheLayoutsLeaveOut) {
    TDesignPage page = SamplePage();
    page.KouGrd1[2] = KouRow{};
    page.columnHeader = false;
    page.KouGrd1[0][kKouDetail] = "0";
    LayoutFile file;
    // This uses a material summary head, no band use and no column header, with layout 3 cleared
    // and layout 1's detail set to "0".
    AppendPageRecords(file, page, {kMaterialSummary, {}, 600}, {}, 225);
    // No invoice and other texts outside estimates, no table without layouts 3-7.
    ASSERT_EQ(file.records.size(), 2u);
    const LayoutRecord& h = file.records[0];
    EXPECT_EQ(h.Int(layout::header::Version), 600);
    EXPECT_EQ(h.Int(layout::header::ReportKind), '2');
    EXPECT_EQ(h.Int(layout::header::ColHeadHeight1), 0);
    EXPECT_EQ(h.Int(layout::header::ColHeadHeight2), 0);
    // A detail of "0" turns off automatic rows, so the row count stays 0 rather than being
    // computed from the page.
    EXPECT_EQ(h.Int(layout::header::Rows1), 0);  // a cover page without details
}

TEST(PageRecords, ShortRecordsCutTheRepeatMarkAtWholeCharacters) {
    struct Case {
        const char* mark;
        const char* kept;
    };
    // The mark field holds ten bytes. Ten single-byte letters fit exactly, five kana take two
    // bytes each, and "A" plus four kana makes nine, because a fifth kana would need eleven.
    const Case cases[] = {{"ABCDEFGHIJKL", "ABCDEFGHIJ"}, {"あいうえおかきくけこさし", "あいうえお"},
                          {"Aあいうえおか", "Aあいうえ"}};
    for (const Case& c : cases) {
        TDesignPage page = SamplePage();
        page.repStr = QString::fromUtf8(c.mark);
        LayoutFile file;
        AppendPageRecords(file, page, kHead, {}, 207);
        // With 207-byte records the mark ends before offset 203, and the last four bytes must stay
        // zero.
        ASSERT_EQ(file.records[1].Size(), 207);
        EXPECT_EQ(file.records[1].Raw(203, 4), QByteArray(4, '\0')) << c.mark;
        TDesignPage read;
        PageHead head;
        // Records are read in file order into one page and one head, just as a file would be
        // loaded.
        for (const LayoutRecord& r : file.records) ReadPageRecord(r, &read, &head);
        EXPECT_EQ(read.repStr, QString::fromUtf8(c.kept));
    }
}

TEST(PageRecords, ReadBackAndWrittenAgainIsByteIdentical) {
    TDesignPage page = SamplePage();
    page.paper = kCustomPaper;
    page.customWidth = "200.5";
    page.customHeight = "280";
    page.pgSta = "";
    page.pageNumberStyle = 2;
    page.titleMode = 2;
    page.ruiKuLastPage = true;
    page.ymdFormat = 3;
    page.dateSeparator = ".";
    page.documentTexts = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    page.KouGrd1[6] = KouRow{"七", "1.5", "2", "3", "4", "6", "1"};
    SetPageLayout(page);
    LayoutFile file;
    AppendPageRecords(file, page, kHead, SampleUse(), 225);

    TDesignPage read;
    // The head starts with values that differ from kHead, so the equality check proves the header
    // overwrote every field.
    PageHead head{kMaterialSummary, {}, 0};
    for (const LayoutRecord& r : file.records) EXPECT_TRUE(ReadPageRecord(r, &read, &head));
    EXPECT_EQ(head, kHead);
    // Margins come back from tenths with one decimal, so 103 reads as "10.3" and 102 as "10.2".
    EXPECT_EQ(read.margins, (std::array<QString, 4>{"10.3", "10.0", "10.2", "10.0"}));
    EXPECT_EQ(read.customWidth, "200.5");
    EXPECT_EQ(read.pgSta, "");
    // Layout 1's name is not in the file; its rows follow the custom page.
    EXPECT_EQ(read.KouGrd1[0], (KouRow{TDesignPage().KouGrd1[0][kKouName], "40", "10", "8", "10", "25", "1"}));
    EXPECT_EQ(read.KouGrd1[6][kKouName], "七");
    EXPECT_EQ(read.documentTexts, page.documentTexts);
    EXPECT_EQ(read.dateSeparator, ".");
    EXPECT_EQ(read.titleMode, 2);

    // SetPageLayout is run again before writing, as it was for the original page, so that the
    // derived values are computed the same way both times.
    SetPageLayout(read);
    LayoutFile again;
    AppendPageRecords(again, read, head, SampleUse(), 225);
    EXPECT_EQ(LayoutFileBytes(again), LayoutFileBytes(file));
}

// A date separator byte that is only the first half of a double-byte
// character reads as the default separator, so that the page written from
// it reads back the same.
TEST(PageRecords, ALeadByteAsDateSeparatorKeepsTheDefault) {
    LayoutFile file;
    AppendPageRecords(file, SamplePage(), kHead, SampleUse(), 225);
    // 0x81 on its own is only half of a character, so reading must fall back to the default
    // separator.
    file.records[0].SetInt(layout::header::DateSeparator, 0x81);
    TDesignPage read;
    PageHead head;
    for (const LayoutRecord& r : file.records) ReadPageRecord(r, &read, &head);
    EXPECT_EQ(read.dateSeparator, TDesignPage().dateSeparator);

    SetPageLayout(read);
    LayoutFile once;
    AppendPageRecords(once, read, head, SampleUse(), 225);
    TDesignPage again;
    for (const LayoutRecord& r : once.records) ReadPageRecord(r, &again, &head);
    SetPageLayout(again);
    LayoutFile twice;
    AppendPageRecords(twice, again, head, SampleUse(), 225);
    // The first rewrite is compared with the second rather than with the damaged file, since the
    // damaged byte is not expected to survive.
    EXPECT_EQ(LayoutFileBytes(twice), LayoutFileBytes(once));
}

TEST(PageRecords, ATakeOffHeaderIsRefusedAndAKindNoDigitIsDamage) {
    LayoutFile file;
    AppendPageRecords(file, SamplePage(), {kMaterialTakeOff, {}, 800}, {}, 225);
    TDesignPage read;
    PageHead head;
    // A take-off header returns false, yet it still records the kind in head, which callers can
    // inspect.
    EXPECT_FALSE(ReadPageRecord(file.records[0], &read, &head));
    EXPECT_EQ(head.repKind, kMaterialTakeOff);

    LayoutRecord bad = file.records[0];
    bad.SetInt(layout::header::ReportKind, 'x');
    // A report kind that is not a digit is treated as damage and throws, rather than returning
    // false.
    EXPECT_THROW(ReadPageRecord(bad, &read, &head), LayoutDamaged);
}

class PageData : public ::testing::Test {
protected:
    // Each test gets its own designer world, and the page data file lives inside it.
    DesignerWorld world;
};

TEST_F(PageData, CancelRestoresMarginsRowsAndLayoutNames) {
    const TDesignPage page = SamplePage();
    ASSERT_TRUE(WritePageData(page, kHead, SampleUse()));
    QFile f(world.DesignerFile(kPageDataFile));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Header, three text records and the layout table of 207 bytes, version 100.
    EXPECT_EQ(bytes.size(), 5 * 207);
    // The scratch file is written with version 100, stored little-endian, whatever version the
    // head carries.
    EXPECT_EQ(bytes.mid(1, 2), QByteArray("\x64\x00", 2));

    // Margins, rows, a name and a new layout 4 are edited so that the read-back can show each one
    // restored from the file.
    TDesignPage edited = page;
    edited.margins[0] = "25";
    edited.KouGrd1[1][kKouRows] = "9";
    edited.KouGrd1[2][kKouName] = "変更";
    edited.KouGrd1[4] = KouRow{"新しい", "1", "1", "1", "1", "1", ""};
    PageHead head{kPurchaseOrder, {}, 0};
    ASSERT_TRUE(ReadPageData(&edited, &head));
    EXPECT_EQ(edited.margins[0], "10.3");
    EXPECT_EQ(edited.KouGrd1[1][kKouRows], "5");
    EXPECT_EQ(edited.KouGrd1[2][kKouName], "別紙");
    // Layout 4 was not in the file, so reading resets it to empty rather than leaving the edit in
    // place.
    EXPECT_EQ(edited.KouGrd1[4], KouRow{});
    EXPECT_EQ(head.repKind, kEstimate);
    EXPECT_EQ(head.version, 100);
}

TEST_F(PageData, ATakeOffPageComesBackAndADamagedFileChangesNothing) {
    // Unlike ReadPageRecord, ReadPageData accepts a take-off header and returns true.
    ASSERT_TRUE(WritePageData(SamplePage(), {kMaterialTakeOff, {}, 800}, {}));
    TDesignPage page;
    PageHead head;
    ASSERT_TRUE(ReadPageData(&page, &head));
    EXPECT_EQ(head.repKind, kMaterialTakeOff);
    EXPECT_EQ(page.KouGrd1[2][kKouName], "別紙");

    const QByteArray noDigit = Bytes(207, 0).u8(3, 'x').data;
    // The cases are an empty file, 300 zero bytes and a header whose kind is not a digit.
    for (const QByteArray& damaged : {QByteArray(), QByteArray(300, '\0'), noDigit}) {
        QFile f(world.DesignerFile(kPageDataFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();
        TDesignPage kept = SamplePage();
        PageHead keptHead = kHead;
        QString error;
        EXPECT_FALSE(ReadPageData(&kept, &keptHead, &error));
        // A failed read must leave both the page and the head exactly as they were.
        EXPECT_EQ(kept, SamplePage());
        EXPECT_EQ(keptHead, kHead);
        EXPECT_TRUE(error.startsWith("レイアウトファイルが壊れています。")) << error.toStdString();
    }
}

}  // namespace
}  // namespace nm::test
