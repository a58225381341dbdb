// Benchmark of the migration tool's batch run: RunBatch with a silent view
// over a folder of old estimates into an empty destination, each .nm8 file
// synced before its rename and the folder after it, against what the
// estimate program takes for the same estimates in the same run: its own
// reader of the file's kind (the legacy readers, LoadMisFileNv4) into work
// tables and SaveMisFile8.
// Folders: 1,000 files of 200 lines, 125 of each of the eight kinds; the
// same 2,000 files (250 of each); the large version 7 sample alone (20,000
// lines over 300 items, 200 pictures).
// Targets: the batch within 1.5 times the reader and writer; 1,000 files
// under 20 s; the large file under 2 s and at least 10 MB/s; 2,000 files
// under 2.1 times the time of 1,000. Figures are wall-clock milliseconds
// (a sync waits for the disk, not the processor), the best of three runs,
// with the processor time of that run beside them.
// The .nm8 files each side wrote in its first run are printed as one
// digest a side, so a change to the readers or the completion that alters
// an output shows. "--profile [n]" instead converts n files (200 when not
// given, of the eight kinds in turn) once on each side and prints the
// digests: a run short enough for callgrind, whose inclusive counts of
// programReadAndSave and RunBatch give the ratio in instructions.
// Exits with 1 when a target is missed.
#include "app/schema/catalogue.h"
#include "app/schema/work_tables.h"
#include "estimate_fixture.h"
#include "estimatefile/legacy/dos_reader.h"
#include "estimatefile/legacy/legacy_formats.h"
#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "migrate/batch_run.h"
#include "migrate/conv_tables.h"
#include "migrate/conversion.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "samples/dos_sample.h"
#include "samples/legacy_sample.h"
#include "samples/sample_model.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

using namespace nm;

namespace {

struct Kind {
    const char* extension;
    std::optional<samples::SampleVersion> version;  // none: a DOS file
};
const Kind kKinds[] = {
    {"nv4", std::nullopt},
    {"nem", samples::SampleVersion::V1},
    {"nma", samples::SampleVersion::V2},
    {"nm3", samples::SampleVersion::V3},
    {"nm4", samples::SampleVersion::V4},
    {"nm5", samples::SampleVersion::V5},
    {"nm6", samples::SampleVersion::V6},
    {"nm7", samples::SampleVersion::V7},
};
constexpr int kKindCount = int(std::size(kKinds));

// An estimate of 200 lines: the first 200 lines of the large sample (two of
// them with pictures) under its first 21 items, its amounts of seven digits.
samples::SampleModel model200() {
    samples::SampleModel m = samples::withModestAmounts(samples::largeModel());
    m.lines.resize(200);
    m.items.resize(21);
    return m;
}

// A DOS estimate of 200 lines: the root calling two items of 99 lines each.
samples::Nv4Model nv4Model200() {
    const samples::Nv4Model large = samples::largeNv4Model();
    samples::Nv4Model m{large.header, {large.records[0], large.records[1], large.records[2]}};
    for (int k = 0; k < 2; ++k) {
        const int item = 21 + 1000 * k;
        m.records.insert(m.records.end(), large.records.begin() + item, large.records.begin() + item + 100);
    }
    return m;
}

bool writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

qint64 folderBytes(const QString& folder) {
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) bytes += f.size();
    return bytes;
}

// One digest of the files of `folder`: their names and bytes, in name order.
QByteArray folderDigest(const QString& folder) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly)) return "unreadable " + f.fileName().toUtf8();
        hash.addData(f.fileName().toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex().left(16);
}

// The estimate program's side: its work tables on a scratch database, as
// the data module keeps them.
struct ProgramTables {
    explicit ProgramTables(const QString& folder) : db(folder, db::Durability::Scratch) {
        schema::CreateData0(db);
        for (db::Table* t : {&ken, &mei, &kbn, &grd, &mem, &rep}) t->Open();
    }
    void clear(const QString& key) {
        db::Database::Transaction tx(db);
        for (db::Table* t : {&ken, &mei, &kbn, &grd, &mem, &rep}) {
            t->SetRange({key}, {key});
            t->DeleteRange();
            t->CancelRange();
        }
        tx.Commit();
    }
    db::Database db;
    db::Table ken{db, "M10KENMEI.DB"}, mei{db, "M9MEISAI.DB"}, kbn{db, "M10KBN.DB"}, grd{db, "M7Grid.DB"},
        mem{db, "M9memo.db"}, rep{db, "M10RepName.DB"};
};

