// Table layer: appending rows in one pass gives the rows Append and Post
// give, refuses a duplicate key as Post does, and leaves the cursors where a
// Post would.
#include "db_fixture.h"
#include "platform/db/row_appender.h"
#include "platform/errors.h"

#include <QDateTime>

#include <set>
#include <string_view>

namespace nm::test {
namespace {

using db::Table;

// One row of allTypesDef as values given to the fields (every kind of
// conversion: texts to numbers, numbers to text, a text cut to the width,
// "" kept apart from NULL, dates from texts).
struct TypedRow {
    QVariantList values;  // in field order, the AutoInc field left out
};

const std::vector<TypedRow> kTypedRows = {
    {{QStringLiteral("ＡＢＣＤＥ"), QStringLiteral(" 12 "), 70000, QStringLiteral("1.5"), 2.25,
      QStringLiteral("2024/02/29"), QStringLiteral("13:05:00"), QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)),
      QStringLiteral("True"), QStringLiteral("memo text"), QByteArray("\x00\x01", 2)}},
    {{QString(""), {}, 3.6, 7, QStringLiteral(""), {}, {}, {}, false, QString(""), {}}},
    {{12.5, -5, QStringLiteral("-3"), {}, {}, QDate(1999, 12, 31), QTime(0, 0, 1), {}, 1, {}, QByteArray("x")}},
};

