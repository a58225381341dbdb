// The documents of an office refurbishment estimate printed on the built-in
// PDF printer through the print pipeline with the layouts of a fresh data
// folder, read back from the PDF as a customer reads them: every
// construction item on a page of its own with its totals in the foot, the
// order of one destination with only its materials at cost, amounts with
// separators under their column and never over each other, the texts of
// the estimate's print kind. With NM_REPORT_PDF_DIR set, the PDFs are kept
// in that folder.
#include "estimate_report_fixture.h"

#include "app/summary/material_summary.h"
#include "designer/designer_world.h"
#include "designer/dialogs/grids/detail_grid_dialog.h"
#include "designer/editing/object_creation.h"
#include "designer/surface/design_surface.h"
#include "designer/window/main_window.h"
#include "layoutfile/layout_form.h"
#include "layoutfile/layout_reader.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutfile/default_layouts.h"
#include "layoutfile/layout_fields.h"
#include "layoutfile/layout_file.h"
#include "platform/app_paths.h"
#include "platform/settings/ini_settings.h"
#include "print/dialog/print_run.h"
#include "support/pdf_tools.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QTableWidget>
#include <QRegularExpression>

#include <cmath>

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
        // A heading, a supply priced as a text, and a switchboard of eight
        // digits.
        addLine(2, 6, {{"fHinCD", ""}, {"fGyoKu", 8}, {"fMei", "受変電設備"}});
        addLine(2, 7, {{"fHinCD", "6010"}, {"fGyoKu", 7}, {"fMei", "引込負担金"}, {"fTanStr", "別途"},
                       {"fKinStr", "別途"}});
        material(2, 8, 6020, "キュービクル_300kVA", "基", 1, 46226343, 37328905, 8.0, 8);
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
        tax_ = std::floor(grand_ / 10);
        addLine(0, 4, {{"fHinCD", "91002"}, {"fGyoKu", 4}, {"fMei", "消費税"}, {"fKin", tax_}});
        db::Table ken(dbm->DbIni, "M10KENMEI.DB");
        ken.Open();
        ASSERT_TRUE(ken.FindKey({kMisNo}));
        ken.Edit();
        post(ken, {{"fKin", grand_ + tax_}, {"fZei", tax_}, {"fZSyori", "2"}, {"fPHyo", "1"},
                   {"fHyodai", "御見積書"}});
    }

    // The estimate printed as the print kind `kind` (1 estimate, 2 invoice)
    // with its title.
    void setPrintKind(int kind, const QString& title, double previous = 0, double paid = 0) {
        db::Table ken(dbm->DbIni, "M10KENMEI.DB");
        ken.Open();
        ASSERT_TRUE(ken.FindKey({kMisNo}));
        ken.Edit();
        post(ken, {{"fPHyo", QString::number(kind)}, {"fHyodai", title}, {"fZenSei", previous}, {"fNyukin", paid}});
    }

    // The words of a page with their boxes in millimetres.
    struct Word {
        QRectF box;
        QString text;
    };
    static QList<Word> Words(const QString& pdf, int page) {
        const QString html = RunPdfTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l",
                                                      QString::number(page), pdf, "-"});
        static const QRegularExpression re(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        QList<Word> words;
        const double mm = 25.4 / 72;
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            const QPointF a(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm);
            const QPointF b(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm);
            words.push_back({QRectF(a, b), m.captured(5)});
        }
        return words;
    }
    static const Word* Find(const QList<Word>& words, const QString& text) {
        for (const Word& w : words)
            if (w.text == text) return &w;
        return nullptr;
    }
    static const Word* FindLast(const QList<Word>& words, const QString& text) {
        for (qsizetype i = words.size() - 1; i >= 0; --i)
            if (words[i].text == text) return &words[i];
        return nullptr;
    }
    // Words drawn into each other: boxes that overlap by more than a hair.
    static QStringList Overlaps(const QList<Word>& words) {
        QStringList found;
        for (qsizetype i = 0; i < words.size(); ++i)
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                const QRectF both = words[i].box.intersected(words[j].box);
                if (both.width() > 0.3 && both.height() > 0.3) found << words[i].text + " / " + words[j].text;
            }
        return found;
    }
    static QString Money(double v) { return QLocale(QLocale::English).toString(qint64(v)); }

    PrintRunRequest request(ReportKind kind, const QString& layout, const QString& pdf) {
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

    PrintRunResult print(const PrintRunRequest& r, const QString& kept) {
        const PrintRunResult result = RunPrintDocument(*dbm, r);
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_TRUE(result.completed);
        Keep(r.pdfFile, kept);
        return result;
    }

    std::map<int, std::pair<double, double>> totals_;  // amount and cost per construction item
    double grand_ = 0, tax_ = 0;
};

