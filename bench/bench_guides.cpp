// Benchmark of the guide windows over full masters.
//
// An item master of 90,000 items (90 classes of 1,000) and 3,000 customers
// are written to scratch folders. Measured: opening each guide, switching
// the code guide to customers, and positioning: the material guide on
// items of changing classes (DisplayMod with an item code), the code guide on
// a typed customer code in name order, a part-number search over the whole
// master and the kind tree's item list. Positioning must stay under 50 ms;
// exits with 1 when it does not.
#include "app/data_module.h"
#include "estimate_fixture.h"
#include "shell/guides/code_guide.h"
#include "shell/guides/material_guide.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace nm;

namespace {

// Class c holds codes c*1000 to c*1000+999, so the codes run from 1000 to 90999.
constexpr int kClasses = 90;
constexpr int kPerClass = 1000;
constexpr int kCustomers = 3000;
// The comparison is strict, so a worst positioning of exactly 50 ms fails.
constexpr double kTargetMs = 50;

// Keeps only wall time from bench::millis and drops the CPU time.
double timeMs(const std::function<void()>& work) { return bench::millis(work).wall; }

// Keeps the worst and the sum of the runs. mean returns 0 when there are no runs instead of
// dividing by zero.
struct Stats {
    double worst = 0, total = 0;
    int runs = 0;
    void add(double ms) {
        worst = std::max(worst, ms);
        total += ms;
        ++runs;
    }
    double mean() const { return runs ? total / runs : 0; }
};

// Kinds and customers go into DbTbl in one transaction, committed inside the inner block. Classes
// and items then go into DbHin in a second transaction.
void fillMasters(TFrmDbm& dbm) {
    {
        db::Table kinds(dbm.DbTbl, "M7HINCD.DB");
        kinds.Open();
        db::Database::Transaction tr(dbm.DbTbl);
        // 40 kinds with codes 105 to 300 in steps of 5.
        for (int k = 1; k <= 40; ++k) {
            kinds.Append();
            kinds.FieldByName("fCD").SetAsInteger(100 + k * 5);
            kinds.FieldByName("fMei").SetAsString(QStringLiteral("品種%1").arg(k));
            kinds.Post();
        }
        db::Table tis(dbm.DbTbl, "M8TIS.DB");
        tis.Open();
        for (int c = 1; c <= kCustomers; ++c) {
            tis.Append();
            tis.FieldByName("fTeiCD").SetAsInteger(c);
            // Multiplying by 7919 modulo 3000 scatters the names, and since 7919 shares no factor
            // with 3000, each code gets a distinct number. Code 1 gets 01919 and code 2 gets
            // 00838, so name order differs from code order.
            tis.FieldByName("fTei1").SetAsString(QStringLiteral("提出先%1").arg((c * 7919) % kCustomers, 5, 10, QLatin1Char('0')));
            tis.FieldByName("fTei2").SetAsString(QStringLiteral("支店"));
            tis.FieldByName("fTel1").SetAsString(QStringLiteral("03-%1").arg(c, 4, 10, QLatin1Char('0')));
            tis.FieldByName("fCD2").SetAsInteger(c % 10);
            tis.Post();
        }
        tr.Commit();
    }
    db::Table classes(dbm.DbHin, "M9HIMST.DB");
    db::Table items(dbm.DbHin, "M9HINMEI.DB");
    classes.Open();
    items.Open();
    db::Database::Transaction tr(dbm.DbHin);
    for (int c = 1; c <= kClasses; ++c) {
        classes.Append();
        classes.FieldByName("fCD").SetAsInteger(c);
        // Always one of the 40 kind codes; for example, class 1 gives 110 and class 40 gives 105.
        classes.FieldByName("fHinsyu").SetAsInteger(100 + (c % 40 + 1) * 5);
        classes.FieldByName("fMei").SetAsString(QStringLiteral("分類%1").arg(c));
        classes.Post();
        for (int n = 0; n < kPerClass; ++n) {
            items.Append();
            items.FieldByName("fCD").SetAsInteger(c * 1000 + n);
            // Class 45, item 7 gives "H45-007". This is the prefix the later part-number search
            // types in lower case.
            items.FieldByName("fHinban").SetAsString(QStringLiteral("H%1-%2").arg(c).arg(n, 3, 10, QLatin1Char('0')));
            items.FieldByName("fMei").SetAsString(QStringLiteral("品名%1").arg(c * 1000 + n));
            // Every third item gets kind 0, which is none of the kind codes. The others take a
            // kind from n, regardless of their class's kind.
            items.FieldByName("fHinsyu").SetAsInteger(n % 3 == 0 ? 0 : 100 + (n % 40 + 1) * 5);
            items.FieldByName("fTanka").SetAsFloat(n * 10.0);
            items.Post();
        }
    }
    tr.Commit();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built, so the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ProgramBench bench;
    TFrmDbm& dbm = bench.dbm;
    std::printf("filling %d items and %d customers ...\n", kClasses * kPerClass, kCustomers);
    fillMasters(dbm);

    GuideHost host;
    // The lambdas hand out pointers into dbm, which outlives both guides.
    host.masters = [&] { return &dbm.DbTbl; };
    host.items = [&] { return &dbm.DbHin; };
    double openCode = 0, openMaterial = 0;
    std::unique_ptr<TFrmGid> gid;
    std::unique_ptr<TFrmGid2> gid2;
    // The time includes construction, show and processEvents, so the work queued by show falls
    // inside the measurement.
    openCode = timeMs([&] {
        gid = std::make_unique<TFrmGid>(host);
        gid->TblIndex = 0;
        gid->GuideChange();
        gid->show();
        QCoreApplication::processEvents();
    });
    openMaterial = timeMs([&] {
        gid2 = std::make_unique<TFrmGid2>(host, bench.dir.filePath("ini"));
        gid2->show();
        QCoreApplication::processEvents();
    });

    // The fixed seed gives the same codes on every run.
    QRandomGenerator random(42);
    Stats items, itemsGrid, customers, kindTree;
    for (int i = 0; i < 200; ++i) {
        // A random class from 1 to 90 times 1000, plus 0 to 999, is always an existing item code.
        const int code = int(random.bounded(1, kClasses + 1)) * 1000 + int(random.bounded(kPerClass));
        items.add(timeMs([&] {
            gid2->DisplayMod(code);
            QCoreApplication::processEvents();
        }));
        // A wrong position ends the run with 1 before any timing is printed. Grid-view positioning
        // below is timed but not checked.
        if (gid2->currentItemCode() != code) {
            std::printf("positioning failed on %d\n", code);
            return 1;
        }
    }
    gid2->SpChgClick(true);  // the grid view
    for (int i = 0; i < 100; ++i) {
        const int code = int(random.bounded(1, kClasses + 1)) * 1000 + int(random.bounded(kPerClass));
        itemsGrid.add(timeMs([&] {
            gid2->DisplayMod(code);
            QCoreApplication::processEvents();
        }));
    }
    gid->ToolButton2Click();  // customers by name
    for (int i = 0; i < 200; ++i) {
        const int code = int(random.bounded(1, kCustomers + 1));
        customers.add(timeMs([&] {
            // Each customer code is checked after positioning, as with the items.
            gid->locateCode(0, code);
            QCoreApplication::processEvents();
        }));
        if (gid->currentCode().toInt() != code) {
            std::printf("customer positioning failed on %d\n", code);
            return 1;
        }
    }
    // The search is timed once. Its match count is read afterwards and only printed, never
    // checked.
    const double search = timeMs([&] {
        gid2->Edit1->setText(QStringLiteral("h45-"));
        gid2->Button1Click();
        QCoreApplication::processEvents();
    });
    const int found = gid2->TblGHin().count();
    const double treeOpen = timeMs([&] {
        gid2->SpView5Click();
        QCoreApplication::processEvents();
    });
    // Kind-tree positioning and the search are reported but not counted in the limit.
    for (int i = 0; i < 50; ++i) {
        const int code = int(random.bounded(1, kClasses + 1)) * 1000 + int(random.bounded(kPerClass));
        kindTree.add(timeMs([&] {
            gid2->DisplayMod(code);
            QCoreApplication::processEvents();
        }));
    }

    std::printf("open code guide on customers      %8.1f ms\n", openCode);
    std::printf("open material guide               %8.1f ms\n", openMaterial);
    std::printf("item positioning, panel view      mean %6.2f ms, worst %6.2f ms (%d runs)\n", items.mean(),
                items.worst, items.runs);
    std::printf("item positioning, grid view       mean %6.2f ms, worst %6.2f ms (%d runs)\n", itemsGrid.mean(),
                itemsGrid.worst, itemsGrid.runs);
    std::printf("customer positioning, name order  mean %6.2f ms, worst %6.2f ms (%d runs)\n", customers.mean(),
                customers.worst, customers.runs);
    std::printf("part-number search over the master %7.1f ms (%d found)\n", search, found);
    std::printf("kind tree opened                  %8.1f ms\n", treeOpen);
    std::printf("kind tree positioning             mean %6.2f ms, worst %6.2f ms (%d runs)\n", kindTree.mean(),
                kindTree.worst, kindTree.runs);
    gid.reset();
    gid2.reset();
    // The limit takes the worst of panel, grid and customer positioning only.
    const double worst = std::max({items.worst, itemsGrid.worst, customers.worst});
    const bool ok = worst < kTargetMs;
    std::printf("%s: worst positioning %.2f ms (target %.0f ms)\n", ok ? "OK" : "TOO SLOW", worst, kTargetMs);
    return ok ? 0 : 1;
}
