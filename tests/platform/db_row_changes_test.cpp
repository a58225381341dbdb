// Table layer: the rows written since a mark, as a reader that keeps what it
// derived from rows asks for them, and the rowids and chosen columns of a
// range in index order.
#include "db_fixture.h"

#include "platform/errors.h"

#include <algorithm>
#include <functional>
#include <set>

namespace nm::test {
namespace {

using db::Table;

// Fixture for the change-mark tests: two cursors, a and b, on the same detail file, so that a row
// one cursor writes can be asked for through the other. Most tests below only pass if a mark taken
// from either cursor answers for writes made by both.
class DbRowChangesTest : public DbTest {
protected:
    // a and b are only constructed with the file name; opening them here, after CreateTable, means
    // the table exists before either cursor opens.
    void SetUp() override {
        database->CreateTable(detailDef());
        a.Open();
        // Six lines E/1/1 to E/1/6 with fMei "L1" to "L6", then one line of estimate F. The counts
        // asserted below (7 rows under MeiIX5 for E, 8 after two more lines) start from these
        // seven rows.
        for (int g = 1; g <= 6; ++g) addLine(a, "E", 1, g, 0, QString("L%1").arg(g));
        addLine(a, "F", 1, 1, 0, "other");
        b.Open();
    }
    // Uses its own cursor, so the index, range, filter and position of a and b stay as they were.
    // It returns 0 when line E/1/gyoNo does not exist.
    qint64 rowidOf(int gyoNo) {
        Table c(*database, "M9MEISAI.DB");
        c.Open();
        return c.FindKey({"E", 1, gyoNo}) ? c.GetBookmark().rowid : 0;
    }
    // Change lists are compared as sets, because these tests never assert an order for
    // RowChanges.rowids.
    static std::set<qint64> asSet(const std::vector<qint64>& v) { return {v.begin(), v.end()}; }

