// The PDF printer: paper sizes, embedded Japanese fonts, refused set-ups,
// and the Japanese face that stands in for a missing one.
#include "device/device_fonts.h"
#include "device/device_mode.h"
#include "device/printer_device.h"
#include "support/pdf_tools.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

using namespace nm;

namespace {

// Prints the text on one page into out.pdf in the scratch folder and returns that path, or an
// empty string when Begin refuses the set-up; the set-up is taken by value, so the caller's copy
// keeps its own pdfFile.
QString PrintOnePage(const test::ScratchDir& dir, PrintJobSetup setup, const QString& text) {
    setup.pdfFile = dir.file("out.pdf");
    QString error;
    // Begin gives a null device when it refuses the set-up and writes the reason into error, which
    // this helper drops.
    auto printer = PrinterDevice::Begin(setup, &error);
    if (!printer) return QString();
    DeviceFont font;
    // The tests expect this face name to resolve to an installed IPA face, which the embedding
    // test looks for in the PDF.
    font.name = QStringLiteral("ＭＳ 明朝");
    printer->SetFont(font);
    printer->SetFontSize(12);
    printer->SetBrush(Qt::NoBrush);
    // 20 / 25.4 × 600 ≈ 472.4, which is taken as 472 device units on both axes.
    printer->TextOut(472, 472, text);  // 20 mm from the paper edges at 600 dpi
    printer->End();
    return setup.pdfFile;
}

// Captures log messages of the device category while alive.
struct LogCapture {
    // Clears the shared list so each capture starts empty, then installs its own handler and keeps
    // the one it replaced.
    LogCapture() {
        messages().clear();
        // The lambda captures nothing, so it converts to the plain function pointer
        // QtMessageHandler; for that reason the list lives in a static accessor and not in a
        // member.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& ctx, const QString& msg) {
            // Messages of any other category are dropped and are not passed on to the previous
            // handler.
            if (QString(ctx.category) == "nm.device") messages() << msg;
        });
    }
    // Puts the replaced handler back, so only messages sent while the capture is alive are
    // collected.
    ~LogCapture() { qInstallMessageHandler(previous); }
    static QStringList& messages() {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
};

}  // namespace

