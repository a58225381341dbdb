// The foot rows of the A4 portrait workbook against the totals engine: over
// an estimate of several called items, with tax and subtotal lines, remark,
// price-as-text and heading lines, fractional quantities, a discount and
// 11-digit amounts, each item's last foot row, read back from the file,
// holds the total the full recalculation gave that item.
#include "app/calc/calc_recalc_fixture.h"
#include "app/calc/item_tree.h"
#include "app/calc/totals/full_recalc.h"
#include "app/excel/estimate_sheet.h"
#include "app/excel/estimate_cover.h"
#include "app/excel/excel_estimate.h"
#include "app/excel/page_setups.h"
#include "app/excel/paper_layouts.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/workbook_reader.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

class ExcelFootSums : public RecalcFixture {
protected:
    // A line whose amounts the recalculation computes, priced net or, for
    // tax mode 3, with tax.
    void priced(int kouNo, int gyoNo, int kind, const QString& code, const QString& quantity,
                const QString& price, int zSyori, const Values& more = {}) {
        Values v = {{"fHinCD", code}, {"fGyoKu", kind}, {"fHinsyu", 100}, {"fMei", QStringLiteral("品%1-%2").arg(kouNo).arg(gyoNo)},
                    {"fMSu", quantity}, {"fGSu", quantity}, {"fTani", QStringLiteral("個")}};
        if (zSyori == 3) v.push_back({"fSouTan", price.toDouble()});
        else v.push_back({"fMTan", price});
        v.insert(v.end(), more.begin(), more.end());
        addLine(kouNo, gyoNo, v);
    }
    // A subtotal (kind 5) or tax line (kind 4) over lines first to last.
    void over(int kouNo, int gyoNo, int kind, int first, int last) {
        addLine(kouNo, gyoNo, {{"fHinCD", kind == 5 ? "91001" : "91002"}, {"fGyoKu", kind},
                               {"fMSu", QString::number(first)}, {"fGSu", QString::number(last)},
                               {"fMei", kind == 5 ? QStringLiteral("小計") : QStringLiteral("消費税")}});
    }

    // The root page calls items 1, 3 and the empty item 4; item 1 calls
    // item 2, whose 45 lines of 11-digit amounts run over two pages.
    void fillEstimate(int zSyori) {
        addEstimate({{"fZSyori", QString::number(zSyori)}});
        addItem(0, 0);
        addItem(1, 0);
        addItem(2, 1);
        addItem(3, 0);
        addItem(4, 0);

        priced(0, 1, 0, "1", "1", "0", zSyori);
        priced(0, 2, 0, "3", "2", "0", zSyori);
        priced(0, 3, 0, "1001", "3", "12345678901", zSyori);
        addLine(0, 4, {{"fGyoKu", 8}, {"fMei", QStringLiteral("諸経費")}});
        priced(0, 5, 0, "1002", "1", "-50000", zSyori, {{"fMei", QStringLiteral("値引")}});
        over(0, 6, 4, 1, 5);
        priced(0, 7, 0, "4", "1", "0", zSyori);

        priced(1, 1, 0, "2", "1.5", "0", zSyori);
        priced(1, 2, 0, "1003", "1.5", "333", zSyori);
        priced(1, 3, 0, "1004", "2.25", "1234.5", zSyori);
        priced(1, 4, 6, "1005", "2", "300", zSyori, {{"fMei", QStringLiteral("注記")}});
        priced(1, 5, 7, "1006", "1", "80000", zSyori,
               {{"fTanStr", QStringLiteral("別途")}, {"fKinStr", QStringLiteral("別途")}});
        over(1, 6, 5, 1, 5);
        over(1, 7, 4, 1, 5);

        for (int n = 1; n <= 45; ++n)
            priced(2, n, 0, QString::number(1100 + n), QString::number(n % 3 + 1),
                   QString::number(9876543210LL + 7919LL * n), zSyori,
                   {{"fMei", QStringLiteral("長い名称の配管材料_呼び径%1A").arg(n)}});

        priced(3, 1, 0, "1201", "10", "4500", zSyori);
        addLine(3, 2, {{"fGyoKu", 6}, {"fMei", QStringLiteral("既設流用")}});
        over(3, 3, 5, 1, 2);
    }