TEST_F(ReportPdf, TheCostBreakdownShowsEveryItemWithItsTotals) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    const PrintRunRequest r = request(ReportKind::CostBreakdown, QStringLiteral("原価明細表"), "cost.pdf");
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
        {1, totals_[1].first + totals_[2].first + 120000 + tax_, 0, "空調設備工事"},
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
    PrintRunRequest r = request(ReportKind::PurchaseOrder, QStringLiteral("発注書"), "order.pdf");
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

// The estimate as a customer gets it: the total with the yen mark under
// the print kind's caption, whole prices and quantities without zero
// decimals, amounts right-aligned under "金額" and the foot's total under
// the same column.
TEST_F(ReportPdf, TheEstimateShowsItsAmountsUnderTheirColumn) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    const PrintRunRequest r = request(ReportKind::Estimate, QStringLiteral("見積書"), "estimate.pdf");
    print(r, QStringLiteral("estimate.pdf"));
    const QString first = PageText(r.pdfFile, 1);
    SCOPED_TRACE(first.toStdString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("御見積金額\\s+¥") + QRegularExpression::escape(Money(grand_ + tax_)))
                    .match(first).hasMatch());
    EXPECT_TRUE(first.contains(QStringLiteral("下記の通り御見積申し上げます。")));
    EXPECT_FALSE(first.contains(QStringLiteral(".0 "))) << "zero decimals";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("空調設備工事\\s+1\\s+式\\s+") + QRegularExpression::escape(Money(totals_[1].first)))
                    .match(first).hasMatch());
    // Page 3: the electrical work with its switchboard of eight digits.
    const QList<Word> words = Words(r.pdfFile, 3);
    EXPECT_EQ(Overlaps(words), QStringList());
    const Word* caption = Find(words, QStringLiteral("金額"));
    const Word* amount = FindLast(words, Money(46226343));  // the amount, after the unit price
    const Word* total = Find(words, Money(totals_[2].first));
    ASSERT_TRUE(caption && amount && total);
    EXPECT_NEAR(amount->box.right(), total->box.right(), 0.5);
    EXPECT_GT(total->box.right(), caption->box.right());
    EXPECT_LT(total->box.left(), caption->box.right()) << "the total stands under 金額";
    EXPECT_TRUE(PageText(r.pdfFile, 3).contains(QRegularExpression(QStringLiteral("合\\s*計\\s+") + QRegularExpression::escape(Money(totals_[2].first)))));
}

// The estimate on its layout with spaced texts, as a user spaces them in
// the designer (字間): the title by 10 screen pixels, the amount's caption
// by 4, the construction's name by 2, and the unit price and amount columns
// of the rows by 1. Every page prints its texts apart, none over another,
// and the amounts stay whole numbers under their columns.
TEST_F(ReportPdf, SpacedTextsPrintApartOnEveryPage) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    LayoutFile file;
    QString error;
    ASSERT_TRUE(ReadLayoutFile(dir.file("rep/見積書.rp8"), &file, &error)) << error.toStdString();
    const struct {
        int band, item, space;
    } spacings[] = {{1, 0, 10}, {1, 7, 4}, {1, 15, 2}, {2, 29, 1}, {2, 30, 1}};
    int spaced = 0;
    for (LayoutRecord& record : file.records) {
        if (record.Kind() != layout::kItems) continue;
        for (int slot = 0; slot < layout::items::kSlots; ++slot)
            for (const auto& s : spacings)
                if (record.Int(layout::items::Band, slot) == s.band && record.Int(layout::items::ItemNo, slot) == s.item) {
                    record.SetInt(layout::items::FontSpace, s.space, slot);
                    ++spaced;
                }
    }
    ASSERT_EQ(spaced, 8);  // the title and the two columns on both page layouts
    ASSERT_TRUE(WriteLayoutFile(dir.file("rep/spaced.rp8"), file, &error)) << error.toStdString();

    const PrintRunRequest r = request(ReportKind::Estimate, QStringLiteral("spaced"), "spaced.pdf");
    print(r, QStringLiteral("spaced.pdf"));
    const int pages = Pages(r.pdfFile);
    ASSERT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        const QStringList overlaps = Overlaps(Words(r.pdfFile, page));
        EXPECT_TRUE(overlaps.isEmpty()) << "page " << page << ": " << overlaps.join(", ").toStdString();
    }
    // The switchboard's unit price and amount, each whole in its column.
    const QList<Word> words = Words(r.pdfFile, 3);
    const Word* caption = Find(words, QStringLiteral("金額"));
    const Word* price = Find(words, Money(46226343));
    const Word* amount = FindLast(words, Money(46226343));
    ASSERT_TRUE(caption && price && amount && price != amount) << PageText(r.pdfFile, 3).toStdString();
    EXPECT_LT(price->box.right(), amount->box.left());
    EXPECT_GT(amount->box.right(), caption->box.right());
    EXPECT_LT(amount->box.left(), caption->box.right()) << "the amount stands under 金額";
}

