// A bold text of the designer is bold wherever it shows: on the design
// surface, in the preview at each of its zooms and in the printed PDF, in
// "ＭＳ ゴシック" and "ＭＳ 明朝" (faces drawn by the IPA faces, which have
// no bold of their own); the PDF holds its text once, thickened evenly.
#include "designer/preview/preview_fixture.h"
#include "support/ink.h"
#include "support/pdf_tools.h"

#include <QtMath>

#include <algorithm>

namespace nm::test {
namespace {

using DesignerBoldText = PreviewFixture;

const QString kCaption = QStringLiteral("御見積書");

struct Ink {
    int regular = 0;
    int bold = 0;
};

// The label's caption as the surface shows it, without its corner marks.
int SurfaceInk(TNMLabelEx& label) {
    const QImage picture = label.grab().toImage();
    return DarkPixels(picture, picture.rect().adjusted(1, 1, -1, -1));
}

// The regular label's ink on the left of a page picture, the bold label's
// on the right (the page is 210 mm wide; the bold label begins 110 mm in,
// the regular one ends at 100 mm).
Ink PageInk(const QImage& page) {
    const int split = page.width() * 100 / 210;
    return {DarkPixels(page, QRect(0, 0, split, page.height())),
            DarkPixels(page, QRect(split, 0, page.width() - split, page.height()))};
}

TEST_F(DesignerBoldText, IsBoldOnTheSurfaceInThePreviewAndInThePdf) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    struct Case {
        QString face;
        int points;
        bool inkOnPaper;  // the printed ink read at a printer's resolutions
    };
    // 48 points and more are 64 pixels on the screen's pages, drawn by Qt
    // as outlines rather than cached glyphs. The thin strokes of a mincho
    // face are narrower than the thickening on paper at text sizes.
    const Case cases[] = {
        {QStringLiteral("ＭＳ ゴシック"), 14, true},
        {QStringLiteral("ＭＳ 明朝"), 14, true},
        {QStringLiteral("ＭＳ ゴシック"), 48, false},
        {QStringLiteral("ＭＳ 明朝"), 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face.toStdString() + " " + std::to_string(c.points) + " pt");
        TearDown();
        SetUp();
        // 90 x 25 mm each, the regular one 10 mm from the paper's left
        // edge, the bold one 110 mm.
        TNMLabelEx* regular = Text(1, 1, kCaption, 0);
        TNMLabelEx* bold = Text(1, 1, kCaption, 1000);
        for (TNMLabelEx* label : {regular, bold}) {
            label->Size.SetWidth(900), label->Size.SetHeight(250);
            label->resize(340, 95);
        }
        regular->SetFont({c.face, c.points, 0, Qt::black});
        bold->SetFont({c.face, c.points, fsBold, Qt::black});
        std::vector<std::pair<std::string, Ink>> paths;
        paths.push_back({"surface", {SurfaceInk(*regular), SurfaceInk(*bold)}});

        designer::SetPageLayout(window->Page);
        WhenPreviewShows([&](TFrmPrv2& preview) {
            preview.resize(1200, 900);
            for (QToolButton* zoom : {preview.BtnFit, preview.BtnOrg, preview.BtnHaba}) {
                zoom->click();
                paths.push_back({"preview " + zoom->text().toStdString() + " (" +
                                     std::to_string(preview.FZoomScale) + " %)",
                                 PageInk(preview.Image1->grab().toImage())});
            }
            preview.Button1->click();
        });
        window->SpPreClick();
        ASSERT_EQ(paths.size(), 4u);

        pdfFile = world.scratch.file("bold.pdf");
        window->Print1Click();
        const QImage paper = PdfPageImage(pdfFile, 1, 150);
        ASSERT_FALSE(paper.isNull());
        paths.push_back({"PDF", PageInk(paper)});

        for (const auto& [path, ink] : paths) {
            EXPECT_GT(ink.regular, 0) << path;
            EXPECT_GT(ink.bold, ink.regular * 5 / 4) << path << ": regular " << ink.regular << ", bold " << ink.bold;
        }

        // The PDF's text, as a reader copies it, holds each caption once.
        EXPECT_EQ(RunPdfTool("pdftotext", {"-raw", pdfFile, "-"}).count(kCaption), 2);
        // Printed at 600 and 1,200 pixels per inch, the bold caption's ink
        // covers the regular caption's widened by the thickening (1/20 of
        // the height, half on either side) but a pixel: no white inside a
        // stroke.
        if (!c.inkOnPaper) continue;
        QList<QRectF> captions = PdfWordBoxes(pdfFile, kCaption);
        ASSERT_EQ(captions.size(), 2);
        std::sort(captions.begin(), captions.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        for (const int dpi : {600, 1200}) {
            const double scale = dpi / 72.0;  // pixels per point
            const int margin = qCeil(c.points * scale / 20);
            const QRect regularArea = QRect(qFloor(captions[0].left() * scale), qFloor(captions[0].top() * scale),
                                            qCeil(captions[0].width() * scale), qCeil(captions[0].height() * scale))
                                          .adjusted(-margin, -margin, margin, margin);
            const QPoint shift = ((captions[1].topLeft() - captions[0].topLeft()) * scale).toPoint();
            const QImage regularInk =
                PdfPageImage(pdfFile, 1, dpi, regularArea).convertToFormat(QImage::Format_Grayscale8);
            const QImage boldInk =
                PdfPageImage(pdfFile, 1, dpi, regularArea.translated(shift)).convertToFormat(QImage::Format_Grayscale8);
            ASSERT_FALSE(regularInk.isNull() || boldInk.isNull());
            const int radius = int(c.points * scale / 40) - 1;
            EXPECT_EQ(ShortOfWidened(regularInk, regularInk.rect(), {}, boldInk, radius), 0)
                << dpi << " dpi, widened by " << radius;
        }
    }
}

}  // namespace
}  // namespace nm::test
