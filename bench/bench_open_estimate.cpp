// Benchmark of opening an estimate into an estimate window.
//
// An estimate of 20,000 lines in 300 construction items (30 items on the
// first level, each calling nine more) is written to a .nm8 file; the time
// from OpenMisFile until the window is on screen with its cover sheet, grid
// and tree must stay under 2 s. Exits with 1 when the target is missed.
#include "app/calc/delete_estimate.h"
#include "app/data_module.h"
#include "editor/window/estimate_window.h"
#include "editor/files/open_estimate.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "two_level_estimate.h"
#include "window_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using namespace nm;
using namespace nm::bench;

namespace {

constexpr int kLines = 20000;
constexpr double kTargetMs = 2000;

// The estimate "SRC" in the work tables, written to `file` and removed again.
void writeEstimate(TFrmDbm& dbm, const QString& file) {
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
    DeleteMitsumoriFile(dbm, key);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowBench bench;

    const QString file = bench.dir.filePath("large.nm8");
    writeEstimate(bench.dbm, file);

    QElapsedTimer timer;
    timer.start();
    TFrmMis* w = OpenMisFile(file, kOpenNormal);
    QCoreApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;

    int nodes = 0;
    if (w) {
        std::function<void(QTreeWidgetItem*)> count = [&](QTreeWidgetItem* n) {
            ++nodes;
            for (int i = 0; i < n->childCount(); ++i) count(n->child(i));
        };
        count(w->Tree1->topLevelItem(0));
    }
    std::printf("open estimate: %d lines, %d items, tree of %d nodes, window shown after %.0f ms (target < %.0f ms)\n",
                kLines, kFirstLevel * (kPerItem + 1), nodes, ms, kTargetMs);
    if (w) w->discard();
    return w && ms < kTargetMs ? 0 : 1;
}
