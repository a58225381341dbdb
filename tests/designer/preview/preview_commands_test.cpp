// The preview and print commands of the designer's main window: the
// hourglass and the mouse hook during a run, the scratch layout in the
// designer's own folder, the print dialog before a print, the preview's
// print button, failures, and the PDF the print writes.
#include "designer/files/designer_folder.h"
#include "designer/files/file_dialogs.h"
#include "designer/preview/preview_fixture.h"
#include "support/pdf_tools.h"
#include "support/scratch.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QStandardPaths>

namespace nm::test {
namespace {

using DesignerPreviewCommands = PreviewFixture;

int PdfPages(const QString& file) {
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(RunPdfTool("pdfinfo", {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Layouts 1, 2 and 3 in use, each with a page head text of its own.
void ThreeLayouts(PreviewFixture& f) {
    f.UseLayout(3, 2);
    f.Text(1, 1, "Head1", 100);
    f.Text(1, 2, "Row1", 200);
    f.Text(1, 3, "Foot1", 300);
    f.Text(2, 1, "Head2", 400);
    f.Text(3, 1, "Head3", 500);
}

TEST_F(DesignerPreviewCommands, PreviewRunsWithoutTheMouseHookAndLeavesTheDesignerAsItWas) {
    ThreeLayouts(*this);
    const QString scratch = designer::DesignerFile(designer::kPreviewLayoutFile);
    // A user's file of that name in the layout folder is none of the preview's.
    QDir().mkpath(window->LayoutFolder);
    const QString userFile = window->LayoutFolder + "/prv001.rp8";
    {
        QFile f(userFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("user");
    }
    window->Tag = 1;
    const qsizetype objects = window->Surface()->Objects().Count();
    bool hookOff = false, hourglass = false, scratchWritten = false;
    int pages = 0;
    WhenPreviewShows([&](TFrmPrv2& preview) {
        hookOff = !window->Editor()->Installed();
        hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        scratchWritten = QFile::exists(scratch);
        pages = int(preview.MetaPos.size());
        EXPECT_EQ(preview.windowTitle(), "印刷ﾌﾟﾚﾋﾟｭｰ");
        preview.Button1->click();
    });
    window->SpPreClick();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(hookOff);
    EXPECT_TRUE(hourglass);
    EXPECT_TRUE(scratchWritten);
    EXPECT_TRUE(window->Editor()->Installed());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(QFile::exists(scratch));
    EXPECT_FALSE(QFile::exists(designer::DesignerFile(designer::kPreviewPagesFile)));
    QFile f(userFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "user");
    EXPECT_EQ(window->Tag, 1);
    EXPECT_EQ(window->Surface()->Objects().Count(), objects);
    EXPECT_EQ(window->windowTitle(), "レポートエディタ：無題");
    EXPECT_EQ(printerAsked, 0);
    EXPECT_TRUE(pdfAsked.isEmpty());
}

TEST_F(DesignerPreviewCommands, ThePreviewsPrintButtonPrintsTheSamePagesOnce) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    ThreeLayouts(*this);
    pdfFile = world.scratch.file("out.pdf");
    int pages = 0;
    WhenPreviewShows([&](TFrmPrv2& preview) {
        pages = int(preview.MetaPos.size());
        preview.BtnPrt->click();
    });
    window->SpPreClick();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(printerAsked, 0);  // no print dialog
    ASSERT_EQ(pdfAsked.size(), 1);
    EXPECT_TRUE(QFileInfo(pdfAsked[0]).isAbsolute()) << pdfAsked[0].toStdString();
    EXPECT_EQ(QFileInfo(pdfAsked[0]).fileName(), "無題.pdf");
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(PdfPages(pdfFile), pages);
    EXPECT_FALSE(QFile::exists(designer::DesignerFile(designer::kPreviewLayoutFile)));
    EXPECT_TRUE(window->Editor()->Installed());
}

// The PDF file is named after the layout, in the documents folder or,
// without one, in the layout's folder; never in the program's working
// folder.
TEST(DesignerPdfName, ProposedFromTheLayoutsNameInTheDocumentsOrLayoutFolder) {
    ScratchDir dir;
    QDir().mkpath(dir.file("docs"));
    const QString docs = dir.file("docs"), layouts = dir.file("layouts");
    const struct {
        const char* layout;
        QString documents;
        QString expected;
    } cases[] = {
        {"test1.rp8", docs, docs + "/test1.pdf"},
        {"見積.v2.nrp", docs, docs + "/見積.v2.pdf"},
        {"無題", docs, docs + "/無題.pdf"},
        {"test1.rp8", dir.file("no such folder"), layouts + "/test1.pdf"},
        {"test1.rp8", QString(), layouts + "/test1.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designer::ProposedPdfFile(QString::fromUtf8(c.layout), c.documents, layouts), c.expected)
            << c.layout << " " << c.documents.toStdString();
}

// The print dialog asks for the printer and, for the PDF printer, for the
// file, proposed as the save dialog would; what it names is written without
// a second question. Only a dialog that names no file leaves the question
// to the save dialog.
TEST_F(DesignerPreviewCommands, PrintAsksForThePrinterAndThePdfFileOnce) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Case {
        const char* name;
        bool printerOk;
        bool dialogNamesPdf;
        bool pdfNamed;
        int pdfAsks, pdfPages;
    };
    const Case cases[] = {
        {"print dialog cancelled", false, true, true, 0, -1},
        {"printed to the file the print dialog names", true, true, true, 0, 3},
        {"print dialog without a file, save dialog cancelled", true, false, false, 1, -1},
        {"print dialog without a file, save dialog names it", true, false, true, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ThreeLayouts(*this);
        designer::SetPageLayout(window->Page);
        printerAnswer = c.printerOk;
        printDialogNamesPdf = c.dialogNamesPdf;
        pdfFile = c.pdfNamed ? world.scratch.file("print.pdf") : QString();
        window->Action("Print1")->trigger();
        EXPECT_EQ(printerAsked, 1);
        ASSERT_EQ(pdfShown.size(), 1);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        EXPECT_EQ(pdfShown[0], designer::ProposedPdfFile("無題", documents, window->LayoutFolder));
        EXPECT_EQ(pdfAsked.size(), c.pdfAsks);
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(PdfPages(world.scratch.file("print.pdf")), c.pdfPages);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
        QFile::remove(world.scratch.file("print.pdf"));
    }
}

// The system's print dialog itself: its file field shows the proposed PDF
// file, and the file typed there is the one printed, with no dialog after.
TEST_F(DesignerPreviewCommands, TheSystemPrintDialogsPdfFileIsTheOnePrinted) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    window = std::make_unique<TForm1>();
    window->LayoutFolder = world.scratch.file("layouts");
    window->ChoosePdfFile = [this](QWidget*, const QString& proposed) {
        pdfAsked << proposed;
        return world.scratch.file("asked.pdf");
    };
    window->Printer = DefaultDeviceMode(QString());  // the built-in PDF printer
    ThreeLayouts(*this);
    designer::SetPageLayout(window->Page);
    const QString typed = world.scratch.file("typed.pdf");
    QString shown;
    bool answered = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered) return;
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!file || !buttons || !file->isEnabled()) return;
        answered = true;
        shown = file->text();
        file->setText(typed);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    watch.start();
    window->Print1Click();
    watch.stop();
    ASSERT_TRUE(answered);
    EXPECT_EQ(QFileInfo(shown).fileName(), "無題.pdf");
    EXPECT_TRUE(pdfAsked.isEmpty()) << pdfAsked.join('|').toStdString();
    EXPECT_EQ(PdfPages(typed), 3);
    EXPECT_FALSE(QFile::exists(world.scratch.file("asked.pdf")));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(DesignerPreviewCommands, AFailedRunIsToldAndLeavesTheDesignerUsable) {
    struct Case {
        const char* name;
        std::function<void(PreviewFixture&)> arrange;
        bool preview;
    };
    const Case cases[] = {
        {"page file that cannot be made (a folder of its name)",
         [](PreviewFixture&) { QDir().mkpath(designer::DesignerFile(designer::kPreviewPagesFile)); }, true},
        {"layout the reader refuses (font of 2000 points)",
         [](PreviewFixture& f) { f.Text(1, 1, "big")->SetFont({"ＭＳ ゴシック", 2000, 0, Qt::black}); }, true},
        {"PDF in a missing folder",
         [](PreviewFixture& f) { f.pdfFile = f.world.scratch.file("missing/out.pdf"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ThreeLayouts(*this);
        designer::SetPageLayout(window->Page);
        c.arrange(*this);
        WhenPreviewShows([](TFrmPrv2& preview) { preview.Button1->click(); });
        if (c.preview) window->SpPreClick();
        else window->Print1Click();
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(boxes.shown.size(), 1u) << boxes.texts().join('|').toStdString();
        EXPECT_TRUE(window->Editor()->Installed());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(QFile::exists(designer::DesignerFile(designer::kPreviewLayoutFile)));
        QDir().rmdir(designer::DesignerFile(designer::kPreviewPagesFile));
    }
}

TEST_F(DesignerPreviewCommands, ThePrintedPdfHasThePreviewsPagesOnTheLayoutsPaper) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Case {
        int paper;
        QSizeF mm;
    };
    const Case cases[] = {
        {designer::kB4Landscape, {364, 257}},
        {designer::kB5, {182, 257}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        TearDown();
        SetUp();
        ThreeLayouts(*this);
        window->Page.paper = c.paper;
        designer::SetPageLayout(window->Page);
        const int previewPages = int(PreviewPages().size());
        pdfFile = world.scratch.file("paper.pdf");
        window->Print1Click();
        EXPECT_EQ(PdfPages(pdfFile), previewPages);
        const QSizeF size = PdfPageSizeMm(pdfFile);
        EXPECT_NEAR(size.width(), c.mm.width(), 1);
        EXPECT_NEAR(size.height(), c.mm.height(), 1);
        // The texts where the layout puts them: 10 mm margins, the page
        // head at the top margin, the first row below page head (40 mm)
        // and column head (10 mm) of layout 1.
        struct Word {
            const char* text;
            double x, y;
        };
        for (const Word& w : {Word{"Head1", 20, 10}, Word{"Row1", 30, 60}, Word{"Head2", 50, 10},
                              Word{"Head3", 60, 10}}) {
            const QPointF at = PdfWordTopLeftMm(pdfFile, w.text);
            EXPECT_NEAR(at.x(), w.x, 1.0) << w.text;
            EXPECT_NEAR(at.y(), w.y, 2.0) << w.text;
        }
    }
}

}  // namespace
}  // namespace nm::test
