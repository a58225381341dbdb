// Benchmark of the version 7 reader and writer against the .nm8 ones on the
// same estimate: the large sample (20,000 lines over 300 items, one item of
// 999 lines, 200 pictures) is read with LoadMisFile7, written again with
// SaveMisFile7 and SaveMisFile8, and the .nm8 file read with LoadMisFile8.
// Target: each version 7 figure within 1.5 times its .nm8 counterpart.
// Figures are thread CPU time, the best of three runs. Exits with 1 when a
// target is missed.
#include "app/schema/work_tables.h"
#include "estimate_fixture.h"
#include "estimatefile/legacy/nm7_reader.h"
#include "estimatefile/legacy/nm7_writer.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "samples/nm7_sample.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace nm;

namespace {

struct Tables {
    explicit Tables(db::Database& db)
        : ken(db, "M10KENMEI.DB"), mei(db, "M9MEISAI.DB"), kbn(db, "M10KBN.DB"), grd(db, "M7Grid.DB"),
          mem(db, "M9memo.db"), rep(db, "M10RepName.DB"), mlog(db, "M10MisLog.db") {
        for (db::Table* t : {&ken, &mei, &kbn, &grd, &mem, &rep, &mlog}) t->Open();
    }
    db::Table ken, mei, kbn, grd, mem, rep, mlog;
};

void removeEstimate(db::Database& db, const QString& key) {
    db::Database::Transaction tx(db);
    for (const char* name : {"M10KENMEI.DB", "M9MEISAI.DB", "M10KBN.DB", "M7Grid.DB", "M9memo.db",
                             "M10RepName.DB", "M10MisLog.db"}) {
        db::Table t(db, name);
        t.Open();
        t.SetRange({key}, {key});
        while (!t.Eof()) t.Delete();
    }
    tx.Commit();
}

double bestCpu(int runs, const std::function<void()>& before, const std::function<void()>& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        before();
        best = std::min(best, bench::millis(f).cpu);
    }
    return best;
}

bool report(const char* what, double nm7, double nm8) {
    const bool ok = nm7 <= 1.5 * nm8;
    std::printf("%-12s .nm7 %8.1f ms   .nm8 %8.1f ms   %.2fx  %s\n", what, nm7, nm8, nm7 / nm8,
                ok ? "ok (within 1.5x)" : "MISSED (over 1.5x)");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    db::Database db(dir.path(), db::Durability::Scratch);
    schema::CreateData0(db);
    const QString nm7File = dir.path() + "/large.nm7", nm8File = dir.path() + "/large.nm8";
    {
        QFile f(nm7File);
        const QByteArray bytes = samples::nm7Bytes(samples::largeModel());
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 2;
    }
    Tables t(db);
    const nm7::LoadTargets targets7{t.ken, t.mei, t.kbn, t.grd, t.mem, t.rep};
    const nm8::LoadTargets targets8{t.ken, t.mei, t.kbn, t.mlog, t.grd, t.mem, t.rep};

    const double read7 = bestCpu(3, [&] { removeEstimate(db, "FrmMis"); }, [&] {
        if (nm7::LoadMisFile7(nm7File, "FrmMis", targets7) != 703) std::exit(2);
    });
    t.ken.Locate("fMisNo", {"FrmMis"});
    const double write7 = bestCpu(3, [] {}, [&] {
        nm7::SaveMisFile7(dir.path() + "/again.nm7", t.ken, t.mei, t.kbn, {t.grd, t.mem, t.rep, {}, {}});
    });
    nm8::SaveContext context{t.grd, t.mem, t.rep};
    context.reportFolder = QString();
    const double write8 = bestCpu(3, [] {}, [&] {
        nm8::SaveMisFile8(nm8File, nm8::kModeWindow, t.ken, t.mei, t.kbn, context);
    });
    const double read8 = bestCpu(3, [&] { removeEstimate(db, "FrmMis_1"); }, [&] {
        if (nm8::LoadMisFile8(nm8File, "FrmMis_1", targets8) != 801) std::exit(2);
    });

    std::printf("large sample: 20,000 lines, 300 items, 200 pictures; .nm7 %lld bytes, .nm8 %lld bytes\n",
                static_cast<long long>(QFileInfo(nm7File).size()), static_cast<long long>(QFileInfo(nm8File).size()));
    bool ok = report("read", read7, read8);
    ok &= report("write", write7, write8);
    return ok ? 0 : 1;
}