// Each paper must give a PDF page within half a millimetre of its size; A3 is printed landscape,
// so it expects 420 × 297 where portrait would give 297 × 420.
TEST(PdfPrinter, PrintsOnTheJapanesePaperSizes) {
    if (!test::HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Case { int paper; bool landscape; double w, h; };
    const Case cases[] = {
        {kPaperB5, false, 182, 257}, {kPaperB4, false, 257, 364},
        {kPaperA4, false, 210, 297}, {kPaperA3, true, 420, 297},
    };
    for (const Case& c : cases) {
        // A fresh scratch folder for each case keeps each case's out.pdf apart.
        test::ScratchDir dir;
        PrintJobSetup setup;
        setup.paperNumber = c.paper;
        setup.landscape = c.landscape;
        const QSizeF size = test::PdfPageSizeMm(PrintOnePage(dir, setup, "x"));
        EXPECT_NEAR(size.width(), c.w, 0.5) << c.paper;
        EXPECT_NEAR(size.height(), c.h, 0.5) << c.paper;
    }
}

TEST(PdfPrinter, UserSizesAndUnknownPapers) {
    if (!test::HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    test::ScratchDir dir;
    PrintJobSetup user;
    user.paperNumber = kPaperUser;
    // The sizes are in tenths of a millimetre: 2540 gives 254 mm and 2794 gives 279.4 mm.
    user.paperWidth = 2540;   // 10 x 11 inches
    user.paperLength = 2794;
    QSizeF size = test::PdfPageSizeMm(PrintOnePage(dir, user, "x"));
    EXPECT_NEAR(size.width(), 254, 0.5);
    EXPECT_NEAR(size.height(), 279.4, 0.5);

    // Begin refuses each of these, a zero or negative width and a zero length, before anything is
    // printed.
    for (auto [w, l] : {std::pair{0, 2000}, std::pair{-10, 2000}, std::pair{1000, 0}}) {
        // Copying user keeps the paper number at kPaperUser, so only the size is wrong.
        PrintJobSetup bad = user;
        bad.paperWidth = w, bad.paperLength = l;
        bad.pdfFile = dir.file("bad.pdf");
        QString error;
        EXPECT_EQ(PrinterDevice::Begin(bad, &error), nullptr);
        EXPECT_EQ(error, QStringLiteral("用紙サイズが正しくありません。"));
    }

    // The capture starts here, so only messages from printing on the unknown paper number are
    // collected.
    LogCapture log;
    PrintJobSetup unknown;
    // A number outside the printer interface's paper table.
    unknown.paperNumber = 999;
    size = test::PdfPageSizeMm(PrintOnePage(dir, unknown, "x"));
    EXPECT_GT(size.width(), 0);  // the printer's own paper
    // Printing goes ahead on the printer's own paper, and the device log names the unknown number
    // 999.
    EXPECT_FALSE(LogCapture::messages().filter("999").isEmpty());
}

TEST(PdfPrinter, EmbedsTheJapaneseFontAndPlacesTextByMillimetres) {
    if (!test::HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    test::ScratchDir dir;
    PrintJobSetup setup;
    setup.paperNumber = kPaperB5;
    const QString pdf = PrintOnePage(dir, setup, QStringLiteral("御見積書"));
    const QString fonts = test::RunPdfTool("pdffonts", {pdf});
    ASSERT_TRUE(fonts.contains("IPA")) << fonts.toStdString();
    // pdffonts prints one line per font, and every line that names an IPA face must read yes in
    // its embedded column.
    for (const QString& line : fonts.split('\n').filter("IPA"))
        EXPECT_TRUE(line.contains(" yes ")) << line.toStdString();  // embedded
    const QPointF at = test::PdfWordTopLeftMm(pdf, QStringLiteral("御見積書"));
    // The word's top left is measured in millimetres from the page corner and must match the 20 mm
    // placed by PrintOnePage; the vertical tolerance is wider than the horizontal one.
    EXPECT_NEAR(at.x(), 20, 0.3);
    EXPECT_NEAR(at.y(), 20, 1.0);
}

// Full-width MS names and their P variants map to the matching IPA faces, and so does an English
// MS name; an IPA name comes back unchanged, and an unknown name falls back to IPAGothic.
TEST(DeviceFonts, MissingFacesFallBackToInstalledJapaneseFaces) {
    LogCapture log;
    struct Case { QString face; QString expected; };
    const Case cases[] = {
        {QStringLiteral("ＭＳ 明朝"), "IPAMincho"},
        {QStringLiteral("ＭＳ Ｐ明朝"), "IPAPMincho"},
        {QStringLiteral("ＭＳ ゴシック"), "IPAGothic"},
        {QStringLiteral("ＭＳ Ｐゴシック"), "IPAPGothic"},
        {QStringLiteral("MS PMincho"), "IPAPMincho"},
        {QStringLiteral("NoSuchFace"), "IPAGothic"},
        {QStringLiteral("IPAMincho"), "IPAMincho"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveFontFamily(c.face), c.expected) << c.face.toStdString();
    // Exactly one device message names the unknown face, and that message also names IPAGothic,
    // the face used instead.
    const QStringList said = LogCapture::messages().filter("NoSuchFace");
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("IPAGothic"));
}

TEST(DeviceMode, ThePrinterSetUpKeepsPaperOrientationAndCopies) {
    // Paper numbers beyond the four named ones come from the printer
    // interface's table; 39 (US fanfold) is wider than high.
    const auto fanfold = PageSizeForPaper(39);
    // PageSizeForPaper gives an empty result for a number it does not know, such as 0.
    ASSERT_TRUE(fanfold);
    EXPECT_GT(fanfold->size(QPageSize::Millimeter).width(), fanfold->size(QPageSize::Millimeter).height());
    EXPECT_FALSE(PageSizeForPaper(0));

    // The built-in PDF printer offers the four papers of the layouts.
    std::vector<int> numbers;
    // An empty printer name asks for the built-in PDF printer's papers, which must come in the
    // order A3, A4, B4, B5.
    for (const PrinterPaper& p : PrinterPapers(QString())) numbers.push_back(p.number);
    EXPECT_EQ(numbers, (std::vector<int>{kPaperA3, kPaperA4, kPaperB4, kPaperB5}));

    // What the set-up dialog's printer holds comes back as it was set.
    DeviceMode mode;
    mode.paperNumber = kPaperB4;
    mode.landscape = true;
    mode.copies = 3;
    QPrinter printer(QPrinter::HighResolution);
    ApplyDeviceMode(printer, mode);
    // DeviceModeOf reads the printer's settings back on top of the DeviceMode passed as its second
    // argument.
    const DeviceMode back = DeviceModeOf(printer, DeviceMode{});
    EXPECT_TRUE(back.printerName.isEmpty());
    EXPECT_EQ(back.paperNumber, kPaperB4);
    EXPECT_TRUE(back.landscape);
    EXPECT_EQ(back.copies, 3);
    // B4 portrait is 257 × 364 mm, so the landscape mode reports it as 364 × 257.
    EXPECT_EQ(ReportedPage(back).toSize(), QSize(364, 257));
    EXPECT_TRUE(back.pdfFile.isEmpty());
    // The PDF printer's file too, which the print dialog shows and edits.
    mode.pdfFile = QStringLiteral("/tmp/見積.pdf");
    QPrinter named(QPrinter::HighResolution);
    ApplyDeviceMode(named, mode);
    EXPECT_EQ(named.outputFileName(), mode.pdfFile);
    EXPECT_EQ(DeviceModeOf(named, DeviceMode{}).pdfFile, mode.pdfFile);
}
