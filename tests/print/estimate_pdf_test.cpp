// The estimate printed on the built-in PDF printer: an estimate of three
// construction items and forty lines, read back from the PDF; the foot of
// every item's last page shows the item's total and the page totals add up
// to it.
#include "estimate_report_fixture.h"

#include "support/pdf_tools.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

class EstimatePdf : public EstimateReportFixture {};

TEST_F(EstimatePdf, FootTotalsOnThePaperAreTheEstimates) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    addItem(0);
    addItem(1);
    addItem(2);
    int item1 = 0, item2 = 0;
    for (int g = 1; g <= 20; ++g) {
        addPriced(1, g, QStringLiteral("配管材%1").arg(g), 1000 + 37 * g);
        item1 += 1000 + 37 * g;
    }
    for (int g = 1; g <= 16; ++g) {
        addPriced(2, g, QStringLiteral("電気材%1").arg(g), 500 + 11 * g);
        item2 += 500 + 11 * g;
    }
    addPriced(0, 1, "配管工事", item1, {{"fHinCD", "1"}});
    addPriced(0, 2, "電気工事", item2, {{"fHinCD", "2"}});
    addPriced(0, 3, "諸経費", 3000);
    addLine(0, 4, {{"fMei", "以上"}, {"fGyoKu", 6}});
    const int estimate = item1 + item2 + 3000;
    EstimateDocument<TFrmQr1> doc(*dbm, dir.file("prv.dat"));
    doc.PrevFlg = false;
    doc.PdfFileName = dir.file("estimate.pdf");
    doc.Page.rZenM1 = QStringLiteral("前頁より");
    doc.PrintMyReport();
    ASSERT_EQ(doc.Tag, kRunActive);
    const QString info = RunPdfTool("pdfinfo", {doc.PdfFileName});
    const int pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toInt();
    // Item 0 on one page; 20 lines on 5 rows a page with a carried row on
    // each continuation page: 5 pages; 16 lines: 4 pages.
    ASSERT_EQ(pages, 1 + 5 + 4);
    // Foot: text, running total (blank), page total, the item's total.
    static const QRegularExpression foot(R"((次頁へ|合計)\s+(\d+)\s+(\d+)(?:\s+(\d+))?)");
    std::vector<int> itemTotals;
    int pageSum = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString text = RunPdfTool("pdftotext", {"-layout", "-f", QString::number(p), "-l",
                                                      QString::number(p), doc.PdfFileName, "-"});
        const auto m = foot.match(text);
        ASSERT_TRUE(m.hasMatch()) << p << text.toStdString();
        pageSum += m.captured(3).toInt();
        if (m.captured(1) == QStringLiteral("合計")) {
            EXPECT_EQ(m.captured(2).toInt(), pageSum) << "page " << p;
            itemTotals.push_back(m.captured(4).toInt());
            pageSum = 0;
        }
    }
    EXPECT_EQ(itemTotals, (std::vector<int>{estimate, item1, item2}));
}

}  // namespace
