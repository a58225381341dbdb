// Benchmark of pasting lines with the sub-trees they call (MeisaiPaste).
//
// A sample estimate of 20,000 lines and 300 construction items
// (estimate_fixture.h) is totalled first. The lines of item 1 (its own 79
// lines, 14 of them calling items of 65 lines each) are copied to the line
// clipboard: 989 lines with their sub-trees. They are then pasted at line 3
// of another item, five times into five items: each paste moves the item's
// lines, adds 14 items with new numbers, writes the lines, recomputes the
// item and carries its totals up to the header.
//
// Target: a paste under 1 s, judged on the thread's CPU time of the best
// run; wall-clock times and the first run are printed too. The totals must
// still agree with the lines afterwards. Exits with 1 when a target is
// missed.
#include "app/calc/estimate_context.h"
#include "app/calc/totals/full_recalc.h"
#include "app/calc/totals/kou_totals.h"
#include "app/clipboard/line_clipboard.h"
#include "app/data_module.h"
#include "estimate_fixture.h"
#include "platform/db/table.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kRuns = 5;
constexpr int kSourceItem = 1;

int lineCount(TFrmDbm& dbm, const QString& file) {
    db::Table t(dbm.DbIni, file);
    t.Open();
    return t.RecordCount();
}

std::vector<int> linesOf(TFrmDbm& dbm, const QString& key, int kouNo) {
    db::Table t(dbm.DbIni, "M9MEISAI.DB");
    t.Open();
    t.SetRange({key, kouNo}, {key, kouNo});
    std::vector<int> gyoNos;
    for (; !t.Eof(); t.Next()) gyoNos.push_back(t.FieldByName("fGyoNo").AsInteger());
    return gyoNos;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DataBench bench;
    TFrmDbm& dbm = bench.dbm;
    fillMasters(dbm);

    const QString key = QStringLiteral("FrmMis");
    const int lines = buildEstimate(dbm, key, 20000);
    EstimateContext ctx;
    ctx.gSyori = 1;
    ctx.tanSyo = 0;
    RunFullRecalc(dbm, ctx, key, RecalcOptions{});

    const Millis copy = millis([&] { CopyLines(dbm, key, kSourceItem, linesOf(dbm, key, kSourceItem)); });
    const int copied = lineCount(dbm, "M9WMEI.DB");
    const int copiedItems = lineCount(dbm, "M10WKBN.DB");

    Millis first{}, best{1e300, 1e300};
    for (int run = 0; run < kRuns; ++run) {
        const int target = kMiddle + 1 + run;  // items without sub-items
        const Millis m = millis([&] { MeisaiPaste(dbm, ctx, key, target, 3); });
        if (run == 0) first = m;
        best.cpu = std::min(best.cpu, m.cpu);
        best.wall = std::min(best.wall, m.wall);
    }
    const bool consistent = CheckGoukei(dbm, key) == -1;
    const int after = lineCount(dbm, "M9MEISAI.DB");

    std::printf("paste of %d lines (%d called items) into an estimate of %d lines:\n", copied, copiedItems,
                lines);
    std::printf("  copy %6.0f ms cpu, %6.0f ms wall\n", copy.cpu, copy.wall);
    std::printf("  paste: best %6.0f ms cpu, %6.0f ms wall; first run %6.0f ms cpu, %6.0f ms wall\n", best.cpu,
                best.wall, first.cpu, first.wall);
    std::printf("  lines afterwards %d (expected %d); totals check: %s\n", after, lines + kRuns * copied,
                consistent ? "consistent" : "WRONG");
    const bool ok = consistent && after == lines + kRuns * copied && best.cpu < 1000;
    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
