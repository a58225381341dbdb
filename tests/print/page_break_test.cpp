// The page break of every document on layouts whose first and following
// pages hold different row counts: a page takes the rows of the layout in
// force on it, never those of the page after it, so pages are numbered
// without a gap, every line is printed once, and the carry rows and foot
// texts stand on the pages they belong to.
#include "estimate_report_fixture.h"

#include "print/documents/cost_breakdown_report.h"
#include "print/documents/estimate_tree_report.h"
#include "print/documents/purchase_order_report.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

class PageBreak : public EstimateReportFixture {
protected:
    // Items in print order with their line counts; line g of item k is
    // named "品k-g", amount g, and item 0's first lines call the others.
    void addItems(const std::vector<std::pair<int, int>>& items) {
        for (const auto& [kouNo, lines] : items) addItem(kouNo);
        for (const auto& [kouNo, lines] : items)
            for (int g = 1; g <= lines; ++g) {
                Values more;
                if (kouNo == 0 && g < int(items.size())) more = {{"fHinCD", QString::number(items[g].first)}};
                addPriced(kouNo, g, QStringLiteral("品%1-%2").arg(kouNo).arg(g), g, more);
            }
    }
};

struct PrintedPage {
    int number = 0;
    QStringList rows;  // "品k-g" of a line, "前頁より n" of a carry row, from the top
    QString foot;
};

PrintedPage ReadPage(const QStringList& lines) {
    static const QRegularExpression row(QStringLiteral(R"(^\d+ (品\d+-\d+) 1 \d+$)"));
    PrintedPage page;
    page.number = lines.value(0).section(' ', 0, 0).toInt();
    for (const QString& line : lines.mid(1)) {
        if (const auto m = row.match(line); m.hasMatch()) page.rows << m.captured(1);
        else if (line.startsWith(QStringLiteral("前頁より"))) page.rows << line;
        else if (line.startsWith(QStringLiteral("次頁へ")) || line.startsWith(QStringLiteral("合計"))) page.foot = line.section(' ', 0, 0);
        else if (page.rows.size() > 0) page.rows << QStringLiteral("?") + line;  // anything else in the rows
    }
    return page;
}

// The pages the documents must print: each item from a new page, item 0's
// first page with the rows of layout 1 and every other page with those of
// layout 2, a continuation page of an estimate beginning with the carry row.
QList<PrintedPage> ExpectedPages(const std::vector<std::pair<int, int>>& items, int rows1, int rows2,
                                 bool carries) {
    QList<PrintedPage> pages;
    for (const auto& [kouNo, lines] : items) {
        int g = 1, sum = 0;
        bool first = true;
        while (g <= lines) {
            PrintedPage page;
            page.number = pages.size() + 1;
            int freeSlots = kouNo == 0 && pages.isEmpty() ? rows1 : rows2;
            if (!first && carries) {
                page.rows << QStringLiteral("前頁より %1").arg(sum);
                --freeSlots;
            }
            for (; freeSlots > 0 && g <= lines; --freeSlots, ++g) {
                page.rows << QStringLiteral("品%1-%2").arg(kouNo).arg(g);
                sum += g;
            }
            page.foot = carries ? (g > lines ? QStringLiteral("合計") : QStringLiteral("次頁へ")) : QString();
            pages << page;
            first = false;
        }
    }
    return pages;
}

template <typename Document>
void CheckItemPages(TFrmDbm& dbm, const QString& pageFile, const std::vector<std::pair<int, int>>& items,
                int rows1, int rows2, bool carries) {
    SCOPED_TRACE(testing::Message() << "rows " << rows1 << "/" << rows2);
    EstimateDocument<Document> doc(dbm, pageFile);
    doc.Page.rZenM1 = QStringLiteral("前頁より");
    doc.Page.PgGyo[1] = rows1;
    for (int l = 2; l <= 7; ++l) doc.Page.PgGyo[l] = rows2;
    const QList<QStringList> printed = doc.run();
    const QList<PrintedPage> expected = ExpectedPages(items, rows1, rows2, carries);
    ASSERT_EQ(printed.size(), expected.size());
    for (int p = 0; p < printed.size(); ++p) {
        const PrintedPage page = ReadPage(printed[p]);
        EXPECT_EQ(page.number, expected[p].number) << "page " << p + 1;
        EXPECT_EQ(page.rows, expected[p].rows) << "page " << p + 1;
        EXPECT_EQ(page.foot, expected[p].foot) << "page " << p + 1;
    }
}

template <typename Document>
void CheckAllRowCounts(TFrmDbm& dbm, const QString& pageFile, const std::vector<std::pair<int, int>>& items,
                       bool carries) {
    for (const auto& [rows1, rows2] : {std::pair{24, 34}, std::pair{34, 24}})
        CheckItemPages<Document>(dbm, pageFile, items, rows1, rows2, carries);
}

const std::vector<std::pair<int, int>> kItemZeroAlone = {{0, 70}};
const std::vector<std::pair<int, int>> kItemZeroBeforeCalledItems = {{0, 30}, {1, 40}, {2, 3}};

TEST_F(PageBreak, TheEstimateBreaksAtTheRowsOfEachPage) {
    addItems(kItemZeroAlone);
    CheckAllRowCounts<TFrmQr1>(*dbm, dir.file("prv.dat"), kItemZeroAlone, true);
}

TEST_F(PageBreak, TheEstimateWithCalledItemsBreaksAtTheRowsOfEachPage) {
    addItems(kItemZeroBeforeCalledItems);
    CheckAllRowCounts<TFrmQr1>(*dbm, dir.file("prv.dat"), kItemZeroBeforeCalledItems, true);
}

