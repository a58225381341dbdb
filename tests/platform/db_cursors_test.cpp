// Table layer: several cursors on one table see each other's posts and
// deletes; a cursor whose record vanished moves on without crashing; walks
// that change the key they walk (renumbering) visit every row once; a long
// walk that reads few fields still gives every field right when asked late.
#include "db_fixture.h"

#include "platform/errors.h"

namespace nm::test {
namespace {

using db::Table;

class DbCursorsTest : public DbTest {
protected:
    void SetUp() override {
        database->CreateTable(detailDef());
        a.Open();
        for (int g = 1; g <= 40; ++g) addLine(a, "E", 1, g, 0, QString("L%1").arg(g));
        a.First();
        b.Open();
    }
    static int line(Table& t) { return t.FieldByName("fGyoNo").AsInteger(); }
    static void setName(Table& t, const QString& name) {
        t.Edit();
        t.FieldByName("fMei").SetAsString(name);
        t.Post();
    }
    Table a{*database, "M9MEISAI.DB"};
    Table b{*database, "M9MEISAI.DB"};
};

TEST_F(DbCursorsTest, PostsOfOneCursorReachTheOtherOnItsNextMoveOrRefresh) {
    // a has already read the first rows ahead of itself.
    ASSERT_EQ(line(a), 1);
    ASSERT_TRUE(b.FindKey({"E", 1, 3}));
    setName(b, "by b");
    a.Next();
    a.Next();
    EXPECT_EQ(a.FieldByName("fMei").AsString(), "by b");

    // A post to a's own record shows after Refresh, and a's next move goes on
    // from its record.
    ASSERT_TRUE(b.FindKey({"E", 1, 3}));
    setName(b, "again");
    EXPECT_EQ(a.FieldByName("fMei").AsString(), "by b");  // the buffer until then
    a.Refresh();
    EXPECT_EQ(a.FieldByName("fMei").AsString(), "again");
    a.Next();
    EXPECT_EQ(line(a), 4);

    // Rows added by b into a's range ahead of a are walked by a.
    a.SetRange({"E", 1}, {"E", 1});
    addLine(b, "E", 1, 41);
    int last = 0;
    for (; !a.Eof(); a.Next()) last = line(a);
    EXPECT_EQ(last, 41);

    // a edits a record b changed since a read it: a edits the stored values.
    ASSERT_TRUE(a.FindKey({"E", 1, 10}));
    ASSERT_TRUE(b.FindKey({"E", 1, 10}));
    setName(b, "from b");
    a.Edit();
    EXPECT_EQ(a.FieldByName("fMei").AsString(), "from b");
    a.FieldByName("fKin").SetAsFloat(5);
    a.Post();
    b.Refresh();
    EXPECT_EQ(b.FieldByName("fMei").AsString(), "from b");
    EXPECT_EQ(b.FieldByName("fKin").AsFloat(), 5.0);
}

TEST_F(DbCursorsTest, ACursorWhoseRecordWasDeletedStandsWhereItWas) {
    ASSERT_TRUE(a.FindKey({"E", 1, 10}));
    ASSERT_TRUE(b.FindKey({"E", 1, 10}));
    b.Delete();
    EXPECT_EQ(line(b), 11);  // the deleting cursor moves to the next row
    EXPECT_THROW(a.Edit(), nm::Error);
    EXPECT_THROW(a.Delete(), nm::Error);
    a.Next();
    EXPECT_EQ(line(a), 11);

    ASSERT_TRUE(a.FindKey({"E", 1, 20}));
    ASSERT_TRUE(b.FindKey({"E", 1, 20}));
    b.Delete();
    a.Prior();
    EXPECT_EQ(line(a), 19);

    // Refresh on a vanished record goes to the next row.
    ASSERT_TRUE(b.FindKey({"E", 1, 19}));
    b.Delete();
    a.Refresh();
    EXPECT_EQ(line(a), 21);

    // The last row deleted under a: Next ends the walk.
    a.Last();
    b.Last();
    b.Delete();
    EXPECT_EQ(line(b), 39);  // the deleting cursor stands on the new last row
    a.Next();
    EXPECT_TRUE(a.Eof());
    EXPECT_EQ(a.RecordCount(), 36);

    // Everything deleted under a.
    b.SetRange({"E"}, {"E"});
    while (!b.IsEmpty()) b.Delete();
    a.First();
    EXPECT_TRUE(a.Eof() && a.Bof());
    EXPECT_TRUE(a.IsEmpty());
}

TEST_F(DbCursorsTest, ARecordMovedByAnotherCursorIsFollowed) {
    ASSERT_TRUE(a.FindKey({"E", 1, 5}));
    ASSERT_TRUE(b.FindKey({"E", 1, 5}));
    b.Edit();
    b.FieldByName("fGyoNo").SetAsInteger(100);
    b.Post();
    EXPECT_EQ(line(b), 100);  // the posting cursor stays on its record
    a.Next();
    EXPECT_TRUE(a.Eof());     // a followed its record to the end of the order
    a.Refresh();
    EXPECT_EQ(line(a), 100);
    // A record that left a's range: a goes on from where it stood.
    a.SetRange({"E", 1}, {"E", 1});
    ASSERT_TRUE(a.FindKey({"E", 1, 7}));
    ASSERT_TRUE(b.FindKey({"E", 1, 7}));
    b.Edit();
    b.FieldByName("fKouNo").SetAsInteger(2);
    b.Post();
    a.Next();
    EXPECT_EQ(line(a), 8);
    EXPECT_EQ(a.FieldByName("fKouNo").AsInteger(), 1);
}

TEST_F(DbCursorsTest, RenumberingWhileWalkingVisitsEveryRowOnce) {
    // Lines 1..40 with gaps: delete every third, then renumber 1, 2, 3 ... by
    // editing the key and moving on (Next posts), as the line renumbering does.
    for (int g = 3; g <= 40; g += 3) {
        ASSERT_TRUE(b.FindKey({"E", 1, g}));
        b.Delete();
    }
    a.SetRange({"E", 1}, {"E", 1});
    int k = 0;
    for (a.First(); !a.Eof(); a.Next()) {
        a.Edit();
        a.FieldByName("fGyoNo").SetAsInteger(++k);
    }
    EXPECT_EQ(k, 27);
    QStringList names = walkAll(b, "fMei");
    EXPECT_EQ(names.first(), "L1");
    EXPECT_EQ(names[2], "L4");
    EXPECT_EQ(walkAll(b, "fGyoNo").last(), "27");

    // Making room for pasted lines: from the last line backwards, number +2.
    for (a.Last(); !a.Bof() && line(a) >= 10; a.Prior()) {
        a.Edit();
        a.FieldByName("fGyoNo").SetAsInteger(line(a) + 2);
        a.Post();
    }
    QStringList numbers = walkAll(b, "fGyoNo");
    EXPECT_EQ(numbers.size(), 27);
    EXPECT_EQ(numbers[8], "9");
    EXPECT_EQ(numbers[9], "12");
    EXPECT_EQ(numbers.last(), "29");
}

TEST_F(DbCursorsTest, DeletingARangeWhileAnotherCursorWalksIt) {
    // a deletes the rows of item 1 from line 11 on; b walks the same rows and
    // reads each one as it goes.
    ASSERT_TRUE(a.FindKey({"E", 1, 11}));
    ASSERT_TRUE(b.FindKey({"E", 1, 11}));
    int seen = 0;
    while (!a.Eof() && a.FieldByName("fMisNo").AsString() == "E" && a.RecordCount() > 10) {
        a.Delete();
        b.Next();
        if (!b.Eof()) ++seen;
    }
    EXPECT_EQ(a.RecordCount(), 10);
    b.First();
    EXPECT_EQ(walk(b, "fGyoNo").size(), 10);
}

TEST_F(DbCursorsTest, WritesFromQueriesAndOtherDatabasesAreSeen) {
    ASSERT_TRUE(a.FindKey({"E", 1, 2}));
    db::Query q(*database);
    q.SQL = "UPDATE M9MEISAI SET fMei = :m WHERE fGyoNo = 3";
    q.ParamByName("m").SetValue("query");
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);
    a.Next();
    EXPECT_EQ(a.FieldByName("fMei").AsString(), "query");

