// Benchmark of the full recalculation of an estimate (RunFullRecalc).
//
// Two sample estimates of 300 construction items (estimate_fixture.h) are
// built in one data folder: one of 20,000 lines and one of 40,000.
//
// Targets: the 20,000-line recalculation under 250 ms, and the 40,000-line
// one under 2.1 times the 20,000-line time measured in the same run (the
// cost grows with the lines, not faster), judged on the thread's CPU time of
// the best of seven runs; wall-clock times and the first run, which finds
// every value wrong, are printed too. A digest of every row of the lines,
// items and header tables afterwards is printed, so that a change to the
// recalculation can be checked to give the same rows byte for byte. Exits
// with 1 when a target is missed.
//
// Beside it stands the raw SQLite figure of the same rows in the same run:
// every line of the 20,000-line estimate read in key order and its four
// amount columns written back by row id in one transaction, straight on the
// table's file (the table work under the recalculation, without its
// arithmetic). Its target: the 20,000-line recalculation within twice the
// raw figure (CPU, best runs).
#include "app/calc/estimate_context.h"
#include "app/calc/totals/full_recalc.h"
#include "app/calc/totals/kou_totals.h"
#include "app/data_module.h"
#include "app/schema/catalogue.h"
#include "estimate_fixture.h"
#include "platform/db/sql/collation.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kRuns = 7;
constexpr double kTargetMs = 250;
constexpr double kTargetRatio = 2.1;
constexpr double kRawTargetRatio = 2.0;

// A digest of the stored text of every field of every row of the tables the
// recalculation writes.
QByteArray rowsDigest(TFrmDbm& dbm) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char* file : {"M10KENMEI.DB", "M10KBN.DB", "M9MEISAI.DB"}) {
        db::Table t(dbm.DbIni, file);
        t.Open();
        for (; !t.Eof(); t.Next()) {
            for (const db::Field* f : t.Fields()) {
                hash.addData(f->IsNull() ? QByteArray("<null>") : f->AsString().toUtf8());
                hash.addData(QByteArray("|"));
            }
        }
    }
    return hash.result().toHex().left(16);
}

// The first run (which finds every value wrong) and the best of all runs.
// Reads every line of the estimate once.
void readLines(TFrmDbm& dbm, const QString& key) {
    db::Table lines(dbm.DbIni, "M9MEISAI.DB");
    lines.Open();
    lines.SetRange({key}, {key});
    double sum = 0;
    for (; !lines.Eof(); lines.Next()) sum += lines.FieldByName("fGen").AsFloat();
    if (sum < 0) std::printf("negative costs\n");
}

struct Timing {
    Millis first;
    BestMillis best;
    bool any = false;
    void add(const Millis& m) {
        if (!any) first = m;
        any = true;
        best.add(m);
    }
};

void recalc(TFrmDbm& dbm, const QString& key, Timing& timing) {
    EstimateContext ctx;
    ctx.gSyori = 1;
    ctx.tanSyo = 0;
    RecalcOptions options;
    options.fukuSW = 1;
    timing.add(millis([&] { RunFullRecalc(dbm, ctx, key, options); }));
}

// The raw SQLite floor of the lines of estimate `misNo` in the table file at
// `path`; see the top of the file. Writes the values the rows hold, so the
// rows stay as they are. The number of lines goes into `rows`.
Millis rawLines(const QString& path, const QString& misNo, int& rows) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    db::detail::registerCollations(db);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rowid,fKin,fGen,fSouKin,fTeiKin FROM data WHERE fMisNo=?1 "
                       "ORDER BY fMisNo COLLATE CP932,fKouNo,fGyoNo,rowid",
                       -1, &read, nullptr);
    sqlite3_prepare_v2(db, "UPDATE data SET fKin=?1,fGen=?2,fSouKin=?3,fTeiKin=?4 WHERE rowid=?5", -1, &write,
                       nullptr);
    const QByteArray key = misNo.toUtf8();
    rows = 0;
    const Millis m = millis([&] {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_text(read, 1, key.constData(), static_cast<int>(key.size()), SQLITE_STATIC);
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int i = 1; i <= 4; ++i) sqlite3_bind_value(write, i, sqlite3_column_value(read, i));
            sqlite3_bind_int64(write, 5, sqlite3_column_int64(read, 0));
            if (sqlite3_step(write) != SQLITE_DONE) std::printf("raw SQLite: %s\n", sqlite3_errmsg(db));
            sqlite3_reset(write);
            ++rows;
        }
        sqlite3_reset(read);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(db);
    return m;
}

void print(int lines, const Timing& t) {
    std::printf("  %5d lines: best %6.0f ms cpu, %6.0f ms wall; first run %6.0f ms cpu, %6.0f ms wall\n",
                lines, t.best.ms.cpu, t.best.ms.wall, t.first.cpu, t.first.wall);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DataBench bench;
    TFrmDbm& dbm = bench.dbm;
    fillMasters(dbm);

    const QString small = QStringLiteral("FrmMis"), large = QStringLiteral("FrmMis_1");
    const int smallLines = buildEstimate(dbm, small, 20000);
    const int largeLines = buildEstimate(dbm, large, 40000);

    // An estimate being recalculated has been read since it was written (the
    // window showed it): each is read once before the timing starts.
    for (const QString& key : {small, large}) readLines(dbm, key);

    // The two sizes take turns, so that both meet the same load; the raw
    // SQLite figure of the smaller one takes its turn beside them.
    const QString linesPath = dbm.DbIni.TablePath(QStringLiteral("M9MEISAI.DB"));
    Timing t20, t40, raw;
    int rawRows = 0;
    for (int run = 0; run < kRuns; ++run) {
        raw.add(rawLines(linesPath, small, rawRows));
        recalc(dbm, small, t20);
        recalc(dbm, large, t40);
    }
    const bool consistent = CheckGoukei(dbm, small) == -1 && CheckGoukei(dbm, large) == -1;
    const double ratio = t40.best.ms.cpu / t20.best.ms.cpu;
    const double ofRaw = t20.best.ms.cpu / raw.best.ms.cpu;
    std::printf("full recalculation, %d items:\n", kItems);
    print(smallLines, t20);
    print(largeLines, t40);
    std::printf("  ratio %.2f (cpu, best runs; first runs %.2f); totals check afterwards: %s\n", ratio,
                t40.first.cpu / t20.first.cpu, consistent ? "consistent" : "WRONG");
    std::printf("  rows digest afterwards: %s\n", rowsDigest(dbm).constData());
    std::printf("  raw SQLite, the %d lines read and their amounts written back: best %.0f ms cpu, %.0f ms wall; "
                "recalculation %.2fx of it\n",
                rawRows, raw.best.ms.cpu, raw.best.ms.wall, ofRaw);

    const bool timeMet = t20.best.ms.cpu < kTargetMs;
    const bool ratioMet = ratio < kTargetRatio;
    std::printf("  target: %d lines under %.0f ms cpu: %.0f ms %s; %d lines under %.1fx of it: %.2fx %s\n",
                smallLines, kTargetMs, t20.best.ms.cpu, timeMet ? "met" : "MISSED", largeLines, kTargetRatio, ratio,
                ratioMet ? "met" : "MISSED");
    const bool rawMet = ofRaw <= kRawTargetRatio;
    std::printf("  target: %d lines within %.1fx raw SQLite: %.2fx %s\n", smallLines, kRawTargetRatio, ofRaw,
                rawMet ? "met" : "MISSED");
    const bool ok = consistent && timeMet && ratioMet && rawMet;
    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
