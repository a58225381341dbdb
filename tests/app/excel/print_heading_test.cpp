// The print-heading record an item's sheet uses, the heading row of every
// paper layout and the page set-ups of the sheet layouts.
#include "app/excel/page_setups.h"
#include "app/excel/print_heading.h"
#include "app/estimate_tables_fixture.h"
#include "app/schema/catalogue.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/workbook_reader.h"

#include <QJsonArray>

using namespace nm;
using namespace nm::test;

namespace {

class PrintHeadingTest : public EstimateTablesFixture {
protected:
    // Each test starts with the masters tables created where missing and M8PRH.db open and
    // emptied, so every case fills the table from nothing.
    void SetUp() override {
        EstimateTablesFixture::SetUp();
        useFolder("NMRATBL8", "tbl");
        schema::CreateMissingTables(dbm->DbTbl, schema::DatabaseKind::Masters);
        prh = std::make_unique<db::Table>(dbm->DbTbl, "M8PRH.db");
        prh->Open();
        prh->DeleteRange();
    }
    // The table was opened on dbm->DbTbl, so it is released before the base fixture tears down.
    void TearDown() override {
        prh.reset();
        EstimateTablesFixture::TearDown();
    }
    // Gives each record the caption "名称<code>", so the captions read back show which record is
    // current.
    void addRecord(int code) {
        prh->Append();
        post(*prh, {{"fCD", code}, {"fHinM", QStringLiteral("名称%1").arg(code)}});
    }