// An estimate set to the invoice kind prints the invoice texts on the
// estimate layout; the invoice layout shows its own title and this
// month's amount (previous balance less payments plus this invoice).
TEST_F(ReportPdf, TheInvoiceKindsTextsAndBalances) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    setPrintKind(2, QStringLiteral("御請求書"), 1200000, 1000000);
    const PrintRunRequest estimate = request(ReportKind::Estimate, QStringLiteral("見積書"), "invoice_kind.pdf");
    print(estimate, QStringLiteral("invoice_kind.pdf"));
    const QString first = PageText(estimate.pdfFile, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("御請求書"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("御請求金額"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("御見積金額"))) << first.toStdString();

    setPrintKind(1, QStringLiteral("御見積書"), 1200000, 1000000);
    const PrintRunRequest invoice = request(ReportKind::Estimate, QStringLiteral("請求書"), "invoice.pdf");
    print(invoice, QStringLiteral("invoice.pdf"));
    const QString text = PageText(invoice.pdfFile, 1);
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("御請求書")));
    EXPECT_FALSE(text.contains(QStringLiteral("御見積書")));
    const double thisMonth = 1200000 - 1000000 + grand_ + tax_;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("当月請求額\\s+") + QRegularExpression::escape(Money(thisMonth)) + "\\s")
                    .match(text).hasMatch()) << Money(thisMonth).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("前月請求額\\s+1,200,000")).match(text).hasMatch());
}

// The cost breakdown's eight-digit amounts stand apart in their columns, a
// price-as-text line shows its text alone and a heading line no amounts.
TEST_F(ReportPdf, TheCostBreakdownKeepsEveryAmountInItsColumn) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    const PrintRunRequest r = request(ReportKind::CostBreakdown, QStringLiteral("原価明細表"), "cost_columns.pdf");
    print(r, QStringLiteral("cost_breakdown.pdf"));
    const QList<Word> words = Words(r.pdfFile, 3);
    EXPECT_EQ(Overlaps(words), QStringList());
    for (double v : {46226343.0, 37328905.0, 8897438.0}) EXPECT_TRUE(Find(words, Money(v))) << v;
    const QString text = PageText(r.pdfFile, 3);
    SCOPED_TRACE(text.toStdString());
    // Its price and amount texts, the amount's on the amount's frame alone.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("引込負担金.*別途\\s+別途")).match(text).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("受変電設備\\s*$"), QRegularExpression::MultilineOption).match(text).hasMatch());
}

// The material summary: one title on its pages, and its subtotal rows
// without zero quantities and prices.
TEST_F(ReportPdf, TheMaterialSummaryHasOneTitleAndNoZeroDecimals) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    SummaryGrid grid;
    SummaryLabels labels;
    SummaryRequest summary;
    summary.name = kMisNo;
    ASSERT_TRUE(BuildMaterialSummary(*dbm, ctx, summary, grid, labels));
    PrintRunRequest r = request(ReportKind::MaterialSummary, QStringLiteral("材料集計表"), "summary.pdf");
    r.grid = &grid;
    print(r, QStringLiteral("material_summary.pdf"));
    const QString text = PageText(r.pdfFile, 1);
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("材 料 集 計 表")));
    EXPECT_FALSE(text.contains(QStringLiteral("御見積書")));
    EXPECT_FALSE(QRegularExpression(QStringLiteral(R"((^|\s)[\d,]*\.0+(\s|$))")).match(text).hasMatch());
    EXPECT_TRUE(text.contains(Money(46226343)));
    EXPECT_EQ(Overlaps(Words(r.pdfFile, 1)), QStringList());
}

