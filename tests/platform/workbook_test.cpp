// The workbook model and its .xlsx writer, read back by an independent
// reader (openpyxl) and, once, printed to PDF by LibreOffice.
#include "platform/errors.h"
#include "platform/replace_file.h"
#include "platform/shell_files.h"
#include "platform/workbook/text_fit.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/pdf_tools.h"
#include "support/scratch.h"
#include "support/workbook_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace nm;
using namespace nm::xlsx;
using namespace nm::test;

namespace {

class WorkbookFileTest : public ::testing::Test {
protected:
    // Writes the book and reads back its first sheet (or sheet `index`).
    QJsonObject WriteAndRead(const Workbook& book, int index = 0) {
        WriteWorkbook(book, file());
        read_ = ReadWorkbook(file());
        EXPECT_FALSE(read_.contains("error")) << read_["error"].toString().toStdString();
        return read_["sheets"].toArray()[index].toObject();
    }
    QString file() const { return dir.file("book.xlsx"); }
    static QJsonObject CellOf(const QJsonObject& sheet, const char* address) {
        return sheet["cells"].toObject()[address].toObject();
    }

    test::ScratchDir dir;
    QJsonObject read_;
};

TEST(WorkbookAddresses, RangesAndColumnLettersAsExcelWritesThem) {
    EXPECT_EQ(Range::Parse("B22"), (Range{22, 2, 22, 2}));
    EXPECT_EQ(Range::Parse("b22:d23"), (Range{22, 2, 23, 4}));
    EXPECT_EQ(Range::Parse("AA1:AB3"), (Range{1, 27, 3, 28}));
    for (const char* bad : {"", "22", "B", "B0", "D22:B22", "B22:", "B2:B1", "A1:B2:C3"})
        EXPECT_THROW(Range::Parse(bad), std::invalid_argument) << bad;
    for (const auto& [col, letters] : {std::pair{1, "A"}, {9, "I"}, {26, "Z"}, {27, "AA"}, {702, "ZZ"}}) {
        EXPECT_EQ(ColumnLetters(col), letters);
        EXPECT_EQ(ColumnNumber(letters), col);
    }
}

// Texts of text fields stay texts as written; number texts become numbers
// whose format shows the same text; an empty text leaves no value.
TEST_F(WorkbookFileTest, ValuesFollowOneRuleForTextsAndNumberTexts) {
    struct Case {
        const char* address;
        bool number;  // SetNumberText, else SetText
        const char* text;
        const char* type;  // "" no value
        QJsonValue value;
        const char* format;  // null: no cell written
    };
    const Case cases[] = {
        {"A1", false, "0012", "s", "0012", "General"},
        {"A2", false, "=A1", "s", "=A1", "General"},
        {"A3", false, "1-2", "s", "1-2", "General"},
        {"A4", false, "ケーブル VVF2.0_3C", "s", "ケーブル VVF2.0_3C", "General"},
        {"A5", false, "", "", {}, nullptr},
        {"B1", true, "1,200.3", "n", 1200.3, "#,##0.0"},
        {"B2", true, "1.5", "n", 1.5, "0.0"},
        {"B3", true, "-1,234,567", "n", -1234567, "#,##0"},
        {"B4", true, "12.125", "n", 12.125, "0.000"},
        {"B5", true, "", "", {}, nullptr},
        {"B6", true, "123,456,789,012,345", "n", 123456789012345.0, "#,##0"},
    };
    Workbook book;
    Sheet& sheet = book.AddSheet();
    for (const Case& c : cases) {
        // An empty text clears what the cell held before.
        sheet.SetText(Range::Parse(c.address), "before");
        if (c.number)
            sheet.SetNumberText(Range::Parse(c.address), QString::fromUtf8(c.text));
        else
            sheet.SetText(Range::Parse(c.address), QString::fromUtf8(c.text));
    }
    sheet.SetNumber(Range::Parse("C1"), -15000, QString::fromUtf8("\"¥\"#,##0;\"¥\"-#,##0"));
    sheet.SetFontSize(Range::Parse("C1"), 24);
    const QJsonObject read = WriteAndRead(book);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const QJsonObject cell = CellOf(read, c.address);
        if (!c.format) {
            EXPECT_FALSE(read["cells"].toObject().contains(c.address));
            continue;
        }
        EXPECT_EQ(cell["type"].toString(), c.type);
        EXPECT_EQ(cell["value"], c.value);
        EXPECT_EQ(cell["format"].toString(), c.format);
        // A number wider than its column shrinks to it instead of showing
        // "###"; a text keeps its size.
        EXPECT_EQ(cell["shrink"].toBool(), c.type == std::string("n"));
    }
    const QJsonObject cover = CellOf(read, "C1");
    EXPECT_EQ(cover["value"].toDouble(), -15000);
    EXPECT_EQ(cover["format"].toString(), QString::fromUtf8("\"¥\"#,##0;\"¥\"-#,##0"));
    EXPECT_EQ(cover["font"].toArray(), (QJsonArray{QString::fromUtf8(kCellFont), 24}));
    // Every written cell carries the face the widths were set for.
    EXPECT_EQ(CellOf(read, "A1")["font"].toArray(), (QJsonArray{QString::fromUtf8(kCellFont), 11}));
}

