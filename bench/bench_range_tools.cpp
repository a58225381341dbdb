// Benchmark of the range tools on one long construction item of an open
// estimate window: a batch price change at 110 % over 20,000 lines (undo
// snapshot, every line through the field validation, formula, subtotal and
// tax lines, totals, backup copy) and the sort with merging of 2,000 lines
// of one item. Targets, on the thread's CPU time: the batch change under
// 2 s, the sort under 0.5 s. Exits with 1 when a target is missed.
#include "app/calc/estimate_context.h"
#include "app/calc/totals/full_recalc.h"
#include "app/data_module.h"
#include "editor/files/new_estimate.h"
#include "editor/tools/range_commands.h"
#include "editor/window/estimate_window.h"
#include "editor/window/window_estimate_context.h"
#include "window_bench.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace nm;
using namespace nm::bench;

namespace {

// Lines 1..count of item 0: codes repeating every 500 lines, so a sort has
// work and a merge finds equal lines.
void writeLines(TFrmDbm& dbm, const QString& key, int count) {
    db::Table mei(dbm.DbIni, "M9MEISAI.DB");
    mei.Open();
    db::Database::Transaction tr(dbm.DbIni);
    mei.SetRange({key, 0}, {key, 0});
    while (!mei.IsEmpty()) mei.Delete();
    mei.CancelRange();
    for (int i = 1; i <= count; ++i) {
        const int code = 1001 + (i * 7919) % 500;
        append(mei, {{"fMisNo", key}, {"fKouNo", 0}, {"fGyoNo", i}, {"fGyoKu", 0},
                     {"fHinCD", QString::number(code)}, {"fSHin", code}, {"fHinsyu", 100},
                     {"fMei", QStringLiteral("材料%1").arg(code)}, {"fMSu", "2"}, {"fGSu", "2"}, {"fTani", "m"},
                     {"fMTan", QString::number(100 + i % 3)}, {"fMGen", "80"}, {"fKin", "200"}, {"fGen", 160}});
    }
    tr.Commit();
}

Millis run(TFrmDbm& dbm, TFrmMis& w, int lines, const std::function<void()>& f) {
    writeLines(dbm, w.Name(), lines);
    EstimateContext ctx = estimateContextOf(w);
    RunFullRecalc(dbm, ctx, w.Name(), RecalcOptions{});
    w.showPage(kPageDetail);
    w.SetMeisai(0);
    return millis(f);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowBench bench;
    TFrmDbm& dbm = bench.dbm;
    fillMasters(dbm);
    TFrmMis* w = New1Click();
    if (!w) return 1;

    BatchOptions price;
    price.percent = 110;
    const Millis batch = run(dbm, *w, 20000, [w, &price] { BatchChangeInWindow(*w, 1, 20000, price); });
    const Millis sort = run(dbm, *w, 2000, [w] { SortLinesInWindow(*w, 1, 2000, true); });
    const bool ok = batch.cpu < 2000 && sort.cpu < 500;
    std::printf("batch price change, 20,000 lines: %.0f ms cpu, %.0f ms wall (target < 2000 ms)\n"
                "sort with merging, 2,000 lines: %.0f ms cpu, %.0f ms wall (target < 500 ms)\n",
                batch.cpu, batch.wall, sort.cpu, sort.wall);
    w->discard();
    return ok ? 0 : 1;
}
