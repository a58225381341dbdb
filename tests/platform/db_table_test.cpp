// Table layer: creating and reopening tables, field types and NULL, text
// widths, names, record states and events, key violations.
#include "db_fixture.h"

#include "platform/cp932.h"
#include "platform/errors.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace nm::test {
namespace {

using db::DataSetState;
using db::Table;

TEST_F(DbTest, CreatedTableReopensWithItsDefinition) {
    database->CreateTable(detailDef());
    ASSERT_TRUE(database->TableExists("M9MEISAI.DB"));

    // A second database object on the folder reads the definition from the file.
    db::Database other(dir.path(), db::Durability::Durable);
    db::TableDef def = other.Definition("m9meisai.db");
    ASSERT_EQ(def.fields.size(), 8u);
    EXPECT_EQ(def.fields[0].name, "fMisNo");
    EXPECT_EQ(def.fields[0].type, FieldType::Alpha);
    EXPECT_EQ(def.fields[0].size, 12);
    EXPECT_EQ(def.fields[6].type, FieldType::Number);
    EXPECT_EQ(def.primaryKey, QStringList({"fMisNo", "fKouNo", "fGyoNo"}));
    ASSERT_EQ(def.indexes.size(), 3u);
    EXPECT_EQ(def.indexes[1].name, "MeiIX5");
    EXPECT_TRUE(def.indexes[1].caseInsensitive);
    EXPECT_TRUE(def.indexes[2].descending);

    Table t(other, "M9MEISAI.DB");
    t.Open();
    EXPECT_EQ(t.FieldCount(), 8);
    EXPECT_EQ(t.Fields()[3]->FieldName(), "fHinCD");
    EXPECT_EQ(t.FieldByName("FKOUNO").DataType(), FieldType::Short);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
}

TEST_F(DbTest, EveryTypeKeepsItsValueAcrossReopen) {
    database->CreateTable(allTypesDef());
    const QDate day(2024, 2, 29);
    const QTime time(13, 45, 6, 789);
    const QByteArray blob("\x00\x01\xFFpicture", 10);
    {
        Table t(*database, "TYPES.DB");
        t.Open();
        t.Append();
        t.FieldByName("fAlpha").SetAsString("ab");
        t.FieldByName("fShort").SetAsInteger(-32768);
        t.FieldByName("fLong").SetAsInteger(2147483647);
        t.FieldByName("fNumber").SetAsFloat(0.1);
        t.FieldByName("fMoney").SetAsCurrency(12.345678);
        t.FieldByName("fDate").SetValue(day);
        t.FieldByName("fTime").SetValue(time);
        t.FieldByName("fStamp").SetAsDateTime(QDateTime(day, time));
        t.FieldByName("fFlag").SetAsBoolean(true);
        t.FieldByName("fMemo").SetAsString(QString(300, QChar(u'あ')));
        t.FieldByName("fBlob").SetAsBytes(blob);
        t.Post();
    }
    Table t(*database, "TYPES.DB");
    t.Open();
    EXPECT_EQ(t.FieldByName("fAlpha").AsString(), "ab");
    EXPECT_EQ(t.FieldByName("fShort").AsInteger(), -32768);
    EXPECT_EQ(t.FieldByName("fLong").AsInteger(), 2147483647);
    EXPECT_EQ(t.FieldByName("fNumber").AsFloat(), 0.1);
    EXPECT_EQ(t.FieldByName("fNumber").AsString(), "0.1");
    EXPECT_EQ(t.FieldByName("fMoney").AsFloat(), 12.3457);
    EXPECT_EQ(t.FieldByName("fDate").Value().toDate(), day);
    EXPECT_EQ(t.FieldByName("fDate").AsString(), "2024/02/29");
    EXPECT_EQ(t.FieldByName("fTime").Value().toTime(), time);
    EXPECT_EQ(t.FieldByName("fStamp").AsDateTime(), QDateTime(day, time));
    EXPECT_EQ(t.FieldByName("fStamp").AsString(), "2024/02/29 13:45:06");
    EXPECT_TRUE(t.FieldByName("fFlag").AsBoolean());
    EXPECT_EQ(t.FieldByName("fFlag").AsString(), "True");
    EXPECT_EQ(t.FieldByName("fMemo").AsString().size(), 300);  // memos are not cut
    EXPECT_EQ(t.FieldByName("fBlob").AsBytes(), blob);
    EXPECT_EQ(t.FieldByName("fAuto").AsInteger(), 1);  // filled on insert
}

TEST_F(DbTest, NullStaysApartFromZeroAndEmptyText) {
    database->CreateTable(allTypesDef());
    Table t(*database, "TYPES.DB");
    t.Open();
    t.Append();  // row 1: nothing assigned
    t.FieldByName("fAlpha").Clear();
    t.Post();
    t.Append();  // row 2: zero and empty text
    t.FieldByName("fAlpha").SetAsString("");
    t.FieldByName("fShort").SetAsInteger(0);
    t.FieldByName("fNumber").SetAsFloat(0);
    t.FieldByName("fFlag").SetAsBoolean(false);
    t.Post();
    t.Close();
    t.Open();
    struct Expect {
        const char* field;
        bool nullInFirst;
        bool nullInSecond;
    };
    for (const Expect& e : {Expect{"fAlpha", true, false}, Expect{"fShort", true, false},
                            Expect{"fNumber", true, false}, Expect{"fFlag", true, false},
                            Expect{"fDate", true, true}}) {
        SCOPED_TRACE(e.field);
        t.First();
        EXPECT_EQ(t.FieldByName(e.field).IsNull(), e.nullInFirst);
        EXPECT_FALSE(t.FieldByName(e.field).Value().isValid() && e.nullInFirst);
        t.Next();
        EXPECT_EQ(t.FieldByName(e.field).IsNull(), e.nullInSecond);
    }
    // NULL reads as 0 and "" through the typed accessors.
    t.First();
    EXPECT_EQ(t.FieldByName("fShort").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("fNumber").AsFloat(), 0.0);
    EXPECT_EQ(t.FieldByName("fAlpha").AsString(), "");
    // Empty text given to a numeric field stores NULL, not 0.
    t.Edit();
    t.FieldByName("fShort").SetAsInteger(5);
    t.FieldByName("fShort").SetAsString("");
    t.Post();
    EXPECT_TRUE(t.FieldByName("fShort").IsNull());
    // A locate for NULL finds the NULL row, not the zero row.
    ASSERT_TRUE(t.Locate("fNumber", {QVariant()}));
    EXPECT_TRUE(t.FieldByName("fNumber").IsNull());
    ASSERT_TRUE(t.Locate("fNumber", {0.0}));
    EXPECT_FALSE(t.FieldByName("fNumber").IsNull());
}

TEST_F(DbTest, ValuesThatDoNotFitAreRefused) {
    database->CreateTable(allTypesDef());
    Table t(*database, "TYPES.DB");
    t.Open();
    t.Append();
    EXPECT_THROW(t.FieldByName("fShort").SetAsInteger(32768), nm::Error);
    EXPECT_THROW(t.FieldByName("fLong").SetAsFloat(3e9), nm::Error);
    EXPECT_THROW(t.FieldByName("fNumber").SetAsString("12abc"), nm::Error);
    EXPECT_THROW(t.FieldByName("fDate").SetAsString("2024/13/01"), nm::Error);
    EXPECT_THROW(t.FieldByName("fFlag").SetAsString("maybe"), nm::Error);
    t.FieldByName("fAlpha").SetAsString("x1");
    EXPECT_THROW(t.FieldByName("fAlpha").AsInteger(), nm::Error);
    t.FieldByName("fAlpha").SetAsString(" 42 ");
    EXPECT_EQ(t.FieldByName("fAlpha").AsInteger(), 42);
    EXPECT_TRUE(t.FieldByName("fShort").IsNull());  // refused values left nothing behind
    // Writing outside Edit or Insert is refused.
    t.Post();
    EXPECT_THROW(t.FieldByName("fAlpha").SetAsString("y"), nm::Error);
}

TEST_F(DbTest, AlphaTextIsCutToItsWidthInCp932Bytes) {
    database->CreateTable(allTypesDef());  // fAlpha is Alpha(8)
    Table t(*database, "TYPES.DB");
    t.Open();
    struct Case {
        QString given;
        QString stored;
    };
    const Case cases[] = {
        {"abcdefgh", "abcdefgh"},          // exactly the width
        {"abcdefghij", "abcdefgh"},        // ASCII cut
        {"あいうえ", "あいうえ"},           // four double-byte characters: 8 bytes
        {"あいうえお", "あいうえ"},         // the fifth does not fit
        {"aあいうえ", "aあいう"},           // never half a character: 7 bytes kept
        {"ｱｲｳｴｵｶｷｸｹ", "ｱｲｳｴｵｶｷｸ"},     // half-width katakana are one byte each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        t.Append();
        t.FieldByName("fAlpha").SetAsString(c.given);
        EXPECT_EQ(t.FieldByName("fAlpha").AsString(), c.stored);  // cut on assignment
        t.Post();
        EXPECT_EQ(t.FieldByName("fAlpha").AsString(), c.stored);
        EXPECT_LE(cp932::byteLength(t.FieldByName("fAlpha").AsString()), 8);
    }
    // The stored text is what the field shows after reopening.
    t.Close();
    t.Open();
    EXPECT_EQ(t.FieldByName("fAlpha").AsString(), "abcdefgh");
    // Numbers written into a text field are cut the same way.
    t.Append();
    t.FieldByName("fAlpha").SetAsFloat(1234567.891);
    EXPECT_EQ(t.FieldByName("fAlpha").AsString(), "1234567.");
    t.Cancel();
}

TEST_F(DbTest, TableNamesIgnoreCase) {
    db::TableDef def = detailDef("M10kenmei.DB");
    database->CreateTable(def);
    EXPECT_TRUE(QFile::exists(dir.file("M10kenmei.DB")));  // created with the name given
    for (const QString name : {"M10kenmei.DB", "M10KENMEI.DB", "m10kenmei.db"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(database->TableExists(name));
        EXPECT_EQ(database->TablePath(name), dir.file("M10kenmei.DB"));
    }
    {
        Table upper(*database, "M10KENMEI.DB");
        upper.Open();
        addLine(upper, "A", 1, 1);
    }
    Table lower(*database, "m10kenmei.db");
    lower.Open();
    EXPECT_EQ(lower.RecordCount(), 1);
    lower.Close();
    // Recreating under another spelling replaces the one file.
    database->CreateTable(detailDef("M10KENMEI.DB"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    lower.Open();
    EXPECT_EQ(lower.RecordCount(), 0);
    lower.Close();
    database->DeleteTable("m10KENMEI.db");
    EXPECT_FALSE(database->TableExists("M10kenmei.DB"));
    // Names that would leave the folder are refused.
    for (const QString bad : {"../M9.DB", "sub/M9.DB", "", ".."})
        EXPECT_THROW(database->TableExists(bad), nm::Error) << bad.toStdString();
}

TEST_F(DbTest, FieldNamesAreCheckedAgainstTheTable) {
    database->CreateTable(detailDef());
    Table t(*database, "M9MEISAI.DB");
    // Works on a closed table, so a name from a settings file is checked first.
    EXPECT_TRUE(t.HasField("fmisno"));
    EXPECT_FALSE(t.HasField("fNone"));
    EXPECT_EQ(t.CheckFieldName("FKIN"), "fKin");
    for (const QString bad : {"fNone", "fKin; DROP TABLE data", "fKin\"", "", "fMisNo,fKin"}) {
        SCOPED_TRACE(bad.toStdString());
        try {
            t.CheckFieldName(bad);
            ADD_FAILURE() << "accepted";
        } catch (const nm::Error& e) {
            EXPECT_TRUE(e.message().contains("M9MEISAI.DB"));
        }
    }
    t.Open();
    EXPECT_EQ(t.FindField("fNone"), nullptr);
    EXPECT_THROW(t.FieldByName("fNone"), nm::Error);
    EXPECT_THROW(t.Locate("fNone", {1}), nm::Error);
    EXPECT_THROW(t.SetIndexFieldNames("fMisNo;fNone"), nm::Error);
    EXPECT_THROW(t.SetIndexName("NoSuchIndex"), nm::Error);
    EXPECT_EQ(t.IndexFieldNames(), "fMisNo;fKouNo;fGyoNo");  // unchanged after the refusal

    // A name in a buffer that is then reused for another name (or for one
    // that is no field) finds each time the field it names now.
    char name[32] = "fKin";
    EXPECT_EQ(t.FieldByName(name).FieldName(), "fKin");
    std::strcpy(name, "fMei");
    EXPECT_EQ(t.FieldByName(name).FieldName(), "fMei");
    std::strcpy(name, "FMEI");
    EXPECT_EQ(t.FieldByName(name).FieldName(), "fMei");
    std::strcpy(name, "fNone");
    EXPECT_EQ(t.FindField(name), nullptr);
    std::strcpy(name, "fKin");
    EXPECT_EQ(t.FieldByName(name).FieldName(), "fKin");

    // More names than the cursor remembers, each in a buffer of its own,
    // named in rounds in one order and then the other, buffers reused
    // between rounds: every lookup finds the field its buffer names now.
    const std::vector<nm::db::Field*>& fields = t.Fields();
    std::vector<std::array<char, 24>> names(40);
    for (int round = 0; round < 4; ++round) {
        for (size_t i = 0; i < names.size(); ++i) {
            const size_t want = (i + (round == 3 ? 1 : 0)) % fields.size();
            if (round == 0 || round == 3)
                std::strcpy(names[i].data(), fields[want]->FieldName().toUtf8().constData());
            const size_t at = round == 2 ? names.size() - 1 - i : i;
            const size_t named = (at + (round == 3 ? 1 : 0)) % fields.size();
            EXPECT_EQ(&t.FieldByName(names[at].data()), fields[named]) << round << " " << at;
        }
    }
}

TEST_F(DbTest, EditInsertPostCancelDeleteAndTheirEvents) {
    database->CreateTable(detailDef());
    Table t(*database, "M9MEISAI.DB");
    QStringList events;
    t.BeforePost = [&](Table& tb) { events << "BeforePost:" + tb.FieldByName("fGyoNo").AsString(); };
    t.AfterPost = [&](Table&) { events << "AfterPost"; };
    t.AfterInsert = [&](Table&) { events << "AfterInsert"; };
    t.AfterEdit = [&](Table&) { events << "AfterEdit"; };
    t.AfterCancel = [&](Table&) { events << "AfterCancel"; };
    t.BeforeDelete = [&](Table&) { events << "BeforeDelete"; };
    t.AfterDelete = [&](Table&) { events << "AfterDelete"; };
    t.Open();
    EXPECT_EQ(t.State(), DataSetState::Browse);

    // Edit on an empty table inserts.
    t.Edit();
    EXPECT_EQ(t.State(), DataSetState::Insert);
    t.FieldByName("fMisNo").SetAsString("A");
    t.FieldByName("fKouNo").SetAsInteger(1);
    t.FieldByName("fGyoNo").SetAsInteger(2);
    EXPECT_TRUE(t.Modified());
    t.Post();
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_EQ(events, QStringList({"AfterInsert", "BeforePost:2", "AfterPost"}));
    events.clear();

    // Cancel restores the record.
    t.Edit();
    t.FieldByName("fMei").SetAsString("changed");
    t.Cancel();
    EXPECT_TRUE(t.FieldByName("fMei").IsNull());
    EXPECT_EQ(events, QStringList({"AfterEdit", "AfterCancel"}));
    events.clear();

    // A throwing BeforePost stops the post and keeps the state.
    t.BeforePost = [](Table&) { throw nm::Abort(); };
    t.Edit();
    t.FieldByName("fMei").SetAsString("kept?");
    EXPECT_THROW(t.Post(), nm::Abort);
    EXPECT_EQ(t.State(), DataSetState::Edit);
    t.Cancel();
    t.BeforePost = nullptr;

    // Moving posts a modified record and cancels an unmodified insert.
    t.Edit();
    t.FieldByName("fMei").SetAsString("moved");
    t.Next();
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "moved");
    t.Insert();
    t.First();
    EXPECT_EQ(t.RecordCount(), 1);

    // Close discards an unposted record.
    t.Edit();
    t.FieldByName("fMei").SetAsString("lost");
    t.Close();
    t.Open();
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "moved");

    // Delete in insert state cancels; in browse it removes the row.
    events.clear();
    t.Insert();
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 1);
    t.Delete();
    EXPECT_EQ(events, QStringList({"AfterInsert", "AfterCancel", "BeforeDelete", "AfterDelete"}));
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof() && t.Bof());
    EXPECT_THROW(t.Delete(), nm::Error);
}

