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
#include "app/calc/estimate_context.h"
#include "app/calc/totals/full_recalc.h"
#include "app/calc/totals/kou_totals.h"
#include "app/data_module.h"
#include "app/schema/catalogue.h"
#include "estimate_fixture.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>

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
    Millis best{1e300, 1e300};
    void add(const Millis& m) {
        if (best.cpu == 1e300) first = m;
        best.wall = std::min(best.wall, m.wall);
        best.cpu = std::min(best.cpu, m.cpu);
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

void print(int lines, const Timing& t) {
    std::printf("  %5d lines: best %6.0f ms cpu, %6.0f ms wall; first run %6.0f ms cpu, %6.0f ms wall\n",
                lines, t.best.cpu, t.best.wall, t.first.cpu, t.first.wall);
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

    // The two sizes take turns, so that both meet the same load.
    Timing t20, t40;
    for (int run = 0; run < kRuns; ++run) {
        recalc(dbm, small, t20);
        recalc(dbm, large, t40);
    }
    const bool consistent = CheckGoukei(dbm, small) == -1 && CheckGoukei(dbm, large) == -1;
    const double ratio = t40.best.cpu / t20.best.cpu;
    std::printf("full recalculation, %d items:\n", kItems);
    print(smallLines, t20);
    print(largeLines, t40);
    std::printf("  ratio %.2f (cpu, best runs; first runs %.2f); totals check afterwards: %s\n", ratio,
                t40.first.cpu / t20.first.cpu, consistent ? "consistent" : "WRONG");
    std::printf("  rows digest afterwards: %s\n", rowsDigest(dbm).constData());

    const bool timeMet = t20.best.cpu < kTargetMs;
    const bool ratioMet = ratio < kTargetRatio;
    std::printf("  target: %d lines under %.0f ms cpu: %.0f ms %s; %d lines under %.1fx of it: %.2fx %s\n",
                smallLines, kTargetMs, t20.best.cpu, timeMet ? "met" : "MISSED", largeLines, kTargetRatio, ratio,
                ratioMet ? "met" : "MISSED");
    const bool ok = consistent && timeMet && ratioMet;
    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
