// Benchmark of the readers and writers of versions 7, 6 and 5 against the
// .nm8 ones on the same estimate: the large sample (20,000 lines over 300
// items, 199 in version 5, one item of 999 lines, 200 pictures) is read with
// the version's reader, written again with its writer and with
// SaveMisFile8, and the .nm8 file read with LoadMisFile8.
// Target: each figure within 1.5 times its .nm8 counterpart.
// Figures are thread CPU time, the best of three runs. Exits with 1 when a
// target is missed.
#include "app/schema/work_tables.h"
#include "estimate_fixture.h"
#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/legacy/legacy_writer.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "samples/legacy_sample.h"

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

bool report(const char* what, const QString& ext, double old, double nm8) {
    const bool ok = old <= 1.5 * nm8;
    std::printf("%-6s %s %8.1f ms   .nm8 %8.1f ms   %.2fx  %s\n", what, qPrintable(ext), old, nm8, old / nm8,
                ok ? "ok (within 1.5x)" : "MISSED (over 1.5x)");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    db::Database db(dir.path(), db::Durability::Scratch);
    schema::CreateData0(db);
    Tables t(db);
    const legacy::LoadTargets targets{t.ken, t.mei, t.kbn, t.grd, t.mem, t.rep};
    const nm8::LoadTargets targets8{t.ken, t.mei, t.kbn, t.mlog, t.grd, t.mem, t.rep};
    bool ok = true;
    for (const auto v : {samples::SampleVersion::V7, samples::SampleVersion::V6, samples::SampleVersion::V5}) {
        const legacy::LegacyFormat& format = v == samples::SampleVersion::V7   ? legacy::nm7Format()
                                             : v == samples::SampleVersion::V6 ? legacy::nm6Format()
                                                                               : legacy::nm5Format();
        const QString file = dir.path() + "/large" + format.extension, nm8File = dir.path() + "/large.nm8";
        {
            QFile f(file);
            const int items = v == samples::SampleVersion::V5 ? 199 : 300;
            const QByteArray bytes = samples::legacyBytes(samples::largeModel(items), v);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 2;
        }
        removeEstimate(db, "FrmMis");
        const double read = bestCpu(3, [&] { removeEstimate(db, "FrmMis"); }, [&] {
            if (legacy::LoadLegacyFile(format, file, "FrmMis", targets) != format.versionCode) std::exit(2);
        });
        t.ken.Locate("fMisNo", {"FrmMis"});
        const double write = bestCpu(3, [] {}, [&] {
            legacy::SaveLegacyFile(format, dir.path() + "/again" + format.extension, t.ken, t.mei, t.kbn,
                                   {t.grd, t.mem, t.rep, {}, {}});
        });
        nm8::SaveContext context{t.grd, t.mem, t.rep};
        context.reportFolder = QString();
        const double write8 = bestCpu(3, [] {}, [&] {
            nm8::SaveMisFile8(nm8File, nm8::kModeWindow, t.ken, t.mei, t.kbn, context);
        });
        const double read8 = bestCpu(3, [&] { removeEstimate(db, "FrmMis_1"); }, [&] {
            if (nm8::LoadMisFile8(nm8File, "FrmMis_1", targets8) != 801) std::exit(2);
        });
        removeEstimate(db, "FrmMis_1");
        std::printf("large sample: 20,000 lines, %d items, 200 pictures; %s %lld bytes, .nm8 %lld bytes\n",
                    v == samples::SampleVersion::V5 ? 199 : 300, qPrintable(format.extension),
                    static_cast<long long>(QFileInfo(file).size()), static_cast<long long>(QFileInfo(nm8File).size()));
        ok &= report("read", format.extension, read, read8);
        ok &= report("write", format.extension, write, write8);
    }
    return ok ? 0 : 1;
}
