// The designer's preview as pages: which page layouts give a page, which
// layout fills each band of it, its rows, and the texts its print items
// show.
#include "designer/preview/preview_fixture.h"
#include "layoutobjects/device_geometry.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

#include <QRegularExpression>

namespace nm::test {
namespace {

using DesignerPreview = PreviewFixture;

// Layout 1: page head, detail row and page foot, 5 rows per page.
void LayoutOne(PreviewFixture& f) {
    f.Text(1, 1, "頭1");
    f.Text(1, 2, "行1");
    f.Text(1, 3, "足1");
}

TEST_F(DesignerPreview, PagesByLayoutsInUse) {
    struct Case {
        const char* name;
        std::function<void(PreviewFixture&)> layout;
        QStringList pages;
    };
    const Case cases[] = {
        {"only layout 1", [](PreviewFixture& f) { LayoutOne(f); }, {"頭1 行1×5 足1"}},
        {"layout 2 with a page head of its own, 3 rows",
         [](PreviewFixture& f) {
             LayoutOne(f);
             f.SetRows(2, 3);
             f.Text(2, 1, "頭2");
         },
         {"頭1 行1×5 足1", "頭2 行1×3 足1"}},
        {"layouts named without objects add no page",
         [](PreviewFixture& f) {
             LayoutOne(f);
             f.UseLayout(3, 4);
             f.UseLayout(5, 2);
         },
         {"頭1 行1×5 足1"}},
        {"pages in layout order; layout 3 takes layout 2's detail with its own rows",
         [](PreviewFixture& f) {
             LayoutOne(f);
             f.UseLayout(3, 4);
             f.UseLayout(4, 2);
             f.Text(4, 3, "足4");
             f.Text(3, 1, "頭3");
             f.Text(2, 2, "行2");
         },
         {"頭1 行1×5 足1", "頭1 行2×5 足1", "頭3 行2×4 足1", "頭1 行2×2 足4"}},
        {"layout 3 takes layout 1's detail when layout 2 has none",
         [](PreviewFixture& f) {
             LayoutOne(f);
             f.UseLayout(3, 2);
             f.Text(3, 1, "頭3");
         },
         {"頭1 行1×5 足1", "頭3 行1×2 足1"}},
        {"layout 1 without rows: a cover page, then the others",
         [](PreviewFixture& f) {
             LayoutOne(f);
             f.SetRows(1, 0);
             f.Text(2, 1, "頭2");
         },
         {"頭1", "頭2 行1×5 足1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.layout(*this);
        QStringList pages;
        for (const QStringList& page : PreviewPages()) pages << Compact(page);
        EXPECT_EQ(pages, c.pages);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    }
}

TEST_F(DesignerPreview, CoverPageDrawsTheDetailGridsWithoutRows) {
    LayoutOne(*this);
    SetRows(1, 0);
    auto* grid = AddObject<TNMMeisaiGridEx>(*window, "MPrt19", 2);
    grid->SetColCount(2);
    grid->SetRowCount(4);
    grid->Size.SetWidth(600), grid->Size.SetHeight(400);
    const QList<QStringList> pages = PreviewPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(Compact(pages[0]), "頭1");
    // The grid's rules across its width (60 mm).
    const QRegularExpression across(R"(^line (\d+),(\d+)-(\d+),\2 )");
    int rules = 0;
    for (const QString& line : pages[0])
        if (const auto m = across.match(line); m.hasMatch() && m.captured(3).toInt() - m.captured(1).toInt() == MmToDeviceX(96, 600))
            ++rules;
    EXPECT_GE(rules, 2) << pages[0].join('\n').toStdString();
}

// The clip rectangle set just before the text's line, or none.
QString ClipBefore(const QStringList& primitives, const QString& text) {
    for (qsizetype i = 1; i < primitives.size(); ++i)
        if (primitives[i].startsWith("text ") && primitives[i].contains('"' + text + '"'))
            return primitives[i - 1].startsWith("clip ") ? primitives[i - 1].mid(5) : QString();
    return "(no text)";
}

TEST_F(DesignerPreview, PrintItemsShowTheirSampleTexts) {
    window->Page.pageNumberStyle = 1;  // "(n)"
    window->Page.pgSta = window->Page.pgInt = "1";
    UseLayout(3, 2);
    for (int layout = 1; layout <= 3; ++layout) Item(layout, 1, 2, 500);
    Text(1, 1, "頭1");
    TNMLabelEx* amount = Item(1, 2, 11, 0);  // sample 99999999999, separators and yen
    amount->SetShowKanma(true), amount->SetShowYen(true);
    amount->Size.SetWidth(600);
    TNMLabelEx* cut = Item(1, 1, 12, 1000);  // the same sample in a box too narrow for it
    cut->SetShowKanma(true), cut->SetShowYen(true);
    cut->Size.SetWidth(150);
    Item(1, 3, 26);  // "品    名"
    const QList<QStringList> pages = PreviewPages();
    ASSERT_EQ(pages.size(), 3);

    struct Case {
        int page;
        const char* texts;
    };
    const Case cases[] = {
        {0, "(1) 頭1 ¥99,999,999,999×6 品    名"},  // one in the page head, five rows
        // Layouts 2 and 3 have page heads of their own; the page number
        // item of layout 3 keeps its sample; rows and foot come from
        // layout 1.
        {1, "(2) ¥99,999,999,999×5 品    名"},
        {2, "(9999) ¥99,999,999,999×2 品    名"},
    };
    for (const Case& c : cases) EXPECT_EQ(Compact(pages[c.page]), c.texts) << c.page + 1;

    // One line of text is cut at its box's edge, not shrunk: the narrow
    // amount is clipped to 15 mm within the page head's clip and keeps the
    // item's font (9 points: 12 pixels at 96 dpi).
    const QStringList clip = ClipBefore(pages[0], "¥99,999,999,999").split(',');
    ASSERT_EQ(clip.size(), 4) << clip.join(',').toStdString();
    const int left = MmToDeviceX(96, window->Page.Qr1_Page_LeftMargin + 1000);
    EXPECT_EQ(clip[0].toInt(), left);
    EXPECT_EQ(clip[2].toInt(), left + MmToDeviceX(96, 150));
    for (const QString& line : pages[0].filter("\"¥99,999,999,999\""))
        EXPECT_TRUE(line.contains("/12 ")) << line.toStdString();
}

TEST_F(DesignerPreview, CaptionsBreakOnlyAtLineBreaksAndPicturesFillTheirBox) {
    TNMLabelEx* twoLines = Text(1, 1, "上段\r\n下段");
    twoLines->SetWordWrap(true);
    TNMLabelEx* wrapped = Text(1, 1, "あいうえおかきくけこ", 400);
    wrapped->SetWordWrap(true);
    wrapped->Size.SetWidth(80);  // room for two characters
    auto* image = AddObject<TNMImageEx>(*window, "IPrt15", 2);
    image->Size.SetLeft(700), image->Size.SetTop(10), image->Size.SetWidth(200), image->Size.SetHeight(50);
    image->LoadPicture(SamplePicture());  // 3 x 2 pixels: its proportions differ from the box's
    const QList<QStringList> pages = PreviewPages();
    ASSERT_EQ(pages.size(), 1);
    const QList<PlacedText> texts = PlacedTexts(pages[0]);
    QStringList shown;
    for (const PlacedText& t : texts) shown << t.text;
    EXPECT_EQ(shown, QStringList({"上段", "下段", "あいうえおかきくけこ"}));
    ASSERT_EQ(texts.size(), 3);
    EXPECT_GT(texts[1].y, texts[0].y);
    // The one-line caption is cut at its box.
    EXPECT_EQ(ClipBefore(pages[0], "あいうえおかきくけこ").split(',').value(2).toInt() -
                  ClipBefore(pages[0], "あいうえおかきくけこ").split(',').value(0).toInt(),
              MmToDeviceX(96, 80));
    // Every detail row draws the picture stretched over its whole box.
    const QStringList pictures = pages[0].filter(QRegularExpression("^picture "));
    ASSERT_EQ(pictures.size(), 5);
    const QStringList box = pictures[0].split(' ')[1].split(',');
    EXPECT_EQ(box[2].toInt() - box[0].toInt(), MmToDeviceX(96, 200));
    EXPECT_EQ(box[3].toInt() - box[1].toInt(), MmToDeviceY(96, 50));
}

}  // namespace
}  // namespace nm::test