// A detail grid and its header made in the designer's detail grid dialog
// (name and quantity columns, "明細ﾍｯﾀﾞ"), saved, and the estimate printed
// through it: every line's name and quantity inside their columns, the
// header captions above them.
TEST_F(ReportPdf, AGridMadeInTheDesignerPrintsEachLineInItsColumns) {
    if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils are not installed";
    const QString layout = dir.file("rep/designed.rp8");
    {
        DesignerWorld world;
        designer::TForm1 window;
        window.BtOkClick();
        auto* grid = static_cast<TNMMeisaiGridEx*>(
            designer::CreateDetailGrid(window, *window.Editor(), designer::kBandDetail));
        designer::TFrmIMGrd dialog(window);
        for (int code : {26, 27}) {
            for (int row = 0; row < dialog.SrcGrd->rowCount(); ++row)
                if (dialog.SrcCode(row) == code) dialog.SrcGrd->setCurrentCell(row, 1);
            dialog.BtnAddClick();
        }
        // The blank columns the grid was made with go.
        while (dialog.Order().size() > 2) {
            dialog.DisGrd->setCurrentCell(0, 1);
            dialog.BtnDelClick();
        }
        // The name column 60 mm wide, set in the column detail dialog.
        dialog.RunColumnDialog = [](QDialog& shown) {
            auto& detail = static_cast<designer::TFrmColK&>(shown);
            detail.EdHaba->setText("60");
            detail.BtnOk->click();
            return shown.result();
        };
        dialog.DisGrd->setCurrentCell(0, 1);
        dialog.BtDetailClick();
        dialog.CkHeader->setChecked(true);
        dialog.Button1Click();
        ASSERT_EQ(grid->ColCount(), 2);
        ASSERT_DOUBLE_EQ(grid->ColWidth(0), 60);
        ASSERT_FALSE(grid->LinkObject.isEmpty());
        ASSERT_TRUE(window.SaveLayoutFile(layout));
        window.Tag = 0;
    }
    SetProgramDirForTesting(dir.file("prog"));

    // The columns where the print engine reads them, in millimetres.
    TLayoutForm form;
    QString error;
    ASSERT_TRUE(FileLoadPro(form, layout, {}, &error)) << error.toStdString();
    TNMMeisaiGridEx* grid = nullptr;
    for (QWidget* child : form.findChildren<QWidget*>())
        if (auto* g = dynamic_cast<TNMMeisaiGridEx*>(child); g && g->parentWidget() == &form) grid = g;
    ASSERT_NE(grid, nullptr);
    const double left = grid->Size.Left() / 10.0;
    const double nameEnd = left + grid->ColWidth(0) / 10.0, quantityEnd = nameEnd + grid->ColWidth(1) / 10.0;

    const PrintRunRequest r = request(ReportKind::Estimate, QStringLiteral("designed"), "designed.pdf");
    print(r, QStringLiteral("designed.pdf"));
    int lines = 0;
    for (int page = 1; page <= Pages(r.pdfFile); ++page) {
        const QList<Word> words = Words(r.pdfFile, page);
        const Word* quantityCaption = Find(words, QStringLiteral("数量"));
        // The first words of the names (a "_" starts their second part).
        for (const auto& [name, quantity] :
             {std::pair{"冷媒配管", "42"}, std::pair{"屋外機", "1"}, std::pair{"LEDベースライト", "24"}}) {
            const Word* n = Find(words, QString::fromUtf8(name));
            if (!n) continue;
            SCOPED_TRACE(name);
            ++lines;
            const Word* q = nullptr;
            for (const Word& w : words)
                if (w.text == QLatin1String(quantity) && std::abs(w.box.center().y() - n->box.center().y()) < 1) q = &w;
            ASSERT_NE(q, nullptr) << "the quantity on the name's line";
            EXPECT_GE(n->box.left(), left - 0.5);
            EXPECT_LE(n->box.right(), nameEnd + 0.5);
            EXPECT_GE(q->box.left(), nameEnd - 0.5);
            EXPECT_LE(q->box.right(), quantityEnd + 0.5);
            ASSERT_NE(quantityCaption, nullptr) << "the header above the lines";
            EXPECT_LT(quantityCaption->box.bottom(), n->box.top());
            EXPECT_GE(quantityCaption->box.left(), nameEnd - 0.5);
            EXPECT_LE(quantityCaption->box.right(), quantityEnd + 0.5);
        }
    }
    EXPECT_EQ(lines, 3);
}

}  // namespace
