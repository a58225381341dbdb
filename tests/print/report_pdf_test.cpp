// The cost breakdown and the purchase order of an office refurbishment
// estimate printed on the built-in PDF printer through the print pipeline
// with the layouts of a fresh data folder, read back from the PDF: every
// construction item on a page of its own with its totals in the foot, and
// the order of one destination with only its materials and their total.
// With NM_REPORT_PDF_DIR set, the PDFs are kept in that folder.
#include "estimate_report_fixture.h"

#include "app/summary/material_summary.h"
#include "layoutfile/default_layouts.h"
#include "platform/app_paths.h"
#include "platform/settings/ini_settings.h"
#include "print/dialog/print_run.h"
#include "support/pdf_tools.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace nm;
using namespace nm::test;

namespace {

// A number as a text field holds it.
QString NumberText(double v) { return QString::number(v, 'g', 12); }

class ReportPdf : public EstimateReportFixture {
protected:
    void SetUp() override {
        EstimateReportFixture::SetUp();
        SetProgramDirForTesting(dir.file("prog"));
        QDir().mkpath(dir.file("prog"));
        QDir().mkpath(dir.file("rep"));
        QStringList names;
        QString error;
        ASSERT_TRUE(WriteDefaultLayouts(dir.file("rep"), &names, &error)) << error.toStdString();
        append(dbm->DbTbl, "M6HAT.db", {{"fCD", 7}, {"fMei", "山田設備商会"}});
        append(dbm->DbTbl, "M6HAT.db", {{"fCD", 8}, {"fMei", "東邦電材株式会社"}});
        db::Table ken(dbm->DbIni, "M10KENMEI.DB");
        ken.Open();
        ASSERT_TRUE(ken.FindKey({kMisNo}));
        ken.Edit();
        post(ken, {{"fMisNo2", "2026-0123"}, {"fKMei", "中央ビル３階 事務所改修工事"},
                   {"fKBasyo", "東京都千代田区"}, {"fTei1", "株式会社サンプル不動産"}, {"fZSyori", "1"},
                   {"fZRitsu", 10}});
        addEstimate();
    }
    void TearDown() override {
        SetProgramDirForTesting({});
        EstimateReportFixture::TearDown();
    }

    // A material line: quantity, unit price and unit cost give the amounts.
    void material(int kouNo, int gyoNo, int code, const QString& name, const QString& unit, double qty,
                  double price, double cost, double kake, int hat) {
        const double kin = qty * price, gen = qty * cost;
        addLine(kouNo, gyoNo,
                {{"fHinCD", QString::number(code)}, {"fGyoKu", 0}, {"fHinsyu", code / 1000 * 10}, {"fMei", name},
                 {"fTani", unit}, {"fMSu", NumberText(qty)}, {"fGSu", NumberText(qty)},
                 {"fMTan", NumberText(price)}, {"fMGen", NumberText(cost)}, {"fMasTan", price},
                 {"fMasGen", cost}, {"fKin", kin}, {"fGen", gen}, {"fZai", kin}, {"fZGen", gen}, {"fKake", kake},
                 {"fHatCD", hat}, {"fTeiTan", price * 1.25}, {"fTeiKin", kin * 1.25}});
        totals_[kouNo].first += kin;
        totals_[kouNo].second += gen;
    }
    void labour(int kouNo, int gyoNo, const QString& name, double days, double price, double cost) {
        addLine(kouNo, gyoNo,
                {{"fHinCD", "9001"}, {"fGyoKu", 0}, {"fHinsyu", 9950}, {"fMei", name}, {"fTani", "人工"},
                 {"fMSu", NumberText(days)}, {"fGSu", NumberText(days)}, {"fMTan", NumberText(price)},
                 {"fMGen", NumberText(cost)}, {"fKin", days * price}, {"fGen", days * cost},
                 {"fRoumu", days * price}, {"fRGen", days * cost}});
        totals_[kouNo].first += days * price;
        totals_[kouNo].second += days * cost;
    }

