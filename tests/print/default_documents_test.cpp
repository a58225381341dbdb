// Every document of a fresh data folder's layouts, printed through the
// print pipeline into an image file over a small estimate, a flat estimate
// of 40 lines and a large one (20,000 lines, 8-digit amounts, names and
// remarks of their fields' full length, price-as-text lines, tax, subtotal,
// remark and heading lines, one line at an 11-digit price), every field of
// the page head (customer, construction, own company, destination, the
// calling line's name) of its field's full length, and looked at as a
// customer would: the page check of page_check.h on every page, with the
// run's fitting of texts and without it.
#include "page_check.h"

#include "app/calc/calc_master_fixture.h"
#include "app/summary/material_summary.h"
#include "layoutfile/default_layouts.h"
#include "platform/app_paths.h"
#include "platform/db/database.h"
#include "print/dialog/print_run.h"
#include "print/documents/document_run.h"
#include "print/page_file.h"
#include "print/print_form.h"
#include "layout_only_form.h"
#include "support/large_inputs.h"
#include "support/scratch.h"

#include <vector>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace nm;
using namespace nm::test;

namespace {

// The shape of a test estimate: construction items 1..items, each with
// `lines` lines, called by item 0; or item 0 alone with `lines` lines.
struct EstimateShape {
    const char* misNo;
    int items;
    int lines;
};

constexpr EstimateShape kSmall{"SMALL", 2, 8};
constexpr EstimateShape kFlat{"FLAT", 0, 40};
constexpr EstimateShape kLarge{"LARGE", 40, 500};

// What the documents must show as totals.
struct EstimateTotals {
    double itemZero = 0;        // the estimate's own lines: kinds 0-4
    double orderKin = 0, orderGen = 0;  // destination 7's materials
};

// Texts of the estimate header and the destination of their fields' full
// length (64 bytes: 32 full-width characters).
const QString kFullCustomer = QStringLiteral("株式会社サンプル不動産ホールディングス　首都圏事業本部施設管理部");
const QString kFullConstruction = QStringLiteral("中央ビル３階事務所改修工事及び空調衛生設備更新工事一式（第二期）");
const QString kFullDestination = QStringLiteral("山田設備商会株式会社東日本支社首都圏営業本部空調衛生資材課御担当");

class DefaultDocuments : public CalcMasterFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        SetProgramDirForTesting(dir.file("prog"));
        SetPageFilePathForTesting(dir.file("prv.dat"));
        QDir().mkpath(dir.file("prog"));
        QDir().mkpath(dir.file("rep"));
        QStringList names;
        QString error;
        ASSERT_TRUE(WriteDefaultLayouts(dir.file("rep"), &names, &error)) << error.toStdString();
        append(dbm->DbTbl, "M6HAT.db", {{"fCD", 7}, {"fMei", kFullDestination}});
        append(dbm->DbTbl, "M6HAT.db", {{"fCD", 8}, {"fMei", "東邦電材株式会社"}});
        append(dbm->DbTbl, "M10SYA.db",
               {{"fCD", 1}, {"fMei1", QStringLiteral("株式会社ネモリア建設工業東京本社")},
                {"fMei2", QStringLiteral("代表取締役　社長　山田太郎左衛門")}, {"fMei3", QStringLiteral("本店設備工事部空調衛生設備第一課")},
                {"fAdd1", QStringLiteral("東京都千代田区丸の内一丁目二番地")}});
    }
    void TearDown() override {
        SetPageFilePathForTesting({});
        SetProgramDirForTesting({});
        CalcMasterFixture::TearDown();
    }

    EstimateTotals writeEstimate(const EstimateShape& shape);
    // `fit`: the run's fitting of texts to their frames.
    void checkDocument(const DefaultLayout& layout, const EstimateShape& shape, const EstimateTotals& totals,
                       bool fit = true);

    ScratchDir dir;
};

// One line of an item: kinds by place, material codes shared across the
// items so that the summary merges them, every 50th amount of 8 digits.
struct LineValues {
    Values values;
    int kind = 0;
    double kin = 0, gen = 0;
    int hat = 0;
};

// Names and remarks of their fields' full length: 40 and 15 full-width
// characters.
const QString kFullName = QStringLiteral("高効率型パッケージエアコン天井埋込カセット形４方向吹出し冷暖房兼用機器一式据付工");
const QString kFullRemark = QStringLiteral("搬入は夜間作業とし別途協議する");