TEST_F(WorkbookFileTest, MergesKeepTheShownValueAndOverlappingOnesBecomeOneArea) {
    Workbook book;
    Sheet& sheet = book.AddSheet();
    // Upper-left value kept, the other one dropped.
    sheet.SetText(Range::Parse("B1"), "left");
    sheet.SetText(Range::Parse("C1"), "right");
    sheet.Merge(Range::Parse("B1:D1"));
    // The range's only value lies elsewhere: it is shown.
    sheet.SetNumberText(Range::Parse("C3"), "1,500");
    sheet.Merge(Range::Parse("B3:D3"));
    // Overlapping areas, the third joining the first two.
    sheet.Merge(Range::Parse("B5:C5"));
    sheet.Merge(Range::Parse("E5:F6"));
    sheet.Merge(Range::Parse("C5:E5"));
    // A one-cell merge is none.
    sheet.Merge(Range::Parse("H8"));
    sheet.SetHAlign(Range::Parse("B3"), HAlign::Center);
    sheet.SetVAlign(Range::Parse("B1:D1"), VAlign::Center);
    // A title in the middle of its area, with a size and centring of its own.
    sheet.SetText(Range::Parse("H10"), "title");
    sheet.SetFontSize(Range::Parse("H10"), 26);
    sheet.Merge(Range::Parse("E10:J10"));
    sheet.SetHAlign(Range::Parse("H10"), HAlign::Center);

    const QJsonObject read = WriteAndRead(book);
    EXPECT_EQ(read["merges"].toArray(), (QJsonArray{"B1:D1", "B3:D3", "B5:F6", "E10:J10"}));
    EXPECT_EQ(CellOf(read, "E10")["value"].toString(), "title");
    EXPECT_EQ(CellOf(read, "E10")["font"].toArray()[1].toDouble(), 26);
    EXPECT_EQ(CellOf(read, "E10")["h"].toString(), "center");
    EXPECT_EQ(CellOf(read, "B1")["value"].toString(), "left");
    EXPECT_FALSE(CellOf(read, "C1").contains("value"));
    EXPECT_EQ(CellOf(read, "B3")["value"].toDouble(), 1500);
    EXPECT_EQ(CellOf(read, "B3")["format"].toString(), "#,##0");
    EXPECT_EQ(CellOf(read, "B3")["h"].toString(), "center");
    EXPECT_FALSE(CellOf(read, "C3").contains("value"));
    EXPECT_EQ(CellOf(read, "B1")["v"].toString(), "center");
}

