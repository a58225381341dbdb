// Benchmark of opening an estimate into an estimate window.
//
// An estimate of 20,000 lines in 300 construction items (30 items on the
// first level, each calling nine more) is written to a .nm8 file; the CPU
// time from OpenMisFile until the window is on screen with its cover sheet,
// grid and tree must stay under 0.3 s. The figure is split into the file's
// reading into the work tables and the window's part after it, and printed
// beside the raw SQLite copy of the same line rows. Exits with 1 when the
// target is missed.
#include "app/calc/delete_estimate.h"
#include "app/data_module.h"
#include "editor/window/estimate_window.h"
#include "editor/files/open_estimate.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/db/sql/collation.h"
#include "two_level_estimate.h"
#include "window_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sqlite3.h>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kLines = 20000;
constexpr double kTargetMs = 300;

// The floor of the file's reading in raw SQLite: the estimate's line rows
// copied within M9MEISAI.DB under another key, in one transaction, row by row
// through prepared statements; the best CPU time of three copies.
double rawCopyMs(db::Database& db, const QString& key) {
    const QByteArray path = QFile::encodeName(db.TablePath("M9MEISAI.DB"));
    sqlite3* conn = nullptr;
    sqlite3_open(path.constData(), &conn);
    db::detail::registerCollations(conn);  // the table file's text order
    const auto exec = [&](const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(conn, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "raw copy: %s\n", error);
            std::exit(2);
        }
    };
    exec("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF");
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(conn, "SELECT * FROM data WHERE \"fMisNo\" = ?", -1, &select, nullptr);
    const int columns = sqlite3_column_count(select);
    QByteArray insertSql = "INSERT INTO data VALUES(?";
    for (int i = 1; i < columns; ++i) insertSql += ",?";
    insertSql += ")";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(conn, insertSql.constData(), -1, &insert, nullptr);
    const QByteArray k = key.toUtf8(), copyKey = k + "_raw";
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        int copied = 0;
        best = std::min(best, millis([&] {
                                  exec("BEGIN");
                                  sqlite3_bind_text(select, 1, k.constData(), int(k.size()), SQLITE_STATIC);
                                  while (sqlite3_step(select) == SQLITE_ROW) {
                                      // Column 0 is fMisNo: the copy goes under a key of its own.
                                      sqlite3_bind_text(insert, 1, copyKey.constData(), int(copyKey.size()),
                                                        SQLITE_STATIC);
                                      for (int c = 1; c < columns; ++c)
                                          sqlite3_bind_value(insert, c + 1, sqlite3_column_value(select, c));
                                      if (sqlite3_step(insert) != SQLITE_DONE) std::exit(2);
                                      sqlite3_reset(insert);
                                      ++copied;
                                  }
                                  sqlite3_reset(select);
                                  exec("COMMIT");
                              }).cpu);
        if (copied != kLines) std::exit(2);
        exec("DELETE FROM data WHERE \"fMisNo\" = 'SRC_raw'");
    }
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    sqlite3_close(conn);
    return best;
}

// The estimate "SRC" in the work tables, written to `file` and removed again;
// answers the raw SQLite copy of its lines.
double writeEstimate(TFrmDbm& dbm, const QString& file) {
    const QString key = QStringLiteral("SRC");
    db::Table ken(dbm.DbIni, "M10KENMEI.DB"), kbn(dbm.DbIni, "M10KBN.DB"), mei(dbm.DbIni, "M9MEISAI.DB"),
        grd(dbm.DbIni, "M7Grid.DB"), mem(dbm.DbIni, "M9memo.db"), rep(dbm.DbIni, "M10RepName.DB");
    for (db::Table* t : {&ken, &kbn, &mei, &grd, &mem, &rep}) t->Open();
    {
        db::Database::Transaction tr(dbm.DbIni);
        append(ken, {{"fMisNo", key}, {"fKMei", QStringLiteral("大規模改修")}, {"fZRitsu", 10}, {"fZSyori", "1"},
                     {"fKinHa", 1}, {"fRekiKu", "0"}, {"fPHyo", "1"}});
        writeTwoLevelLines(kbn, mei, key, kLines, false);
        tr.Commit();
    }
    ken.FindKey({key});
    nm8::SaveContext ctx{grd, mem, rep};
    ctx.reportFolder = QFileInfo(file).absolutePath() + "/";
    nm8::SaveMisFile8(file, nm8::kModeImport, ken, mei, kbn, ctx);
    for (db::Table* t : {&ken, &kbn, &mei, &grd, &mem, &rep}) t->Close();
    const double raw = rawCopyMs(dbm.DbIni, key);
    DeleteMitsumoriFile(dbm, key);
    return raw;
}

