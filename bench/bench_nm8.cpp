// Benchmark of the .nm8 writer and reader, and of the backup copy written
// after every posted line.
//
// An estimate of 30,000 lines in 500 construction items (no pictures) is
// written with SaveMisFile8 and read back with LoadMisFile8 under another
// key. The targets: SaveMisFile8 under 0.2 s; LoadMisFile8 under 0.4 s and
// within 1.2 times the time of copying the same 30,000 line rows from one
// SQLite table to another in one transaction (row by row through prepared
// statements, the way an application copies rows), measured in the same run
// on the same table files. The backup copy of an estimate of 10,000 lines
// must cost tens of milliseconds. Figures are thread CPU time, the best of
// five runs. Exits with 1 when a target is missed.
#include "app/schema/work_tables.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "estimatefile/undo_backup.h"
#include "estimate_fixture.h"
#include "platform/db/sql/collation.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <vector>

using namespace nm;

namespace {

constexpr int kLines = 30000;
constexpr int kItems = 500;
constexpr int kBackupLines = 10000;

struct Timing {
    double wall = 1e300;
    double cpu = 1e300;
    void add(const std::function<void()>& f) {
        const bench::Millis m = bench::millis(f);
        wall = std::min(wall, m.wall);
        cpu = std::min(cpu, m.cpu);
    }
};

// The best of `runs` timings: the figure least disturbed by the machine.
Timing best(int runs, const std::function<void()>& f) {
    Timing t;
    for (int i = 0; i < runs; ++i) t.add(f);
    return t;
}

void fill(db::Database& db, const QString& key, int lines, int items) {
    db::Database::Transaction tx(db);
    db::Table ken(db, "M10KENMEI.DB"), mei(db, "M9MEISAI.DB"), kbn(db, "M10KBN.DB");
    ken.Open();
    mei.Open();
    kbn.Open();
    ken.Append();
    ken.FieldByName("fMisNo").SetAsString(key);
    ken.FieldByName("fMisNo2").SetAsString("BENCH-0001");
    ken.FieldByName("fTei1").SetAsString(QString::fromUtf8("株式会社ベンチマーク建設"));
    ken.FieldByName("fKMei").SetAsString(QString::fromUtf8("総合庁舎電気設備工事"));
    ken.FieldByName("fPHyo").SetAsString("1");
    ken.FieldByName("fKin").SetAsFloat(123456789);
    ken.Post();
    for (int k = 0; k < items; ++k) {
        kbn.Append();
        kbn.FieldByName("fMisNo").SetAsString(key);
        kbn.FieldByName("fKouNo").SetAsInteger(k);
        kbn.FieldByName("fOKouNo").SetAsInteger(k == 0 ? 0 : (k - 1) / 10);
        kbn.FieldByName("fTKin").SetAsFloat(k * 1000.5);
        kbn.FieldByName("fTGen").SetAsFloat(k * 800.25);
        kbn.Post();
    }
    const int perItem = (lines + items - 1) / items;
    for (int i = 0; i < lines; ++i) {
        mei.Append();
        mei.FieldByName("fMisNo").SetAsString(key);
        mei.FieldByName("fKouNo").SetAsInteger(i / perItem);
        mei.FieldByName("fGyoNo").SetAsInteger(i % perItem + 1);
        mei.FieldByName("fHinCD").SetAsString(QString::number(1001 + i % 5000));
        mei.FieldByName("fGyoKu").SetAsInteger(i % 4);
        mei.FieldByName("fHinsyu").SetAsInteger(100 + i % 30);
        mei.FieldByName("fSHin").SetAsInteger(1001 + i % 5000);
        mei.FieldByName("fHinban").SetAsString(QString("VVF-%1").arg(i % 997));
        mei.FieldByName("fMei").SetAsString(QString::fromUtf8("ＶＶＦケーブル　２．０ｍｍ－３Ｃ"));
        mei.FieldByName("fMSu").SetAsString(QString::number(1 + i % 50));
        mei.FieldByName("fGSu").SetAsString(QString::number(1 + i % 50));
        mei.FieldByName("fTani").SetAsString("m");
        mei.FieldByName("fKake").SetAsFloat(0.025);
        mei.FieldByName("fMTan").SetAsString("250");
        mei.FieldByName("fMasTan").SetAsFloat(300);
        mei.FieldByName("fMGen").SetAsString("180");
        mei.FieldByName("fKin").SetAsString(QString::number((1 + i % 50) * 250));
        mei.FieldByName("fGen").SetAsFloat((1 + i % 50) * 180.0);
        mei.FieldByName("fZai").SetAsFloat((1 + i % 50) * 250.0);
        mei.FieldByName("fRoumu").SetAsFloat(i % 7 * 12.5);
        mei.FieldByName("fBikou").SetAsString(i % 3 == 0 ? QString::fromUtf8("支給品") : QString());
        mei.FieldByName("fHikCD").SetAsInteger(1);
        mei.FieldByName("fSouKin").SetAsFloat((1 + i % 50) * 275.0);
        mei.Post();
    }
    tx.Commit();
}

// Copies the estimate's line rows from M9MEISAI.DB to the copy buffer
// M9WMEI.DB (same columns and indexes, holding the same rows beforehand) under
// another key, in one transaction, row by row through prepared statements.
Timing copyRowsBaseline(db::Database& db, const QString& key) {
    const QByteArray source = QFile::encodeName(db.TablePath("M9MEISAI.DB"));
    const QByteArray target = QFile::encodeName(db.TablePath("M9WMEI.DB"));
    sqlite3* conn = nullptr;
    sqlite3_open(source.constData(), &conn);
    db::detail::registerCollations(conn);  // the table files' text order
    const auto exec = [&](const QByteArray& sql) {
        char* error = nullptr;
        if (sqlite3_exec(conn, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "baseline: %s\n", error);
            sqlite3_free(error);
            std::exit(2);
        }
    };
    exec("ATTACH DATABASE '" + target + "' AS dst");
    exec("PRAGMA main.journal_mode=MEMORY; PRAGMA main.synchronous=OFF;"
         "PRAGMA dst.journal_mode=MEMORY; PRAGMA dst.synchronous=OFF");
    // The target holds the estimate already, as the work table holds it when
    // the reader appends the copy: the indexes have the same size.
    exec("DELETE FROM dst.data");
    exec("INSERT INTO dst.data SELECT * FROM main.data");
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(conn, "SELECT * FROM main.data WHERE \"fMisNo\" = ?", -1, &select, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "baseline: %s\n", sqlite3_errmsg(conn));
        std::exit(2);
    }
    const int columns = sqlite3_column_count(select);
    QByteArray insertSql = "INSERT INTO dst.data VALUES(?";
    for (int i = 1; i < columns; ++i) insertSql += ",?";
    insertSql += ")";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(conn, insertSql.constData(), -1, &insert, nullptr);
    const QByteArray k = key.toUtf8();
    const QByteArray copyKey = k + "_copy";

