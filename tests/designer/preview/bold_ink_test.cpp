// A bold text of the designer is bold wherever it shows: on the design
// surface, in the preview at each of its zooms and in the printed PDF, in
// "ＭＳ ゴシック" and "ＭＳ 明朝" (faces drawn by the IPA faces, which have
// no bold of their own).
#include "designer/preview/preview_fixture.h"
#include "support/ink.h"
#include "support/pdf_tools.h"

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
    };
    // 48 points and more are 64 pixels on the screen's pages, drawn by Qt
    // as outlines rather than cached glyphs.
    const Case cases[] = {
        {QStringLiteral("ＭＳ ゴシック"), 14},
        {QStringLiteral("ＭＳ 明朝"), 14},
        {QStringLiteral("ＭＳ ゴシック"), 48},
        {QStringLiteral("ＭＳ 明朝"), 60},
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
    }
}

}  // namespace
}  // namespace nm::test