    std::unique_ptr<db::Table> prh;
};

TEST_F(PrintHeadingTest, AnItemUsesItsOwnRecordElseTheDefaultForWhatItLists) {
    struct Case {
        const char* what;
        PrhChoice item;
        bool with99;  // else the records are 7 and 98 only
        int current;  // fCD current afterwards
        bool found;
    };
    // Record 7 is always current before the call. The last case, with no 99 and a missing own
    // record 12, shows that a failed selection leaves 7 current and returns false.
    const Case cases[] = {
        {"own record although the first line calls an item", {7, 1, true, 5, false}, true, 7, true},
        {"first line calls item 5", {0, 1, true, 5, false}, true, 98, true},
        {"first line an item code", {0, 1, true, 1001, false}, true, 99, true},
        {"first line a heading line", {0, 1, true, 91000, false}, true, 99, true},
        {"item 0 without lines, fYusen 1", {0, 0, false, 0, true}, true, 98, true},
        {"item 0 without lines, fYusen 0", {0, 0, false, 0, false}, true, 99, true},
        {"another item without lines", {0, 3, false, 0, true}, true, 99, true},
        {"own record missing: the default", {12, 1, true, 1001, false}, true, 99, true},
        {"no record found: the current one stays", {12, 1, true, 1001, false}, false, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case refills the table, so a selection made by one case cannot carry over to the
        // next.
        prh->DeleteRange();
        addRecord(7);
        addRecord(98);
        if (c.with99) addRecord(99);
        ASSERT_TRUE(prh->FindKey({7}));
        EXPECT_EQ(SelectPrhRecord(*prh, c.item), c.found);
        EXPECT_EQ(prh->FieldByName("fCD").AsInteger(), c.current);
        // Checks that the captions come from the record the cursor is on, not only from its code.
        EXPECT_EQ(CaptionsOf(*prh).hinM, QStringLiteral("名称%1").arg(c.current));
    }
}

// The captions by column of the row, "B=品名 E=数量 ...".
QString RowCaptions(const xlsx::Sheet& sheet, int row) {
    // Only columns A to L with string cells count. The letter comes before each caption, so moved
    // or dropped captions fail the match.
    QStringList parts;
    for (int col = 1; col <= 12; ++col) {
        const xlsx::CellValue* cell = sheet.Cell(row, col);
        if (cell && std::holds_alternative<QString>(cell->value))
            parts << xlsx::ColumnLetters(col) + "=" + std::get<QString>(cell->value);
    }
    return parts.join(' ');
}

TEST(MeisaiTitle, CaptionsAndFrameOfEveryPaperLayout) {
    const HeadingCaptions captions{"品名", "数量", "単位", "単価", "金額", "備考"};
    struct Case { int index; const char* captions; int last; };
    const Case cases[] = {
        {0, "B=品名 D=仕 様 E=数量 F=単位 G=単価 H=金額 J=備考", 10},
        {1, "B=品名 E=数量 F=単位 G=単価 H=金額 J=備考", 10},
        {2, "B=品名 E=数量 F=単位 G=単価 H=金額 I=備考", 9},
        {3, "B=品名 E=数量 F=単位 G=単価 H=金額", 8},
        {4, "B=品名 E=数量 F=単位 G=単価 H=金額", 8},
        {5, "B=品名 E=数量 F=単位 G=単価 H=金額 I=備考", 9},
        {6, "B=品名 G=数量 H=単位 I=単価 J=金額 K=備考", 11},
        {7, "B=品名 D=仕 様 E=数量 F=単位 G=単価 H=金額 I=備考", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        xlsx::Workbook book;
        xlsx::Sheet& sheet = book.AddSheet();
        // The heading goes on row 21, with the last two flags the reverse of the call below that
        // checks speed-first alignment and the missing frame.
        WriteMeisaiTitle(sheet, 21, c.index, captions, false, true);
        EXPECT_EQ(RowCaptions(sheet, 21), QString::fromUtf8(c.captions));
        // The frame runs from B to the last column.
        EXPECT_EQ(sheet.VerticalEdge(21, 2), xlsx::Line::Of(1, 2));
        EXPECT_EQ(sheet.VerticalEdge(21, c.last + 1), xlsx::Line::Of(1, 2));
        // There is no inner vertical line before the last column.
        EXPECT_EQ(sheet.VerticalEdge(21, c.last), xlsx::Line{});
        // The bottom line is the top edge of row 22. It stops at the last column and does not
        // reach the next one.
        EXPECT_EQ(sheet.HorizontalEdge(22, c.last), xlsx::Line::Of(1, 2));
        EXPECT_EQ(sheet.HorizontalEdge(22, c.last + 1), xlsx::Line{});
        EXPECT_EQ(sheet.Cell(21, c.last)->style.hAlign, xlsx::HAlign::Center);
    }
    // Speed first: the name caption left aligned, the others centred; no
    // frame without borders.
    xlsx::Workbook book;
    xlsx::Sheet& sheet = book.AddSheet();
    // Layout 2 on row 5, with the flags swapped from the loop above.
    WriteMeisaiTitle(sheet, 5, 2, captions, true, false);
    EXPECT_EQ(sheet.Cell(5, 2)->style.hAlign, xlsx::HAlign::Left);
    EXPECT_EQ(sheet.Cell(5, 3)->style.hAlign, xlsx::HAlign::Center);
    // Without borders column B has no left edge, unlike the framed rows above.
    EXPECT_EQ(sheet.VerticalEdge(5, 2), xlsx::Line{});
}

TEST(SheetPageSetups, PaperMarginsAndColumnWidthsAsTheFileHoldsThem) {
    struct Case {
        void (*setup)(xlsx::Sheet&);
        const char* orientation;
        QJsonObject margins;
        std::vector<double> widths;
    };
    // Margins and widths are the values expected after a round trip through the file. Column A is
    // the narrow 1.13 in both set-ups.
    const Case cases[] = {
        {SetupA4Yoko, "landscape",
         {{"header", 21.6}, {"top", 40}, {"left", 40}, {"right", 40}, {"footer", 21.6}, {"bottom", 57}},
         {1.13, 11, 23, 28, 11, 5, 10, 14, 4, 19.13}},
        {SetupA4Tate, "portrait",
         {{"header", 21.6}, {"top", 50}, {"left", 40}, {"right", 40}, {"footer", 21.6}, {"bottom", 50}},
         {1.13, 10.25, 18.5, 15.5, 7.38, 4.25, 8, 9.88, 11.5}},
    };
    // One scratch directory serves both cases, and each case overwrites the same setup.xlsx before
    // reading it back.
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        xlsx::Workbook book;
        c.setup(book.AddSheet());
        xlsx::WriteWorkbook(book, dir.file("setup.xlsx"));
        const QJsonObject read = ReadWorkbook(dir.file("setup.xlsx"));
        // A read failure stops the case and shows the reader's message.
        ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
        const QJsonObject sheet = read["sheets"].toArray()[0].toObject();
        const QJsonObject page = sheet["page"].toObject();
        EXPECT_EQ(page["paper"].toInt(), 9);
        EXPECT_EQ(page["orientation"].toString(), c.orientation);
        EXPECT_EQ(page["margins"].toObject(), c.margins);
        EXPECT_TRUE(page["fit"].toBool());
        const QJsonObject cols = sheet["cols"].toObject();
        // The count must match exactly, so a set-up that defines extra columns fails here.
        EXPECT_EQ(cols.size(), qsizetype(c.widths.size()));
        // Stored widths are turned back into characters and compared within a seventh of a
        // character, and a failure names the column number.
        for (int col = 1; col <= int(c.widths.size()); ++col)
            EXPECT_NEAR(StoredWidthInCharacters(cols[xlsx::ColumnLetters(col)].toDouble()),
                        c.widths[col - 1], 1.0 / 7)
                << col;
    }
}

}  // namespace
