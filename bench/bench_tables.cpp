// Benchmark of the table layer against raw SQLite.
//
// A detail table shaped like M9MEISAI.DB (20 fields, the primary key and the
// secondary indexes MeiIX2, MeiIX4 and the case-insensitive MeiIX5) gets
// 30,000 lines: three estimates of 10,000 lines in ten construction items.
// Then one estimate is walked in "MeiIX4" order (fMisNo;fKouNo;fGyoKu) within
// a range on its key, reading a few fields of every line, and walked again
// posting an edit to every line. The same work is done with prepared SQLite
// statements on a file with the same schema, in one transaction. Each phase
// is printed with its CPU time and its ratio to raw SQLite (the best of three
// runs on both sides, of nine for the short walks; appends go to a fresh
// file each run, the two sides by turns); the target is
// every phase within 1.3 times raw SQLite, and a missed one is marked
// "MISSED" and makes the program exit 1. "--profile walk|edit|raw-walk [n]"
// repeats one phase (walks 3n times, edits n times, n = 100) for a profiler
// instead.
#include "platform/db/sql/collation.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

using namespace nm::db;

namespace {

constexpr int kEstimates = 3;
constexpr int kItems = 10;
constexpr int kLinesPerItem = 1000;
const QString kWalked = QStringLiteral("FrmMis_1");

TableDef detailDef() {
    TableDef d;
    d.fileName = "M9MEISAI.DB";
    d.fields = {{"fMisNo", FieldType::Alpha, 12},  {"fKouNo", FieldType::Short, 0},
                {"fGyoNo", FieldType::Short, 0},   {"fHinCD", FieldType::Alpha, 16},
                {"fGyoKu", FieldType::Short, 0},   {"fHinsyu", FieldType::Short, 0},
                {"fSHin", FieldType::Long, 0},     {"fHinban", FieldType::Alpha, 64},
                {"fMei", FieldType::Alpha, 80},    {"fMSu", FieldType::Alpha, 11},
                {"fGSu", FieldType::Alpha, 11},    {"fTani", FieldType::Alpha, 4},
                {"fKake", FieldType::Number, 0},   {"fMTan", FieldType::Alpha, 13},
                {"fMasTan", FieldType::Number, 0}, {"fMGen", FieldType::Alpha, 13},
                {"fKin", FieldType::Alpha, 15},    {"fGen", FieldType::Number, 0},
                {"fZai", FieldType::Number, 0},    {"fBikou", FieldType::Alpha, 30}};
    d.primaryKey = {"fMisNo", "fKouNo", "fGyoNo"};
    d.indexes = {{"MeiIX2", {"fMisNo", "fHinCD"}, false, false, false},
                 {"MeiIX4", {"fMisNo", "fKouNo", "fGyoKu"}, false, false, false},
                 {"MeiIX5", {"fMisNo", "fHinsyu", "fHinCD", "fMTan", "fMGen", "fMei"}, true, false, false}};
    return d;
}

// The values of line i (0-based over the whole table).
struct Line {
    QString misNo, hinCD, mei, mSu, mTan, kin;
    int kouNo, gyoNo, gyoKu, hinsyu;
    double kake;
};

Line lineAt(int i) {
    Line l;
    const int perEstimate = kItems * kLinesPerItem;
    l.misNo = i / perEstimate == 1 ? kWalked : QString("FrmMis_%1").arg(i / perEstimate + 10);
    l.kouNo = (i % perEstimate) / kLinesPerItem + 1;
    l.gyoNo = i % kLinesPerItem + 1;
    l.gyoKu = l.gyoNo % 8;
    l.hinsyu = 100 + l.gyoNo % 37;
    l.hinCD = QString::number(10001 + (i * 7919) % 80000);
    l.mei = QStringLiteral("配管用炭素鋼鋼管 %1A").arg(15 + l.gyoNo % 50);
    l.mSu = QString::number(1 + l.gyoNo % 20);
    l.mTan = QString::number(1200 + l.gyoNo % 300);
    l.kin = QString::number((1 + l.gyoNo % 20) * (1200 + l.gyoNo % 300));
    l.kake = 0.05 * (l.gyoNo % 9);
    return l;
}

constexpr double kTargetRatio = 1.3;
constexpr double kAppendTargetRatio = 1.2;
constexpr int kWalkRounds = 9;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// CPU time, not wall time: other programs on the machine disturb it less.
double timed(const std::function<void()>& work) {
    const double start = cpuMs();
    work();
    return cpuMs() - start;
}

// The best of three runs of work that can be repeated, so that a busy
// machine disturbs the figures less.
double bestOf(int runs, const std::function<void()>& work) {
    double best = timed(work);
    for (int i = 1; i < runs; ++i) best = std::min(best, timed(work));
    return best;
}

double bestOf3(const std::function<void()>& work) { return bestOf(3, work); }

// ---------------------------------------------------------------- table layer

[[gnu::noinline]] void appendLines(Table& t) {
    for (int i = 0; i < kEstimates * kItems * kLinesPerItem; ++i) {
        const Line l = lineAt(i);
        t.Append();
        t.FieldByName("fMisNo").SetAsString(l.misNo);
        t.FieldByName("fKouNo").SetAsInteger(l.kouNo);
        t.FieldByName("fGyoNo").SetAsInteger(l.gyoNo);
        t.FieldByName("fHinCD").SetAsString(l.hinCD);
        t.FieldByName("fGyoKu").SetAsInteger(l.gyoKu);
        t.FieldByName("fHinsyu").SetAsInteger(l.hinsyu);
        t.FieldByName("fSHin").SetAsInteger(l.gyoNo);
        t.FieldByName("fMei").SetAsString(l.mei);
        t.FieldByName("fMSu").SetAsString(l.mSu);
        t.FieldByName("fGSu").SetAsString(l.mSu);
        t.FieldByName("fTani").SetAsString(QStringLiteral("本"));
        t.FieldByName("fKake").SetAsFloat(l.kake);
        t.FieldByName("fMTan").SetAsString(l.mTan);
        t.FieldByName("fMGen").SetAsString(l.mTan);
        t.FieldByName("fKin").SetAsString(l.kin);
        t.Post();
    }
}

double walkLines(Table& t, int& rows) {
    double sum = 0;
    rows = 0;
    t.SetIndexName("MeiIX4");
    t.SetRange({kWalked}, {kWalked});
    for (t.First(); !t.Eof(); t.Next()) {
        sum += t.FieldByName("fKake").AsFloat() + t.FieldByName("fGyoNo").AsInteger() +
               t.FieldByName("fMei").AsString().size() + t.FieldByName("fKin").AsFloat();
        ++rows;
    }
    return sum;
}

void editLines(Table& t, int& rows) {
    rows = 0;
    t.SetIndexName("MeiIX4");
    t.SetRange({kWalked}, {kWalked});
    for (t.First(); !t.Eof(); t.Next()) {
        const double kin = t.FieldByName("fKin").AsFloat();
        t.Edit();
        t.FieldByName("fGen").SetAsFloat(kin * 0.7);
        t.FieldByName("fZai").SetAsFloat(kin * 0.5 + rows);
        t.Post();
        ++rows;
    }
}

// ---------------------------------------------------------------- raw SQLite

struct Raw {
    sqlite3* db = nullptr;
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db));
        return s;
    }
};

