// Benchmark of switching the current item master in the item master editor.
//
// Two item masters of 90,000 items each (90 classes of 1,000) are written
// to two folders and registered. With the editor open on its item page and
// both guides open on the items (the code guide's item list, the material
// guide), the list Combo2 switches from one master to the other and back:
// the database is pointed at the other folder, the settings row posted, the
// editor's tables, class list and grid read again and the guides follow.
// Each switch must stay under 500 ms; exits with 1 when one does not.
#include "app/data_module.h"
#include "app/masters/folders/item_master_folders.h"
#include "estimate_fixture.h"
#include "masters/folders/item_master_switch.h"
#include "masters/item_master_window.h"
#include "shell/guides/code_guide.h"
#include "shell/guides/material_guide.h"
#include "shell/wiring/item_master_wiring.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <algorithm>
#include <cstdio>

using namespace nm;

namespace {

constexpr int kClasses = 90;
constexpr int kPerClass = 1000;
constexpr double kTargetMs = 500;
constexpr int kCodeGuideItems = 5;

void fillMaster(const QString& folder, const QString& prefix) {
    QDir().mkpath(folder);
    db::Database database(folder, db::Durability::Durable);
    CreateItemMasterTables(database);
    db::Table classes(database, kClassTableFile);
    db::Table items(database, kItemTableFile);
    classes.Open();
    items.Open();
    db::Database::Transaction tr(database);
    for (int c = 1; c <= kClasses; ++c) {
        classes.Append();
        classes.FieldByName("fCD").SetAsInteger(c);
        classes.FieldByName("fHinsyu").SetAsInteger(100);
        classes.FieldByName("fMei").SetAsString(prefix + QStringLiteral("分類%1").arg(c));
        classes.Post();
        for (int n = 1; n <= kPerClass; ++n) {
            items.Append();
            items.FieldByName("fCD").SetAsInteger(c * 1000 + n - 1);
            items.FieldByName("fHinban").SetAsString(QStringLiteral("H%1-%2").arg(c).arg(n, 3, 10, QLatin1Char('0')));
            items.FieldByName("fMei").SetAsString(prefix + QStringLiteral("品名%1").arg(c * 1000 + n));
            items.FieldByName("fTanka").SetAsFloat(n * 10.0);
            items.Post();
        }
    }
    tr.Commit();
}

void registerMaster(TFrmDbm& dbm, int code, const QString& name, const QString& folder) {
    db::Table hik(dbm.DbIni, QStringLiteral("M9hink.DB"));
    hik.Open();
    if (!hik.FindKey({code})) {
        hik.Append();
        hik.FieldByName("fCD").SetAsInteger(code);
    } else {
        hik.Edit();
    }
    hik.FieldByName("fMei").SetAsString(name);
    hik.FieldByName("fPath").SetAsString(folder);
    hik.Post();
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ProgramBench bench;
    TFrmDbm& dbm = bench.dbm;
    const QString first = bench.dir.filePath("master1") + "/";
    const QString second = bench.dir.filePath("master2") + "/";
    std::printf("filling two item masters of %d items ...\n", kClasses * kPerClass);
    fillMaster(first, QStringLiteral("本社"));
    fillMaster(second, QStringLiteral("支店"));
    registerMaster(dbm, 1, QStringLiteral("本社"), first);
    registerMaster(dbm, 2, QStringLiteral("支店"), second);
    dbm.SetDatabaseFolder(QStringLiteral("NMRAHIN8"), first);
    dbm.TblDrv.Edit();
    dbm.TblDrv.FieldByName("fHikCD").SetAsInteger(1);
    dbm.TblDrv.Post();

    GuideHost host;
    host.masters = [&] { return &dbm.DbTbl; };
    host.items = [&] { return &dbm.DbHin; };
    TFrmGid gid(host);
    gid.TblIndex = kCodeGuideItems;
    gid.GuideChange();
    gid.show();
    TFrmGid2 gid2(host, bench.dir.filePath("ini"));
    gid2.show();
    gid2.DisplayMod(45123);
    QCoreApplication::processEvents();
    SetItemMasterSwitchHooks({[&](const QString& name) { guidesFollowItemMaster(&gid, &gid2, name); }});

    TFrmHin form(dbm);
    form.SetActivePage(TFrmHin::Tbs1);
    form.PgcHinChange();
    form.show();
    QCoreApplication::processEvents();

    double worst = 0, total = 0;
    int runs = 0;
    bool failed = false;
    for (int round = 0; round < 6; ++round) {
        const int index = (round % 2 == 0) ? 1 : 0;
        const double ms = bench::millis([&] {
            form.Combo2->setCurrentIndex(index);
            form.Combo2CloseUp(index);
            QCoreApplication::processEvents();
        }).wall;
        dbm.TblDrv.Refresh();
        if (dbm.TblDrv.FieldByName("fHikCD").AsInteger() != index + 1 || form.TblHin.RecordCount() != kClasses * kPerClass) {
            std::printf("switch %d did not take the master\n", round);
            failed = true;
        }
        worst = std::max(worst, ms);
        total += ms;
        ++runs;
    }
    SetItemMasterSwitchHooks({});
    std::printf("switching 90,000-item masters, guides open   mean %7.1f ms, worst %7.1f ms (%d runs; target %.0f ms)\n",
                total / runs, worst, runs, kTargetMs);
    return failed || worst > kTargetMs ? 1 : 0;
}