    Table a{*database, "M9MEISAI.DB"};
    Table b{*database, "M9MEISAI.DB"};
};

TEST_F(DbRowChangesTest, CursorWritesAreToldRowByRowFromMarkToMark) {
    // An empty mark has no earlier point to count from, so the answer is all; its now becomes the
    // mark for the next question.
    const db::RowChanges start = a.RowChangesSince({});
    EXPECT_TRUE(start.all);

    const qint64 edited = rowidOf(2), deleted = rowidOf(5);
    ASSERT_TRUE(b.FindKey({"E", 1, 2}));
    b.Edit();
    b.FieldByName("fMei").SetAsString("x");
    b.Post();
    ASSERT_TRUE(a.FindKey({"E", 1, 5}));
    a.Delete();
    // After addLine, b stands on the new row E/2/1, so its bookmark gives the inserted rowid.
    addLine(b, "E", 2, 1);
    const qint64 inserted = b.GetBookmark().rowid;

    const db::RowChanges first = a.RowChangesSince(start.now);
    EXPECT_FALSE(first.all);
    // The edit through b, the delete through a and the insert through b are each told once,
    // whichever cursor made them.
    EXPECT_EQ(asSet(first.rowids), (std::set<qint64>{edited, deleted, inserted}));
    // Both cursors of the file answer alike.
    EXPECT_EQ(asSet(b.RowChangesSince(start.now).rowids), asSet(first.rowids));

    // From the newer mark only what came after it.
    ASSERT_TRUE(a.FindKey({"E", 1, 1}));
    a.Edit();
    a.FieldByName("fKin").SetAsFloat(3);
    a.Post();
    const db::RowChanges second = b.RowChangesSince(first.now);
    EXPECT_FALSE(second.all);
    EXPECT_EQ(second.rowids, std::vector<qint64>{rowidOf(1)});
    // Nothing has been written since second.now: the list is empty, yet all stays false, so "no
    // rows" and "cannot tell" remain distinct answers.
    EXPECT_TRUE(b.RowChangesSince(second.now).rowids.empty());
    EXPECT_FALSE(b.RowChangesSince(second.now).all);
}

// Inside a transaction that holds the file's write lock, a post of the
// values the record already holds writes nothing; a post that changes one
// field writes the row; outside a transaction every post writes.
TEST_F(DbRowChangesTest, APostOfTheHeldValuesWritesNothingUnderTheWriteLock) {
    auto postLine2 = [&](const QString& mei, double kin) {
        EXPECT_TRUE(a.FindKey({"E", 1, 2}));
        a.Edit();
        a.FieldByName("fMei").SetAsString(mei);
        a.FieldByName("fKin").SetAsFloat(kin);
        a.Post();
    };
    // Takes a fresh mark through b, runs the write, then returns the rowids told since that mark,
    // which are the rows this one write touched.
    auto rowsWrittenBy = [&](const std::function<void()>& write) {
        const db::ChangeMark mark = b.RowChangesSince({}).now;
        write();
        return b.RowChangesSince(mark).rowids;
    };
    const std::vector<qint64> line2 = {rowidOf(2)};

    EXPECT_EQ(rowsWrittenBy([&] { postLine2("L2", 0); }), line2);
    {
        db::Database::Transaction transaction(*database);
        // The new line has another key, E/3/1, and the mark at 340 is taken after it, so this
        // insert never shows up in the lists checked next.
        addLine(b, "E", 3, 1);  // the first write takes the lock
        EXPECT_TRUE(rowsWrittenBy([&] { postLine2("L2", 0); }).empty());
        // Changing fKin from 0 to 7 writes the row. Posting 7 again at 342 writes nothing, so each
        // post is compared with the value held at that moment, not with the value at the start of
        // the transaction.
        EXPECT_EQ(rowsWrittenBy([&] { postLine2("L2", 7); }), line2);
        EXPECT_TRUE(rowsWrittenBy([&] { postLine2("L2", 7); }).empty());
        transaction.Commit();
    }
    // A new cursor reads the committed row and finds fMei unchanged and fKin 7.
    Table c(*database, "M9MEISAI.DB");
    c.Open();
    ASSERT_TRUE(c.FindKey({"E", 1, 2}));
    EXPECT_EQ(c.FieldByName("fMei").AsString(), "L2");
    EXPECT_DOUBLE_EQ(c.FieldByName("fKin").AsFloat(), 7);
}

// The same under the write lock for every kind of value: a post writes the
// row exactly when a value's stored form changes (a text of other
// characters, NULL against an empty text, -0 against 0), and the row then
// holds the new value.
TEST_F(DbTest, APostUnderTheWriteLockWritesWhenAStoredFormChanges) {
    // Uses the plain DbTest fixture, because these cases need the table with every field type, not
    // the detail file.
    database->CreateTable(allTypesDef());
    Table t(*database, "TYPES.DB");
    Table watch(*database, "TYPES.DB");
    t.Open();
    watch.Open();
    const QDate day(2024, 2, 29);
    struct Case {
        const char* field;
        QVariant before, after;
        bool written;
    };
    // The comparison is on stored form. "" against NULL and 0.0 against -0.0 count as changes
    // although they look alike, while fMoney 12 against 12.0 does not.
    const std::vector<Case> cases = {
        {"fAlpha", "ab", "ab", false},
        {"fAlpha", "ab", "ac", true},
        {"fAlpha", "ab", "abc", true},
        {"fAlpha", QStringLiteral("日本"), QStringLiteral("日本"), false},
        {"fAlpha", "ab", QStringLiteral("日本"), true},
        {"fAlpha", "", QVariant(), true},
        {"fAlpha", QVariant(), QVariant(), false},
        {"fMemo", "x", "x", false},
        {"fShort", 5, 5, false},
        {"fShort", 5, 6, true},
        {"fLong", 70000, 70000, false},
        {"fNumber", 1.5, 1.5, false},
        {"fNumber", 1.5, 1.25, true},
        {"fNumber", 0.0, -0.0, true},
        {"fMoney", 12, 12.0, false},
        {"fFlag", true, true, false},
        {"fFlag", true, false, true},
        {"fDate", day, day, false},
        {"fDate", day, day.addDays(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2 -> %3").arg(c.field, c.before.toString(), c.after.toString()).toStdString());
        // Each case starts from an empty table, so watch.First() at 402 lands on the single row of
        // that case.
        t.EmptyTable();
        db::Database::Transaction transaction(*database);
        t.Append();
        t.FieldByName(c.field).SetValue(c.before);
        // The mark at 396 is taken after this insert, so the list at 400 holds only what the edit
        // at 399 wrote.
        t.Post();  // the first write takes the lock
        const db::ChangeMark mark = watch.RowChangesSince({}).now;
        t.Edit();
        t.FieldByName(c.field).SetValue(c.after);
        t.Post();
        EXPECT_EQ(!watch.RowChangesSince(mark).rowids.empty(), c.written);
        transaction.Commit();
        watch.First();
        // Even when the edit wrote nothing, the row read back holds the new value, and it is null
        // exactly when after is null.
        EXPECT_EQ(watch.FieldByName(c.field).Value(), t.FieldByName(c.field).Value());
        EXPECT_EQ(watch.FieldByName(c.field).IsNull(), c.after.isNull());
    }
}

// A value its validate handler refuses is not posted, while a field the
// handler set before refusing is.
TEST_F(DbRowChangesTest, ARefusedValueIsNotPostedButWhatItsHandlerSetIs) {
    ASSERT_TRUE(a.FindKey({"E", 1, 3}));
    db::Field& code = a.FieldByName("fHinCD");
    // The handler captures a by reference. It sets fMei before it decides, so that value stays set
    // even when it refuses with a throw.
    code.OnValidate = [&](db::Field& f) {
        a.FieldByName("fMei").SetAsString("seen");
        if (f.AsString() == "BAD") throw nm::Error("refused");
    };
    a.Edit();
    // The refused value never reaches fHinCD. The record stays in edit state, so the Post below
    // still writes the fMei the handler set.
    EXPECT_THROW(code.SetAsString("BAD"), nm::Error);
    a.Post();
    // The handler is cleared here, so later code that sets fHinCD on a does not run it.
    code.OnValidate = nullptr;
    Table c(*database, "M9MEISAI.DB");
    c.Open();
    ASSERT_TRUE(c.FindKey({"E", 1, 3}));
    // fHinCD keeps the null that SetUp's line had, and fMei is "seen".
    EXPECT_TRUE(c.FieldByName("fHinCD").IsNull());
    EXPECT_EQ(c.FieldByName("fMei").AsString(), "seen");
}

// Four ways of writing that bypass the table cursors' own tracking. For each of them the next
// question has to answer all, and the check at 459 to 461 then shows that row-by-row telling
// starts again.
TEST_F(DbRowChangesTest, WritesThatCannotBeToldRowByRowAnswerAll) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"query", [&] {
             db::Query q(*database);
             q.SQL = "UPDATE M9MEISAI SET fMei = 'q' WHERE fGyoNo = 3";
             q.ExecSQL();
         }},
        {"another database", [&] {
             // A second Database on the same directory writes to the same file, but the write does
             // not pass through this database.
             db::Database other(dir.path(), db::Durability::Scratch);
             Table c(other, "M9MEISAI.DB");
             c.Open();
             ASSERT_TRUE(c.FindKey({"E", 1, 4}));
             c.Edit();
             c.FieldByName("fMei").SetAsString("o");
             c.Post();
         }},
        {"rollback", [&] {
             // The transaction is destroyed at the end of the lambda without Commit, so the posted
             // edit is rolled back.
             db::Database::Transaction t(*database);
             ASSERT_TRUE(b.FindKey({"E", 1, 1}));
             b.Edit();
             b.FieldByName("fMei").SetAsString("gone");
             b.Post();
         }},
        {"empty table", [&] { b.EmptyTable(); }},
    };
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        const db::ChangeMark mark = a.RowChangesSince({}).now;
        write();
        EXPECT_TRUE(a.RowChangesSince(mark).all);
        // Row-by-row telling resumes from the new mark.
        const db::RowChanges after = a.RowChangesSince(a.RowChangesSince({}).now);
        EXPECT_FALSE(after.all);
        EXPECT_TRUE(after.rowids.empty());
    }
}

