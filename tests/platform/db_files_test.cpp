// Table layer: files that are damaged or locked, creation that fails half-way,
// tables in use, bulk transactions, durable masters and the alias file.
#include "db_fixture.h"

#include "platform/db/sql/collation.h"
#include "platform/db/database_impl.h"
#include "platform/db/session.h"
#include "platform/errors.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

namespace nm::test {
namespace {

using db::Table;

// The message of the nm::Error that `action` raises ("" when none).
template <typename F>
QString errorOf(F action) {
    try {
        action();
    } catch (const nm::Error& e) {
        return e.message();
    }
    return {};
}

TEST_F(DbTest, FilesThatAreNotTablesAreRefusedWithTheirName) {
    database->CreateTable(detailDef("GOOD.DB"));
    {
        Table good(*database, "GOOD.DB");
        good.Open();
        for (int g = 1; g <= 200; ++g) addLine(good, "E", 1, g, 0, "text text text", g);
    }
    const QByteArray goodBytes = dir.read("GOOD.DB");
    // A plain SQLite file that is not one of ours.
    {
        sqlite3* raw = nullptr;
        sqlite3_open(dir.file("PLAIN.DB").toUtf8().constData(), &raw);
        sqlite3_exec(raw, "CREATE TABLE data(x)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: keep what is there
    };
    QByteArray badHeader = goodBytes;
    badHeader.replace(0, 16, QByteArray(16, 'Z'));
    const Case cases[] = {
        {"TEXT.DB", "this is not a table\n"},
        {"EMPTY.DB", QByteArray()},
        {"ZEROS.DB", QByteArray(8192, '\0')},
        {"HEADER.DB", badHeader},
        {"PLAIN.DB", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (QString(c.name) != "PLAIN.DB") dir.write(c.name, c.bytes);
        const QString lead = QString("テーブル %1 を開けません。").arg(c.name);
        Table t(*database, c.name);
        QString message = errorOf([&] { t.Open(); });
        EXPECT_TRUE(message.startsWith(lead + "\n")) << message.toStdString();
        EXPECT_FALSE(t.Active());
        EXPECT_TRUE(errorOf([&] { database->Definition(c.name); }).startsWith(lead));
    }
    // A table file cut short opens or fails, but never crashes or returns
    // rows that are not there.
    dir.write("CUT.DB", goodBytes.left(goodBytes.size() / 2));
    Table cut(*database, "CUT.DB");
    QString message = errorOf([&] {
        cut.Open();
        for (cut.First(); !cut.Eof(); cut.Next()) cut.FieldByName("fMei").AsString();
    });
    EXPECT_TRUE(message.isEmpty() || message.startsWith("テーブル CUT.DB を")) << message.toStdString();
    EXPECT_TRUE(errorOf([&] { Table(*database, "MISSING.DB").Open(); })
                    .startsWith("テーブル MISSING.DB を開けません。"));
}

TEST_F(DbTest, LockedTablesFailWithAMessageAndWorkWhenReleased) {
    database->CreateTable(detailDef());
    database->SetBusyTimeout(50);
    Table t(*database, "M9MEISAI.DB");
    t.Open();
    addLine(t, "E", 1, 1);
    t.Close();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(database->TablePath("M9MEISAI.DB").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QString message = errorOf([&] { t.Open(); });
    EXPECT_TRUE(message.startsWith("テーブル M9MEISAI.DB を")) << message.toStdString();
    EXPECT_TRUE(message.contains("ロック")) << message.toStdString();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);

    // Open, then another program takes the lock: a post fails and can be retried.
    t.Open();
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    t.Edit();
    t.FieldByName("fMei").SetAsString("later");
    message = errorOf([&] { t.Post(); });
    EXPECT_TRUE(message.startsWith("テーブル M9MEISAI.DB に書き込めません。")) << message.toStdString();
    EXPECT_EQ(t.State(), db::DataSetState::Edit);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    t.Post();
    sqlite3_close(other);
    t.Refresh();
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "later");
}

TEST_F(DbTest, CreationFailingHalfWayLeavesTheOldTable) {
    database->CreateTable(detailDef());
    {
        Table t(*database, "M9MEISAI.DB");
        t.Open();
        addLine(t, "E", 1, 1, 0, "old row");
    }
    db::TableDef changed = detailDef("m9meisai.db");
    changed.fields.push_back({"fNew", FieldType::Long, 0});
    // Fail at every step of the build, and just before the new file replaces the old.
    for (int failAt : {0, 1, 2, 3, 5, -1}) {
        SCOPED_TRACE(failAt);
        db::detail::createTableHook = [failAt](int step) {
            if (step == failAt) throw nm::Error("disk failed");
        };
        EXPECT_THROW(database->CreateTable(changed), nm::Error);
        db::detail::createTableHook = nullptr;
        Table t(*database, "M9MEISAI.DB");
        t.Open();
        EXPECT_EQ(t.FieldCount(), 8);
        EXPECT_EQ(t.FieldByName("fMei").AsString(), "old row");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"M9MEISAI.DB"}));
    }
    // An invalid definition creates nothing.
    db::TableDef invalid = detailDef("BAD.DB");
    invalid.fields.push_back({"FMEI", FieldType::Alpha, 4});
    EXPECT_THROW(database->CreateTable(invalid), nm::Error);
    invalid = detailDef("BAD.DB");
    invalid.fields[0].size = 0;
    EXPECT_THROW(database->CreateTable(invalid), nm::Error);
    invalid = detailDef("BAD.DB");
    invalid.indexes.push_back({"IX", {"fNone"}, false, false, false});
    EXPECT_THROW(database->CreateTable(invalid), nm::Error);
    EXPECT_FALSE(database->TableExists("BAD.DB"));
    // A table in use is neither replaced nor deleted.
    Table open(*database, "M9MEISAI.DB");
    open.Open();
    EXPECT_THROW(database->CreateTable(changed), nm::Error);
    EXPECT_THROW(database->DeleteTable("M9MEISAI.DB"), nm::Error);
    EXPECT_THROW(database->SetFolder(dir.path()), nm::Error);
    open.Close();
    database->CreateTable(changed);
    open.Open();
    EXPECT_EQ(open.FieldCount(), 9);
    EXPECT_TRUE(open.IsEmpty());
}