    void addEstimate() {
        addItem(0);
        addItem(1);
        addItem(2);
        material(1, 1, 5001, "冷媒配管_φ9.52/15.88", "m", 42, 3800, 2600, 0.12, 7);
        material(1, 2, 5002, "ドレン配管_VP25", "m", 18, 1650, 1100, 0.08, 7);
        material(1, 3, 5010, "天井埋込形室内機_5.6kW", "台", 4, 186000, 139000, 1.5, 7);
        material(1, 4, 5011, "屋外機_14kW", "台", 1, 412000, 318000, 2.0, 7);
        material(1, 5, 5020, "保温材_グラスウール", "m", 42, 620, 410, 0.05, 7);
        labour(1, 6, "配管工", 6, 26000, 21000);
        material(2, 1, 6001, "VVFケーブル_2.0-3C", "m", 160, 210, 140, 0.02, 8);
        material(2, 2, 6002, "LEDベースライト_40形", "台", 24, 14800, 10400, 0.6, 8);
        material(2, 3, 6003, "分電盤_主幹75A", "面", 1, 128000, 96000, 3.0, 8);
        material(2, 4, 6004, "コンセント_2口", "個", 18, 980, 620, 0.25, 8);
        labour(2, 5, "電工", 5, 25000, 20000);
        const auto call = [this](int gyoNo, int kouNo, const QString& name) {
            addLine(0, gyoNo,
                    {{"fHinCD", QString::number(kouNo)}, {"fGyoKu", 0}, {"fMei", name}, {"fTani", "式"},
                     {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", NumberText(totals_[kouNo].first)},
                     {"fMGen", NumberText(totals_[kouNo].second)}, {"fKin", totals_[kouNo].first},
                     {"fGen", totals_[kouNo].second}});
        };
        call(1, 1, QStringLiteral("空調設備工事"));
        call(2, 2, QStringLiteral("電気設備工事"));
        addLine(0, 3, {{"fHinCD", "9901"}, {"fGyoKu", 0}, {"fMei", "諸経費"}, {"fTani", "式"}, {"fMSu", "1"},
                       {"fGSu", "1"}, {"fMTan", "120000"}, {"fKin", 120000}, {"fGen", 60000}});
        grand_ = totals_[1].first + totals_[2].first + 120000;
        addLine(0, 4, {{"fHinCD", "91002"}, {"fGyoKu", 4}, {"fMei", "消費税"}, {"fKin", grand_ / 10}});
    }

    PrintRunRequest request(QChar kind, const QString& layout, const QString& pdf) {
        PrintRunRequest r;
        r.misNo = kMisNo;
        r.caption = QStringLiteral("中央ビル改修");
        r.kind = kind;
        r.layoutPath = dir.file("rep/" + layout + ".rp8");
        r.slot = 1;
        r.pdfFile = dir.file(pdf);
        return r;
    }

    // The text of page `page` of the PDF.
    static QString PageText(const QString& pdf, int page) {
        return RunPdfTool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    }
    static int Pages(const QString& pdf) {
        const QString info = RunPdfTool("pdfinfo", {pdf});
        return QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toInt();
    }
    static void Keep(const QString& pdf, const QString& name) {
        const QString folder = qEnvironmentVariable("NM_REPORT_PDF_DIR");
        if (folder.isEmpty()) return;
        QFile::remove(folder + "/" + name);
        QFile::copy(pdf, folder + "/" + name);
    }

    std::map<int, std::pair<double, double>> totals_;  // amount and cost per construction item
    double grand_ = 0;
};

TEST_F(ReportPdf, TheCostBreakdownShowsEveryItemWithItsTotals) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    const PrintRunRequest r = request('3', QStringLiteral("原価明細表"), "cost.pdf");
    const PrintRunResult result = RunPrintDocument(*dbm, r);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_TRUE(result.completed);
    Keep(r.pdfFile, QStringLiteral("cost_breakdown.pdf"));
    ASSERT_EQ(Pages(r.pdfFile), 3);
    // Foot: the running amount (tax included), cost, profit and its rate.
    static const QRegularExpression foot(QStringLiteral(R"(累\s*計\s+([\d,]+)\s+([\d,]+)\s+([\d,]+)\s+([\d.]+))"));
    const auto money = [](double v) { return QLocale(QLocale::English).toString(qint64(v)); };
    const struct {
        int page;
        double kin, gen;
        const char* line;
    } expected[] = {
        {1, totals_[1].first + totals_[2].first + 120000 + grand_ / 10, 0, "空調設備工事"},
        {2, totals_[1].first, totals_[1].second, "屋外機"},
        {3, totals_[2].first, totals_[2].second, "分電盤"},
    };
    for (const auto& e : expected) {
        const QString text = PageText(r.pdfFile, e.page);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QString::fromUtf8(e.line)));
        const auto m = foot.match(text);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1), money(e.kin));
        if (e.page > 1) {
            EXPECT_EQ(m.captured(2), money(e.gen));
            EXPECT_EQ(m.captured(3), money(e.kin - e.gen));
        }
    }
    // The slot is recorded for the cost breakdown, no print date.
    EXPECT_EQ(rowValue("M10KENMEI.DB", {kMisNo}, "fGPatNo").toString(), QStringLiteral("1"));
    EXPECT_TRUE(rowValue("M10KENMEI.DB", {kMisNo}, "fPrDate").isNull());
}

TEST_F(ReportPdf, ThePurchaseOrderListsTheMaterialsOfItsDestination) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    SummaryGrid grid;
    SummaryLabels labels;
    SummaryRequest summary;
    summary.name = kMisNo;
    summary.hatCD = 7;
    ASSERT_TRUE(BuildMaterialSummary(*dbm, ctx, summary, grid, labels));
    PrintRunRequest r = request('5', QStringLiteral("発注書"), "order.pdf");
    r.grid = &grid;
    r.hatText = QStringLiteral("7 山田設備商会");
    const PrintRunResult result = RunPrintDocument(*dbm, r);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_TRUE(result.completed);
    Keep(r.pdfFile, QStringLiteral("purchase_order.pdf"));
    ASSERT_EQ(Pages(r.pdfFile), 1);
    const QString text = PageText(r.pdfFile, 1);
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("山田設備商会")));
    EXPECT_TRUE(text.contains(QStringLiteral("屋外機")));
    EXPECT_FALSE(text.contains(QStringLiteral("分電盤")));  // another destination's
    // Rows 1 to 5, then the order's total at cost: the supplier sees cost.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(\b5\s+5020\s)")).match(text).hasMatch());
    const QString total = QLocale(QLocale::English).toString(qint64(totals_[1].second - 6 * 21000));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("合\\s*計\\s+") + QRegularExpression::escape(total)).match(text).hasMatch())
        << total.toStdString();
    // The purchase order records no slot and no print date.
    for (const char* field : {"fPPatNo", "fZPatNo", "fGPatNo"})
        EXPECT_EQ(rowValue("M10KENMEI.DB", {kMisNo}, field).toString(), QString()) << field;
}

}  // namespace