    // The item's total after the recalculation: net, or with tax for tax
    // mode 3; item 0 keeps its totals in the header.
    double totalOf(int kouNo, int zSyori) {
        return totalsOf(kouNo == 0 ? -1 : kouNo)[zSyori == 3 ? kTotSouKin : kTotKin];
    }
};

struct SumCase {
    const char* what;
    int zSyori;
    ExcelOptions options;
    int paper = 2;  // a layout whose amounts stand in column H
};

ExcelOptions BroughtForwardOnSheetsPerItem() {
    ExcelOptions o;
    o.edZenyo = QStringLiteral("前　葉　繰　越");
    o.sheetPerItem = true;
    return o;
}

ExcelOptions OneBlockPerItem() {
    ExcelOptions o;
    o.pageBreak = false;
    o.speed = true;
    o.keisen = false;
    return o;
}

class ExcelFootSumsByCase : public ExcelFootSums, public ::testing::WithParamInterface<SumCase> {};

TEST_P(ExcelFootSumsByCase, EachItemsLastFootRowHoldsItsTotalAfterTheFullRecalculation) {
    const SumCase& c = GetParam();
    fillEstimate(c.zSyori);
    RecalcOptions recalc;
    recalc.zSyori = c.zSyori;
    RunFullRecalc(*dbm, ctx, kMisNo, recalc);
    SetKouFlgAll(*dbm, kMisNo);

    const ExcelEstimate estimate = ReadExcelEstimate(*dbm, kMisNo);
    xlsx::Workbook book;
    const PaperLayout& layout = PaperLayoutOf(c.paper);
    xlsx::Sheet& first = book.AddSheet();
    SetupPaperSheet(first, layout);
    const SheetStart start = WriteCover(first, layout, ReadCoverData(*dbm, kMisNo, {}), c.options);
    WriteBreakdown(book, layout, estimate, c.options, start);
    const QString file = scratch.file(QStringLiteral("sums.xlsx"));
    xlsx::WriteWorkbook(book, file);
    const QJsonObject read = ReadWorkbook(file);
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();

    // The foot rows with the item-end text, in sheet and row order; the
    // cover above the breakdown has a "合　　計" of its own.
    std::vector<double> feet;
    const QJsonArray sheets = read["sheets"].toArray();
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QJsonObject cells = sheets[i].toObject()["cells"].toObject();
        std::map<int, double> rows;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const int row = it.key().mid(1).toInt();
            if (!it.key().startsWith('B') || (i == 0 && row < start.row) ||
                it.value().toObject()["value"].toString() != c.options.edKei)
                continue;
            rows[row] = cells[QStringLiteral("H%1").arg(row)].toObject()["value"].toDouble();
        }
        for (const auto& [row, sum] : rows) feet.push_back(sum);
    }

    std::vector<double> totals;
    for (const ExcelItem& item : estimate.items)
        if (!item.lines.empty()) totals.push_back(totalOf(item.kouNo, c.zSyori));
    ASSERT_EQ(totals.size(), size_t(4));
    EXPECT_EQ(feet, totals);
}

INSTANTIATE_TEST_SUITE_P(
    TaxModesAndChoices, ExcelFootSumsByCase,
    ::testing::Values(SumCase{"TaxOnTheTotalWithPageBreaks", 1, ExcelOptions{}},
                      SumCase{"TaxLinesBroughtForwardSheetPerItem", 2, BroughtForwardOnSheetsPerItem()},
                      SumCase{"PricesWithTaxOneBlockPerItem", 3, OneBlockPerItem()},
                      SumCase{"A4LandscapeSplitTaxOnTheTotal", 1, ExcelOptions{}, 0},
                      SumCase{"A4LandscapeTaxLinesBroughtForward", 2, BroughtForwardOnSheetsPerItem(), 1}),
    [](const ::testing::TestParamInfo<SumCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace nm::test