TEST_F(DbRowChangesTest, ARecreatedTableDoesNotInheritTheOldRows) {
    const db::ChangeMark mark = a.RowChangesSince({}).now;
    // Both cursors are closed before the table is created again over the same file.
    a.Close();
    b.Close();
    database->CreateTable(detailDef());
    a.Open();
    addLine(a, "E", 1, 1);
    // A mark taken on the old table answers all on the new one, never a list of rowids.
    EXPECT_TRUE(a.RowChangesSince(mark).all);
}

TEST_F(DbRowChangesTest, RowidsInOrderFollowTheIndexRangeAndFilter) {
    a.SetIndexName("MeiIX5");  // fMisNo;fMei, case ignored
    addLine(a, "E", 1, 7, 0, "a0");
    a.SetRange({"E"}, {"E"});
    const auto walked = [&] {
        std::vector<qint64> out;
        for (a.First(); !a.Eof(); a.Next()) out.push_back(a.GetBookmark().rowid);
        return out;
    };
    // RowidsInOrder is compared as a vector, so it must give the order of a walk, not just the
    // same rows.
    EXPECT_EQ(a.RowidsInOrder(), walked());
    EXPECT_EQ(a.RowidsInOrder().size(), 7u);
    a.SetFilter("fGyoNo > 4");
    a.SetFiltered(true);
    EXPECT_EQ(a.RowidsInOrder(), walked());
    EXPECT_EQ(a.RowidsInOrder().size(), 3u);
}