// An edge between two written cells is on both; a bottom or right edge with
// nothing written beyond it stays on its own cell and adds none to the
// sheet's printed area.
TEST_F(WorkbookFileTest, BordersAreEdgesSharedByNeighboursAndSetByTheLaterCall) {
    struct Case { int lineStyle, weight; const char* style; };
    const Case lines[] = {{1, 1, "hair"}, {1, 2, "thin"}, {1, 3, "medium"}, {1, 4, "thick"},
                          {0, 2, "thin"}, {2, 2, "dashed"}, {2, 3, "mediumDashed"}};
    Workbook book;
    Sheet& sheet = book.AddSheet();
    for (int i = 0; i < int(std::size(lines)); ++i)
        sheet.SetBorders(Range::Cell(1, 2 * i + 1), Edge::Bottom,
                         Line::Of(lines[i].lineStyle, lines[i].weight));
    // B4's right edge is C4's left edge: the later call's line, on B4 (C4
    // holds nothing else).
    sheet.SetBorders(Range::Parse("B4"), Edge::Right, Line::Of(1, 2));
    sheet.SetBorders(Range::Parse("C4"), Edge::Left, Line::Of(1, 4));
    // A frame, then the left edges inside it.
    sheet.BorderAround(Range::Parse("B6:D7"), Line::Of(1, 2));
    sheet.SetBorders(Range::Parse("C6:D6"), Edge::Left, Line::Of(1, 1));

    const QJsonObject read = WriteAndRead(book);
    for (int i = 0; i < int(std::size(lines)); ++i) {
        const QString address = ColumnLetters(2 * i + 1) + "1";
        const QString below = ColumnLetters(2 * i + 1) + "2";
        EXPECT_EQ(CellOf(read, address.toUtf8())["border"].toObject()["bottom"].toString(),
                  lines[i].style) << address.toStdString();
        EXPECT_TRUE(CellOf(read, below.toUtf8()).isEmpty()) << below.toStdString();
    }
    EXPECT_EQ(CellOf(read, "B4")["border"].toObject()["right"].toString(), "thick");
    EXPECT_TRUE(CellOf(read, "C4").isEmpty());
    EXPECT_EQ(CellOf(read, "B6")["border"].toObject(),
              (QJsonObject{{"left", "thin"}, {"top", "thin"}, {"right", "hair"}}));
    EXPECT_EQ(CellOf(read, "D7")["border"].toObject(),
              (QJsonObject{{"right", "thin"}, {"bottom", "thin"}}));
    EXPECT_EQ(CellOf(read, "C6")["border"].toObject(),
              (QJsonObject{{"left", "hair"}, {"right", "hair"}, {"top", "thin"}}));
    EXPECT_TRUE(CellOf(read, "E6").isEmpty());
    EXPECT_TRUE(CellOf(read, "B8").isEmpty());
}

// Row heights as given, 15 points (the library's own default) included; a
// picture placed in points below rows of the default height; the sheet's
// font size on the cells written before and after it and in every column.
QByteArray StampPng() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

TEST_F(WorkbookFileTest, RowHeightsPicturePlacesAndTheSheetsFontSize) {
    Workbook book;
    Sheet& sheet = book.AddSheet();
    const char* heights[] = {"15", "13.5", "17.25", "8", "30.75"};
    for (int i = 0; i < int(std::size(heights)); ++i) sheet.SetRowHeight(2 * i + 1, heights[i]);
    sheet.SetText(Range::Parse("B2"), "before");
    sheet.SetSheetFontSize(10);
    sheet.SetText(Range::Parse("C3"), "after");
    sheet.SetFontSize(Range::Parse("D3"), 14);
    sheet.SetText(Range::Parse("F5"), "merged");
    sheet.Merge(Range::Parse("E5:F5"));
    sheet.SetColumnWidth(2, "20");
    // Rows 1 to 11: 15, 13.5 x 6, 17.25, 8, 13.5, 30.75 points: 20 + 108 +
    // 23 + 10 + 18 + 41 pixels; 230 pixels lie 10 into row 12. Columns A,
    // B: 64 + 165 pixels (20 digits of 8 and the padding); 240 lie 11 into C.
    sheet.InsertPicture({1, 1, 240, 230, StampPng()});

    const QJsonObject read = WriteAndRead(book);
    for (int i = 0; i < int(std::size(heights)); ++i)
        EXPECT_EQ(read["rows"].toObject()[QString::number(2 * i + 1)].toDouble(), QString(heights[i]).toDouble())
            << heights[i];
    const QJsonObject picture = read["pictures"].toArray()[0].toObject();
    EXPECT_EQ(picture["cell"].toString(), "C12");
    EXPECT_EQ(picture["x"].toInt(), 11);
    EXPECT_EQ(picture["y"].toInt(), 10);
    EXPECT_EQ(CellOf(read, "B2")["font"].toArray()[1].toDouble(), 10);
    EXPECT_EQ(CellOf(read, "C3")["font"].toArray()[1].toDouble(), 10);
    EXPECT_EQ(CellOf(read, "D3")["font"].toArray()[1].toDouble(), 14);
    EXPECT_EQ(CellOf(read, "E5")["font"].toArray()[1].toDouble(), 10);
    int covered = 0;
    for (const QJsonValue span : read["col_fonts"].toObject()) {
        EXPECT_EQ(span.toArray()[2].toDouble(), 10);
        covered += span.toArray()[1].toInt() - span.toArray()[0].toInt() + 1;
    }
    EXPECT_EQ(covered, 16384);
}