// Every file of `source` read by the estimate program's reader of its kind
// and written with SaveMisFile8 into `out`.
[[gnu::noinline]] void programReadAndSave(ProgramTables& t, const QString& source, const QString& out) {
    const QString key = QStringLiteral("FrmMis");
    const legacy::LoadTargets targets{t.ken, t.mei, t.kbn, t.grd, t.mem, t.rep};
    nm8::SaveContext context{t.grd, t.mem, t.rep};
    context.reportFolder = QString();
    for (const QFileInfo& file : QDir(source).entryInfoList(QDir::Files, QDir::Name)) {
        t.clear(key);
        const QString name = file.filePath(), ext = file.suffix().toLower();
        if (ext == QLatin1String("nv4")) {
            if (!dos::LoadMisFileNv4(name, key, {t.ken, t.mei, t.kbn}, {})) std::exit(2);
        } else {
            const legacy::LegacyFormat& format = ext == QLatin1String("nm7")   ? legacy::nm7Format()
                                                 : ext == QLatin1String("nm6") ? legacy::nm6Format()
                                                 : ext == QLatin1String("nm5") ? legacy::nm5Format()
                                                 : ext == QLatin1String("nm4") ? legacy::nm4Format()
                                                                               : legacy::nm3FormatFor(name);
            std::vector<nm8::GridColumnState> columns;
            if (legacy::LoadLegacyFile(format, name, key, targets, nullptr, &columns) < 100) std::exit(2);
        }
        if (!t.ken.Locate("fMisNo", {key})) std::exit(2);
        nm8::SaveMisFile8(out + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".nm8"), nm8::kModeWindow,
                          t.ken, t.mei, t.kbn, context);
    }
}

class SilentView : public migrate::BatchView {
public:
    void appendLog(const QString& line) override { last = line; }
    void showProgress(int, int) override {}
    bool stopRequested() override { return false; }
    QString last;
};

// The batch over `source` into `out`; a refused or ended run ends the
// benchmark with its reason.
void runBatch(const QString& source, const QString& out, migrate::FileConverter& converter, SilentView& view,
              double programMs) {
    try {
        if (migrate::RunBatch({source, out, true}, converter, view)) return;
        std::fprintf(stderr, "the batch refused the run (NM101: %.1f ms)\n", programMs);
    } catch (const Error& e) {
        std::fprintf(stderr, "the batch ended with \"%s\" after \"%s\"\n", qPrintable(e.message()),
                     qPrintable(view.last));
    }
    std::exit(2);
}

// The best wall-clock time of each side, with the processor time of that run.
struct Figures {
    bench::Millis batch{1e300, 0}, program{1e300, 0};
    QByteArray batchDigest, programDigest;  // of the first run's outputs
};

// The best of three runs of the batch and of the estimate program's reader
// and writer over `source`; each run writes into a new empty folder.
Figures measure(const QString& root, const QString& source, migrate::FileConverter& converter, ProgramTables& program,
                int expected) {
    Figures f;
    for (int run = 0; run < 3; ++run) {
        const QString batchOut = root + QStringLiteral("/batch%1").arg(run),
                      programOut = root + QStringLiteral("/program%1").arg(run);
        QDir().mkpath(batchOut);
        QDir().mkpath(programOut);
        const bench::Millis own = bench::millis([&] { programReadAndSave(program, source, programOut); });
        SilentView view;
        const bench::Millis batch = bench::millis([&] { runBatch(source, batchOut, converter, view, own.wall); });
        if (QDir(batchOut).entryList(QDir::Files).size() != expected) {
            std::fprintf(stderr, "the batch wrote %lld files of %d; its log ends with %s\n",
                         static_cast<long long>(QDir(batchOut).entryList(QDir::Files).size()), expected,
                         qPrintable(view.last));
            std::exit(2);
        }
        if (batch.wall < f.batch.wall) f.batch = batch;
        if (own.wall < f.program.wall) f.program = own;
        if (run == 0) {
            f.batchDigest = folderDigest(batchOut);
            f.programDigest = folderDigest(programOut);
        }
        QDir(batchOut).removeRecursively();
        QDir(programOut).removeRecursively();
    }
    return f;
}

bool check(const char* what, bool ok) {
    std::printf("  %-52s %s\n", what, ok ? "ok" : "MISSED");
    return ok;
}

