// Table layer: Paradox SQL over the table files of a folder that holds more
// files than one SQLite connection may attach; table name forms, parameters,
// translated functions, writes, result field types and refusals.
#include "db_fixture.h"

#include "platform/db/session.h"
#include "platform/errors.h"

#include <QDate>

namespace nm::test {
namespace {

using db::Query;
using db::Table;

// Fixture over a folder of twelve tables: W1 to W10 with the detail layout and empty, the detail
// table filled with four lines, and M10kbn.DB with two kind rows under "E".
class DbQueryTest : public DbTest {
protected:
    void SetUp() override {
        // Twelve tables in the folder: more than ten attachments.
        for (int i = 1; i <= 10; ++i) database->CreateTable(detailDef(QString("W%1.DB").arg(i)));
        // Created as "M9meisai.DB" and then opened as "M9MEISAI.DB", so the tests rely on file
        // names matching without regard to case.
        database->CreateTable(detailDef("M9meisai.DB"));
        db::TableDef items;
        items.fileName = "M10kbn.DB";
        items.fields = {{"fMisNo", FieldType::Alpha, 12}, {"fKouNo", FieldType::Short, 0},
                        {"fOKouNo", FieldType::Short, 0}, {"fDate", FieldType::Date, 0},
                        {"fTKin", FieldType::Number, 0}};
        items.primaryKey = {"fMisNo", "fKouNo"};
        database->CreateTable(items);
        Table m(*database, "M9MEISAI.DB");
        m.Open();
        addLine(m, "E", 1, 1, 0, "Pipe", 100);
        addLine(m, "E", 1, 2, 0, "pipe", 250);
        // Padded with spaces so the TRIM and SUBSTRING cases have something to strip; it is the
        // only line under kouNo 2.
        addLine(m, "E", 2, 1, 4, "  Valve  ", 40);
        // The only "F" line, so filtering on "E" gives three rows and the totals per fMisNo are
        // 100 + 250 + 40 = 390 for E and 7 for F.
        addLine(m, "F", 1, 1, 0, "Elbow", 7);
        Table k(*database, "M10KBN.DB");
        k.Open();
        for (int kou : {1, 2}) {
            k.Append();
            k.FieldByName("fMisNo").SetAsString("E");
            k.FieldByName("fKouNo").SetAsInteger(kou);
            k.FieldByName("fOKouNo").SetAsInteger(kou - 1);
            // Kind 1 gets 2024-04-01 and kind 2 gets 2025-04-01; fOKouNo is 0 and 1, and fTKin
            // stays unset.
            k.FieldByName("fDate").SetValue(QDate(2023 + kou, 4, 1));
            k.Post();
        }
    }