// A text's width counts ems of the wider of Excel's face and LibreOffice's
// stand-ins; it breaks at blanks, anywhere in a word longer than a line
// (which starts a line of its own) and between double-byte characters; it
// fits its room smaller on one line, or in lines where one line would need
// less than the smallest size.
TEST(WorkbookTextFit, WidthsLinesAndSizes) {
    EXPECT_EQ(TextEms(""), 0);
    EXPECT_EQ(TextEms("品目"), 2);
    EXPECT_EQ(TextEms("ｱｲ"), 1);
    EXPECT_DOUBLE_EQ(TextEms("W1 "), 0.989 + 0.636 + 0.5);

    struct Lines {
        const char* text;
        double lineEms;
        int lines;
    };
    const Lines lines[] = {
        {"", 5, 0},
        {"あいうえお", 5, 1},
        {"あいうえお", 4.9, 2},
        {"あいうえおかきくけこ", 4, 3},
        {"abc abc", 4.1, 1},
        {"abc abc", 2, 2},
        {"WWWWWW", 4, 2},
        {"あWWWWWW", 4, 3},
    };
    for (const Lines& c : lines)
        EXPECT_EQ(WrappedLines(QString::fromUtf8(c.text), c.lineEms), c.lines) << c.text << " " << c.lineEms;

    const QString forty = QString(40, QChar(u'設'));
    const QString fifteen = QString(15, QChar(u'設'));
    struct Fit {
        const char* what;
        QString text;
        double points, width, height;
        TextFit fit;
    };
    const Fit fits[] = {
        {"fits as it is", "品目1", 11, 100, 15.75, {11, false}},
        {"smaller on one line, in half points", forty, 11, 272.25, 15.75, {6.5, false}},
        {"in two lines at the smallest size", fifteen, 11, 68.25, 15.75, {6, true}},
        {"a taller room: three lines at 8 points", fifteen, 11, 68.25, 30, {8, true}},
        {"already at the smallest size", "長い長い", 6, 10, 15.75, {6, false}},
        {"not even in lines: the smallest size", QString(60, QChar(u'設')), 11, 68.25, 15.75, {6, true}},
    };
    for (const Fit& c : fits) {
        const TextFit fit = FitText(c.text, c.points, c.width, c.height, 6);
        EXPECT_EQ(fit, c.fit) << c.what << ": " << fit.points << (fit.wrap ? " in lines" : "");
    }
}

// A text wider than its cell or merged area fits it, smaller or in lines,
// also where it stands in the middle of the area; over cells not merged it
// takes the size alone and runs across them; the rows keep their heights,
// numbers and empty cells their look.
TEST_F(WorkbookFileTest, TextsFitTheirCellOrMergedArea) {
    Workbook book;
    Sheet& sheet = book.AddSheet();
    // B:D 87 + 153 + 129 pixels, E 97: rooms of 272.25 and 68.25 points.
    const char* widths[] = {"10.25", "18.5", "15.5", "11.5"};
    for (int i = 0; i < 4; ++i) sheet.SetColumnWidth(i + 2, widths[i]);
    for (int row = 2; row <= 4; ++row) sheet.SetRowHeight(row, "17.25");
    const QString forty = QString(40, QChar(u'設'));
    sheet.SetText(Range::Parse("B2"), forty);
    sheet.Merge(Range::Parse("B2:D2"));
    sheet.SetText(Range::Parse("E2"), QString(15, QChar(u'設')));
    sheet.SetText(Range::Parse("B3"), forty);
    sheet.SetText(Range::Parse("E3"), "品目");
    sheet.SetNumberText(Range::Parse("E4"), "12,345");
    sheet.SetText(Range::Parse("C6"), forty);
    sheet.Merge(Range::Parse("B6:D6"));
    for (const char* area : {"B2:D2", "E2", "B3:D3", "E3", "E4", "E5", "B6:D6"}) sheet.FitText(Range::Parse(area), 6);

    const QJsonObject read = WriteAndRead(book);
    struct Expected {
        const char* cell;
        double size;
        bool shrink, wrap;
    };
    const Expected expected[] = {
        {"B2", 6.5, true, false}, {"E2", 6, false, true}, {"B3", 6.5, false, false},
        {"E3", 11, true, false},  {"E4", 11, true, false}, {"B6", 6.5, true, false},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.cell);
        const QJsonObject cell = CellOf(read, e.cell);
        EXPECT_EQ(cell["font"].toArray()[1].toDouble(), e.size);
        EXPECT_EQ(cell["shrink"].toBool(), e.shrink);
        EXPECT_EQ(cell["wrap"].toBool(), e.wrap);
    }
    EXPECT_EQ(CellOf(read, "B2")["value"].toString(), forty);
    EXPECT_EQ(CellOf(read, "B6")["value"].toString(), forty);
    EXPECT_FALSE(read["cells"].toObject().contains("E5"));
    for (const char* row : {"2", "3", "4"}) EXPECT_EQ(read["rows"].toObject()[row].toDouble(), 17.25) << row;
}