    // Another Database object on the same folder shares the file's write count.
    db::Database other(dir.path(), db::Durability::Scratch);
    Table c(other, "m9meisai.db");
    c.Open();
    ASSERT_TRUE(c.FindKey({"E", 1, 4}));
    setName(c, "other db");
    a.Next();
    EXPECT_EQ(a.FieldByName("fMei").AsString(), "other db");
}

// A long walk reads its later pages with only the fields it has used; a
// field first asked for deep in such a walk, forwards or backwards, an edit
// of a field never read, and another cursor reading the same rows all see
// the stored values.
TEST_F(DbCursorsTest, FieldsFirstAskedForDeepInALongWalkHoldTheStoredValues) {
    constexpr int kLines = 1200;
    {
        db::Database::Transaction transaction(*database);
        for (int g = 1; g <= kLines; ++g) {
            b.Append();
            b.FieldByName("fMisNo").SetAsString("W");
            b.FieldByName("fKouNo").SetAsInteger(1);
            b.FieldByName("fGyoNo").SetAsInteger(g);
            b.FieldByName("fGyoKu").SetAsInteger(g % 4);
            b.FieldByName("fHinCD").SetAsString(QString("H%1").arg(g));
            b.FieldByName("fMei").SetAsString(QString("M%1").arg(g));
            b.FieldByName("fKin").SetAsFloat(g * 1.5);
            b.FieldByName("fSHin").SetAsInteger(g * 3);
            b.Post();
        }
        transaction.Commit();
    }
    auto expectLine = [](Table& t, int g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(t.FieldByName("fHinCD").AsString(), QString("H%1").arg(g));
        EXPECT_EQ(t.FieldByName("fMei").AsString(), QString("M%1").arg(g));
        EXPECT_EQ(t.FieldByName("fKin").AsFloat(), g * 1.5);
        EXPECT_EQ(t.FieldByName("fSHin").Value(), QVariant(g * 3));
        EXPECT_EQ(t.FieldByName("fGyoKu").AsInteger(), g % 4);
    };
    struct Case {
        const char* name;
        bool backwards;
    };
    for (const Case c : {Case{"forwards", false}, Case{"backwards", true}}) {
        SCOPED_TRACE(c.name);
        Table w(*database, "M9MEISAI.DB");
        w.Open();
        w.SetRange({"W"}, {"W"});
        if (c.backwards) w.Last();
        else w.First();
        for (int i = 1; i < 1000; ++i) c.backwards ? w.Prior() : w.Next();
        const int g = w.FieldByName("fGyoNo").AsInteger();
        ASSERT_EQ(g, c.backwards ? kLines - 999 : 1000);
        expectLine(w, g);
        // The rows after it hold the fields used now.
        c.backwards ? w.Prior() : w.Next();
        expectLine(w, c.backwards ? g - 1 : g + 1);
    }

    // An edit deep in a walk of a field never read: a post of the value it
    // holds writes nothing under the write lock, a new value is written and
    // leaves the other fields as they are.
    Table w(*database, "M9MEISAI.DB");
    w.Open();
    w.SetRange({"W"}, {"W"});
    {
        db::Database::Transaction transaction(*database);
        addLine(b, "X", 1, 1);  // the first write takes the lock
        w.First();
        for (int i = 1; i < 900; ++i) w.Next();
        ASSERT_EQ(w.FieldByName("fGyoNo").AsInteger(), 900);
        const db::ChangeMark mark = b.RowChangesSince({}).now;
        w.Edit();
        w.FieldByName("fSHin").SetAsInteger(2700);
        w.Post();
        const db::RowChanges unchanged = b.RowChangesSince(mark);
        EXPECT_FALSE(unchanged.all);
        EXPECT_TRUE(unchanged.rowids.empty());
        w.Next();
        w.Edit();
        w.FieldByName("fHinCD").SetAsString("new");
        w.Post();
        transaction.Commit();
    }
    EXPECT_EQ(w.FieldByName("fHinCD").AsString(), "new");
    EXPECT_EQ(w.FieldByName("fMei").AsString(), "M901");
    ASSERT_TRUE(b.FindKey({"W", 1, 901}));
    EXPECT_EQ(b.FieldByName("fHinCD").AsString(), "new");
    EXPECT_EQ(b.FieldByName("fSHin").AsInteger(), 2703);
    w.Next();
    expectLine(w, 902);
}

}  // namespace
}  // namespace nm::test
