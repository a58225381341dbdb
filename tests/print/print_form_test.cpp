// The print form: page ranges on the printer, recorded pages in the page
// file, the effective layout and the shifts of grids taken from another
// layout, blank texts, empty documents, cancel and the image-file copy.
#include "device/emf_player.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "print/page_file.h"
#include "print/progress_window.h"
#include "support/pdf_tools.h"
#include "support/primitive_log.h"
#include "support/scratch.h"
#include "recorded_pages.h"
#include "test_document.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace nm;
using test::PageTexts;
using test::TestDocument;

namespace {

// Reads the Pages line of pdfinfo; -1 when it is not found, such as for a file that does not
// exist, so it never equals an expected sheet count.
int PdfPages(const QString& file) {
    const QString info = test::RunPdfTool("pdfinfo", {file});
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// With -f and -l on the same number pdftotext extracts that page alone, and "-" sends the text to
// standard output, which RunPdfTool returns.
QString PdfPageText(const QString& file, int page) {
    return test::RunPdfTool("pdftotext", {"-f", QString::number(page), "-l",
                                          QString::number(page), file, "-"});
}

}  // namespace

TEST(PrintForm, PrinterPageRangeGivesOnlyTheRangeSheets) {
    if (!test::HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Case { int first, last, sheets; const char* firstSheetRow; };
    // The 40 rows of TestDocument(40) fill 8 pages of 5 rows, so page p starts with row 5(p-1)+1,
    // page 3 with 行11. A first page of 0 means from page 1 and a last page of 0 to the end: 3 to 0
    // gives pages 3 to 8, 6 sheets.
    const Case cases[] = {
        {3, 5, 3, "行11"},  // pages 3 to 5 of 8
        {3, 0, 6, "行11"},  // from page 3: no blank sheets before it
        {0, 2, 2, "行1"},
        {0, 0, 8, "行1"},
    };
    for (const Case& c : cases) {
        test::ScratchDir dir;
        TestDocument doc(40);
        doc.PdfFileName = dir.file("out.pdf");
        doc.Qr0_PrinterSettings_FirstPage = c.first;
        doc.Qr0_PrinterSettings_LastPage = c.last;
        doc.PrintMyReport();
        // A finished printer run leaves Tag at kRunActive.
        EXPECT_EQ(doc.Tag, kRunActive);
        EXPECT_EQ(PdfPages(doc.PdfFileName), c.sheets) << c.first << "-" << c.last;
        const QString first = PdfPageText(doc.PdfFileName, 1);
        // The newline keeps "行1" from matching the start of "行11".
        EXPECT_TRUE(first.contains(QString::fromUtf8(c.firstSheetRow) + "\n"))
            << first.toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("見積書")));
    }
}

TEST(PrintForm, RecordedPagesFollowEachOtherWithTheirOffsets) {
    test::ScratchDir dir;
    TestDocument doc(12);
    doc.PrevFlg = true;
    doc.PageFileName = dir.file("prv.dat");
    doc.Qr0_PrinterSettings_FirstPage = 2;  // the preview ignores the range
    doc.Qr0_PrinterSettings_LastPage = 2;
    QFile old(doc.PageFileName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));  // a longer file of an earlier run
    // Wider permissions than the run's, so the mode check below shows the run set its own.
    old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    old.close();
    doc.PrintMyReport();
    ASSERT_TRUE(doc.PreviewShown);
    // 12 rows make three pages of 5, 5 and 2 rows despite the range of 2 to 2.
    ASSERT_EQ(doc.PreviewPages.size(), 3);
    // Each entry is a page's byte offset in the page file, as text; the first page starts at 0.
    EXPECT_EQ(doc.PreviewPages[0], "0");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(doc.PageFileName).constData(), &st), 0);
    // Owner read and write only, whatever the file allowed before.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const auto pages = PageTexts(doc.PageFileName, doc.PreviewPages);
    EXPECT_EQ(pages[0], QStringList({"見積書", "行1", "行2", "行3", "行4", "行5", "以上"}));
    EXPECT_EQ(pages[2], QStringList({"見積書", "行11", "行12", "以上"}));
    // No bytes after the last page: the earlier run's file was truncated.
    PageFileReader reader;
    ASSERT_TRUE(reader.Open(doc.PageFileName));
    const QByteArray last = reader.PageAt(doc.PreviewPages[2].toLongLong());
    // File size equals the last offset plus the last page's length, so nothing of the 100000-byte
    // old file remains beyond it.
    EXPECT_EQ(QFileInfo(doc.PageFileName).size(), doc.PreviewPages[2].toLongLong() + last.size());
    EXPECT_TRUE(reader.PageAt(QFileInfo(doc.PageFileName).size()).isEmpty());
}