TEST_F(WorkbookFileTest, PageSetUpSizesBreaksAndPicturesOfEachSheet) {
    Workbook book;
    Sheet& first = book.AddSheet();
    PageSetup& page = first.pageSetup();
    page.paperSize = 9;
    page.headerMargin = 0;
    page.topMargin = 57;
    page.leftMargin = 40;
    page.rightMargin = 40;
    page.footerMargin = 0;
    page.bottomMargin = 57;
    page.scale = 90;
    const char* widths[] = {"1.13", "10.25", "18.5", "15.5", "7.38", "4.25", "8", "9.88", "11.5"};
    for (int col = 1; col <= 9; ++col) first.SetColumnWidth(col, widths[col - 1]);
    first.SetRowHeight(3, "28.5");
    first.SetRowHeight(21, "17.25");
    first.AddPageBreak(48);
    first.AddPageBreak(95);
    first.AddPageBreak(48);  // once only
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    first.InsertPicture({2, 8, 5, 3, png.data()});

    Sheet& second = book.AddSheet();
    second.pageSetup().paperSize = 13;
    second.pageSetup().orientation = Orientation::Landscape;
    second.pageSetup().fitPagesWide = 1;
    second.SetText(Range::Parse("A1"), "x");

    WriteAndRead(book);
    const QJsonArray sheets = read_["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject one = sheets[0].toObject(), two = sheets[1].toObject();
    EXPECT_EQ(one["name"].toString(), "Sheet1");
    EXPECT_EQ(two["name"].toString(), "Sheet2");
    const QJsonObject setup = one["page"].toObject();
    EXPECT_EQ(setup["paper"].toInt(), 9);
    EXPECT_EQ(setup["orientation"].toString(), "portrait");
    // Header and footer margins of 0 keep the sheet's default: nothing is
    // printed there.
    EXPECT_EQ(setup["margins"].toObject(),
              (QJsonObject{{"left", 40}, {"right", 40}, {"top", 57}, {"bottom", 57},
                           {"header", 21.6}, {"footer", 21.6}}));
    EXPECT_EQ(setup["scale"].toInt(), 90);
    EXPECT_FALSE(setup["fit"].toBool());
    EXPECT_FALSE(setup["print_titles"].toBool());
    // The widths count digits of the cells' face, stored in digits of the
    // workbook's own face, which is the library's.
    EXPECT_NE(read_["face"].toArray()[0].toString(), QString::fromUtf8(kCellFont));
    for (int col = 1; col <= 9; ++col)
        EXPECT_NEAR(StoredWidthInCharacters(one["cols"].toObject()[ColumnLetters(col)].toDouble()),
                    QString(widths[col - 1]).toDouble(), 1.0 / 7) << col;
    EXPECT_EQ(one["rows"].toObject()["3"].toDouble(), 28.5);
    EXPECT_EQ(one["default_row"].toDouble(), kDefaultRowHeight);
    EXPECT_EQ(one["rows"].toObject()["21"].toDouble(), 17.25);
    EXPECT_EQ(one["breaks"].toArray(), (QJsonArray{48, 95}));
    EXPECT_EQ(one["pictures"].toArray(), (QJsonArray{QJsonObject{{"cell", "H2"}, {"x", 5}, {"y", 3}}}));
    EXPECT_EQ(two["page"].toObject()["paper"].toInt(), 13);
    EXPECT_EQ(two["page"].toObject()["orientation"].toString(), "landscape");
    EXPECT_EQ(two["page"].toObject()["scale"].toInt(), 100);
    // One page wide, as many high as the sheet needs.
    EXPECT_TRUE(two["page"].toObject()["fit"].toBool());
    EXPECT_EQ(two["page"].toObject()["fit_pages"].toArray(), (QJsonArray{1, 0}));
}

TEST(WorkbookPageBreaks, ASheetTakesNoMoreThanExcelsManualBreaks) {
    Workbook book;
    Sheet& sheet = book.AddSheet();
    for (int i = 1; i <= Sheet::kMaxPageBreaks; ++i) sheet.AddPageBreak(i * 2);
    EXPECT_EQ(sheet.pageBreakCount(), Sheet::kMaxPageBreaks);
    EXPECT_THROW(sheet.AddPageBreak(5000), std::length_error);
    EXPECT_EQ(sheet.pageBreakCount(), Sheet::kMaxPageBreaks);
}

// A write that fails tells the user why and leaves the old file as it was
// and no work file beside it; a good write replaces the old file whole.
TEST_F(WorkbookFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoHalfFile) {
    const QString base = QString::fromUtf8("ファイル %1 を作成できません。").arg(file());
    Workbook tooLong;
    // A text past the format's 32,767 characters is refused by the library.
    tooLong.AddSheet().SetText(Range::Parse("A1"), QString(40000, 'x'));
    Workbook good;
    good.AddSheet().SetText(Range::Parse("A1"), "new");
    struct Case {
        const char* what;
        const Workbook& book;
        QFileDevice::Permissions permissions;
        QString reason;  // the line after the first one
    };
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const Case cases[] = {
        {"the library refuses a cell", tooLong, all, QStringLiteral("String exceeds Excel's limit of 32,767 characters.")},
        {"a read-only target", good, QFileDevice::ReadOwner, kReadOnlyTargetMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("book.xlsx", "old workbook");
        QFile::setPermissions(file(), c.permissions);
        try {
            WriteWorkbook(c.book, file());
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), base + "\n" + c.reason);
        }
        QFile::setPermissions(file(), all);
        EXPECT_EQ(dir.read("book.xlsx"), "old workbook");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"});
    }

    // A folder that does not exist.
    const QString missing = dir.file("none/book.xlsx");
    EXPECT_THROW(WriteWorkbook(good, missing), Error);
    EXPECT_FALSE(QFile::exists(missing));

    // A file of the user's under the work file's name is put in the trash,
    // never removed; the good write replaces the old file whole.
    SetTrashDirForTesting(dir.file("trash"));
    dir.write("~=book.xlsx", "the user's own file");
    WriteWorkbook(good, file());
    SetTrashDirForTesting({});
    EXPECT_EQ(CellOf(ReadWorkbook(file())["sheets"].toArray()[0].toObject(), "A1")["value"].toString(),
              "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"});
    EXPECT_EQ(dir.read("trash/files/~=book.xlsx"), "the user's own file");
}

