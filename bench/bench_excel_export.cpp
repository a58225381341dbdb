// The Excel export of a large estimate: 200 construction items of 100 lines
// each (then of 200), read from the work tables, written as the A4 portrait
// workbook with borders, page breaks and merges, and saved as .xlsx. The
// file stage of the 20,000 lines stands beside the time libxlsxwriter alone
// takes for as many cells, merges and breaks written straight through its
// calls, the two taking turns (target: within 1.3 times it; exits with 1
// when missed). Then the 20,000 lines in each of the other paper layouts.
// Last the estimate export's workbook kind (a cover sheet and a sheet per
// item) over 20,000 and 40,000 lines.
#include "estimate_fixture.h"

#include "app/exchange/estimate_export.h"
#include "app/calc/estimate_context.h"
#include "app/calc/totals/full_recalc.h"
#include "app/excel/estimate_cover.h"
#include "app/excel/estimate_sheet.h"
#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"

#include <QApplication>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kExcelItems = 200;
// The file stage of the 20,000-line workbook: within 1.3 times libxlsxwriter
// alone (CPU, the best of kFileRounds runs of each).
constexpr int kFileRounds = 5;
constexpr double kFileTargetRatio = 1.3;

// `items` items called from the root page, `perItem` plain lines in each.
int BuildExcelEstimate(TFrmDbm& dbm, const QString& key, int perItem, int items = kExcelItems,
                       const Values& header = {}) {
    std::vector<int> parent(size_t(items) + 1, 0);
    PageFill fill;
    fill.call = [](int child) {
        return Values{{"fHinCD", QString::number(child)}, {"fGyoKu", 0}, {"fMei", QStringLiteral("工事%1").arg(child)},
                      {"fMSu", "1"}, {"fTani", "式"}, {"fMTan", "0"}, {"fKin", "0"}};
    };
    fill.plainCount = [perItem](int page) { return page == 0 ? 0 : perItem; };
    fill.plain = [](int page, int i) {
        const int price = 100 + (page * 37 + i * 11) % 900;
        return Values{{"fHinCD", QString::number(1001 + i)}, {"fGyoKu", 0},
                      {"fMei", QStringLiteral("材料_%1").arg(i)}, {"fMSu", "2.5"}, {"fTani", "個"},
                      {"fMTan", QString::number(price)}, {"fKin", QString::number(price * 2.5)},
                      {"fBikou", QStringLiteral("備考%1").arg(i % 7)}};
    };
    fill.closing = [](int) { return std::vector<Values>{}; };
    Values head{{"fZSyori", "1"}, {"fZRitsu", 10}, {"fZHasu", "1"}, {"fKin", 1}};
    head.insert(head.end(), header.begin(), header.end());
    return appendEstimate(dbm, key, head, parent, {}, fill);
}

// Rows x 9 cells (a text, numbers and texts), a B:D merge in every row, a
// break every 45 rows: what the export's calls come to, straight through
// libxlsxwriter with three shared formats.
void WriteStraight(const QString& path, int rows) {
    lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* text = workbook_add_format(book);
    format_set_font_name(text, xlsx::kCellFont);
    format_set_border(text, LXW_BORDER_HAIR);
    lxw_format* number = workbook_add_format(book);
    format_set_font_name(number, xlsx::kCellFont);
    format_set_num_format(number, "#,##0");
    format_set_border(number, LXW_BORDER_HAIR);
    std::vector<lxw_row_t> breaks;
    for (int r = 0; r < rows; ++r) {
        const QByteArray name = QStringLiteral("材料_%1").arg(r).toUtf8();
        worksheet_merge_range(sheet, lxw_row_t(r), 1, lxw_row_t(r), 3, name.constData(), text);
        worksheet_write_number(sheet, lxw_row_t(r), 4, 2.5, number);
        worksheet_write_string(sheet, lxw_row_t(r), 5, "個", text);
        worksheet_write_number(sheet, lxw_row_t(r), 6, 100 + r % 900, number);
        worksheet_write_number(sheet, lxw_row_t(r), 7, (100 + r % 900) * 2.5, number);
        worksheet_write_string(sheet, lxw_row_t(r), 8, "備考", text);
        worksheet_set_row(sheet, lxw_row_t(r), 17.25, nullptr);
        if (r % 45 == 44 && breaks.size() < 1023) breaks.push_back(lxw_row_t(r + 1));
    }
    breaks.push_back(0);
    worksheet_set_h_pagebreaks(sheet, breaks.data());
    workbook_close(book);
}