// What a record being changed holds against the file: a field set to its
// stored value, or back to it, is no difference, nor an empty text where the
// file holds NULL; a new record differs once a field holds something.
TEST_F(DbTest, DiffersFromStoredComparesTheRecordWithTheFile) {
    database->CreateTable(detailDef());
    Table t(*database, "M9MEISAI.DB");
    t.Open();
    t.Insert();
    t.FieldByName("fMisNo").SetAsString("A");
    t.FieldByName("fKouNo").SetAsInteger(1);
    t.FieldByName("fGyoNo").SetAsInteger(1);
    t.FieldByName("fMei").SetAsString("足場");
    t.FieldByName("fKin").SetAsFloat(250.5);
    t.FieldByName("fSHin").SetAsInteger(7);
    t.Post();  // fHinCD and fGyoKu stay NULL
    EXPECT_FALSE(t.DiffersFromStored());

    struct Case {
        const char* what;
        bool insert;  // a new record instead of the stored one
        std::function<void(Table&)> set;
        bool differs;
    };
    const Case cases[] = {
        {"nothing set", false, [](Table&) {}, false},
        {"the stored text again", false, [](Table& r) { r.FieldByName("fMei").SetAsString("足場"); }, false},
        {"another text", false, [](Table& r) { r.FieldByName("fMei").SetAsString("仮設"); }, true},
        {"another text, then the stored one", false,
         [](Table& r) {
             r.FieldByName("fMei").SetAsString("仮設");
             r.FieldByName("fMei").SetAsString("足場");
         },
         false},
        {"the stored number as text", false, [](Table& r) { r.FieldByName("fKin").SetAsString("250.5"); }, false},
        {"another number", false, [](Table& r) { r.FieldByName("fKin").SetAsFloat(250); }, true},
        {"the stored whole number", false, [](Table& r) { r.FieldByName("fSHin").SetAsFloat(7); }, false},
        {"an empty text over NULL", false, [](Table& r) { r.FieldByName("fHinCD").SetAsString(""); }, false},
        {"a zero over NULL", false, [](Table& r) { r.FieldByName("fGyoKu").SetAsInteger(0); }, true},
        {"a stored text cleared", false, [](Table& r) { r.FieldByName("fMei").Clear(); }, true},
        {"a new record untouched", true, [](Table&) {}, false},
        {"a new record with an empty text", true, [](Table& r) { r.FieldByName("fMei").SetAsString(""); }, false},
        {"a new record with a text", true, [](Table& r) { r.FieldByName("fMei").SetAsString("x"); }, true},
        {"a new record with a zero", true, [](Table& r) { r.FieldByName("fGyoKu").SetAsInteger(0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.First();
        if (c.insert) {
            t.Insert();
        } else {
            t.Edit();
        }
        c.set(t);
        EXPECT_EQ(t.DiffersFromStored(), c.differs);
        t.Cancel();
        EXPECT_FALSE(t.DiffersFromStored());
    }
}

TEST_F(DbTest, FieldEventsValidateAndEnterText) {
    database->CreateTable(detailDef());
    Table t(*database, "M9MEISAI.DB");
    t.Open();
    db::Field& code = t.FieldByName("fHinCD");
    // The text-entry handler decides what is stored.
    code.OnSetText = [](db::Field& f, const QString& text) { f.SetAsString(text.trimmed().toUpper()); };
    // The validate handler sees the new value and may refuse it or fill other fields.
    code.OnValidate = [&](db::Field& f) {
        if (f.AsString() == "BAD") throw nm::Error("refused");
        t.FieldByName("fMei").SetAsString("name of " + f.AsString());
    };
    code.OnGetText = [](const db::Field& f) { return "[" + f.AsString() + "]"; };
    t.Append();
    code.SetText("  abc ");
    EXPECT_EQ(code.AsString(), "ABC");
    EXPECT_EQ(code.Text(), "[ABC]");
    EXPECT_EQ(t.FieldByName("fMei").AsString(), "name of AB");  // fMei is Alpha(10)
    EXPECT_THROW(code.SetText("bad"), nm::Error);
    EXPECT_EQ(code.AsString(), "ABC");  // the refused value is not kept
    t.Cancel();
    // Handlers survive closing and reopening the table.
    t.Close();
    t.Open();
    EXPECT_TRUE(static_cast<bool>(t.FieldByName("fHinCD").OnSetText));
}

TEST_F(DbTest, DuplicateKeysRaiseKeyViolation) {
    db::TableDef def = detailDef();
    def.indexes.push_back({"UniqueCode", {"fHinCD"}, true, false, true});
    database->CreateTable(def);
    Table t(*database, "M9MEISAI.DB");
    t.Open();
    addLine(t, "A", 1, 1);
    addLine(t, "A", 1, 2);

    // Same key on insert.
    t.Append();
    t.FieldByName("fMisNo").SetAsString("A");
    t.FieldByName("fKouNo").SetAsInteger(1);
    t.FieldByName("fGyoNo").SetAsInteger(1);
    try {
        t.Post();
        FAIL() << "posted a duplicate";
    } catch (const db::KeyViolation& e) {
        EXPECT_EQ(e.tableName(), "M9MEISAI.DB");
    }
    EXPECT_EQ(t.State(), DataSetState::Insert);  // the record can be corrected
    t.FieldByName("fGyoNo").SetAsInteger(3);
    t.Post();

    // Same key by an edit.
    t.FindKey({"A", 1, 3});
    t.Edit();
    t.FieldByName("fGyoNo").SetAsInteger(2);
    EXPECT_THROW(t.Post(), db::KeyViolation);
    t.Cancel();

    // Blank key fields count as values, as Paradox keys do.
    t.Append();
    t.FieldByName("fMisNo").SetAsString("B");
    t.Post();
    t.Append();
    t.FieldByName("fMisNo").SetAsString("B");
    EXPECT_THROW(t.Post(), db::KeyViolation);
    t.Cancel();

    // A unique case-insensitive index refuses "abc" beside "ABC".
    t.FindKey({"A", 1, 1});
    t.Edit();
    t.FieldByName("fHinCD").SetAsString("ABC");
    t.Post();
    t.FindKey({"A", 1, 2});
    t.Edit();
    t.FieldByName("fHinCD").SetAsString("abc");
    EXPECT_THROW(t.Post(), db::KeyViolation);
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 4);
}

// The quick number reading of a field agrees with AsFloat wherever it
// answers, for stored texts and for unposted changes alike, and leaves
// blank and non-number texts to the general reading.
TEST_F(DbTest, PlainNumbersAgreeWithAsFloat) {
    database->CreateTable(allTypesDef());
    Table t(*database, "TYPES.DB");
    t.Open();
    const struct {
        QVariant value;
        bool plain;
        double number;
    } cases[] = {
        {QVariant(), true, 0},          {QString("12"), true, 12},       {QString(" -1.5 "), true, -1.5},
        {QString("1e3"), true, 1000},   {QString("0.1"), true, 0.1},     {QString(""), false, 0},
        {QString("  "), false, 0},      {QString("1,000"), false, 0},    {QString("１２"), false, 0},
        {QString("12\n"), false, 0},
        // Whole numbers, read digit by digit up to 15 digits, by the
        // general parse beyond; signs and digits out of place are no number.
        {QString("-0"), true, -0.0},    {QString("007"), true, 7},       {QString("-"), false, 0},
        {QString("--1"), false, 0},     {QString("1-"), false, 0},
        {QString("123456789012345"), true, 123456789012345.0},
        {QString("-999999999999999"), true, -999999999999999.0},
        {QString("12345678901234567"), true, 12345678901234567.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // The long texts go to the memo field, which keeps them whole.
        const char* name = c.value.toString().size() > 8 ? "fMemo" : "fAlpha";
        t.Append();
        t.FieldByName(name).SetValue(c.value);
        for (bool posted : {false, true}) {
            if (posted) t.Post();
            double d = -7;
            const db::Field& f = t.FieldByName(name);
            EXPECT_EQ(f.NumberIfPlain(d), c.plain);
            if (c.plain) {
                EXPECT_EQ(d, c.number);
                EXPECT_EQ(std::signbit(d), std::signbit(c.number));
                EXPECT_EQ(f.AsFloat(), c.number);
            }
        }
    }
    t.Append();
    t.FieldByName("fNumber").SetAsFloat(2.25);
    t.FieldByName("fShort").SetAsInteger(-3);
    t.FieldByName("fFlag").SetAsBoolean(true);
    for (bool posted : {false, true}) {
        if (posted) t.Post();
        double d = 0;
        EXPECT_TRUE(t.FieldByName("fNumber").NumberIfPlain(d));
        EXPECT_EQ(d, 2.25);
        EXPECT_TRUE(t.FieldByName("fShort").NumberIfPlain(d));
        EXPECT_EQ(d, -3);
        EXPECT_FALSE(t.FieldByName("fFlag").NumberIfPlain(d));
    }
}

// A Field* kept with its field set's number stays right while the number
// does: reopening the same file keeps both, a file of other fields or
// another table gives a number never seen.
TEST_F(DbTest, FieldSetNumbersChangeOnlyWithTheFields) {
    database->CreateTable(detailDef());
    database->CreateTable(detailDef("OTHER.DB"));
    database->CreateTable(allTypesDef());
    Table t(*database, "M9MEISAI.DB");
    t.Open();
    const quint64 first = t.FieldsGeneration();
    db::Field* kin = &t.FieldByName("fKin");
    t.Close();
    t.SetTableName("OTHER.DB");
    t.Open();
    EXPECT_EQ(t.FieldsGeneration(), first);
    EXPECT_EQ(&t.FieldByName("fKin"), kin);
    t.Close();
    t.SetTableName("TYPES.DB");
    t.Open();
    const quint64 types = t.FieldsGeneration();
    EXPECT_NE(types, first);
    t.Close();
    t.SetTableName("M9MEISAI.DB");
    t.Open();
    EXPECT_NE(t.FieldsGeneration(), first);
    EXPECT_NE(t.FieldsGeneration(), types);
    Table other(*database, "M9MEISAI.DB");
    other.Open();
    EXPECT_NE(other.FieldsGeneration(), t.FieldsGeneration());
}

}  // namespace
}  // namespace nm::test