TEST(PrintForm, EmptyDocumentGivesOneWhitePage) {
    test::ScratchDir dir;
    // With no rows, the preview still has one page at offset 0, holding no texts.
    TestDocument preview(0);
    preview.PrevFlg = true;
    preview.PageFileName = dir.file("prv.dat");
    preview.PrintMyReport();
    EXPECT_EQ(preview.PreviewPages, QStringList({"0"}));
    EXPECT_EQ(PageTexts(preview.PageFileName, preview.PreviewPages)[0], QStringList());
    // The printer half needs pdfinfo to count sheets.
    if (!test::HavePdfTools()) return;
    TestDocument printer(0);
    printer.PdfFileName = dir.file("out.pdf");
    printer.PrintMyReport();
    EXPECT_EQ(PdfPages(printer.PdfFileName), 1);
}

TEST(PrintForm, PreviewPrintButtonAsksForThePrinter) {
    test::ScratchDir dir;
    TestDocument doc(3);
    doc.PrevFlg = true;
    doc.PageFileName = dir.file("prv.dat");
    // With PreviewPrints set, the run ends with kRunPrintAgain instead of kRunActive.
    doc.PreviewPrints = true;
    doc.PrintMyReport();
    EXPECT_EQ(doc.Tag, kRunPrintAgain);
}

TEST(PrintForm, EnterInTheProgressWindowCancelsThePreview) {
    test::ScratchDir dir;
    TestDocument doc(40);
    doc.PrevFlg = true;
    doc.PageFileName = dir.file("prv.dat");
    TFrmPMsg2 progress{QString()};
    progress.PrtForm = &doc;
    QStringList messages;
    // OnPage is called once per page; the progress text is read there, and at page 3 a Return key
    // is queued to the window, reaching it only when the run next processes events.
    doc.OnPage = [&](int page) {
        messages << progress.LMsg1->text();
        if (page == 3)
            QCoreApplication::postEvent(&progress,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    };
    doc.PrintMyReport();
    EXPECT_EQ(doc.Tag, kRunCancelled);
    EXPECT_FALSE(doc.PreviewShown);
    // The last progress text is page 3's: no page after it began, and the preview was not shown.
    EXPECT_EQ(messages.last(), QStringLiteral("現在 3 ﾍﾟｰｼﾞを処理中です。"));
}

TEST(PrintForm, CancelButtonStopsAPrinterRun) {
    test::ScratchDir dir;
    TestDocument doc(40);
    doc.PdfFileName = dir.file("out.pdf");
    TFrmPMsg2 progress{QString()};
    progress.PrtForm = &doc;
    int pages = 0;
    doc.OnPage = [&](int page) {
        pages = page;
        // A direct click, so the cancel is seen at once; pages staying at 2 shows that no later
        // page started.
        if (page == 2) progress.Button1->click();
    };
    doc.PrintMyReport();
    EXPECT_EQ(doc.Tag, kRunCancelled);
    EXPECT_EQ(pages, 2);
}

TEST(PrintForm, EffectiveLayout) {
    struct Case { int page, layoutNo, effective; };
    // Only layout 1 changes in these cases, to 2 on pages after the first; layouts 2 and up stay
    // as given on any page.
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {5, 2, 2}, {2, 5, 5}, {1, 3, 3}};
    TestDocument doc(0);
    for (const Case& c : cases) {
        doc.MisPageNumber = c.page;
        doc.LayoutNo = c.layoutNo;
        EXPECT_EQ(doc.EffectiveLayout(), c.effective) << c.page << "/" << c.layoutNo;
    }
}

