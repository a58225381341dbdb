// The purchase order document: kind headings and rows without code take no
// row, row numbers run across the pages, the destination comes from
// M6HAT.db, the last page is filled to its foot, the foot shows the order's
// running totals under the layout's next-page text and, on the last page,
// its last-page text, and leaves the estimate's other foot items blank.
#include "app/calc/calc_master_fixture.h"
#include "layoutobjects/label_ex.h"
#include "print/documents/purchase_order_report.h"
#include "recorded_pages.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

class OrderDocument : public RecordedRun<TFrmQr6> {
public:
    OrderDocument(TFrmDbm& dbm, const QString& pageFile) : RecordedRun<TFrmQr6>(dbm) {
        PrevFlg = true;
        PageFileName = pageFile;
        HinUBFlg = false;
        auto& p = Page;
        p.RepKind = 5;
        p.Qr0_Page_TopMargin = 100;
        p.Qr0_Page_LeftMargin = 100;
        for (int l = 1; l <= 7; ++l) {
            p.PgHHeight[l] = 100;
            p.PgDHeight[l] = 50;
            p.PgFHeight[l] = 100;
            p.PgGyo[l] = 3;
            p.PgHeadNo[l] = p.PgGHeadNo[l] = p.PgDetailNo[l] = p.PgFootNo[l] = 1;
        }
        p.PgSta = 1;
        p.PgInt = 1;
        add(NMBand1, "KPr11002", 0, 0);
        add(NMBand1, "KPr11142", 200, 0);
        add(NMBand1, "KPr11143", 400, 0);
        int left = 0;
        for (const char* item : {"KPr21024", "KPr21067", "KPr21068", "KPr21026", "KPr21030"}) {
            add(NMBand2, item, left, 0);
            left += 160;
        }
        left = 0;
        for (const char* item : {"KPr31103", "KPr31104", "KPr31105", "KPr31106", "KPr31107", "KPr31032",
                                 "KPr31033", "KPr31034", "KPr31141"}) {
            // The foot as the layout load left it: the estimate's texts show
            // until the first row clears them.
            add(NMBand2, item, left, 10)->SetCaption(QStringLiteral("X"));
            left += 120;
        }
        Grid = &grid;
        HatText = QStringLiteral("7 山田商店");
    }

    TNMLabelEx* add(QWidget* band, const char* name, int left, int top) {
        auto* label = new TNMLabelEx(band);
        label->setObjectName(name);
        label->Size.SetLeft(int16_t(left));
        label->Size.SetTop(int16_t(top));
        label->Size.SetWidth(110);
        label->Size.SetHeight(40);
        return label;
    }

    // A row of the summary: code, name, estimate quantity, price, amount,
    // cost amount, man-hours.
    void addRow(const QString& code, const QString& name, const QString& qty = {}, const QString& price = {},
                const QString& amount = {}, const QString& cost = {}, const QString& hours = {}) {
        const int row = grid.RowCount();
        grid.SetCell(summary_col::kCode, row, code);
        grid.SetCell(summary_col::kName, row, name);
        grid.SetCell(summary_col::kEstQty, row, qty);
        grid.SetCell(summary_col::kPrice, row, price);
        grid.SetCell(summary_col::kAmount, row, amount);
        grid.SetCell(summary_col::kCostAmount, row, cost);
        grid.SetCell(summary_col::kManHours, row, hours);
    }

    QList<QStringList> run() {
        PrintMyReport();
        QList<QStringList> pages;
        for (const QStringList& primitives : PagePrimitives(PageFileName, PreviewPages)) pages << TextLines(primitives);
        return pages;
    }

    SummaryGrid grid;
};

class PurchaseOrder : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        append(dbm->DbTbl, "M6HAT.db", {{"fCD", 7}, {"fMei", "山田商店"}});
    }
    ScratchDir dir;
};

TEST_F(PurchaseOrder, MaterialRowsAreNumberedAcrossPagesUnderTheirDestination) {
    OrderDocument doc(*dbm, dir.file("prv.dat"));
    doc.grid.SetRowCount(1);
    doc.addRow("100", "配管材");
    doc.addRow("1001", "鋼管", "10", "1,500", "15,000", "8,000", "1.25");
    doc.addRow("1002", "継手", "4", "250", "1,000", "600", "0.5");
    doc.addRow("", "小　計", "", "", "16,000", "8,600");  // a total: no row, kind 0 after it
    doc.addRow("200", "電材");
    doc.addRow("2001", "電線", "100", "80", "8,000", "5,000", "2");
    doc.addRow(" ", "（コードなし）", "1", "1", "1", "1");  // a blank code: no row
    doc.addRow("2002", "端子", "20", "100", "2,000", "1,500");
    doc.addRow("", "合　  　    計", "", "", "26,000", "15,100");
    doc.Page.rJiyoM1 = QStringLiteral("累計");
    doc.Page.rJiyoM2 = QStringLiteral("合計");
    const QList<QStringList> pages = doc.run();
    ASSERT_EQ(pages.size(), 2);
    // Head: page number and the destination; rows: number, kind, code,
    // name, amount; the foot: amount, cost, profit, rate, man-hours so far
    // and the running text.
    EXPECT_EQ(pages[0], (QStringList{"1 7 山田商店", "1 100 1001 鋼管 15000", "2 100 1002 継手 1000",
                                     "3 200 2001 電線 8000", "24000 13600 10400 43.3 3.7500 累計"}));
    // The last page is filled with empty rows: its foot stands where a full
    // page's does, under the last-page text.
    EXPECT_EQ(pages[1], (QStringList{"2 7 山田商店", "4 200 2002 端子 2000", "26000 15100 10900 41.9 3.7500 合計"}));
    EXPECT_EQ(doc.GyoNo, 7);  // every printed slot counts, the empty ones too
}

TEST_F(PurchaseOrder, AnUnknownDestinationAndAnOrderWithoutMaterials) {
    OrderDocument doc(*dbm, dir.file("prv.dat"));
    doc.HatText = QStringLiteral("8 消えた店");
    doc.grid.SetRowCount(1);
    doc.addRow("100", "配管材");
    doc.addRow("", "合計", "", "", "0", "0");
    // No material row: no page of its own, only the frame's blank page.
    QList<QStringList> pages = doc.run();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].isEmpty());
    // A destination the master lacks leaves the head items as the layout had
    // them; a zero amount leaves the rate blank.
    doc.addRow("1001", "鋼管", "1", "0", "0", "0");
    pages = doc.run();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], (QStringList{"1", "1 1001 鋼管 0", "0 0 0 0.0000"}));
}

}  // namespace