// LibreOffice prints the pages the breaks make on the paper each sheet asks.
TEST_F(WorkbookFileTest, PrintsThePagesOfItsBreaksOnEachSheetsPaper) {
    if (!HaveLibreOffice()) GTEST_SKIP() << "soffice is missing";
    if (!test::HavePdfTools()) GTEST_SKIP() << "poppler-utils are missing";
    Workbook book;
    Sheet& a4 = book.AddSheet();
    for (int row = 1; row <= 60; ++row) a4.SetText(Range::Cell(row, 2), QString::number(row));
    a4.AddPageBreak(20);
    a4.AddPageBreak(40);
    Sheet& b5 = book.AddSheet();
    b5.pageSetup().paperSize = 13;
    b5.pageSetup().orientation = Orientation::Landscape;
    b5.SetText(Range::Parse("A1"), QString::fromUtf8("表紙"));
    WriteWorkbook(book, file());
    const QString pdf = ConvertToPdf(file(), dir.path());
    ASSERT_FALSE(pdf.isEmpty());
    const QString info = test::RunPdfTool("pdfinfo", {"-f", "1", "-l", "4", pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+4\b)"))) << info.toStdString();
    // A4 portrait 595 x 842 pt, JIS B5 landscape 729 x 516 pt.
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page\s+1 size:\s+595\.\d* x 841\.\d*|Page\s+1 size:\s+595\.\d* x 842)")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(R"(Page\s+4 size:\s+72[89]\.\d* x 51[56])")))
        << info.toStdString();
}

}  // namespace