TEST_F(DbTest, TransactionsCommitOrRollBackTheBulkWork) {
    database->CreateTable(detailDef());
    database->CreateTable(detailDef("M9WMEI.DB"));
    Table t(*database, "M9MEISAI.DB");
    Table w(*database, "M9WMEI.DB");
    t.Open();
    w.Open();
    {
        db::Database::Transaction tx(*database);
        for (int g = 1; g <= 100; ++g) addLine(t, "E", 1, g);
        addLine(w, "E", 1, 1);
        {
            db::Database::Transaction inner(*database);  // joins the outer one
            addLine(w, "E", 1, 2);
            inner.Commit();
        }
        // A query in the middle sees the work so far.
        db::Query q(*database);
        q.SQL = "SELECT COUNT(*) AS n FROM M9MEISAI";
        q.Open();
        EXPECT_EQ(q.FieldByName("n").AsInteger(), 100);
        tx.Commit();
    }
    EXPECT_EQ(t.RecordCount(), 100);
    EXPECT_EQ(w.RecordCount(), 2);
    {
        db::Database::Transaction tx(*database);
        t.SetRange({"E"}, {"E"});
        while (!t.IsEmpty()) t.Delete();
        addLine(w, "E", 1, 3);
        // Destroyed without Commit: everything rolls back.
    }
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 100);
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), 1);
    EXPECT_EQ(w.RecordCount(), 2);
    // EmptyTable, open or closed.
    t.EmptyTable();
    EXPECT_TRUE(t.IsEmpty());
    w.Close();
    w.EmptyTable();
    w.Open();
    EXPECT_TRUE(w.IsEmpty());
}

// Runs one statement on a table file through a connection of its own, as
// another copy of the program would; answers the first column of the first
// row (0 when none).
int asAnotherProgram(const QString& tableFile, const char* sql) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(tableFile.toUtf8().constData(), &raw), SQLITE_OK);
    db::detail::registerCollations(raw);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql, -1, &s, nullptr), SQLITE_OK);
    const int first = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close(raw);
    return first;
}

TEST_F(DbTest, DurableTablesKeepEveryPost) {
    ScratchDir masters;
    db::Database durable(masters.path(), db::Durability::Durable);
    durable.CreateTable(detailDef("M6HAT.DB"));
    Table t(durable, "M6HAT.DB");
    t.Open();
    addLine(t, "E", 1, 1, 0, "first");
    // Another connection (another copy of the program) sees the post at once.
    EXPECT_EQ(asAnotherProgram(durable.TablePath("M6HAT.DB"), "SELECT count(*) FROM data"), 1);
    // Another program changes the row: editing starts from what is stored.
    asAnotherProgram(durable.TablePath("M6HAT.DB"), "UPDATE data SET fMei = 'by other'");
    t.Edit();
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "by other");
    t.FieldByName("fKin").SetAsFloat(1);
    t.Post();
    EXPECT_FALSE(QFile::exists(durable.TablePath("M6HAT.DB") + "-journal"));
}