struct Run {
    Millis total, read, sheets, file;
    int rows = 0;
};

// The rows of the workbook's longest sheet.
int rowsOf(const xlsx::Workbook& book) {
    int rows = 0;
    for (int i = 0; i < book.sheetCount(); ++i) rows = std::max(rows, book.sheet(i).rowExtent());
    return rows;
}

// Exports the estimate as a workbook of `paper` to `path`; `withBook`, when
// given, is then handed the workbook written.
Run Export(TFrmDbm& dbm, const QString& key, const QString& path, int paper = 2,
           const std::function<void(const xlsx::Workbook&)>& withBook = {}) {
    Run run;
    ExcelOptions o;
    o.paper = paper;
    o.siki = true;
    xlsx::Workbook book;
    run.total = millis([&] {
        CoverData cover;
        ExcelEstimate estimate;
        run.read = millis([&] {
            cover = ReadCoverData(dbm, key, {});
            estimate = ReadExcelEstimate(dbm, key);
        });
        run.sheets = millis([&] { WriteEstimateWorkbook(book, estimate, cover, o); });
        run.file = millis([&] { xlsx::WriteWorkbook(book, path); });
    });
    run.rows = rowsOf(book);
    if (withBook) withBook(book);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // --sample FILE [PAPER]: a small estimate of two items of 30 lines, for
    // the pictures of its pages.
    if ((argc == 3 || argc == 4) && QString(argv[1]) == QLatin1String("--sample")) {
        DataBench bench;
        // A customer, conditions and the own company, as a cover shows them.
        BuildExcelEstimate(bench.dbm, QStringLiteral("FrmMis"), 30, 2,
                           {{"fTei1", QStringLiteral("株式会社山田建設")}, {"fTei2", QStringLiteral("工事部")},
                            {"fKeisyo", QStringLiteral("御中")}, {"fHyodai", QStringLiteral("御見積書")},
                            {"fMisNo2", "2026-0012"}, {"fTMei", QStringLiteral("佐藤")}, {"fSyaCD", 1},
                            {"fJyo1", QStringLiteral("工事名")}, {"fKMei", QStringLiteral("本社改修工事")},
                            {"fJyo2", QStringLiteral("工事場所")}, {"fKBasyo", QStringLiteral("東京都千代田区")},
                            {"fJyo3", QStringLiteral("有効期限")}, {"fKigen", QStringLiteral("30日")}});
        db::Table company(bench.dbm.DbTbl, "M10SYA.db");
        company.Open();
        append(company, {{"fCD", 1}, {"fMei1", QStringLiteral("山田工業株式会社")}, {"fMei2", QStringLiteral("見積課")},
                         {"fYubin", "100-0001"}, {"fAdd1", QStringLiteral("東京都千代田区1-2")},
                         {"fAdd2", QStringLiteral("山田ビル3階")}, {"fTel1", "03-1234-5678"}, {"fTel2", "03-1234-5679"}});
        // The header's figures as the estimate window keeps them.
        fillMasters(bench.dbm);
        EstimateContext ctx;
        ctx.gSyori = 1;
        RunFullRecalc(bench.dbm, ctx, QStringLiteral("FrmMis"), RecalcOptions{});
        Export(bench.dbm, QStringLiteral("FrmMis"), QString::fromLocal8Bit(argv[2]),
               argc == 4 ? std::atoi(argv[3]) : 2);
        return 0;
    }
    // The file stage of the first workbook against libxlsxwriter alone: the
    // two take turns, each keeping its best run, so that both meet the same
    // load.
    BestMillis fileStage, straight;
    bool met = false;
    Run runs[2];
    int lines[2] = {};
    for (int i = 0; i < 2; ++i) {
        DataBench bench;
        const QString key = QStringLiteral("FrmMis");
        const QString path = bench.dir.filePath("estimate.xlsx");
        const QString straightPath = bench.dir.filePath("straight.xlsx");
        lines[i] = BuildExcelEstimate(bench.dbm, key, 100 * (i + 1));
        const std::function<void(const xlsx::Workbook&)> fileRounds = [&](const xlsx::Workbook& book) {
            for (int round = 0; round < kFileRounds; ++round) {
                fileStage.add(millis([&] { xlsx::WriteWorkbook(book, path); }));
                straight.add(millis([&] { WriteStraight(straightPath, rowsOf(book)); }));
            }
        };
        runs[i] = Export(bench.dbm, key, path, 2, i == 0 ? fileRounds : nullptr);
        const Run& r = runs[i];
        std::printf("%d lines in %d items: .xlsx in %.0f ms (cpu %.0f ms): reading %.0f ms, sheets %.0f ms, "
                    "file %.0f ms; %d rows\n",
                    lines[i], kExcelItems, r.total.wall, r.total.cpu, r.read.wall, r.sheets.wall, r.file.wall,
                    r.rows);
        if (i > 0) continue;
        const double ratio = fileStage.ms.cpu / straight.ms.cpu;
        met = ratio <= kFileTargetRatio;
        std::printf("  file stage best of %d: %.0f ms (cpu %.0f ms); libxlsxwriter alone, %d rows of cells, "
                    "merges and breaks: %.0f ms (cpu %.0f ms); %.2fx, target %.1fx: %s\n",
                    kFileRounds, fileStage.ms.wall, fileStage.ms.cpu, r.rows, straight.ms.wall, straight.ms.cpu,
                    ratio, kFileTargetRatio, met ? "met" : "MISSED");
    }
    std::printf("40,000 lines / 20,000 lines: %.2fx (cpu %.2fx)\n", runs[1].total.wall / runs[0].total.wall,
                runs[1].total.cpu / runs[0].total.cpu);
    DataBench bench;
    const QString key = QStringLiteral("FrmMis");
    const int count = BuildExcelEstimate(bench.dbm, key, 100);
    for (const int paper : {0, 1, 3, 4, 5, 6, 7}) {
        const Run r = Export(bench.dbm, key, bench.dir.filePath("estimate.xlsx"), paper);
        std::printf("paper %d: %d lines in %.0f ms (cpu %.0f ms): sheets %.0f ms, file %.0f ms; %d rows\n", paper,
                    count, r.total.wall, r.total.cpu, r.sheets.wall, r.file.wall, r.rows);
    }

    Millis exports[2];
    for (int i = 0; i < 2; ++i) {
        DataBench data;
        const int n = BuildExcelEstimate(data.dbm, key, 100 * (i + 1));
        ExportRequest request;
        request.misNo = key;
        request.kind = ExportKind::Excel;
        request.header.assign({{QStringLiteral("見積No."), "fMisNo2"}, {QStringLiteral("税込金額"), "fGenka"},
                               {QStringLiteral("消費税"), "fZei"}, {QStringLiteral("税抜金額"), "fKin"}});
        request.detail.assign({{QStringLiteral("行"), "fGyoNo"}, {QStringLiteral("コード"), "fHinCD"},
                               {QStringLiteral("名称"), "fMei"}, {QStringLiteral("数量"), "fMSu"},
                               {QStringLiteral("単位"), "fTani"}, {QStringLiteral("単価"), "fMTan"},
                               {QStringLiteral("金額"), "fKin"}, {QStringLiteral("税込金額"), "fSouKin"},
                               {QStringLiteral("発注先名"), "fHatMei"}, {QStringLiteral("備考"), "fBikou"}});
        exports[i] = millis([&] {
            xlsx::Workbook book;
            fillExportWorkbook(book, readEstimateExport(data.dbm, request), true);
            xlsx::WriteWorkbook(book, data.dir.filePath("export.xlsx"));
        });
        std::printf("estimate export, workbook kind: %d lines in %.0f ms (cpu %.0f ms)\n", n, exports[i].wall,
                    exports[i].cpu);
    }
    std::printf("  40,000 lines / 20,000 lines: %.2fx (cpu %.2fx)\n", exports[1].wall / exports[0].wall,
                exports[1].cpu / exports[0].cpu);
    return met ? 0 : 1;
}
