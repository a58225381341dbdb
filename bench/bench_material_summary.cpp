// Benchmark of the material summary of a large estimate: 20,000 lines in
// 300 construction items five levels deep (every item called with quantity
// 2), over 40 material kinds and 6 expense kinds, with codes that repeat so
// that lines merge, some lump and composite lines, subtotal and tax lines.
//
// The summary in each of the three modes, print lines included, must take
// under 150 ms of CPU time (the best of three runs). Beside it stands the
// raw SQLite figure of the same rows in the same run, the two taking turns
// so that both meet the same load: the estimate's lines
// read in the summary's order with prepared statements and one print line
// inserted per line, in one transaction (rolled back); the summaries of the
// details and of the major kinds must stay within 1.2 times it. Prints the figures;
// exits with 1 when a target is missed. "--repeat N [mode]" runs only the
// summary of the details (or of mode 1, 2: kinds, major kinds) N times (no
// figures), in repeatSummary for a profiler.
#include "app/calc/estimate_context.h"
#include "app/data_module.h"
#include "app/summary/material_summary.h"
#include "estimate_fixture.h"
#include "platform/db/sql/collation.h"
#include "platform/db/table.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kLines = 20000;
constexpr double kTargetMs = 150;
constexpr int kRuns = 3;
constexpr double kRawTargetRatio = 1.2;
const QString kEst = QStringLiteral("FrmMis");


// Ordinary line i of a page: 40 material kinds and 6 expense kinds whose
// codes repeat, some lump and some composite, order destinations 0-4.
Values plainLine(int page, int i) {
    const int n = page * 67 + i;
    const bool expense = n % 10 == 9;
    const int kind = expense ? 9900 + n % 6 : 100 + (n % 4) * 100 + (n / 4) % 10;
    const int code = expense ? 5000 + n % 400 : 1001 + n % 1500;
    const bool lump = n % 20 == 7;
    const int price = 100 + (n % 3) * 50;
    const QString qty = lump ? QStringLiteral("1") : QString::number(1 + n % 9);
    const double kin = lump ? price : price * (1 + n % 9);
    return {{"fHinCD", QString::number(code)}, {"fGyoKu", n % 13 == 5 ? 1 : 0},
            {"fHinsyu", kind}, {"fMei", QStringLiteral("品名%1").arg(code)},
            {"fMSu", qty}, {"fGSu", qty}, {"fTani", lump ? "式" : "個"},
            {"fKake", 0.25}, {"fMTan", QString::number(price)},
            {"fMGen", QString::number(price * 0.7)}, {"fKin", QString::number(kin)},
            {"fGen", kin * 0.7}, {"fMasTan", price * 1.1}, {"fMasGen", price * 0.8},
            {"fTeiTan", price * 1.5}, {"fTeiKin", kin * 1.5}, {"fHatCD", n % 5}};
}

void buildEstimate(TFrmDbm& dbm) {
    buildDeepEstimate(dbm, kEst, kLines, {{"fKinHa", 1}, {"fKMei", "大規模工事"}}, "2", plainLine);
}

void buildMasters(TFrmDbm& dbm) {
    db::Table hsy(dbm.DbTbl, "M7HINCD.DB");
    db::Table hat(dbm.DbTbl, "M6HAT.db");
    hsy.Open();
    hat.Open();
    for (int major = 1; major <= 4; ++major)
        for (int k = 0; k < 10; ++k)
            append(hsy, {{"fCD", major * 100 + k}, {"fMei", QStringLiteral("品種%1").arg(major * 100 + k)}});
    for (int k = 9900; k < 9906; ++k) append(hsy, {{"fCD", k}, {"fMei", QStringLiteral("経費%1").arg(k)}});
    for (int c = 1; c < 5; ++c) append(hat, {{"fCD", c}, {"fMei", QStringLiteral("発注先%1").arg(c)}});
    db::Table& drv = dbm.TblDrv;
    if (!drv.Active()) drv.Open();
    drv.First();
    drv.Edit();
    drv.FieldByName("fBunS1").SetAsInteger(5000);
    drv.FieldByName("fBunE1").SetAsInteger(5099);
    drv.FieldByName("fBunS3").SetAsInteger(5100);
    drv.FieldByName("fBunE3").SetAsInteger(5199);
    drv.FieldByName("fBunS9").SetAsInteger(5300);
    drv.FieldByName("fBunE9").SetAsInteger(5399);
    drv.Post();
}