void bindText(sqlite3_stmt* s, int i, const QString& v) {
    QByteArray b = v.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

[[gnu::noinline]] void rawAppend(Raw& r) {
    r.exec("BEGIN");
    sqlite3_stmt* s = r.prepare(
        "INSERT INTO data(fMisNo,fKouNo,fGyoNo,fHinCD,fGyoKu,fHinsyu,fSHin,fHinban,fMei,fMSu,fGSu,"
        "fTani,fKake,fMTan,fMasTan,fMGen,fKin,fGen,fZai,fBikou) "
        "VALUES(?,?,?,?,?,?,?,NULL,?,?,?,?,?,?,NULL,?,?,NULL,NULL,NULL)");
    for (int i = 0; i < kEstimates * kItems * kLinesPerItem; ++i) {
        const Line l = lineAt(i);
        bindText(s, 1, l.misNo);
        sqlite3_bind_int(s, 2, l.kouNo);
        sqlite3_bind_int(s, 3, l.gyoNo);
        bindText(s, 4, l.hinCD);
        sqlite3_bind_int(s, 5, l.gyoKu);
        sqlite3_bind_int(s, 6, l.hinsyu);
        sqlite3_bind_int(s, 7, l.gyoNo);
        bindText(s, 8, l.mei);
        bindText(s, 9, l.mSu);
        bindText(s, 10, l.mSu);
        bindText(s, 11, QStringLiteral("本"));
        sqlite3_bind_double(s, 12, l.kake);
        bindText(s, 13, l.mTan);
        bindText(s, 14, l.mTan);
        bindText(s, 15, l.kin);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    r.exec("COMMIT");
}

const char* kRawWalk =
    "SELECT rowid,* FROM data WHERE fMisNo=?1 "
    "ORDER BY fMisNo COLLATE CP932,fKouNo,fGyoKu,fGyoNo,rowid";

double rawWalk(Raw& r, int& rows) {
    sqlite3_stmt* s = r.prepare(kRawWalk);
    bindText(s, 1, kWalked);
    double sum = 0;
    rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        sum += sqlite3_column_double(s, 13) + sqlite3_column_int(s, 3) +
               QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 9))).size() +
               sqlite3_column_double(s, 17);
        ++rows;
    }
    sqlite3_finalize(s);
    return sum;
}