TEST(PrintForm, DetailGridOfTheFirstLayoutMovesOnLaterPages) {
    TestDocument doc(0);
    // The arrays are indexed by layout number; PgDetailNo[2] = 1 ties layout 2's detail grid to
    // layout 1.
    auto& p = doc.Page;
    p.PgHHeight[1] = 300; p.PgCHeight[1] = 100;
    p.PgHHeight[2] = 100; p.PgCHeight[2] = 50;
    p.PgGyo[1] = 5; p.PgGyo[2] = 8;
    p.PgDetailNo[2] = 1;
    doc.GyoHeight = 60;
    // The grid starts at top 500 with 5 rows, its page-1 state.
    auto* grid = new TNMMeisaiGridEx(&doc);
    grid->setObjectName("MPr21001");
    grid->Size.SetLeft(100); grid->Size.SetTop(500);
    grid->Size.SetWidth(1000); grid->Size.SetHeight(300);
    grid->SetRowCount(5);
    auto* other = new TNMMeisaiGridEx(&doc);
    other->setObjectName("MPr23001");  // layout 3: on neither page
    other->Size.SetWidth(1000); other->Size.SetHeight(300);
    // Draws the grids on a logging canvas for the given page and returns the smallest y of any
    // drawn line, or INT_MAX when none was drawn.
    auto topLine = [&](int page) {
        test::PrimitiveLog log(254);  // one pixel per 0.1 mm
        doc.myCanvas = &log;
        doc.MisPageNumber = page;
        doc.PrintMeisaiGrid();
        // Reset before the local log goes out of scope, so the document keeps no pointer to it.
        doc.myCanvas = nullptr;
        int top = INT_MAX;
        for (const QString& line : log.lines) {
            // Captures the two y values of a "line x1,y1-x2,y2" entry.
            const auto m = QRegularExpression(R"(line \d+,(-?\d+)-\d+,(-?\d+))").match(line);
            if (m.hasMatch()) top = std::min({top, m.captured(1).toInt(), m.captured(2).toInt()});
        }
        return top;
    };
    EXPECT_EQ(topLine(1), 500);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(topLine(2), 500 - 250);  // (100 + 50) - (300 + 100)
    // On page 2 the grid takes layout 2's PgGyo of 8 rows, and its height becomes 8 rows of
    // GyoHeight 60, 480.
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(grid->Size.Height(), 8 * 60);
}

TEST(PrintForm, OnlyASingleBlankTextIsSkipped) {
    TestDocument doc(0);
    test::PrimitiveLog log(254);
    doc.myCanvas = &log;
    doc.PrevFlg = true;
    // Two spaces on a label against a single space as the row caption; only the single space is
    // left out of the drawing.
    doc.AddLabel(doc.NMBand2, "KPr21150", 0, QStringLiteral("  "));
    doc.Row->SetCaption(QStringLiteral(" "));
    doc.DrawMyBand(doc.NMBand2, 2, 0, 1);
    const QString drawn = log.lines.join('\n');
    EXPECT_FALSE(drawn.contains("\" \""));
    EXPECT_TRUE(drawn.contains("\"  \"")) << drawn.toStdString();
    doc.myCanvas = nullptr;
}

TEST(PageFile, CopyReplacesTheTargetOnlyWhenComplete) {
    test::ScratchDir dir;
    const QString target = dir.file("out.emf");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    QString error;
    // A missing source fails with a message and leaves the target's old bytes in place.
    EXPECT_FALSE(CopyPageFile(dir.file("missing.dat"), target, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "previous");
    old.close();

    TestDocument doc(12);
    doc.PrevFlg = true;
    doc.PageFileName = dir.file("prv.dat");
    doc.OutputFileFlg = true;
    doc.OutputFileName = target;
    doc.PrintMyReport();
    EXPECT_TRUE(doc.OutputError.isEmpty());
    // With OutputFileFlg the run copies the page file to the target instead of showing a preview.
    EXPECT_FALSE(doc.PreviewShown);
    QFile pages(doc.PageFileName), copy(target);
    ASSERT_TRUE(pages.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    // The copy matches the page file byte for byte.
    EXPECT_EQ(copy.readAll(), pages.readAll());

    TestDocument failing(3);
    failing.PrevFlg = true;
    failing.PageFileName = dir.file("prv.dat");
    failing.OutputFileFlg = true;
    // A target in a folder that does not exist makes the copy fail and sets OutputError.
    failing.OutputFileName = dir.file("no/such/folder/out.emf");
    failing.PrintMyReport();
    EXPECT_FALSE(failing.OutputError.isEmpty());
}
