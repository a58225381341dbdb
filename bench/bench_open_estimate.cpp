// Benchmark of opening an estimate into an estimate window.
//
// An estimate of 20,000 lines in 300 construction items (30 items on the
// first level, each calling nine more) is written to a .nm8 file; the time
// from OpenMisFile until the window is on screen with its cover sheet, grid
// and tree must stay under 2 s. Exits with 1 when the target is missed.
#include "app/calc/delete_estimate.h"
#include "app/data_module.h"
#include "app/schema/catalogue.h"
#include "editor/estimate_window.h"
#include "editor/open_estimate.h"
#include "estimatefile/nm8_writer.h"
#include "platform/app_paths.h"
#include "platform/registry.h"
#include "bench_main_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using namespace nm;

namespace {

constexpr int kLines = 20000;
constexpr int kFirstLevel = 30;
constexpr int kPerItem = 9;  // 30 + 30 x 9 = 300 items
constexpr double kTargetMs = 2000;

void append(db::Table& t, const std::vector<std::pair<const char*, QVariant>>& values) {
    t.Append();
    for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
    t.Post();
}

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
        std::vector<int> items;
        append(kbn, {{"fMisNo", key}, {"fKouNo", 0}, {"fOKouNo", 0}, {"fFLG", 1}});
        // Calls: the root calls the first level, each first-level item its nine.
        std::vector<std::vector<int>> calls(kFirstLevel * (kPerItem + 1) + 1);
        int next = 1;
        for (int i = 0; i < kFirstLevel; ++i) {
            const int top = next++;
            append(kbn, {{"fMisNo", key}, {"fKouNo", top}, {"fOKouNo", 0}, {"fFLG", 1}});
            calls[0].push_back(top);
            items.push_back(top);
            for (int j = 0; j < kPerItem; ++j) {
                const int child = next++;
                append(kbn, {{"fMisNo", key}, {"fKouNo", child}, {"fOKouNo", top}, {"fFLG", 1}});
                calls[size_t(top)].push_back(child);
                items.push_back(child);
            }
        }
        int lines = 0;
        auto line = [&](int kouNo, int gyoNo, const QString& code, const QString& name) {
            append(mei, {{"fMisNo", key}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fHinCD", code}, {"fMei", name},
                         {"fGyoKu", 0}, {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "100"}, {"fMGen", "80"},
                         {"fKin", "100"}, {"fGen", 80.0}});
            ++lines;
        };
        std::vector<int> gyo(calls.size(), 0);
        for (size_t k = 0; k < calls.size(); ++k)
            for (int c : calls[k]) line(int(k), ++gyo[k], QString::number(c), QStringLiteral("項目%1").arg(c));
        for (int n = 0; lines < kLines; ++n) {
            const int k = items[size_t(n) % items.size()];
            line(k, ++gyo[size_t(k)], QString::number(1001 + n % 500), QStringLiteral("材料%1").arg(n));
        }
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
    QTemporaryDir dir;
    Registry::SetStorePathForTesting(dir.filePath("registry.conf"));
    SetProgramDirForTesting(dir.path());
    TFrmDbm dbm;
    for (const char* d : {"ini", "tbl", "hin"}) QDir(dir.path()).mkpath(d);
    dbm.SetDatabaseFolder("NMRAINI8", dir.filePath("ini"));
    dbm.SetDatabaseFolder("NMRATBL8", dir.filePath("tbl"));
    dbm.SetDatabaseFolder("NMRAHIN8", dir.filePath("hin"));
    schema::CreateMissingTables(dbm.DbIni, schema::DatabaseKind::WorkAndSettings);
    schema::CreateMissingTables(dbm.DbTbl, schema::DatabaseKind::Masters);
    schema::CreateMissingTables(dbm.DbHin, schema::DatabaseKind::ItemMaster);
    dbm.TblDrv.Open();
    FrmDbm = &dbm;
    BenchMainWindow main;
    setMainWindowPort(&main);
    main.window.show();
    QCoreApplication::processEvents();

    const QString file = dir.filePath("large.nm8");
    writeEstimate(dbm, file);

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
    setMainWindowPort(nullptr);
    FrmDbm = nullptr;
    Registry::SetStorePathForTesting({});
    SetProgramDirForTesting({});
    return w && ms < kTargetMs ? 0 : 1;
}
