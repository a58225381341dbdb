// The material summary document: rows page by page with empty rows to the
// foot, the name split into its items, grouping of repeated names, zero
// amounts and the rows without numbers.
#include "print/documents/material_summary_report.h"

#include "layoutobjects/label_ex.h"
#include "recorded_pages.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

// Runs the TFrmQr2 summary document against a fixed layout. All seven layouts share one page
// geometry, and the layout has a head label, six detail items, a bar label and a foot label. The
// document's Grid points at the member grid. A test fills the grid through addRow and then calls
// run, which prints into the preview file and reads each page back as text lines.
class SummaryDocument : public RecordedRun<TFrmQr2> {
public:
    explicit SummaryDocument(const QString& pageFile) {
        // PrevFlg together with PageFileName sends the printed pages into the scratch file that
        // run reads back.
        PrevFlg = true;
        PageFileName = pageFile;
        HinUBFlg = false;
        auto& p = Page;
        p.Qr0_Page_TopMargin = 100;
        p.Qr0_Page_LeftMargin = 100;
        // The grouping cases expect this text in place of a name repeated from the row above.
        p.rRepStr = QStringLiteral("〃");
        // The page arrays are indexed from 1. Giving all seven layouts 20 rows makes the first and
        // following pages break alike, so 25 rows print as 20 and 5.
        for (int l = 1; l <= 7; ++l) {
            p.PgHHeight[l] = 200;
            p.PgDHeight[l] = 50;
            p.PgFHeight[l] = 100;
            p.PgGyo[l] = 20;
            p.PgHeadNo[l] = p.PgGHeadNo[l] = p.PgDetailNo[l] = p.PgFootNo[l] = 1;
        }
        // Every page's first text line is what this head item prints, the page number the tests
        // compare with.
        add(NMBand1, "KPr11002", 0, 50);
        // Detail items ordered by left edge. The expected lines show code, the name's parts,
        // amount and quantity, and never the price 600 that addRow passes.
        add(NMBand2, "KPr21068", 0, 0);
        add(NMBand2, "KPr21026", 100, 0);
        add(NMBand2, "KPr21150", 300, 0);
        add(NMBand2, "KPr21323", 450, 0);
        add(NMBand2, "KPr21030", 600, 0);
        add(NMBand2, "KPr21027", 750, 0);
        // The bar closes each material row. It is also the only text of each empty row that fills
        // out the last page.
        add(NMBand2, "LPr21001", 900, 0)->SetCaption(QStringLiteral("｜"));
        // Its name carries band digit 3 although it sits in NMBand2. The tests find its text as
        // the last line of every page.
        add(NMBand2, "LPr31001", 0, 10)->SetCaption(QStringLiteral("以上"));
        Grid = &grid;
    }

    // Creates a 150 by 40 label with the band as its parent, so the band deletes it. The label is
    // returned so the caller may set a caption.
    TNMLabelEx* add(QWidget* band, const char* name, int left, int top) {
        auto* label = new TNMLabelEx(band);
        label->setObjectName(name);
        label->Size.SetLeft(int16_t(left));
        label->Size.SetTop(int16_t(top));
        label->Size.SetWidth(150);
        label->Size.SetHeight(40);
        return label;
    }

    // A material row: code, name, estimate quantity, price, amount.
    void addRow(const QString& code, const QString& name, const QString& qty = "2",
                const QString& price = "600", const QString& amount = "1200") {
        // Appends at the current row count. The tests set the count to 1 before adding, so the
        // first material lands in row 1 and, as the 25-row test needs, each further call a row
        // below.
        const int row = grid.RowCount();
        grid.SetCell(summary_col::kCode, row, code);
        grid.SetCell(summary_col::kName, row, name);
        grid.SetCell(summary_col::kEstQty, row, qty);
        grid.SetCell(summary_col::kPrice, row, price);
        grid.SetCell(summary_col::kAmount, row, amount);
    }

    // Prints the whole document into the preview file, then turns each recorded page into its text
    // lines, one QStringList per page.
    QList<QStringList> run() {
        PrintMyReport();
        QList<QStringList> pages;
        for (const QStringList& primitives : PagePrimitives(PageFileName, PreviewPages))
            pages << TextLines(primitives);
        return pages;
    }

    SummaryGrid grid;
};