// The raw SQLite work of the same rows: the estimate's lines read in the
// order of "MeiIX5" with the columns the summary reads, and one print line
// inserted per line into M10PrtMei.DB after the summary's old ones are
// deleted, in one transaction that is rolled back.
class RawFigure {
public:
    explicit RawFigure(TFrmDbm& dbm) {
        const QByteArray source = QFile::encodeName(dbm.DbIni.TablePath("M9MEISAI.DB"));
        const QByteArray target = QFile::encodeName(dbm.DbIni.TablePath("M10PrtMei.DB"));
        sqlite3_open(source.constData(), &conn_);
        db::detail::registerCollations(conn_);
        exec("ATTACH DATABASE '" + target + "' AS dst");
        exec("PRAGMA main.journal_mode=MEMORY; PRAGMA main.synchronous=OFF;"
             "PRAGMA dst.journal_mode=MEMORY; PRAGMA dst.synchronous=OFF");
        const QByteArray copied = "fKouNo, fGyoNo, fHinCD, fGyoKu, fHinsyu, fHinban, fMei, fMSu, fGSu, fTani, "
                                  "fMTan, fMGen, fKin, fGen, fKake1, fKake, fHatCD, fBikou, fBikou2";
        const QByteArray selectSql =
            "SELECT " + copied +
            ", fMasTan, fExpCD1, fExpCD2, fMasGen, fTeiTan, fTeiKin FROM main.data WHERE fMisNo = ?1 "
            "ORDER BY fMisNo COLLATE CP932NOCASE, fHinsyu, fHinCD COLLATE CP932NOCASE, "
            "fMTan COLLATE CP932NOCASE, fMGen COLLATE CP932NOCASE, fMei COLLATE CP932NOCASE";
        const QByteArray insertSql = "INSERT INTO dst.data (fMisNo, " + copied +
                                     ", fSouTan, fOverP1) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                                     "?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22)";
        if (sqlite3_prepare_v2(conn_, selectSql.constData(), -1, &select_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(conn_, insertSql.constData(), -1, &insert_, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(conn_));
    }
    ~RawFigure() {
        sqlite3_finalize(select_);
        sqlite3_finalize(insert_);
        sqlite3_close(conn_);
    }
    RawFigure(const RawFigure&) = delete;
    RawFigure& operator=(const RawFigure&) = delete;

    // One run of the work.
    void run() {
        const QByteArray key = kEst.toUtf8();
        const QByteArray printKey = key + "z";
        exec("BEGIN");
        exec("DELETE FROM dst.data WHERE fMisNo = '" + printKey + "'");
        sqlite3_bind_text(select_, 1, key.constData(), static_cast<int>(key.size()), SQLITE_STATIC);
        int row = 0;
        while (sqlite3_step(select_) == SQLITE_ROW) {
            sqlite3_bind_text(insert_, 1, printKey.constData(), static_cast<int>(printKey.size()), SQLITE_STATIC);
            for (int c = 0; c < 20; ++c) sqlite3_bind_value(insert_, c + 2, sqlite3_column_value(select_, c));
            sqlite3_bind_int(insert_, 22, ++row % 3000);
            if (sqlite3_step(insert_) != SQLITE_DONE) fail(sqlite3_errmsg(conn_));
            sqlite3_reset(insert_);
        }
        sqlite3_reset(select_);
        exec("ROLLBACK");
    }

private:
    [[noreturn]] static void fail(const char* message) {
        std::fprintf(stderr, "raw figure: %s\n", message);
        std::exit(2);
    }
    void exec(const QByteArray& sql) {
        char* error = nullptr;
        if (sqlite3_exec(conn_, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) fail(error);
    }

    sqlite3* conn_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// The summary in `mode` n times; out of line, so that a profiler can
// collect just this.
[[gnu::noinline]] void repeatSummary(TFrmDbm& dbm, const EstimateContext& ctx, int n, int mode) {
    SummaryGrid grid;
    SummaryLabels labels;
    SummaryRequest request;
    request.name = kEst;
    request.mode = mode;
    for (int i = 0; i < n; ++i) BuildMaterialSummary(dbm, ctx, request, grid, labels);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DataBench bench;
    TFrmDbm& dbm = bench.dbm;
    buildMasters(dbm);
    buildEstimate(dbm);

    EstimateContext ctx;
    ctx.kinHa = 1;
    ctx.gSyori = 1;
    ctx.taniPer = 1;

    if (argc > 2 && QByteArray(argv[1]) == "--repeat") {
        repeatSummary(dbm, ctx, std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : kSummaryDetails);
        return 0;
    }

    bool ok = true;
    std::vector<std::pair<const char*, double>> againstRaw;
    SummaryGrid grid;
    SummaryLabels labels;
    const struct {
        const char* name;
        int mode;
        int hatCD;
    } runs[] = {
        {"details (明細)", kSummaryDetails, 0},
        {"kinds (品種)", kSummaryKinds, 0},
        {"major kinds (品種大分類)", kSummaryMajorKinds, 0},
        {"details of order destination 2", kSummaryDetails, 2},
    };
    // The summaries and the raw figure take turns, so that all of them meet
    // the same load; each keeps its best of kRuns runs.
    constexpr size_t kModes = std::size(runs);
    BestMillis summaries[kModes], raw;
    int gridRows[kModes] = {};
    QString totals[kModes];
    RawFigure rawFigure(dbm);
    for (int round = 0; round < kRuns; ++round) {
        for (size_t k = 0; k < kModes; ++k) {
            SummaryRequest request;
            request.name = kEst;
            request.mode = runs[k].mode;
            request.hatCD = runs[k].hatCD;
            summaries[k].add(millis([&] { BuildMaterialSummary(dbm, ctx, request, grid, labels); }));
            gridRows[k] = grid.RowCount();
            totals[k] = labels.LKin2;
        }
        raw.add(millis([&] { rawFigure.run(); }));
    }
    for (size_t k = 0; k < kModes; ++k) {
        const bench::Millis& ms = summaries[k].ms;
        const bool met = ms.cpu < kTargetMs;
        std::printf("summary, %s: %.1f ms CPU (%.1f ms wall), target %.0f ms%s; %d grid rows, total %s\n",
                    runs[k].name, ms.cpu, ms.wall, kTargetMs, met ? "" : " MISSED", gridRows[k],
                    qPrintable(totals[k]));
        ok = ok && met;
        if (runs[k].hatCD == 0 && runs[k].mode != kSummaryKinds) againstRaw.emplace_back(runs[k].name, ms.cpu);
    }
    std::printf("raw SQLite, the same %d lines read in order and their print lines written: %.1f ms CPU "
                "(%.1f ms wall)\n",
                kLines, raw.ms.cpu, raw.ms.wall);
    for (const auto& [name, cpu] : againstRaw) {
        const bool met = cpu <= kRawTargetRatio * raw.ms.cpu;
        std::printf("  summary, %s: %.2fx raw, target %.1fx%s\n", name, cpu / raw.ms.cpu, kRawTargetRatio,
                    met ? "" : " MISSED");
        ok = ok && met;
    }

    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