    int copied = 0;
    Timing ms;
    ms.add([&] {
        exec("BEGIN");
        sqlite3_bind_text(select, 1, k.constData(), static_cast<int>(k.size()), SQLITE_STATIC);
        while (sqlite3_step(select) == SQLITE_ROW) {
            // Column 0 is fMisNo: the copy goes under a key of its own.
            sqlite3_bind_text(insert, 1, copyKey.constData(), static_cast<int>(copyKey.size()), SQLITE_STATIC);
            for (int c = 1; c < columns; ++c) sqlite3_bind_value(insert, c + 1, sqlite3_column_value(select, c));
            if (sqlite3_step(insert) != SQLITE_DONE) std::exit(2);
            sqlite3_reset(insert);
            ++copied;
        }
        sqlite3_reset(select);
        exec("COMMIT");
    });
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    if (copied != kLines) {
        std::fprintf(stderr, "baseline copied %d rows\n", copied);
        std::exit(2);
    }
    exec("DELETE FROM dst.data");
    sqlite3_close(conn);
    return ms;
}

struct Tables {
    explicit Tables(db::Database& db)
        : ken(db, "M10KENMEI.DB"), mei(db, "M9MEISAI.DB"), kbn(db, "M10KBN.DB"),
          grd(db, "M7Grid.DB"), mem(db, "M9memo.db"), rep(db, "M10RepName.DB"),
          mlog(db, "M10MisLog.db") {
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

// Judged on CPU time: other work on the machine stretches the wall clock.
bool report(const char* what, const Timing& t, double limit, const char* target) {
    const bool ok = t.cpu <= limit;
    std::printf("%-36s %8.1f ms  (cpu %7.1f ms)  target %s (%.1f ms)  %s\n", what, t.wall, t.cpu, target,
                limit, ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    db::Database db(dir.path(), db::Durability::Scratch);
    schema::CreateData0(db);
    const QString folder = dir.path() + "/";
    const QString file = folder + "bench.nm8";

    Timing filling;
    filling.add([&] { fill(db, "FrmMis", kLines, kItems); });
    Tables t(db);
    t.ken.Locate("fMisNo", {"FrmMis"});
    nm8::SaveContext context{t.grd, t.mem, t.rep};
    context.saveLog = &t.mlog;
    context.reportFolder = folder;

    const Timing write = best(5, [&] {
        nm8::SaveMisFile8(file, nm8::kModeWindow, t.ken, t.mei, t.kbn, context);
    });
    Timing read, copy;
    for (int run = 0; run < 5; ++run) {
        removeEstimate(db, "FrmMis_1");
        read.add([&] {
            const nm8::LoadTargets targets{t.ken, t.mei, t.kbn, t.mlog, t.grd, t.mem, t.rep};
            if (nm8::LoadMisFile8(file, "FrmMis_1", targets) != 801) std::exit(2);
        });
        const Timing c = copyRowsBaseline(db, "FrmMis");
        copy.wall = std::min(copy.wall, c.wall);
        copy.cpu = std::min(copy.cpu, c.cpu);
    }

    // The part of LoadMisFile8 before any table is touched.
    const Timing parse = best(5, [&] {
        const RecordFileReader in(file, nm8::kRecordSize);
        if (nm8::parseNm8(in, {}).lines.size() != kLines) std::exit(2);
    });

    std::printf("estimate of %d lines and %d items, file of %lld bytes\n", kLines, kItems,
                static_cast<long long>(QFileInfo(file).size()));
    bool ok = true;
    std::printf("copy of the line rows (baseline)     %8.1f ms  (cpu %7.1f ms)\n", copy.wall, copy.cpu);
    std::printf("table layer: appending the estimate  %8.1f ms  (cpu %7.1f ms)\n", filling.wall, filling.cpu);
    ok &= report("SaveMisFile8", write, 200.0, "under 0.2 s");
    ok &= report("LoadMisFile8", read, std::min(400.0, 1.2 * copy.cpu), "under 0.4 s, 1.2x the copy");
    std::printf("LoadMisFile8 / copy of the line rows   %.2fx (cpu)\n", read.cpu / copy.cpu);
    std::printf("  of which reading and checking the file %6.1f ms  (cpu %7.1f ms)\n", parse.wall, parse.cpu);

    // Backup copies of an estimate of 10,000 lines.
    removeEstimate(db, "FrmMis");
    removeEstimate(db, "FrmMis_1");
    fill(db, "FrmMis_2", kBackupLines, 200);
    QDir().mkpath(folder + "BACKUP");
    nm8::BackupWindow window{"bench 0101_000000", {}, {}};
    for (int c = 0; c < 20; ++c) window.columns.push_back({"fMei", 80, false, 0, 0, 0});
    const Timing backup = best(5, [&] {
        nm8::SaveBackupFile("FrmMis_2", folder + "BACKUP/", window, t.ken, t.mei, t.kbn, t.mem);
    });
    ok &= report("SaveBackupFile, 10,000 lines", backup, 100.0, "under 0.1 s");
    double load[3] = {};
    if (getloadavg(load, 3) > 0) std::printf("machine load average %.1f\n", load[0]);
    return ok ? 0 : 1;
}