TEST_F(DbRowChangesTest, ColumnsInOrderGiveTheFieldValuesOfAWalkAndLeaveTheCursor) {
    // E/2/1 and E/2/2 bring range E to 8 rows. Under MeiIX4 with fGyoNo > 1, the rows E/1/2 to
    // E/1/6 and E/2/2 give the 6 expected in the third case.
    addLine(a, "E", 2, 1, 3, QVariant(), 2.5);  // fMei null
    addLine(a, "E", 2, 2, 0, "a0", -1);
    const QStringList fields = {"fKouNo", "fGyoNo", "fMei", "fKin", "fHinCD"};
    const auto walked = [&] {
        std::vector<QVariantList> out;
        for (a.First(); !a.Eof(); a.Next()) {
            QVariantList row;
            for (const QString& f : fields) row.append(a.FieldByName(f).Value());
            out.push_back(row);
        }
        return out;
    };
    struct Case {
        const char* name;
        QString index;
        QVariantList start, end;
        QString filter;
        size_t rows;
    };
    // In the second case fMei is compared case-blind between l2 and l5, so L2, the edited L3, L4
    // and L5 give 4 rows.
    const Case cases[] = {
        {"primary key, one estimate", "", {"E"}, {"E"}, "", 8},
        {"no-case index, part of the key", "MeiIX5", {"E", "l2"}, {"E", "l5"}, "", 4},
        {"filtered, whole table", "MeiIX4", {}, {}, "fGyoNo > 1", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.SetIndexName(c.index);
        if (c.start.isEmpty()) a.CancelRange();
        else a.SetRange(c.start, c.end);
        a.SetFilter(c.filter);
        a.SetFiltered(!c.filter.isEmpty());
        // Written by another cursor after this one read its window.
        a.First();
        ASSERT_TRUE(b.FindKey({"E", 1, 3}));
        b.Edit();
        b.FieldByName("fHinCD").SetAsString(QStringLiteral(" 12"));
        // The first letter of the case name ('p', 'n', 'f') differs in every case, so each edit
        // really changes the row. In the second case "L3n" still falls between l2 and l5.
        b.FieldByName("fMei").SetAsString(QString("L3") + c.name[0]);
        b.Post();
        a.Next();
        const qint64 standing = a.GetBookmark().rowid;
        const std::vector<QVariantList> read = a.ColumnsInOrder(fields);
        EXPECT_EQ(a.GetBookmark().rowid, standing);
        EXPECT_EQ(read, walked());
        EXPECT_EQ(read.size(), c.rows);
    }
    // An unknown field name throws.
    EXPECT_THROW(a.ColumnsInOrder({"fKouNo", "fNone"}), nm::Error);
}

TEST_F(DbRowChangesTest, ReadInOrderHandsOutEachRowAsTheWalkReadsIt) {
    addLine(a, "E", 2, 1, 3, QVariant(), 2.5);  // fMei null
    addLine(a, "E", 2, 2, 0, QStringLiteral("ａ品"), -1);
    ASSERT_TRUE(b.FindKey({"E", 1, 3}));
    b.Edit();
    b.FieldByName("fHinCD").SetAsString(QStringLiteral(" 12"));
    b.Post();
    a.SetIndexName("MeiIX5");
    a.SetRange({"E"}, {"E"});
    a.SetFilter("fGyoNo <> 4");
    a.SetFiltered(true);
    const QStringList fields = {"fMei", "fKin", "fGyoNo", "fHinCD", "fSHin"};
    // Value, AsString, IsNull and AsFloat of the numeric ones, per row.
    const auto describe = [&](const std::function<const db::Field&(int)>& field) {
        QVariantList out;
        for (int i = 0; i < fields.size(); ++i) {
            const db::Field& f = field(i);
            out << f.Value() << f.AsString() << f.IsNull();
            // AsFloat and AsInteger are read only for fields whose type is not Alpha.
            if (f.DataType() != db::FieldType::Alpha) out << f.AsFloat() << f.AsInteger();
        }
        return out;
    };
    std::vector<QVariantList> walked;
    for (a.First(); !a.Eof(); a.Next())
        walked.push_back(describe([&](int i) -> const db::Field& { return a.FieldByName(fields[i]); }));
    a.First();
    a.Next();
    const qint64 standing = a.GetBookmark().rowid;

    std::vector<QVariantList> handed;
    // Each field handed to the callback reports as Index() its position in the requested list, and
    // its values must match those the walk read for the same row.
    a.ReadInOrder(fields, [&](const std::vector<const db::Field*>& row) {
        ASSERT_EQ(row.size(), size_t(fields.size()));
        for (int i = 0; i < fields.size(); ++i) EXPECT_EQ(row[size_t(i)]->Index(), i);
        handed.push_back(describe([&](int i) -> const db::Field& { return *row[size_t(i)]; }));
    });
    EXPECT_EQ(handed, walked);
    EXPECT_EQ(handed.size(), 7u);
    // The cursor is back on the row it stood on before the call.
    EXPECT_EQ(a.GetBookmark().rowid, standing);
    EXPECT_THROW(a.ReadInOrder({"fKin", "fNone"}, [](const std::vector<const db::Field*>&) {}), nm::Error);
}

TEST_F(DbRowChangesTest, DeleteRangeDeletesWhatTheRangeAndFilterHoldAndTellsEachRow) {
    struct Case {
        const char* name;
        QVariantList start, end;
        QString filter;
        bool deleteEvent;
        QStringList kept;  // keys of every row afterwards
    };
    const Case cases[] = {
        {"one estimate", {"E"}, {"E"}, "", false, {"F/1/1"}},
        {"part of an item", {"E", 1, 2}, {"E", 1, 4}, "", false, {"E/1/1", "E/1/5", "E/1/6", "F/1/1"}},
        {"filtered", {"E"}, {"E"}, "fGyoNo > 4", false, {"E/1/1", "E/1/2", "E/1/3", "E/1/4", "F/1/1"}},
        {"delete events run per row", {"E", 1, 3}, {"E", 1, 5}, "", true,
         {"E/1/1", "E/1/2", "E/1/6", "F/1/1"}},
        {"nothing in range", {"G"}, {"G"}, "", false,
         {"E/1/1", "E/1/2", "E/1/3", "E/1/4", "E/1/5", "E/1/6", "F/1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.SetFiltered(false);
        a.CancelRange();
        // The range and filter left by the previous case are dropped before the seven rows are
        // written again.
        a.EmptyTable();
        for (int g = 1; g <= 6; ++g) addLine(a, "E", 1, g);
        addLine(a, "F", 1, 1);
        a.SetRange(c.start, c.end);
        a.SetFilter(c.filter);
        a.SetFiltered(!c.filter.isEmpty());
        // The rows in range are read before the delete, because they are gone afterwards.
        const std::vector<qint64> inRange = a.RowidsInOrder();
        QStringList seenByEvent;
        if (c.deleteEvent)
            a.BeforeDelete = [&](Table& t) { seenByEvent.append(t.FieldByName("fGyoNo").AsString()); };
        // A half-typed record is dropped, as Delete drops it.
        a.Append();
        a.FieldByName("fMisNo").SetAsString("E");
        // The mark is taken after the Append, so the unposted record adds nothing to what is told.
        const db::ChangeMark mark = b.RowChangesSince({}).now;
        a.DeleteRange();
        a.BeforeDelete = nullptr;
        EXPECT_TRUE(a.Eof());
        EXPECT_EQ(a.State(), db::DataSetState::Browse);
        const db::RowChanges told = b.RowChangesSince(mark);
        // Unlike EmptyTable at 451, DeleteRange tells each deleted row.
        EXPECT_FALSE(told.all);
        EXPECT_EQ(asSet(told.rowids), asSet(inRange));
        if (c.deleteEvent) {
            EXPECT_EQ(seenByEvent, (QStringList{"3", "4", "5"}));
        }
        a.SetFiltered(false);
        a.CancelRange();
        EXPECT_EQ(keys(a), c.kept);
    }
}

// ShiftField renumbers the rows of the range and filter from a value on:
// every row moved is told as a post tells it, another cursor on a moved row
// reads its new number, and a key that meets an unmoved one moves nothing.
TEST_F(DbRowChangesTest, ShiftFieldMovesTheRowsFromAValueOnAndTellsEachRow) {
    struct Case {
        const char* name;
        std::vector<int> lines;  // line numbers of item E/1
        QString filter;
        int from, by;
        bool postEvent;
        QStringList after;  // keys of item E/1 afterwards; empty: KeyViolation, nothing moved
    };
    const Case cases[] = {
        {"down after an inserted line", {0, 1, 2, 3, 4}, "", 2, 1, false,
         {"E/1/0", "E/1/1", "E/1/3", "E/1/4", "E/1/5"}},
        {"up into a gap", {1, 2, 4, 5, 6}, "", 4, -1, false, {"E/1/1", "E/1/2", "E/1/3", "E/1/4", "E/1/5"}},
        {"post events run per row, the last line first", {1, 2, 3, 4}, "", 2, 1, true,
         {"E/1/1", "E/1/3", "E/1/4", "E/1/5"}},
        {"a moved key meets one the filter left", {1, 2, 3, 4, 5}, "fGyoNo <> 4", 2, 1, false, {}},
        {"nothing from there on", {1, 2}, "", 3, 1, false, {"E/1/1", "E/1/2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.SetFiltered(false);
        a.CancelRange();
        a.EmptyTable();
        for (int g : c.lines) addLine(a, "E", 1, g);
        addLine(a, "E", 2, 5);
        addLine(a, "F", 1, 5);
        QStringList before;
        std::set<qint64> moving;
        for (int g : c.lines) {
            before.append(QString("E/1/%1").arg(g));
            if (g >= c.from && (c.filter.isEmpty() || g != 4)) moving.insert(rowidOf(g));
        }
        const bool bStands = b.FindKey({"E", 1, c.from});
        a.SetRange({"E", 1}, {"E", 1});
        a.SetFilter(c.filter);
        a.SetFiltered(!c.filter.isEmpty());
        QStringList posted;
        if (c.postEvent) a.AfterPost = [&](Table& t) { posted.append(t.FieldByName("fGyoNo").AsString()); };
        const db::ChangeMark mark = b.RowChangesSince({}).now;
        if (c.after.isEmpty()) {
            EXPECT_THROW(a.ShiftField("fGyoNo", c.from, c.by), db::KeyViolation);
        } else {
            a.ShiftField("fGyoNo", c.from, c.by);
            EXPECT_EQ(asSet(b.RowChangesSince(mark).rowids), moving);
            if (bStands) {
                b.Refresh();
                EXPECT_EQ(b.FieldByName("fGyoNo").AsInteger(), c.from + c.by);
            }
        }
        a.AfterPost = nullptr;
        if (c.postEvent) {
            // AfterPost sees the new numbers last line first, 5, 4 and 3, so no row moves onto a
            // line that has not moved yet.
            EXPECT_EQ(posted, (QStringList{"5", "4", "3"}));
        }
        a.SetFiltered(false);
        // Clearing the filter while keeping range E/1 reads every key of that item, including any
        // line the filter left out.
        a.SetRange({"E", 1}, {"E", 1});
        EXPECT_EQ(keys(a), c.after.isEmpty() ? before : c.after);
        a.CancelRange();
        EXPECT_EQ(keys(a).mid(keys(a).size() - 2), (QStringList{"E/2/5", "F/1/5"}));
    }
    // A shift of fMei, which holds texts such as "L1", throws.
    EXPECT_THROW(a.ShiftField("fMei", 1, 1), nm::Error);
}

}  // namespace
}  // namespace nm::test
