// Benchmark of the item master editor over a full item master.
//
// 89 classes of 999 items (88,911 items: every code of 89 classes, leaving
// one class free to rename to) are written to a scratch folder; class 50
// holds 100 set items with two components each and 100 components of sets
// of class 49. Measured: opening "品名編集" until its first rows are shown,
// Ctrl+End, changes of the class filter, searches by item number, and
// renaming class 50 to 90 with its set rows. Targets: opening 300 ms,
// Ctrl+End, filter and search 50 ms, the rename 2 s; exits with 1 when one
// is missed.
#include "estimate_fixture.h"
#include "masters/item_master_window.h"
#include "platform/app_paths.h"
#include "platform/settings/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace nm;

namespace {

constexpr int kClasses = 89;

double timeMs(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

void fill(TFrmDbm& dbm) {
    db::Table classes(dbm.DbHin, "M9HIMST.DB");
    db::Table items(dbm.DbHin, "M9HINMEI.DB");
    db::Table sets(dbm.DbHin, "M9HINSET.DB");
    classes.Open();
    items.Open();
    sets.Open();
    auto line = [&](int set, int gyo, int component) {
        sets.Append();
        sets.FieldByName("fCD").SetAsInteger(set);
        sets.FieldByName("fGyo").SetAsInteger(gyo);
        sets.FieldByName("fHinCD").SetAsInteger(component);
        sets.FieldByName("foCD").SetAsInteger(set);
        sets.FieldByName("foHinCD").SetAsInteger(component);
        sets.Post();
    };
    db::Database::Transaction tr(dbm.DbHin);
    for (int c = 1; c <= kClasses; ++c) {
        classes.Append();
        classes.FieldByName("fCD").SetAsInteger(c);
        classes.FieldByName("fHinsyu").SetAsInteger(100);
        classes.FieldByName("fMei").SetAsString(QStringLiteral("分類%1").arg(c));
        classes.Post();
        for (int n = 1; n <= 999; ++n) {
            const int code = c * 1000 + n;
            QString flag;
            if (c == 50 && n <= 100) flag = QStringLiteral("1");
            if ((c == 50 && n > 100 && n <= 200) || (c == 51 && n <= 200)) flag = QStringLiteral("2");
            if (c == 49 && n <= 100) flag = QStringLiteral("1");
            items.Append();
            items.FieldByName("fCD").SetAsInteger(code);
            items.FieldByName("fHinban").SetAsString(QStringLiteral("H%1-%2").arg(c).arg(n, 3, 10, QLatin1Char('0')));
            items.FieldByName("fMei").SetAsString(QStringLiteral("品名%1").arg(code));
            items.FieldByName("fTanka").SetAsFloat(n * 10.0);
            items.FieldByName("fSetFlg").SetAsString(flag);
            items.Post();
        }
    }
    for (int n = 1; n <= 100; ++n) {
        line(50000 + n, 1, 51000 + n);
        line(50000 + n, 2, 51100 + n);
        line(49000 + n, 1, 50100 + n);
    }
    tr.Commit();
}

bool report(const char* what, double ms, double target) {
    std::printf("%-34s %9.1f ms  (target %.0f ms)\n", what, ms, target);
    return ms <= target;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ProgramBench setup;  // registered as FrmDbm over a temporary directory
    TFrmDbm& dbm = setup.dbm;
    std::printf("filling %d items ...\n", kClasses * 999);
    fill(dbm);

    std::unique_ptr<TFrmHin> form;
    const double open = timeMs([&] {
        form = std::make_unique<TFrmHin>(dbm);
        form->SetActivePage(TFrmHin::Tbs1);
        form->PgcHinChange();
        form->show();
        QCoreApplication::processEvents();
    });
    form->DBGrd5->setFocus();
    const double end = timeMs([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(form->DBGrd5, &press);
        QCoreApplication::processEvents();
    });
    double filter = 0;
    for (int k : {45, 1, 89, 0, 12}) {
        filter = std::max(filter, timeMs([&] {
                              form->Combo1->setCurrentIndex(k);
                              QCoreApplication::processEvents();
                          }));
    }
    double search = 0;
    for (const char* number : {"H45-500", "h7-001", "H88-999", "Z"}) {
        search = std::max(search, timeMs([&] {
                              form->SearchFor(QString::fromLatin1(number));
                              QCoreApplication::processEvents();
                          }));
    }
    form->SetActivePage(TFrmHin::Tbs2);
    form->PgcHinChange();
    form->TblHme.Locate("fCD", {50});
    form->DsrHme->Resync();
    const double rename = timeMs([&] {
        form->DsrHme->Edit();
        form->TblHme.FieldByName("fCD").SetText("90");
        form->DsrHme->Post();
        QCoreApplication::processEvents();
    });
    db::Table check(dbm.DbHin, "M9HINSET.DB");
    check.Open();
    const bool moved = check.FindKey({90001, 1}) && check.FieldByName("fHinCD").AsInteger() == 51001;

    bool ok = true;
    ok &= report("open 品名編集 (first rows)", open, 300);
    ok &= report("Ctrl+End", end, 50);
    ok &= report("class filter change (worst)", filter, 50);
    ok &= report("search by item number (worst)", search, 50);
    ok &= report("rename class of 999 (200 in sets)", rename, 2000);
    std::printf("set rows moved with the class: %s\n", moved ? "yes" : "NO");
    form.reset();
    return ok && moved ? 0 : 1;
}
