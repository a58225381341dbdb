// Benchmark of the table layer against raw SQLite.
//
// A detail table shaped like M9MEISAI.DB (20 fields, the primary key and the
// secondary indexes MeiIX2, MeiIX4 and the case-insensitive MeiIX5) gets
// 30,000 lines: three estimates of 10,000 lines in ten construction items.
// Then one estimate is walked in "MeiIX4" order (fMisNo;fKouNo;fGyoKu) within
// a range on its key, reading a few fields of every line, and walked again
// posting an edit to every line. The same work is done with prepared SQLite
// statements on a file with the same schema, in one transaction. Each phase
// is printed with its time and its ratio to raw SQLite (walks and edits: the
// best of three runs on both sides); the targets are under one second per
// phase and within five times raw SQLite.
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/db/table.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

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

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The best of three runs of work that can be repeated, so that a busy
// machine disturbs the figures less.
double bestOf3(const std::function<void()>& work) {
    double best = timed(work);
    for (int i = 0; i < 2; ++i) best = std::min(best, timed(work));
    return best;
}

// ---------------------------------------------------------------- table layer

void appendLines(Table& t) {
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

void rawAppend(Raw& r) {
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

void report(const char* phase, double ms, double rawMs, int rows) {
    if (rawMs > 0)
        std::printf("%-52s %6d rows %9.1f ms   raw %8.1f ms   x%.2f\n", phase, rows, ms, rawMs, ms / rawMs);
    else
        std::printf("%-52s %6d rows %9.1f ms\n", phase, rows, ms);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const int total = kEstimates * kItems * kLinesPerItem;

    // Raw SQLite on a file with the same schema.
    Raw raw;
    sqlite3_open((dir.path() + "/raw.db").toUtf8().constData(), &raw.db);
    nm::db::detail::registerCollations(raw.db);
    raw.exec("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF");
    for (const QByteArray& sql : nm::db::detail::createStatements(detailDef())) raw.exec(sql.constData());
    int rawRows = 0;
    const double rawAppendMs = timed([&] { rawAppend(raw); });
    double rawSum = 0;
    const double rawWalkMs = bestOf3([&] { rawSum = rawWalk(raw, rawRows); });
    const double rawEditMs = bestOf3([&] { rawEdit(raw, rawRows); });
    sqlite3_close(raw.db);

    Database db(dir.path(), Durability::Scratch);
    db.CreateTable(detailDef());
    Table t(db, "M9MEISAI.DB");
    t.Open();
    int rows = 0;
    double sum = 0;
    const double appendMs = timed([&] {
        Database::Transaction tx(db);
        appendLines(t);
        tx.Commit();
    });
    // Walks and edits are timed as the raw ones are: the best of three.
    const double walkMs = bestOf3([&] { sum = walkLines(t, rows); });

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
    report("append 30,000 lines (one transaction)", appendMs, rawAppendMs, total);
    report("walk range in MeiIX4 order, read 4 fields", walkMs, rawWalkMs, rows);
    report("walk range, edit and post each (one transaction)", editMs, rawEditMs, rows);
    report("walk range, edit and post each (no transaction)", editAutoMs, 0, rows);
    report("walk 2,000 while a second cursor posts each step", twoMs, 0, twoRows);
    if (static_cast<long long>(sum) != static_cast<long long>(rawSum))
        std::printf("warning: the walks read different values (%f, %f)\n", sum, rawSum);
    bool ok = appendMs < 1000 && walkMs < 1000 && editMs < 1000 && appendMs <= 5 * rawAppendMs &&
              walkMs <= 5 * rawWalkMs && editMs <= 5 * rawEditMs;
    std::printf("%s\n", ok ? "targets met: every phase under 1 s and within 5x raw SQLite"
                           : "TARGET MISSED");
    return ok ? 0 : 1;
}