LineValues ItemLine(int kouNo, int g) {
    LineValues l;
    if (g == 2 && kouNo <= 1) {
        // The widest price and amount the fields take: 11 digits.
        const double price = 12345678901;
        l.kin = price;
        l.gen = 9876543121;
        l.hat = 7;
        l.values = {{"fHinCD", "19999"}, {"fGyoKu", 0}, {"fHinsyu", 190}, {"fMei", kFullName}, {"fTani", "式"},
                    {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", QString::number(price, 'f', 0)},
                    {"fMGen", QString::number(l.gen, 'f', 0)}, {"fMasTan", price}, {"fMasGen", l.gen},
                    {"fKin", l.kin}, {"fGen", l.gen}, {"fZai", l.kin}, {"fZGen", l.gen}, {"fHatCD", l.hat},
                    {"fBikou", kFullRemark}};
        return l;
    }
    if (g % 25 == 0) {
        l.kind = 5;
        l.values = {{"fHinCD", "91001"}, {"fGyoKu", 5}, {"fMei", "小計"}, {"fMSu", QString::number(g - 24)},
                    {"fGSu", QString::number(g - 1)}, {"fKin", 12345678}, {"fGen", 9876543}};
        return l;
    }
    if (g % 25 == 7) {
        l.kind = 6;
        l.values = {{"fHinCD", "91003"}, {"fGyoKu", 6}, {"fMei", "※搬入経路・作業時間は別途協議のうえ決定"},
                    {"fMSu", "0"}, {"fKin", 0}};
        return l;
    }
    if (g % 25 == 19) {
        l.kind = 8;
        l.values = {{"fHinCD", "91005"}, {"fGyoKu", 8}, {"fMei", "【配管・配線工事】"}, {"fMSu", "0"}, {"fKin", 0}};
        return l;
    }
    if (g % 25 == 13) {
        l.kind = 7;
        l.values = {{"fHinCD", "91004"}, {"fGyoKu", 7}, {"fMei", "仮設足場_共通仮設"}, {"fMSu", "1"},
                    {"fTani", "式"}, {"fTanStr", "別途"}, {"fKinStr", "別途"}, {"fKin", 0}};
        return l;
    }
    const int code = 10000 + (kouNo * 37 + g) % 1500;
    const int qty = g % 50 == 1 ? 10 : 1 + code % 9;
    const double price = g % 50 == 1 ? 4622630 : 1000 + (code % 97) * 130;
    const QString name = code % 5 == 0   ? QStringLiteral("硬質塩化ビニル管継手付_VP100A 長尺4m 耐衝撃")
                         : code % 5 == 1 ? kFullName
                                         : QStringLiteral("鋼製電線管_E25");
    l.kin = qty * price;
    l.gen = qty * price * 0.8;
    l.hat = code % 2 == 0 ? 7 : 8;
    l.values = {{"fHinCD", QString::number(code)}, {"fGyoKu", 0}, {"fHinsyu", code / 1000 * 10},
                {"fMei", name}, {"fTani", code % 3 == 0 ? "m" : "個"}, {"fMSu", QString::number(qty)},
                {"fGSu", QString::number(qty)}, {"fMTan", QString::number(price, 'f', 0)},
                {"fMGen", QString::number(price * 0.8, 'f', 0)}, {"fMasTan", price}, {"fMasGen", price * 0.8},
                {"fKin", l.kin}, {"fGen", l.gen}, {"fZai", l.kin}, {"fZGen", l.gen}, {"fHatCD", l.hat},
                {"fBikou", code % 4 == 2 ? kFullRemark : QString()}};
    return l;
}

EstimateTotals DefaultDocuments::writeEstimate(const EstimateShape& shape) {
    EstimateTotals totals;
    const QString misNo = QString::fromLatin1(shape.misNo);
    append(dbm->DbIni, "M10KENMEI.DB",
           {{"fMisNo", misNo}, {"fTRitsu", 100}, {"fZSyori", "1"}, {"fZRitsu", 10}, {"fPHyo", "1"},
            {"fMisNo2", "2026-0123-4567-8901-23456"}, {"fHyodai", QStringLiteral("御見積書（控）")},
            {"fNengo2", QStringLiteral("令和")}, {"fYY2", 2026}, {"fWa2", 2018}, {"fMM2", 12}, {"fDD2", 28},
            {"fTei1", kFullCustomer}, {"fTei2", QStringLiteral("首都圏事業本部　施設管理部　設備保全課　御担当　山田太郎左衛門様")},
            {"fKeisyo", QStringLiteral("御　中")}, {"fTMei", QStringLiteral("工事部長　山田太郎丸")},
            {"fKMei", kFullConstruction}, {"fKBasyo", QStringLiteral("東京都千代田区丸の内一丁目二番三号中央ビルディング三階東側区画内")},
            {"fKigen", QStringLiteral("御見積提出日より三箇月間（ただし資材価格の急変時は別途協議する）")},
            {"fHarai", QStringLiteral("月末締め翌月末日現金振込払い（手形による支払いの場合は別途協議）")},
            {"fBikou", QStringLiteral("本見積は夜間休日作業の割増費用並びに産業廃棄物処分費用を含みます")},
            {"fZenSei", 98765432109.0}, {"fNyukin", 87654321098.0}, {"fSyaCD", 1}});
    db::Table kbn(dbm->DbIni, "M10KBN.DB"), mei(dbm->DbIni, "M9MEISAI.DB");
    kbn.Open();
    mei.Open();
    db::Database::Transaction transaction(dbm->DbIni);
    const auto row = [](db::Table& t, const Values& values) {
        t.Append();
        post(t, values);
    };
    const auto line = [&](int kouNo, int g, const Values& values) {
        Values v = {{"fMisNo", misNo}, {"fKouNo", kouNo}, {"fGyoNo", g}};
        v.insert(v.end(), values.begin(), values.end());
        row(mei, v);
    };
    row(kbn, {{"fMisNo", misNo}, {"fKouNo", 0}, {"fOKouNo", 0}, {"fFLG", 1}});
    const auto addLines = [&](int kouNo, int count, double& kin, double& gen) {
        for (int g = 1; g <= count; ++g) {
            const LineValues l = ItemLine(kouNo, g);
            line(kouNo, g, l.values);
            kin += l.kin;
            gen += l.gen;
            if (l.hat == 7) {
                totals.orderKin += l.kin;
                totals.orderGen += l.gen;
            }
        }
    };
    int g0 = 0;
    double sum = 0;
    if (shape.items == 0) {
        double gen = 0;
        addLines(0, shape.lines - 1, sum, gen);
        g0 = shape.lines - 1;
    }
    for (int k = 1; k <= shape.items; ++k) {
        row(kbn, {{"fMisNo", misNo}, {"fKouNo", k}, {"fOKouNo", 0}, {"fFLG", 1}});
        double kin = 0, gen = 0;
        addLines(k, shape.lines, kin, gen);
        line(0, ++g0,
             {{"fHinCD", QString::number(k)}, {"fGyoKu", 0},
              {"fMei", QStringLiteral("空調設備工事第%1工区機器搬入据付試運転調整及び屋上配管貫通部補修工事一式共同施工").arg(k, 2, 10, QLatin1Char('0'))},
              {"fTani", "式"}, {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", QString::number(kin, 'f', 0)},
              {"fMGen", QString::number(gen, 'f', 0)}, {"fKin", kin}, {"fGen", gen}});
        sum += kin;
    }
    const double tax = std::round(sum / 10);
    line(0, ++g0, {{"fHinCD", "91002"}, {"fGyoKu", 4}, {"fMei", "消費税"}, {"fKin", tax}});
    totals.itemZero = sum + tax;
    transaction.Commit();
    setRow("M10KENMEI.DB", {misNo}, {{"fKin", totals.itemZero}, {"fZei", tax}});
    return totals;
}

void DefaultDocuments::checkDocument(const DefaultLayout& layout, const EstimateShape& shape,
                                     const EstimateTotals& totals, bool fit) {
    SCOPED_TRACE(QStringLiteral("%1 over %2%3")
                     .arg(layout.name, shape.misNo, fit ? QString() : QStringLiteral(" without fitting"))
                     .toStdString());
    const QString layoutPath = dir.file("rep/" + layout.name + ".rp8");
    PrintRunRequest r;
    r.misNo = QString::fromLatin1(shape.misNo);
    r.caption = QStringLiteral("中央ビル改修");
    const std::optional<ReportKind> kind = ReportKindOf(QChar::fromLatin1(layout.kind));
    ASSERT_TRUE(kind);
    r.kind = *kind;
    r.layoutPath = layoutPath;
    r.slot = 1;
    r.options[kOptOut] = true;
    r.options[kOptScale] = fit;  // texts that do not fit are shrunk
    r.options[kOptGroup] = true;  // repeated names show the repeat mark
    r.options[kOptTree] = layout.name.contains(QStringLiteral("ツリー"));
    r.outputFile = dir.file("pages.dat");
    SummaryGrid grid;
    const bool order = layout.kind == '5';
    if (layout.kind == '2' || order) {
        SummaryLabels labels;
        SummaryRequest summary;
        summary.name = r.misNo;
        summary.hatCD = order ? 7 : 0;
        ASSERT_TRUE(BuildMaterialSummary(*dbm, ctx, summary, grid, labels));
        r.grid = &grid;
        if (order) r.hatText = QStringLiteral("7 ") + kFullDestination;
    }
    // With NM_DOCUMENT_PDF_DIR set, the document is printed on the built-in
    // PDF printer into that folder too (pictures of the documents).
    const QString pdfFolder = qEnvironmentVariable("NM_DOCUMENT_PDF_DIR");
    if (!pdfFolder.isEmpty() && qstrcmp(shape.misNo, kLarge.misNo) == 0 && fit) {
        PrintRunRequest pdf = r;
        pdf.options[kOptOut] = false;
        pdf.pdfFile = QDir(pdfFolder).filePath(layout.name + QStringLiteral(".pdf"));
        const PrintRunResult printed = RunPrintDocument(*dbm, pdf);
        EXPECT_TRUE(printed.completed) << printed.error.toStdString();
    }
    QFile::remove(r.outputFile);
    const PrintRunResult result = RunPrintDocument(*dbm, r);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    ASSERT_TRUE(result.completed);
    const QList<SeenPage> pages = ReadSeenPages(r.outputFile);
    ASSERT_FALSE(pages.isEmpty());

    LayoutOnlyForm form;
    LayoutLoadContext context;
    QString error;
    ASSERT_TRUE(LoadDocumentLayout(form, layoutPath, context, &error)) << error.toStdString();
    PageExpectations expected;
    expected.uncountedNames = {QStringLiteral("小計")};
    expected.headingNames = {QStringLiteral("【")};
    if (order) {
        // A supplier sees the cost: the cost amounts and their running sum.
        expected.amounts = {{47, 0, 104, 0, totals.orderGen, true}};
    } else if (layout.kind == '1') {
        expected.amounts = {{30, 34, 33, 141, totals.itemZero, true}};
        expected.headTotalItem = 14;
        expected.headTotal = totals.itemZero;
    } else if (layout.kind == '3') {
        expected.amounts = {{30, 0, 103, 0, totals.itemZero, true}};
    }
    const PageFaults faults = CheckPages(pages, form, expected);
    EXPECT_TRUE(faults.empty()) << pages.size() << " pages\n" << DescribeFaults(faults).toStdString();
}

// Every default document over the small and the flat estimate, the small
// one also without the run's fitting of texts (the print dialog's default).
TEST_P(DefaultDocuments, PagesACustomerCanRead) {
    const DefaultLayout layout = DefaultLayouts().at(GetParam());
    for (const EstimateShape& shape : {kSmall, kFlat}) {
        const EstimateTotals totals = writeEstimate(shape);
        checkDocument(layout, shape, totals);
        if (qstrcmp(shape.misNo, kSmall.misNo) == 0) checkDocument(layout, shape, totals, false);
    }
}

// Every default document over the large estimate, printed once per
// document.
TEST_P(DefaultDocuments, LargeEstimatePagesACustomerCanRead) {
    NM_SKIP_LARGE_INPUT();
    const DefaultLayout layout = DefaultLayouts().at(GetParam());
    QElapsedTimer timer;
    timer.start();
    const EstimateTotals totals = writeEstimate(kLarge);
    checkDocument(layout, kLarge, totals);
    RecordProperty("ms", int(timer.elapsed()));
}

std::string DocumentName(const testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Estimate",      "EstimateTree",    "Invoice",
                                        "CostBreakdown", "MaterialSummary", "PurchaseOrder"};
    return info.param < 6 ? std::string(names[info.param]) : "Layout" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(EveryDocument, DefaultDocuments, testing::Range(0, int(DefaultLayouts().size())),
                         DocumentName);

}  // namespace