void print(const char* what, int files, qint64 bytes, const Figures& f) {
    std::printf("%s: %d files, %.1f MB\n", what, files, bytes / 1e6);
    const auto line = [&](const char* who, const bench::Millis& m, const char* note) {
        std::printf("  %-6s %9.1f ms  %8.1f files/s  %6.1f MB/s   (processor %9.1f ms)%s\n", who, m.wall,
                    files * 1e3 / m.wall, bytes / 1e3 / m.wall, m.cpu, note);
    };
    line("batch", f.batch, "");
    line("NM101", f.program, "  reader and SaveMisFile8");
    std::printf("  ratio  %.2fx (processor %.2fx)\n", f.batch.wall / f.program.wall, f.batch.cpu / f.program.cpu);
    std::printf("  outputs: batch %s, NM101 %s\n", f.batchDigest.constData(), f.programDigest.constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString work = dir.path() + QStringLiteral("/work");
    QDir().mkpath(work);
    {
        db::Database settings(work, db::Durability::Durable);
        schema::CreateMissingTables(settings, schema::DatabaseKind::WorkAndSettings);
    }
    migrate::ConvTables tables(work);
    migrate::ToolState state;
    migrate::FileConverter converter(tables, state, work + QLatin1Char('/'));
    QDir().mkpath(dir.path() + QStringLiteral("/program"));
    ProgramTables program(dir.path() + QStringLiteral("/program"));

    // The folders of 1,000 and 2,000 files, and the large sample's.
    std::array<QByteArray, kKindCount> bytes;
    const samples::SampleModel model = model200();
    for (int k = 0; k < kKindCount; ++k)
        bytes[k] =
            kKinds[k].version ? samples::legacyBytes(model, *kKinds[k].version) : samples::nv4Bytes(nv4Model200());
    if (argc > 1 && QByteArray(argv[1]) == "--profile") {
        const int files = argc > 2 ? QByteArray(argv[2]).toInt() : 200;
        const QString source = dir.path() + QStringLiteral("/profiled"),
                      batchOut = dir.path() + QStringLiteral("/batch"),
                      programOut = dir.path() + QStringLiteral("/program-out");
        for (const QString& folder : {source, batchOut, programOut}) QDir().mkpath(folder);
        for (int i = 0; i < files; ++i) {
            const int k = i % kKindCount;
            const QString name =
                QStringLiteral("/e%1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(QLatin1String(kKinds[k].extension));
            if (!writeFile(source + name, bytes[k])) return 2;
        }
        programReadAndSave(program, source, programOut);
        SilentView view;
        runBatch(source, batchOut, converter, view, 0);
        std::printf("%d files; outputs: batch %s, NM101 %s\n", files, folderDigest(batchOut).constData(),
                    folderDigest(programOut).constData());
        return 0;
    }
    const QString small = dir.path() + QStringLiteral("/files1000"), twice = dir.path() + QStringLiteral("/files2000"),
                  large = dir.path() + QStringLiteral("/large");
    for (const QString& folder : {small, twice, large}) QDir().mkpath(folder);
    for (int i = 0; i < 2000; ++i) {
        const int k = i % kKindCount;
        const QString name =
            QStringLiteral("/e%1.%2").arg(i, 4, 10, QLatin1Char('0')).arg(QLatin1String(kKinds[k].extension));
        if ((i < 1000 && !writeFile(small + name, bytes[k])) || !writeFile(twice + name, bytes[k])) return 2;
    }
    if (!writeFile(large + QStringLiteral("/large.nm7"),
                   samples::legacyBytes(samples::withModestAmounts(samples::largeModel()), samples::SampleVersion::V7)))
        return 2;

    const Figures one = measure(dir.path(), small, converter, program, 1000);
    print("1,000 files of 200 lines", 1000, folderBytes(small), one);
    const Figures two = measure(dir.path(), twice, converter, program, 2000);
    print("2,000 files of 200 lines", 2000, folderBytes(twice), two);
    const Figures big = measure(dir.path(), large, converter, program, 1);
    const qint64 largeBytes = folderBytes(large);
    print("large .nm7 (20,000 lines, 200 pictures)", 1, largeBytes, big);

    bool ok = true;
    std::printf("targets\n");
    ok &= check("1,000 files: batch within 1.5x of NM101", one.batch.wall <= 1.5 * one.program.wall);
    ok &= check("2,000 files: batch within 1.5x of NM101", two.batch.wall <= 1.5 * two.program.wall);
    ok &= check("large file: batch within 1.5x of NM101", big.batch.wall <= 1.5 * big.program.wall);
    ok &= check("1,000 files under 20 s", one.batch.wall < 20000);
    ok &= check("2,000 files under 2.1x the time of 1,000", two.batch.wall < 2.1 * one.batch.wall);
    ok &= check("large file under 2 s", big.batch.wall < 2000);
    ok &= check("large file at least 10 MB/s", largeBytes / 1e3 / big.batch.wall >= 10);
    return ok ? 0 : 1;
}