    // Values of one result field over every row; unlike walk it always starts again from First.
    static QStringList column(Query& q, const QString& field) {
        QStringList out;
        for (q.First(); !q.Eof(); q.Next()) out.append(q.FieldByName(field).AsString());
        return out;
    }
};

TEST_F(DbQueryTest, TableNamesInEveryFormReachTheirFiles) {
    ScratchDir config;
    // The alias file lives in its own scratch folder, and the alias names the database folder, so
    // the ":NMRAINI8:" form reaches the same files.
    db::Session session(config.file("aliases.ini"));
    session.AddAlias("NMRAINI8", dir.path());
    const QStringList forms = {
        "SELECT fMei FROM M9MEISAI WHERE fMisNo = 'E' ORDER BY fKouNo, fGyoNo",
        "SELECT fMei FROM \"M9MEISAI.DB\" WHERE fMisNo = 'E' ORDER BY fKouNo, fGyoNo",
        "SELECT fMei FROM m9meisai.db WHERE fMisNo = 'E' ORDER BY fKouNo, fGyoNo",
        "SELECT fMei FROM :NMRAINI8:M9MEISAI.DB WHERE fMisNo = 'E' ORDER BY fKouNo, fGyoNo",
        "SELECT \"M9MEISAI.DB\".fMei FROM \"M9MEISAI.DB\" WHERE \"M9MEISAI.DB\".fMisNo = 'E' "
        "ORDER BY fKouNo, fGyoNo",
        "SELECT M9MEISAI.fMei FROM M9MEISAI.DB WHERE M9MEISAI.fMisNo = 'E' ORDER BY fKouNo, fGyoNo",
        "select x.fMei from M9MEISAI x where x.fMisNo = 'E' order by x.fKouNo, x.fGyoNo;",
    };
    // A new Query for each form, so nothing from one statement carries into the next.
    for (const QString& sql : forms) {
        SCOPED_TRACE(sql.toStdString());
        Query q(*database, &session);
        q.SQL = sql;
        q.Open();
        EXPECT_EQ(column(q, "fMei"), QStringList({"Pipe", "pipe", "  Valve  "}));
    }
}

TEST_F(DbQueryTest, JoinsNameSeveralTablesOfALargeFolder) {
    Query q(*database);
    // W7 is empty, so the LEFT JOIN finds no partner and wNo is null on every row.
    q.SQL = "SELECT m.fMei, k.fOKouNo, k.fDate, w.fMisNo AS wNo "
            "FROM M9MEISAI m, \"M10KBN.DB\" k LEFT JOIN W7 w ON w.fMisNo = k.fMisNo "
            "WHERE m.fMisNo = k.fMisNo AND m.fKouNo = k.fKouNo AND m.fKouNo = :kou "
            "ORDER BY m.fGyoNo";
    // Declared as ":kou" but set as "KOU", so parameter names match regardless of case.
    q.ParamByName("KOU").SetAsInteger(1);
    q.Open();
    // Two rows: lines E/1/1 and E/1/2 joined to the kind row E/1.
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(column(q, "fMei"), QStringList({"Pipe", "pipe"}));
    q.First();
    // Result fields carry the types of the columns they read.
    EXPECT_EQ(q.FieldByName("fOKouNo").DataType(), FieldType::Short);
    EXPECT_EQ(q.FieldByName("fDate").DataType(), FieldType::Date);
    // The kind row for kouNo 1 was given the year 2023 + 1 = 2024.
    EXPECT_EQ(q.FieldByName("fDate").Value().toDate(), QDate(2024, 4, 1));
    EXPECT_TRUE(q.FieldByName("wNo").IsNull());
    EXPECT_THROW(q.FieldByName("fMei").SetAsString("x"), nm::Error);  // read-only
    // Reopening with another parameter value reuses the statement.
    q.ParamByName("kou").SetAsInteger(2);
    q.Open();
    EXPECT_EQ(column(q, "fMei"), QStringList({"  Valve  "}));
    // A query naming more than ten tables is refused.
    QStringList names;
    for (int i = 1; i <= 10; ++i) names << QString("W%1").arg(i);
    names << "M9MEISAI";
    // Eleven tables: W1 to W10 plus M9MEISAI.
    q.SQL = "SELECT count(*) FROM " + names.join(", ");
    EXPECT_THROW(q.Open(), nm::Error);
}

TEST_F(DbQueryTest, ParadoxFunctionsAndOperators) {
    struct Case {
        const char* expr;
        QStringList values;  // for the rows of "E" in key order
    };
    // SUBSTRING counts from 1: FROM 2 FOR 3 on "  Valve  " gives " Va", and FROM 3 on it gives
    // "Valve  ".
    const Case cases[] = {
        {"UPPER(fMei)", {"PIPE", "PIPE", "  VALVE  "}},
        {"SUBSTRING(fMei FROM 2 FOR 3)", {"ipe", "ipe", " Va"}},
        {"SUBSTRING(fMei FROM 3)", {"pe", "pe", "Valve  "}},
        {"TRIM(fMei)", {"Pipe", "pipe", "Valve"}},
        {"TRIM(LEADING ' ' FROM fMei)", {"Pipe", "pipe", "Valve  "}},
        {"TRIM(TRAILING FROM fMei)", {"Pipe", "pipe", "  Valve"}},
        {"TRIM(BOTH 'e' FROM fMei)", {"Pip", "pip", "  Valve  "}},
        {"fMisNo || '-' || fGyoNo", {"E-1", "E-2", "E-1"}},
        {"fKin * 2", {"200", "500", "80"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        Query q(*database);
        q.SQL = QString("SELECT %1 AS v FROM M9MEISAI WHERE fMisNo = :m ORDER BY fKouNo, fGyoNo").arg(c.expr);
        q.ParamByName("m").SetAsString("E");
        q.Open();
        EXPECT_EQ(column(q, "v"), c.values);
    }
    Query q(*database);
    q.SQL = "SELECT EXTRACT(YEAR FROM fDate) AS y, EXTRACT(MONTH FROM fDate) AS mo FROM M10KBN ORDER BY fKouNo";
    q.Open();
    EXPECT_EQ(column(q, "y"), QStringList({"2024", "2025"}));
    EXPECT_EQ(column(q, "mo"), QStringList({"4", "4"}));
    // LIKE is case-sensitive, as in Paradox; text compares by CP932 bytes.
    q.SQL = "SELECT fMei FROM M9MEISAI WHERE fMei LIKE 'p%'";
    q.Open();
    // "Pipe" is left out because LIKE is case-sensitive.
    EXPECT_EQ(column(q, "fMei"), QStringList({"pipe"}));
    q.SQL = "SELECT fMisNo, SUM(fKin) AS total, COUNT(*) AS n FROM M9MEISAI GROUP BY fMisNo ORDER BY fMisNo DESC";
    q.Open();
    // COUNT(*) comes back typed Long and SUM over a Number column typed Number.
    EXPECT_EQ(q.FieldByName("n").DataType(), FieldType::Long);
    EXPECT_EQ(q.FieldByName("total").DataType(), FieldType::Number);
    // Descending puts F (7) before E (100 + 250 + 40 = 390).
    EXPECT_EQ(column(q, "total"), QStringList({"7", "390"}));
}

TEST_F(DbQueryTest, WritesBindEveryValue) {
    Query q(*database);
    // Text that would end the statement if spliced into it; it must come back unchanged as a bound
    // value.
    const QString hostile = "x'); DROP TABLE data; --";
    q.SQL = "INSERT INTO \"M9MEISAI.DB\" (fMisNo, fKouNo, fGyoNo, fMei) VALUES (:m, :k, :g, :mei)";
    q.ParamByName("m").SetAsString("G");
    q.ParamByName("k").SetAsInteger(1);
    q.ParamByName("g").SetAsInteger(1);
    q.ParamByName("mei").SetAsString(hostile);
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);
    // Running the same bound insert again hits primary key G/1/1 and throws the narrower
    // KeyViolation.
    EXPECT_THROW(q.ExecSQL(), db::KeyViolation);  // the same key again

    Table m(*database, "M9MEISAI.DB");
    m.Open();
    ASSERT_TRUE(m.FindKey({"G", 1, 1}));
    EXPECT_EQ(m.FieldByName("fMei").AsString(), hostile);

    // A column qualified by the table name is accepted in an UPDATE; E/1/1 and E/1/2 each gain
    // 0.5.
    q.SQL = "UPDATE M9MEISAI SET fKin = fKin + :d WHERE fMisNo = :m AND M9MEISAI.fKouNo = 1";
    q.ParamByName("d").SetAsFloat(0.5);
    q.ParamByName("m").SetAsString("E");
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 2);
    q.SQL = "DELETE FROM M9MEISAI WHERE fMisNo IN (SELECT fMisNo FROM M10KBN WHERE fKouNo = 2)";
    q.ExecSQL();
    // The subquery yields "E", so its three lines go and G/1/1 and F/1/1 remain.
    EXPECT_EQ(q.RowsAffected(), 3);
    // m was opened before the query's writes and still counts the two rows left.
    EXPECT_EQ(m.RecordCount(), 2);
}

TEST_F(DbQueryTest, RefusesWhatItCannotRun) {
    ScratchDir config;
    db::Session session(config.file("aliases.ini"));
    // The alias points at the empty config folder, so the fourth case names a real alias whose
    // folder lacks the table.
    session.AddAlias("NMRATBL8", config.path());
    Query q(*database, &session);
    const char* bad[] = {
        "SELECT * FROM M9MEISAI; DELETE FROM M9MEISAI",  // two statements
        "SELECT * FROM NOSUCH",                          // no such table
        "SELECT * FROM :NOALIAS:M9MEISAI.DB",            // no such alias
        "SELECT * FROM :NMRATBL8:M9MEISAI.DB",           // no such table in the alias's folder
        "SELECT * FROM \"../M9MEISAI.DB\"",              // outside the folder
        "SELECT 'open string FROM M9MEISAI",
        "SELECT (fMei FROM M9MEISAI",
        "DELETE FROM M9MEISAI WHERE",                    // SQLite refuses it
    };
    for (const char* sql : bad) {
        SCOPED_TRACE(sql);
        q.SQL = sql;
        EXPECT_THROW(q.Open(), nm::Error);
    }
    q.SQL = "SELECT * FROM M9MEISAI WHERE fMisNo = :m";
    // Asking for a parameter the SQL does not declare throws instead of creating it.
    EXPECT_THROW(q.ParamByName("other"), nm::Error);
    q.SQL = "DELETE FROM M9MEISAI WHERE fMisNo = 'none'";
    EXPECT_THROW(q.Open(), nm::Error);  // Open needs a SELECT
    // After all the refusals the table file still opens with its eight fields.
    EXPECT_EQ(Table(*database, "M9MEISAI.DB").Definition().fields.size(), 8u);
    // A file in the folder that is not a table.
    dir.write("JUNK.DB", QByteArray(4096, 'x'));
    q.SQL = "SELECT * FROM JUNK";
    try {
        q.Open();
        // Reached only if Open did not throw.
        FAIL();
    } catch (const nm::Error& e) {
        // Only the start of the message, which names the table, is checked.
        EXPECT_TRUE(e.message().startsWith("テーブル JUNK を開けません。")) << e.message().toStdString();
    }
}

}  // namespace
}  // namespace nm::test