// One opening of `file`: wall and CPU of the whole opening until the window
// is shown, and CPU of the file's reading into the work tables (the rest is
// the window: repairs, tree, grid, totals, cover sheet). The window goes
// again afterwards, taking its rows from the work tables.
struct Opening {
    Millis total;
    double loadCpu = 0;
    int nodes = 0;
    bool shown = false;
};

Opening openOnce(const QString& file, const EstimateReader& nm8Reader) {
    Opening o;
    registerEstimateReader(QStringLiteral(".nm8"), [&](const QString& f, const QString& key, TFrmDbm& dbm) {
        EstimateReadResult r;
        o.loadCpu = millis([&] { r = nm8Reader(f, key, dbm); }).cpu;
        return r;
    });
    TFrmMis* w = nullptr;
    o.total = millis([&] {
        w = OpenMisFile(file, kOpenNormal);
        QCoreApplication::processEvents();
    });
    o.shown = w != nullptr;
    if (w) {
        std::function<void(QTreeWidgetItem*)> count = [&](QTreeWidgetItem* n) {
            ++o.nodes;
            for (int i = 0; i < n->childCount(); ++i) count(n->child(i));
        };
        count(w->Tree1->topLevelItem(0));
        w->discard();
    }
    QCoreApplication::processEvents();
    return o;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowBench bench;

    const QString file = bench.dir.filePath("large.nm8");
    const double raw = writeEstimate(bench.dbm, file);
    const EstimateReader nm8Reader = estimateReaderFor(file);

    // The best of seven openings by CPU time, and the best of each part:
    // the figures least disturbed by the other work of the machine.
    Opening best;
    best.total.cpu = 1e300;
    double bestLoad = 1e300, bestRest = 1e300;
    bool allShown = true;
    for (int run = 0; run < 7; ++run) {
        const Opening o = openOnce(file, nm8Reader);
        allShown = allShown && o.shown;
        if (o.total.cpu < best.total.cpu) best = o;
        bestLoad = std::min(bestLoad, o.loadCpu);
        bestRest = std::min(bestRest, o.total.cpu - o.loadCpu);
    }
    registerEstimateReader(QStringLiteral(".nm8"), nm8Reader);

    const bool met = allShown && best.total.cpu < kTargetMs;
    std::printf("open estimate: %d lines, %d items, tree of %d nodes\n", kLines, kFirstLevel * (kPerItem + 1),
                best.nodes);
    std::printf("  window shown after %.0f ms CPU (%.0f ms wall), target < %.0f ms%s\n", best.total.cpu,
                best.total.wall, kTargetMs, met ? "" : "  MISSED");
    std::printf("    file read into the work tables (LoadMisFile8) %.0f ms CPU (best %.0f ms); raw SQLite copy of "
                "the same %d line rows %.0f ms CPU\n",
                best.loadCpu, bestLoad, kLines, raw);
    std::printf("    the window after the read %.0f ms CPU (best %.0f ms)\n", best.total.cpu - best.loadCpu,
                bestRest);
    return met ? 0 : 1;
}
