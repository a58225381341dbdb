// Benchmark of the item editor's bulk operations over a full item master.
//
// Every code of the 90 classes (89,910 items), 2,000 of them with a 50 KB
// picture, written to a scratch folder. Measured through the editor window:
// "すべて選択" with row selection, "単価変更" (単価 = 単価 x 110 %, at "10")
// over every row, and its Undo; the growth of the peak resident memory over
// both. Targets: the change and the Undo 3 s each, memory growth well below
// the pictures' 100 MB (40 MB); exits with 1 when one is missed.
#include "estimate_fixture.h"
#include "app/sets/item_master_write.h"
#include "masters/bulk_change_dialogs.h"
#include "masters/item_master_window.h"
#include "platform/app_paths.h"
#include "platform/settings/registry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <ctime>

#include <cstdio>
#include <functional>

using namespace nm;

namespace {

constexpr int kClasses = 90;
constexpr int kPictures = 2000;
constexpr int kPictureBytes = 50 * 1024;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall time and processor time of the work; on a machine shared with other
// work the processor time is the figure that tells.
struct Timing {
    double wall = 0, cpu = 0;
};
Timing timeMs(const std::function<void()>& work) {
    QElapsedTimer t;
    const double cpu0 = cpuMs();
    t.start();
    work();
    return {double(t.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
}

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void fill(TFrmDbm& dbm) {
    db::Table classes(dbm.DbHin, "M9HIMST.DB");
    db::Table items(dbm.DbHin, "M9HINMEI.DB");
    classes.Open();
    items.Open();
    QByteArray picture(kPictureBytes, '\0');
    for (int i = 0; i < kPictureBytes; ++i) picture[i] = char((i * 7919) >> 3);
    picture[0] = char(0xFF);
    picture[1] = char(0xD8);
    db::Database::Transaction tr(dbm.DbHin);
    int n = 0;
    for (int c = 1; c <= kClasses; ++c) {
        classes.Append();
        classes.FieldByName("fCD").SetAsInteger(c);
        classes.FieldByName("fHinsyu").SetAsInteger(100);
        classes.Post();
        for (int k = 1; k <= 999; ++k, ++n) {
            items.Append();
            items.FieldByName("fCD").SetAsInteger(c * 1000 + k);
            items.FieldByName("fMei").SetAsString(QStringLiteral("品名%1").arg(c * 1000 + k));
            items.FieldByName("fTanka").SetAsFloat(k * 10.0 + 0.5);
            items.FieldByName("fColor").SetAsInteger(255);
            if (n % (kClasses * 999 / kPictures) == 0 && n / (kClasses * 999 / kPictures) < kPictures) {
                picture[2] = char(n);
                items.FieldByName("fImage").SetAsBytes(picture);
            }
            ZeroEmptyNumbers(items);  // as the editor posts rows
            items.Post();
        }
    }
    tr.Commit();
}

double priceOf(TFrmDbm& dbm, int code) {
    db::Table t(dbm.DbHin, "M9HINMEI.DB");
    t.Open();
    return t.FindKey({code}) ? t.FieldByName("fTanka").AsFloat() : -1;
}

bool report(const char* what, double value, double target, const char* unit) {
    std::printf("%-40s %9.1f %s  (target %.0f %s)\n", what, value, unit, target, unit);
    return value <= target;
}

bool report(const char* what, Timing t, double target) {
    std::printf("%-40s %9.1f ms processor, %9.1f ms wall  (target %.0f ms)\n", what, t.cpu, t.wall, target);
    return t.cpu <= target;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::ProgramBench setup;  // registered as FrmDbm over a temporary directory
    TFrmDbm& dbm = setup.dbm;
    std::printf("filling %d items, %d with %d KB pictures ...\n", kClasses * 999, kPictures, kPictureBytes / 1024);
    fill(dbm);

    auto form = std::make_unique<TFrmHin>(dbm);
    form->SetActivePage(TFrmHin::Tbs1);
    form->PgcHinChange();
    form->show();
    QCoreApplication::processEvents();
    form->SpGyoSel->setChecked(true);

    const double before = priceOf(dbm, 45500);
    const double memoryBefore = peakMb();
    std::vector<int> codes;
    const Timing change = timeMs([&] {
        form->SpAllClick();
        codes = form->SelectedCodes();
        TFrmTan5 dialog(dbm, codes, 0, form.get());
        dialog.Edit1->setText("110");
        dialog.cKeta->setCurrentIndex(2);  // "10"
        dialog.BtnOkClick();
        QCoreApplication::processEvents();
    });
    const double changed = priceOf(dbm, 45500);
    const Timing undo = timeMs([&] {
        form->UndoRows();
        QCoreApplication::processEvents();
    });
    const double restored = priceOf(dbm, 45500);
    const double growth = peakMb() - memoryBefore;

    bool ok = true;
    std::printf("rows chosen: %zu; 45500: %.1f -> %.1f -> %.1f\n", codes.size(), before, changed, restored);
    ok &= report("select all + 単価変更 over every row", change, 3000);
    ok &= report("Undo of it", undo, 3000);
    ok &= report("peak memory growth over both", growth, 40, "MB");
    ok &= codes.size() == size_t(kClasses * 999) && changed == 5500 && restored == before;
    form.reset();
    return ok ? 0 : 1;
}