// 25 rows at 20 per page: page 2 holds rows 21 to 25 and then 15 bars. Both pages therefore fill
// 20 slots and put the foot at the same height.
TEST(MaterialSummaryReport, RowsPastTheFirstPageFollowWithEmptyRowsAndTheFoot) {
    ScratchDir dir;
    SummaryDocument doc(dir.file("prv.dat"));
    doc.grid.SetRowCount(1);
    for (int i = 1; i <= 25; ++i) doc.addRow(QStringLiteral("C%1").arg(i), QStringLiteral("品%1").arg(i));
    const QList<QStringList> pages = doc.run();
    ASSERT_EQ(pages.size(), 2);
    QStringList first{"1"}, second{"2"};
    for (int i = 1; i <= 20; ++i) first << QStringLiteral("C%1 品%1 1200 2 ｜").arg(i);
    for (int i = 21; i <= 25; ++i) second << QStringLiteral("C%1 品%1 1200 2 ｜").arg(i);
    for (int i = 0; i < 15; ++i) second << QStringLiteral("｜");
    first << QStringLiteral("以上");
    second << QStringLiteral("以上");
    EXPECT_EQ(pages[0], first);
    EXPECT_EQ(pages[1], second);
    // The foot stands under the twentieth row on both pages.
    const auto footY = [&](int page) {
        for (const PlacedText& t : PlacedTexts(PagePrimitives(doc.PageFileName, doc.PreviewPages)[page]))
            if (t.text == QStringLiteral("以上")) return t.y;
        return -1;
    };
    EXPECT_EQ(footY(0), footY(1));
}

// With the row count 1 and no material, the document prints one page with no text at all, not even
// the page number or the foot.
TEST(MaterialSummaryReport, AGridWithoutRowsGivesOneWhitePage) {
    ScratchDir dir;
    SummaryDocument doc(dir.file("prv.dat"));
    doc.grid.SetRowCount(1);
    const QList<QStringList> pages = doc.run();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].isEmpty());
}

TEST(MaterialSummaryReport, NamesSplitGroupAndAmountsFollowTheLayout) {
    struct Case {
        const char* what;
        bool group;
        int kin0;
        std::vector<std::array<const char*, 5>> rows;  // code, name, qty, price, amount
        QStringList lines;
    };
    // Each case sets GrpMeiFlg and rKin0 and compares the text rows. Underscores split a name into
    // up to three items, and grouping shows 〃 for a name equal to the row above. A zero row shows
    // one number under rKin0 1 but two under rKin0 0, and empty numbers print nothing.
    const Case cases[] = {
        {"name parts", false, 0,
         {{"A", "配管_継手_ソケット", "2", "600", "1200"}, {"B", "管_継手", "2", "600", "1200"},
          {"C", "管", "2", "600", "1200"}},
         {"1", "A 配管 継手 ソケット 1200 2 ｜", "B 管 継手 1200 2 ｜", "C 管 1200 2 ｜"}},
        {"grouping", true, 0,
         {{"A", "管", "2", "600", "1200"}, {"B", "管", "2", "600", "1200"}, {"C", "弁", "2", "600", "1200"}},
         {"1", "A 管 1200 2 ｜", "B 〃 1200 2 ｜", "C 弁 1200 2 ｜"}},
        {"zero amounts", false, 1,
         {{"A", "管", "0", "600", "0"}, {"B", "管", "2", "600", "1200"}},
         {"1", "A 管 0 ｜", "B 管 1200 2 ｜"}},
        {"zero amounts shown", false, 0, {{"A", "管", "0", "600", "0"}}, {"1", "A 管 0 0 ｜"}},
        {"a row without numbers", false, 0, {{"H", "見出し", "", "", ""}}, {"1", "H 見出し ｜"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        SummaryDocument doc(dir.file("prv.dat"));
        doc.GrpMeiFlg = c.group;
        doc.Page.rKin0 = c.kin0;
        doc.grid.SetRowCount(1);
        for (const auto& r : c.rows)
            doc.addRow(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), r[2], r[3], r[4]);
        const QList<QStringList> pages = doc.run();
        ASSERT_EQ(pages.size(), 1);
        QStringList lines = pages[0];
        // Dropping the lone bars and the foot leaves the page number and the rows that carry
        // material. A bar at the end of a row stays part of that row's line.
        lines.removeAll(QStringLiteral("｜"));
        lines.removeAll(QStringLiteral("以上"));
        EXPECT_EQ(lines, c.lines);
    }
}

// 22 rows of one name: 〃 follows within a page, but the first row of page 2 shows the name again.
TEST(MaterialSummaryReport, GroupingShowsTheNameAgainOnANewPage) {
    ScratchDir dir;
    SummaryDocument doc(dir.file("prv.dat"));
    doc.GrpMeiFlg = true;
    doc.grid.SetRowCount(1);
    for (int i = 1; i <= 22; ++i) doc.addRow(QStringLiteral("C%1").arg(i), QStringLiteral("管"));
    const QList<QStringList> pages = doc.run();
    ASSERT_EQ(pages.size(), 2);
    // Index 0 is the page number, so index 1 is the first row.
    EXPECT_EQ(pages[0][1], QStringLiteral("C1 管 1200 2 ｜"));
    EXPECT_EQ(pages[0][2], QStringLiteral("C2 〃 1200 2 ｜"));
    EXPECT_EQ(pages[1][1], QStringLiteral("C21 管 1200 2 ｜"));
    EXPECT_EQ(pages[1][2], QStringLiteral("C22 〃 1200 2 ｜"));
}

}  // namespace