TEST_F(PageBreak, TheTreeEstimateBreaksAtTheRowsOfEachPage) {
    addItems(kItemZeroAlone);
    CheckAllRowCounts<TFrmQr1s>(*dbm, dir.file("prv.dat"), kItemZeroAlone, true);
}

TEST_F(PageBreak, TheTreeEstimateWithCalledItemsBreaksAtTheRowsOfEachPage) {
    addItems(kItemZeroBeforeCalledItems);
    CheckAllRowCounts<TFrmQr1s>(*dbm, dir.file("prv.dat"), kItemZeroBeforeCalledItems, true);
}

TEST_F(PageBreak, TheCostBreakdownBreaksAtTheRowsOfEachPage) {
    addItems(kItemZeroAlone);
    CheckAllRowCounts<TFrmQr3>(*dbm, dir.file("prv.dat"), kItemZeroAlone, false);
}

TEST_F(PageBreak, TheCostBreakdownWithCalledItemsBreaksAtTheRowsOfEachPage) {
    addItems(kItemZeroBeforeCalledItems);
    CheckAllRowCounts<TFrmQr3>(*dbm, dir.file("prv.dat"), kItemZeroBeforeCalledItems, false);
}

// The material summary and the purchase order over 70 summary rows: the
// first page with the rows of layout 1, the others with those of layout 2;
// the last page filled with empty rows.
template <typename Document>
void CheckSummaryPages(Document& doc, const QString& pageFile, int rows1, int rows2) {
    SCOPED_TRACE(testing::Message() << "rows " << rows1 << "/" << rows2);
    doc.PrevFlg = true;
    doc.PageFileName = pageFile;
    auto& p = doc.Page;
    p.Qr0_Page_TopMargin = 100;
    p.Qr0_Page_LeftMargin = 100;
    p.PgSta = p.PgInt = 1;
    for (int l = 1; l <= 7; ++l) {
        p.PgHHeight[l] = 200;
        p.PgDHeight[l] = 50;
        p.PgFHeight[l] = 100;
        p.PgGyo[l] = l == 1 ? rows1 : rows2;
        p.PgHeadNo[l] = p.PgGHeadNo[l] = p.PgDetailNo[l] = p.PgFootNo[l] = 1;
    }
    // Page number in the head; code and name in the rows.
    const std::pair<const char*, int> labels[] = {{"KPr11002", 0}, {"KPr21068", 0}, {"KPr21026", 200}};
    for (const auto& [name, left] : labels) {
        auto* label = new TNMLabelEx(name[3] == '1' ? doc.NMBand1 : doc.NMBand2);
        label->setObjectName(QString::fromLatin1(name));
        label->Size.SetLeft(int16_t(left));
        label->Size.SetWidth(150);
        label->Size.SetHeight(40);
    }
    SummaryGrid grid;
    for (int row = 1; row <= 70; ++row) {
        grid.SetCell(summary_col::kCode, row, QStringLiteral("C%1").arg(row));
        grid.SetCell(summary_col::kName, row, QStringLiteral("材%1").arg(row));
        grid.SetCell(summary_col::kEstQty, row, QStringLiteral("1"));
        grid.SetCell(summary_col::kPrice, row, QStringLiteral("10"));
        grid.SetCell(summary_col::kAmount, row, QStringLiteral("10"));
    }
    doc.Grid = &grid;
    doc.PrintMyReport();
    QList<QStringList> expected;
    for (int row = 1, page = 0; row <= 70; ++page) {
        QStringList lines{QString::number(page + 1)};
        for (int slot = 0; slot < (page == 0 ? rows1 : rows2) && row <= 70; ++slot, ++row)
            lines << QStringLiteral("C%1 材%1").arg(row);
        expected << lines;
    }
    QList<QStringList> printed;
    for (const QStringList& primitives : PagePrimitives(pageFile, doc.PreviewPages)) printed << TextLines(primitives);
    EXPECT_EQ(printed, expected);
}

TEST_F(PageBreak, TheSummaryDocumentsBreakAtTheRowsOfEachPage) {
    for (const auto& [rows1, rows2] : {std::pair{24, 34}, std::pair{34, 24}}) {
        RecordedRun<TFrmQr2> summary;
        CheckSummaryPages(summary, dir.file("prv.dat"), rows1, rows2);
        RecordedRun<TFrmQr6> order(*dbm);
        CheckSummaryPages(order, dir.file("prv.dat"), rows1, rows2);
    }
}

// A layout whose pages hold no rows would take no line on any page: the
// walk ends after the first page, its head and foot, instead of adding
// pages for ever.
template <typename Document>
QList<QStringList> PagesWithoutRows(TFrmDbm& dbm, const QString& pageFile) {
    EstimateDocument<Document> doc(dbm, pageFile);
    for (int l = 1; l <= 7; ++l) doc.Page.PgGyo[l] = 0;
    return doc.run();
}

TEST_F(PageBreak, ALayoutWithoutRowsEndsTheEstimatesWalk) {
    addItems(kItemZeroBeforeCalledItems);
    for (const QList<QStringList>& pages : {PagesWithoutRows<TFrmQr1>(*dbm, dir.file("prv.dat")),
                                            PagesWithoutRows<TFrmQr1s>(*dbm, dir.file("prv.dat"))}) {
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].last(), QStringLiteral("次頁へ 0 0"));
    }
}

}  // namespace