class DbRowAppenderTest : public DbTest {
protected:
    // Every row of the table as texts, in rowid order.
    QStringList rowsOf(const QString& fileName) {
        Table t(*database, fileName);
        t.Open();
        QStringList out;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList cells;
            for (const db::Field* f : t.Fields())
                cells << (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(DbRowAppenderTest, RowsAreThoseOfAppendAndPostWithAndWithoutOwnerCode) {
    for (const bool withEvent : {false, true}) {
        SCOPED_TRACE(withEvent ? "table with an AfterPost event" : "plain table");
        db::TableDef posted = allTypesDef(), bulk = allTypesDef();
        posted.fileName = withEvent ? "POSTED_E.DB" : "POSTED.DB";
        bulk.fileName = withEvent ? "BULK_E.DB" : "BULK.DB";
        database->CreateTable(posted);
        database->CreateTable(bulk);
        Table p(*database, posted.fileName), b(*database, bulk.fileName), reader(*database, bulk.fileName);
        p.Open();
        b.Open();
        reader.Open();
        QStringList seen;
        if (withEvent) b.AfterPost = [&](Table& t) { seen << t.FieldByName("fAuto").AsString(); };
        const db::ChangeMark mark = b.RowChangesSince({}).now;

        db::RowAppender rows(b);
        for (const TypedRow& row : kTypedRows) {
            p.Append();
            for (int i = 0; i < row.values.size(); ++i) {
                p.Fields()[size_t(i)]->SetValue(row.values[i]);
                rows.SetValue(*b.Fields()[size_t(i)], row.values[i]);
            }
            p.Post();
            rows.Post();
        }
        rows.Finish();

        EXPECT_EQ(rowsOf(bulk.fileName), rowsOf(posted.fileName));
        if (withEvent) {
            EXPECT_EQ(seen, (QStringList{"1", "2", "3"}));
        }
        // The cursor stands on the last row, as after its Post; another
        // cursor sees the rows on its next move and is told which they are.
        EXPECT_EQ(b.FieldByName("fAuto").AsInteger(), 3);
        EXPECT_EQ(b.FieldByName("fShort").AsString(), "-5");
        EXPECT_EQ(walkAll(reader, "fAuto"), (QStringList{"1", "2", "3"}));
        std::set<qint64> written;
        for (reader.First(); !reader.Eof(); reader.Next()) written.insert(reader.GetBookmark().rowid);
        const db::RowChanges changes = reader.RowChangesSince(mark);
        EXPECT_FALSE(changes.all);
        EXPECT_EQ(std::set<qint64>(changes.rowids.begin(), changes.rowids.end()), written);
    }
}

// Stored texts copied as UTF-8 bytes are stored as their text given to
// SetValue is: as they stand when they fit, cut to the width in CP932 bytes,
// malformed bytes decoded as fromUtf8 decodes them.
TEST_F(DbRowAppenderTest, Utf8TextsAreStoredAsTheirTextGivenToSetValue) {
    const QByteArray texts[] = {
        "abc", "",
        "\xe5\x93\x81\xe5\x90\x8d",                  // 品名: 6 bytes in UTF-8
        "\xe5\x93\x81\xe5\x90\x8d\xe5\x93\x81\xe5\x90\x8d",  // 品名品名: 12 in UTF-8, 8 in CP932
        "\xe5\x93\x81\xe5\x90\x8d\xe5\x93\x81\xe5\x90\x8d\xe5\x93\x81",  // 10 in CP932: cut
        "\xef\xbd\xb1\xef\xbd\xb2\xef\xbd\xb3",     // ｱｲｳ: 3 bytes in CP932
        "\xf0\x9f\x98\x80",                          // a character CP932 lacks
        "\xff\xfe" "ab", "\xed\xa0\x80" "a", "\xc0\xaf", "\xe5\x93",  // malformed
        "\xef\xbb\xbf" "a", "\xef\xbf\xbf", " 12 ",
    };
    db::TableDef def = allTypesDef();
    database->CreateTable(def);
    def.fileName = "COPIED.DB";
    database->CreateTable(def);
    Table posted(*database, "TYPES.DB"), copied(*database, "COPIED.DB");
    posted.Open();
    copied.Open();
    db::RowAppender rows(copied);
    for (const QByteArray& text : texts) {
        posted.Append();
        for (const char* name : {"fAlpha", "fMemo", "fShort"}) {
            const QString decoded = QString::fromUtf8(text);
            const bool number = std::string_view(name) == "fShort";
            if (number && decoded.trimmed().toInt() == 0) continue;
            posted.FieldByName(name).SetValue(decoded);
            rows.SetUtf8Text(copied.FieldByName(name), text.constData(), text.size());
        }
        posted.Post();
        rows.Post();
    }
    rows.Finish();
    // The stored cells, byte for byte.
    const auto stored = [&](const QString& fileName) {
        Table t(*database, fileName);
        t.Open();
        QList<QByteArray> out;
        for (t.First(); !t.Eof(); t.Next())
            for (const char* name : {"fAlpha", "fMemo", "fShort"}) {
                db::Cell c;
                const char* bytes = nullptr;
                EXPECT_TRUE(t.FieldByName(name).StoredCell(c, bytes));
                out << QByteArray::number(c.kind) + ':' +
                           (c.kind == db::Cell::Text ? QByteArray(bytes + c.bytes.offset, c.bytes.length)
                                                             : QByteArray::number(c.i));
            }
        return out;
    };
    EXPECT_EQ(stored("COPIED.DB"), stored("TYPES.DB"));
    EXPECT_EQ(walkAll(copied, "fAlpha").mid(2, 4),
              (QStringList{"品名", "品名品名", "品名品名", "ｱｲｳ"}));
}

TEST_F(DbRowAppenderTest, ARefusedRowIsNotWrittenAndTheNextOneIs) {
    database->CreateTable(detailDef());
    Table t(*database, "M9MEISAI.DB");
    t.Open();
    addLine(t, "E", 1, 1, 0, "kept");
    db::RowAppender rows(t);
    const auto row = [&](const QVariant& kouNo, int gyoNo, const QString& mei) {
        rows.SetAsString(t.FieldByName("fMisNo"), "E");
        rows.SetValue(t.FieldByName("fKouNo"), kouNo);
        rows.SetValue(t.FieldByName("fGyoNo"), gyoNo);
        rows.SetAsString(t.FieldByName("fMei"), mei);
        rows.Post();
    };
    EXPECT_THROW(row(1, 1, "dup"), db::KeyViolation);
    row({}, 1, "blank");
    // A blank key field is a value of the key: a second blank repeats it.
    EXPECT_THROW(row({}, 1, "blank2"), db::KeyViolation);
    EXPECT_THROW(rows.SetValue(t.FieldByName("fGyoNo"), QStringLiteral("x")), Error);
    EXPECT_THROW(rows.SetValue(t.FieldByName("fGyoNo"), 40000), Error);
    row(2, 1, "after");
    rows.Finish();
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "after");
    EXPECT_EQ(keys(t), (QStringList{"E//1", "E/1/1", "E/2/1"}));
    EXPECT_EQ(walkAll(t, "fMei"), (QStringList{"blank", "kept", "after"}));
}

// Rows loaded into an empty table with its indexes built after them: the
// same rows in the same order by every index as rows appended with the
// indexes in place, and the indexes stand again, whether the load succeeds,
// meets a duplicate key or fails.
TEST_F(DbRowAppenderTest, IndexesBuiltAfterALoadGiveTheRowsAndOrdersOfAppending) {
    database->CreateTable(detailDef("LOADED.DB"));
    database->CreateTable(detailDef("APPENDED.DB"));
    Table loaded(*database, "LOADED.DB"), appended(*database, "APPENDED.DB"), reader(*database, "LOADED.DB");
    loaded.Open();
    appended.Open();
    reader.Open();
    const auto fill = [](Table& t, const QStringList& names) {
        db::RowAppender rows(t);
        for (int i = 0; i < names.size(); ++i) {
            rows.SetAsString(t.FieldByName("fMisNo"), i % 2 ? "b" : "A");
            rows.SetValue(t.FieldByName("fKouNo"), (i * 7) % 5);
            rows.SetValue(t.FieldByName("fGyoNo"), i);
            rows.SetAsString(t.FieldByName("fMei"), names[i]);
            rows.SetValue(t.FieldByName("fKin"), (i * 3) % 4);
            rows.Post();
        }
        rows.Finish();
    };
    const QStringList names = {"ｶﾅ", "かな", "abc", "ABD", "漢字", "Abc", "", "ｶﾅ"};
    {
        db::Database::Transaction transaction(*database);
        database->LoadWithIndexesAfter("LOADED.DB", [&] { fill(loaded, names); });
        transaction.Commit();
    }
    fill(appended, names);
    for (const QString& index : {QString(), QStringLiteral("MeiIX4"), QStringLiteral("MeiIX5"),
                                 QStringLiteral("Desc")}) {
        SCOPED_TRACE(index.toStdString());
        for (Table* t : {&loaded, &appended, &reader}) {
            t->Close();
            t->SetIndexName(index);
            t->Open();
        }
        EXPECT_EQ(walkAll(loaded, "fGyoNo"), walkAll(appended, "fGyoNo"));
        EXPECT_EQ(walkAll(reader, "fMei"), walkAll(appended, "fMei"));
    }
    // The primary index refuses a key again.
    EXPECT_THROW(addLine(loaded, "A", 0, 0), db::KeyViolation);
    loaded.Cancel();

    database->CreateTable(detailDef("FAILED.DB"));
    Table failed(*database, "FAILED.DB");
    failed.Open();
    for (const bool duplicate : {true, false}) {
        SCOPED_TRACE(duplicate ? "a key twice" : "the load raises");
        {
            db::Database::Transaction transaction(*database);
            EXPECT_THROW(database->LoadWithIndexesAfter("FAILED.DB",
                                                        [&] {
                                                            addLine(failed, "A", 1, 1);
                                                            if (duplicate) addLine(failed, "A", 1, 1);
                                                            else throw Error(QStringLiteral("load"));
                                                        }),
                         Error);
        }
        failed.Cancel();
        EXPECT_TRUE(walkAll(failed, "fGyoNo").isEmpty());
        addLine(failed, "A", 1, 1);
        EXPECT_THROW(addLine(failed, "A", 1, 1), db::KeyViolation);
        failed.Cancel();
        failed.EmptyTable();
    }
}

}  // namespace
}  // namespace nm::test
