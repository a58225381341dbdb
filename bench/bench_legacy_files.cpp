// Benchmark of the readers and writers of versions 7 to 3 against the .nm8
// ones on the same estimate: the large sample (20,000 lines over 300 items,
// 199 in versions 5 to 3, one item of 999 lines, 200 pictures, which
// version 3 does not hold) is read with
// the version's reader, written again with its writer and with
// SaveMisFile8, and the .nm8 file read with LoadMisFile8.
// The DOS reader reads the large DOS sample (20,000 lines over 21 items)
// against LoadMisFile8 reading the same estimate saved as .nm8.
// Target: each older format's figure within 1.5 times its .nm8 counterpart.
// Figures are thread CPU time, the best of three runs. Exits with 1 when a
// target is missed.
#include "app/schema/work_tables.h"
#include "estimate_fixture.h"
#include "estimatefile/legacy/dos_reader.h"
#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/legacy/legacy_writer.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "samples/dos_sample.h"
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

// Opens the seven estimate tables on one database. Members are initialized in declaration order,
// which the initializer list follows. Both load target sets in main refer to these same table
// objects.
struct Tables {
    explicit Tables(db::Database& db)
        : ken(db, "M10KENMEI.DB"), mei(db, "M9MEISAI.DB"), kbn(db, "M10KBN.DB"), grd(db, "M7Grid.DB"),
          mem(db, "M9memo.db"), rep(db, "M10RepName.DB"), mlog(db, "M10MisLog.db") {
        for (db::Table* t : {&ken, &mei, &kbn, &grd, &mem, &rep, &mlog}) t->Open();
    }
    db::Table ken, mei, kbn, grd, mem, rep, mlog;
};

// Removes every row under key from all seven tables inside one transaction. SetRange with equal
// bounds limits each table to that key, and the loop relies on each Delete moving the cursor on
// until Eof.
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

// before() runs untimed ahead of each timed call of f, and the smallest CPU time of the runs is
// kept. With runs = 0 the result stays 1e300.
double bestCpu(int runs, const std::function<void()>& before, const std::function<void()>& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        before();
        best = std::min(best, bench::millis(f).cpu);
    }
    return best;
}

// older 12 ms against .nm8 8 ms gives a limit of 1.5 × 8 = 12; 12 ≤ 12 passes with a ratio of
// 1.50x.
bool report(const char* what, const QString& format, double older, double nm8) {
    const bool ok = older <= 1.5 * nm8;
    std::printf("%-12s %s %8.1f ms   .nm8 %8.1f ms   %.2fx  %s\n", what, qPrintable(format), older, nm8, older / nm8,
                ok ? "ok (within 1.5x)" : "MISSED (over 1.5x)");
    return ok;
}