TEST_F(DbTest, ADurableFileAmongScratchTablesKeepsItsPosts) {
    // The settings row lives in the scratch work folder but must behave like
    // a master: what another program stored is what an edit starts from.
    ScratchDir work;
    db::Database scratch(work.path(), db::Durability::Scratch);
    scratch.SetFileDurability("m10drv.db", db::Durability::Durable);
    EXPECT_EQ(scratch.FileDurability("M10DRV.DB"), db::Durability::Durable);
    EXPECT_EQ(scratch.FileDurability("M9MEISAI.DB"), db::Durability::Scratch);
    scratch.CreateTable(detailDef("M10drv.DB"));
    Table t(scratch, "M10drv.DB");
    t.Open();
    addLine(t, "E", 1, 1, 0, "first");
    asAnotherProgram(scratch.TablePath("M10drv.DB"), "UPDATE data SET fMei = 'by other'");
    t.Edit();
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "by other");
    t.Cancel();
}

TEST(DbSessionTest, AliasesAreKeptInTheirFile) {
    ScratchDir config;
    const QString file = config.file("nmalias.ini");
    {
        db::Session s(file);
        EXPECT_FALSE(s.AliasExists("NMRAINI8"));
        EXPECT_EQ(s.GetAliasPath("NMRAINI8"), "");
        s.AddAlias("NMRAINI8", "/data/ini");
        s.AddAlias("NMRATBL8", "/data/tbl/");
        s.AddAlias("NMRAINI8", "/data/ini2");  // repointed
        for (const QString bad : {"", "NM RA", "A:B", "../x", "名前"})
            EXPECT_THROW(s.AddAlias(bad, "/x"), nm::Error) << bad.toStdString();
        EXPECT_THROW(s.AddAlias("NMRAHIN8", "/a\n/b"), nm::Error);
    }
    db::Session s(file);
    EXPECT_TRUE(s.AliasExists("NMRAINI8"));
    EXPECT_FALSE(s.AliasExists("nmraini8"));  // names are compared exactly
    EXPECT_EQ(s.GetAliasPath("NMRAINI8"), "/data/ini2/");
    EXPECT_EQ(s.GetAliasPath("NMRATBL8"), "/data/tbl/");
    EXPECT_EQ(s.GetAliasPath("NMRAHIN8"), "");
}

}  // namespace
}  // namespace nm::test

namespace nm::test {
namespace {

// An index added to a table made without it: the rows stay, cursors opened
// afterwards order by it, a second call changes nothing, and a fresh
// database object reads it from the file.
TEST_F(DbTest, EnsureIndexAddsAnIndexToAnExistingTable) {
    db::TableDef def = detailDef("ADD.DB");
    def.indexes.clear();
    database->CreateTable(def);
    {
        db::Table t(*database, "ADD.DB");
        t.Open();
        addLine(t, "E", 1, 1, 0, "b", 3);
        addLine(t, "E", 1, 2, 0, "a", 1);
        addLine(t, "E", 1, 3, 0, "c", 2);
    }
    const db::IndexDef byKin{"fKin", {"fKin"}, false, false, false};
    database->EnsureIndex("ADD.DB", byKin);
    database->EnsureIndex("add.db", db::IndexDef{"FKIN", {"fMei"}, false, false, false});  // the name is there
    ASSERT_EQ(database->Definition("ADD.DB").indexes.size(), 1u);
    EXPECT_EQ(database->Definition("ADD.DB").indexes[0].fields, QStringList({"fKin"}));
    db::Database again(dir.path(), db::Durability::Scratch);
    db::Table t(again, "ADD.DB");
    t.Open();
    t.SetIndexName("fKin");
    QStringList order;
    for (t.First(); !t.Eof(); t.Next()) order << t.FieldByName("fMei").AsString();
    EXPECT_EQ(order, QStringList({"a", "c", "b"}));
    ASSERT_TRUE(t.FindKey({2}));
    EXPECT_EQ(t.FieldByName("fGyoNo").AsInteger(), 3);
    EXPECT_THROW(database->EnsureIndex("ADD.DB", db::IndexDef{"bad", {"fNone"}, false, false, false}), Error);
}

}  // namespace
}  // namespace nm::test