// The raw walk 3n times; out of line, so a profiler can collect just this.
[[gnu::noinline]] void repeatRawWalk(Raw& r, int n) {
    int rows = 0;
    for (int i = 0; i < 3 * n; ++i) rawWalk(r, rows);
}

void rawEdit(Raw& r, int& rows) {
    r.exec("BEGIN");
    sqlite3_stmt* s = r.prepare(kRawWalk);
    sqlite3_stmt* u = r.prepare("UPDATE data SET fGen=?1, fZai=?2 WHERE rowid=?3");
    bindText(s, 1, kWalked);
    rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const double kin = sqlite3_column_double(s, 17);
        sqlite3_bind_double(u, 1, kin * 0.7);
        sqlite3_bind_double(u, 2, kin * 0.5 + rows);
        sqlite3_bind_int64(u, 3, sqlite3_column_int64(s, 0));
        sqlite3_step(u);
        sqlite3_reset(u);
        ++rows;
    }
    sqlite3_finalize(s);
    sqlite3_finalize(u);
    r.exec("COMMIT");
}

// Prints a phase; with a raw figure, its ratio against the target. False
// when the target is missed.
bool report(const char* phase, double ms, double rawMs, int rows, double target = kTargetRatio) {
    if (rawMs <= 0) {
        std::printf("%-52s %6d rows %9.1f ms\n", phase, rows, ms);
        return true;
    }
    const bool met = ms <= target * rawMs;
    std::printf("%-52s %6d rows %9.1f ms   raw %8.1f ms   x%.2f (target x%.1f)%s\n", phase, rows, ms, rawMs,
                ms / rawMs, target, met ? "" : "  MISSED");
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const int total = kEstimates * kItems * kLinesPerItem;

    // The appends, raw SQLite and the table layer by turns, each run on a
    // new file, the side that goes first changing every run: the side whose
    // runs all came first met a fresh heap and the other the heap its runs
    // left, which alone moved the ratio by a tenth and more. A first round
    // of both is not counted: the process's very first append meets a heap
    // no later run has and was the best of its side every time. The last
    // file of each side stays for the phases below.
    Raw raw;
    double rawAppendMs = 0, appendMs = 0;
    std::unique_ptr<Database> dbHolder;
    std::unique_ptr<Table> tHolder;
    for (int run = -1; run < 3; ++run) {
        const auto rawRun = [&] {
            if (raw.db) sqlite3_close(raw.db);
            sqlite3_open((dir.path() + QString("/raw%1.db").arg(run)).toUtf8().constData(), &raw.db);
            nm::db::detail::registerCollations(raw.db);
            raw.exec("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF");
            for (const QByteArray& sql : nm::db::detail::createStatements(detailDef())) raw.exec(sql.constData());
            const double ms = timed([&] { rawAppend(raw); });
            rawAppendMs = run > 0 ? std::min(rawAppendMs, ms) : ms;
        };
        const auto layerRun = [&] {
            tHolder.reset();
            dbHolder.reset();
            const QString folder = dir.path() + QString("/layer%1").arg(run);
            QDir().mkpath(folder);
            dbHolder = std::make_unique<Database>(folder, Durability::Scratch);
            dbHolder->CreateTable(detailDef());
            tHolder = std::make_unique<Table>(*dbHolder, "M9MEISAI.DB");
            tHolder->Open();
            const double ms = timed([&] {
                Database::Transaction tx(*dbHolder);
                appendLines(*tHolder);
                tx.Commit();
            });
            appendMs = run > 0 ? std::min(appendMs, ms) : ms;
        };
        if (run % 2 == 0) {
            rawRun();
            layerRun();
        } else {
            layerRun();
            rawRun();
        }
    }
    int rawRows = 0;
    double rawSum = 0;
    // "--profile raw-walk [n]": the raw walk 3n times, for a profiler.
    if (argc > 2 && QByteArray(argv[1]) == "--profile" && QByteArray(argv[2]) == "raw-walk") {
        repeatRawWalk(raw, argc > 3 ? QByteArray(argv[3]).toInt() : 100);
        sqlite3_close(raw.db);
        return 0;
    }
    const double rawEditMs = bestOf3([&] { rawEdit(raw, rawRows); });

    Database& db = *dbHolder;
    Table& t = *tHolder;
    int rows = 0;
    double sum = 0;
    // Edits are timed as the raw ones are: the best of three.
    // "--profile walk" or "--profile edit": that phase over and over, for a
    // profiler to sample, and no figures.
    const QString profiled = argc > 2 && QByteArray(argv[1]) == "--profile" ? argv[2] : QString();
    const int repeats = argc > 3 ? QByteArray(argv[3]).toInt() : 100;
    for (int i = 0; profiled == "walk" && i < 3 * repeats; ++i) walkLines(t, rows);
    for (int i = 0; profiled == "edit" && i < repeats; ++i) {
        Database::Transaction tx(db);
        editLines(t, rows);
        tx.Commit();
    }
    if (!profiled.isEmpty()) {
        sqlite3_close(raw.db);
        return 0;
    }
    // A walk takes a few milliseconds, so a moment's load on the machine
    // shifts it much: each side counts its best of kWalkRounds walks in a
    // row, after the same walk warmed the caches.
    const double rawWalkMs = bestOf(kWalkRounds, [&] { rawSum = rawWalk(raw, rawRows); });
    sqlite3_close(raw.db);
    const double walkMs = bestOf(kWalkRounds, [&] { sum = walkLines(t, rows); });

    const double editMs = bestOf3([&] {
        Database::Transaction tx(db);
        editLines(t, rows);
        tx.Commit();
    });
    const double editAutoMs = timed([&] { editLines(t, rows); });
    // A second cursor posting to the same file after every step of the walk:
    // the walking cursor re-reads its place each time.
    Table other(db, "M9MEISAI.DB");
    other.Open();
    other.SetIndexName("MeiIX4");
    other.SetRange({QStringLiteral("FrmMis_10")}, {QStringLiteral("FrmMis_10")});
    int twoRows = 0;
    const double twoMs = bestOf3([&] {
        twoRows = 0;
        Database::Transaction tx(db);
        t.SetIndexName("MeiIX4");
        t.SetRange({kWalked}, {kWalked});
        for (t.First(); !t.Eof() && twoRows < 2000; t.Next(), ++twoRows) {
            other.Edit();
            other.FieldByName("fZai").SetAsFloat(t.FieldByName("fKin").AsFloat());
            other.Post();
            other.Next();
        }
        tx.Commit();
    });

    std::printf("Table layer against raw SQLite (%d lines, walked range %d lines)\n", total, rows);
    bool ok = report("append 30,000 lines (one transaction)", appendMs, rawAppendMs, total, kAppendTargetRatio);
    ok = report("walk range in MeiIX4 order, read 4 fields", walkMs, rawWalkMs, rows) && ok;
    ok = report("walk range, edit and post each (one transaction)", editMs, rawEditMs, rows) && ok;
    report("walk range, edit and post each (no transaction)", editAutoMs, 0, rows);
    report("walk 2,000 while a second cursor posts each step", twoMs, 0, twoRows);
    if (static_cast<long long>(sum) != static_cast<long long>(rawSum)) {
        std::printf("warning: the walks read different values (%f, %f)\n", sum, rawSum);
        ok = false;
    }
    std::printf("%s\n", ok ? "targets met: append within 1.2x, walk and edit within 1.3x raw SQLite (CPU time)"
                           : "TARGET MISSED");
    return ok ? 0 : 1;
}