// Succeeds only when the file opens and every byte is written.
bool writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    db::Database db(dir.path(), db::Durability::Scratch);
    schema::CreateData0(db);
    const QString nv4File = dir.path() + "/large.nv4", dosNm8File = dir.path() + "/large_dos.nm8";
    // Setup failures exit with 2, which keeps them apart from 1 for a missed target.
    if (!writeFile(nv4File, samples::nv4Bytes(samples::largeNv4Model()))) return 2;
    Tables t(db);
    // The older readers take six tables, and the .nm8 targets add the log table.
    const legacy::LoadTargets targets{t.ken, t.mei, t.kbn, t.grd, t.mem, t.rep};
    const nm8::LoadTargets targets8{t.ken, t.mei, t.kbn, t.mlog, t.grd, t.mem, t.rep};
    bool ok = true;
    using samples::SampleVersion;
    for (const auto v : {SampleVersion::V7, SampleVersion::V6, SampleVersion::V5, SampleVersion::V4, SampleVersion::V3}) {
        const legacy::LegacyFormat& format = v == SampleVersion::V7   ? legacy::nm7Format()
                                             : v == SampleVersion::V6 ? legacy::nm6Format()
                                             : v == SampleVersion::V5 ? legacy::nm5Format()
                                             : v == SampleVersion::V4 ? legacy::nm4Format()
                                                                      : legacy::nm3Format();
        const QString file = dir.path() + "/large" + format.extension, nm8File = dir.path() + "/large.nm8";
        const int items = v >= SampleVersion::V5 ? 199 : 300;
        // The reader fills columns, and the older writer is then given them.
        std::vector<nm8::GridColumnState> columns;  // the window's grid of versions 4 and 3
        if (!writeFile(file, samples::legacyBytes(samples::largeModel(items), v))) return 2;
        // The key is cleared before the first run as well, and before() clears it again so that
        // each timed load starts from an empty estimate.
        removeEstimate(db, "FrmMis");
        // The benchmark aborts with 2 if the reader reports a version code other than the
        // format's.
        const double read = bestCpu(3, [&] { removeEstimate(db, "FrmMis"); }, [&] {
            if (legacy::LoadLegacyFile(format, file, "FrmMis", targets, nullptr, &columns) != format.versionCode)
                std::exit(2);
        });
        // Moves the estimate table to the loaded row, since the writers are given t.ken.
        t.ken.Locate("fMisNo", {"FrmMis"});
        const double write = bestCpu(3, [] {}, [&] {
            legacy::SaveLegacyFile(format, dir.path() + "/again" + format.extension, t.ken, t.mei, t.kbn,
                                   {t.grd, t.mem, t.rep, {}, {}, columns});
        });
        nm8::SaveContext context{t.grd, t.mem, t.rep};
        context.reportFolder = QString();
        const double write8 = bestCpu(3, [] {}, [&] {
            nm8::SaveMisFile8(nm8File, nm8::kModeWindow, t.ken, t.mei, t.kbn, context);
        });
        // The .nm8 copy loads under its own key, so its rows do not mix with FrmMis, which stays
        // until the next version's removal.
        const double read8 = bestCpu(3, [&] { removeEstimate(db, "FrmMis_1"); }, [&] {
            if (nm8::LoadMisFile8(nm8File, "FrmMis_1", targets8) != 801) std::exit(2);
        });
        removeEstimate(db, "FrmMis_1");
        std::printf("large sample: 20,000 lines, %d items, 200 pictures; %s %lld bytes, .nm8 %lld bytes\n",
                    items, qPrintable(format.extension),
                    static_cast<long long>(QFileInfo(file).size()), static_cast<long long>(QFileInfo(nm8File).size()));
        ok &= report("read", format.extension, read, read8);
        ok &= report("write", format.extension, write, write8);
    }

    nm8::SaveContext context{t.grd, t.mem, t.rep};
    context.reportFolder = QString();
    // For the DOS file only reading is compared: the .nv4 file is loaded under FrmMis_2, saved
    // untimed as .nm8, and that file is read under FrmMis_3.
    const double readNv4 = bestCpu(3, [&] { removeEstimate(db, "FrmMis_2"); }, [&] {
        if (!dos::LoadMisFileNv4(nv4File, "FrmMis_2", {t.ken, t.mei, t.kbn}, {})) std::exit(2);
    });
    t.ken.Locate("fMisNo", {"FrmMis_2"});
    nm8::SaveMisFile8(dosNm8File, nm8::kModeWindow, t.ken, t.mei, t.kbn, context);
    const double readDosNm8 = bestCpu(3, [&] { removeEstimate(db, "FrmMis_3"); }, [&] {
        if (nm8::LoadMisFile8(dosNm8File, "FrmMis_3", targets8) != 801) std::exit(2);
    });
    std::printf("large DOS sample: 20,000 lines, 21 items; .nv4 %lld bytes, .nm8 %lld bytes\n",
                static_cast<long long>(QFileInfo(nv4File).size()), static_cast<long long>(QFileInfo(dosNm8File).size()));
    ok &= report("read", QStringLiteral(".nv4"), readNv4, readDosNm8);
    return ok ? 0 : 1;
}
