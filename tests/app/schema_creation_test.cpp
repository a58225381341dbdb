// Creating the tables of a data folder from the schema catalogue: the work
// tables (created anew each time) and the absent tables of each database
// with their default rows.
#include "app/schema/catalogue.h"
#include "app/schema/work_tables.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "support/scratch.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace nm::schema {
namespace {

// Fields and indexes are compared in order; a field's size is compared only for Alpha fields, and
// index names without regard to case.
void ExpectSameDefinition(const db::TableDef& stored, const db::TableDef& expected)
{
    SCOPED_TRACE(expected.fileName.toStdString());
    ASSERT_EQ(stored.fields.size(), expected.fields.size());
    for (size_t i = 0; i < expected.fields.size(); ++i) {
        EXPECT_EQ(stored.fields[i].name, expected.fields[i].name);
        EXPECT_EQ(stored.fields[i].type, expected.fields[i].type) << expected.fields[i].name.toStdString();
        if (expected.fields[i].type == db::FieldType::Alpha) {
            EXPECT_EQ(stored.fields[i].size, expected.fields[i].size) << expected.fields[i].name.toStdString();
        }
    }
    EXPECT_EQ(stored.primaryKey, expected.primaryKey);
    ASSERT_EQ(stored.indexes.size(), expected.indexes.size());
    for (size_t i = 0; i < expected.indexes.size(); ++i) {
        // The stored index name may differ in case from the catalogue's.
        EXPECT_EQ(stored.indexes[i].name.toLower(), expected.indexes[i].name.toLower());
        EXPECT_EQ(stored.indexes[i].fields, expected.indexes[i].fields);
        EXPECT_EQ(stored.indexes[i].caseInsensitive, expected.indexes[i].caseInsensitive);
        EXPECT_EQ(stored.indexes[i].descending, expected.indexes[i].descending);
    }
}

// Opens a new table each call, so the count includes every row posted so far.
int RowCount(db::Database& database, const QString& fileName)
{
    db::Table table(database, fileName);
    table.Open();
    return table.RecordCount();
}

// Fills the three primary key columns of a line, fMisNo, fKouNo and fGyoNo, so the post is
// accepted.
void AddLine(db::Database& work, const QString& misNo)
{
    db::Table lines(work, "M9MEISAI.DB");
    lines.Open();
    lines.Append();
    lines.FieldByName("fMisNo").SetValue(misNo);
    lines.FieldByName("fKouNo").SetValue(0);
    lines.FieldByName("fGyoNo").SetValue(1);
    lines.Post();
}

TEST(SchemaCreation, CreateData0MakesEveryWorkTableAsDefined)
{
    test::ScratchDir dir;
    db::Database work(dir.path(), db::Durability::Scratch);
    CreateData0(work);
    for (const db::TableDef& table : WorkTables()) {
        // The upper-cased name is found as well, so table names are matched without regard to
        // case.
        ASSERT_TRUE(work.TableExists(table.fileName.toUpper())) << table.fileName.toStdString();
        ExpectSameDefinition(work.Definition(table.fileName), table);
    }
    // Nothing but the work tables: the settings row is not touched by it.
    EXPECT_FALSE(work.TableExists("M10drv.DB"));
}

TEST(SchemaCreation, CreateData0AgainReplacesTheTablesWithEmptyOnes)
{
    test::ScratchDir dir;
    db::Database work(dir.path(), db::Durability::Scratch);
    CreateData0(work);
    AddLine(work, "FrmMis");
    // Another spelling of the table name reaches the same table.
    ASSERT_EQ(RowCount(work, "M9meisai.DB"), 1);

    CreateData0(work);
    // The second call recreates the table empty, dropping the row added before.
    EXPECT_EQ(RowCount(work, "M9MEISAI.DB"), 0);
    // The copy buffer takes the lines' rows as they are: same key columns.
    db::Table buffer(work, "M9WMEI.DB");
    buffer.Open();
    buffer.Append();
    buffer.FieldByName("fMisNo").SetValue("FrmMis_1");
    buffer.FieldByName("fKouNo").SetValue(2);
    buffer.FieldByName("fGyoNo").SetValue(3);
    // The buffer takes a row filled on the same key columns as the lines table.
    buffer.Post();
    EXPECT_EQ(buffer.RecordCount(), 1);
}

TEST(SchemaCreation, AFreshSettingsFolderGetsEveryTableAndTheDefaultRows)
{
    test::ScratchDir dir;
    db::Database ini(dir.path(), db::Durability::Scratch);
    // The last argument is the item master folder, written into the fPath of the item master
    // registry row.
    CreateMissingTables(ini, DatabaseKind::WorkAndSettings, "/data/hin/");

    for (const db::TableDef* table : TablesOf(DatabaseKind::WorkAndSettings))
        EXPECT_TRUE(ini.TableExists(table->fileName)) << table->fileName.toStdString();
    // The estimate header table gets no default row.
    EXPECT_EQ(RowCount(ini, "M10KENMEI.DB"), 0);

    db::Table settings(ini, "M10drv.DB");
    settings.Open();
    ASSERT_EQ(settings.RecordCount(), 1);
    // Default values of the settings row, as listed in the default rows.
    EXPECT_EQ(settings.FieldByName("fHikCD").AsInteger(), 1);
    EXPECT_EQ(settings.FieldByName("fSuSyo").AsString(), "3");
    EXPECT_EQ(settings.FieldByName("fKinHa").AsString(), "1");
    EXPECT_EQ(settings.FieldByName("fZRitsu").AsInteger(), 10);
    EXPECT_EQ(settings.FieldByName("fRekiKu").AsString(), "R");
    EXPECT_EQ(settings.FieldByName("fNengo").AsString(), "令和");
    // Columns without a default stay null.
    EXPECT_TRUE(settings.FieldByName("fRou1").IsNull());
    EXPECT_TRUE(settings.FieldByName("fBunS1").IsNull());

    db::Table folders(ini, "M9hink.DB");
    folders.Open();
    ASSERT_EQ(folders.RecordCount(), 1);
    EXPECT_EQ(folders.FieldByName("fCD").AsInteger(), 1);
    EXPECT_EQ(folders.FieldByName("fMei").AsString(), "デフォルトV8");
    EXPECT_EQ(folders.FieldByName("fPath").AsString(), "/data/hin/");
}

TEST(SchemaCreation, ExistingTablesAndTheirRowsAreLeftAlone)
{
    test::ScratchDir dir;
    db::Database ini(dir.path(), db::Durability::Scratch);
    CreateMissingTables(ini, DatabaseKind::WorkAndSettings, "/data/hin/");
    {
        db::Table settings(ini, "M10drv.DB");
        settings.Open();
        settings.Edit();
        settings.FieldByName("fSuSyo").SetValue("2");
        settings.Post();
    }
    AddLine(ini, "FrmMis");
    // Only this table is removed, to show that a missing table is recreated while the others stay
    // as they are.
    ini.DeleteTable("M9hink.DB");

    // A different path; it reaches only the recreated table's row.
    CreateMissingTables(ini, DatabaseKind::WorkAndSettings, "/other/");

    db::Table settings(ini, "M10drv.DB");
    settings.Open();
    ASSERT_EQ(settings.RecordCount(), 1);
    // The edited value survives; the settings row is not reset to its default.
    EXPECT_EQ(settings.FieldByName("fSuSyo").AsString(), "2");
    EXPECT_EQ(RowCount(ini, "M9MEISAI.DB"), 1);
    // The table that was missing comes back with its default row.
    db::Table folders(ini, "M9hink.DB");
    folders.Open();
    ASSERT_EQ(folders.RecordCount(), 1);
    EXPECT_EQ(folders.FieldByName("fPath").AsString(), "/other/");
}

TEST(SchemaCreation, AFreshMasterFolderGetsConditionNamesAndFixedPrintHeaders)
{
    test::ScratchDir dir;
    // The tables are built for real on disk, not as scratch.
    db::Database masters(dir.path(), db::Durability::Durable);
    CreateMissingTables(masters, DatabaseKind::Masters);

    for (const db::TableDef* table : TablesOf(DatabaseKind::Masters)) {
        ASSERT_TRUE(masters.TableExists(table->fileName)) << table->fileName.toStdString();
        ExpectSameDefinition(masters.Definition(table->fileName), *table);
    }

    db::Table conditions(masters, "M6JYOMEI.DB");
    conditions.Open();
    // The three condition rows with codes 1, 2 and 3.
    EXPECT_EQ(conditions.RecordCount(), 3);
    ASSERT_TRUE(conditions.FindKey({1}));
    EXPECT_EQ(conditions.FieldByName("fMei1").AsString(), "工事名");
    EXPECT_EQ(conditions.FieldByName("fMei4").AsString(), "備  考");
    EXPECT_EQ(conditions.FieldByName("fMei5").AsString(), "概　要");
    EXPECT_EQ(conditions.FieldByName("fMei6").AsString(), "支払条件");
    EXPECT_TRUE(conditions.FindKey({3}));

    db::Table headers(masters, "M8PRH.db");
    headers.Open();
    EXPECT_EQ(headers.RecordCount(), 2);
    ASSERT_TRUE(headers.FindKey({98}));
    EXPECT_EQ(headers.FieldByName("fMei").AsString(), "項目");
    ASSERT_TRUE(headers.FindKey({99}));
    EXPECT_EQ(headers.FieldByName("fMei").AsString(), "明細");
    // Row 99 also carries the other columns of its fixed header.
    EXPECT_FALSE(headers.FieldByName("fSuM").AsString().isEmpty());

    // The eras are filled from the system's list by their own routine.
    EXPECT_EQ(RowCount(masters, "M10Rki.db"), 0);
}

// A first start killed at any point of building the tables: every table that
// is there has all its rows, and the next start completes the folder exactly
// as an uninterrupted one would (conditions, print headers, the era table,
// the settings row and the item-master registry included).
TEST(SchemaCreation, CreationKilledAtAnyStepNeverLeavesATableWithoutItsRows)
{
    // A filler given for M10Rki.db writes one era row, so the era table also has an expected row
    // count in the kill checks.
    const TableFillers fillers = {{"M10Rki.db", [](db::Table& rki) {
                                       rki.Open();
                                       rki.Append();
                                       rki.FieldByName("fMei1").SetAsString("令和");
                                       rki.FieldByName("fMei2").SetAsString("R");
                                       rki.FieldByName("fSa1").SetAsInteger(2018);
                                       rki.Post();
                                   }}};
    for (const DatabaseKind kind : {DatabaseKind::WorkAndSettings, DatabaseKind::Masters}) {
        std::map<QString, int> expected;
        {
            test::ScratchDir reference;
            db::Database whole(reference.path(), db::Durability::Durable);
            CreateMissingTables(whole, kind, "/items/", fillers);
            for (const db::TableDef* table : TablesOf(kind))
                expected[table->fileName] = RowCount(whole, table->fileName);
        }
        // Each round kills the child at the killAt-th creation step; the loop ends with the first
        // round whose child finishes without being killed.
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE(killAt);
            test::ScratchDir dir;
            // A forked child dies from SIGKILL with no cleanup, leaving the folder as a crash
            // would, while the test process goes on.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int calls = 0;
                // The hook is called at each creation step; the call numbered killAt ends the
                // process at once.
                SetCreationStepHookForTesting([&](const QString&, CreationStep) {
                    if (calls++ == killAt) ::kill(::getpid(), SIGKILL);
                });
                db::Database folder(dir.path(), db::Durability::Durable);
                CreateMissingTables(folder, kind, "/items/", fillers);
                // _exit leaves the child without running the test framework's exit handling.
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            const bool killed = WIFSIGNALED(status);
            // Any exit other than the kill or a clean finish fails the test.
            ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

            db::Database folder(dir.path(), db::Durability::Durable);
            for (const db::TableDef* table : TablesOf(kind)) {
                // A table may be missing after a kill, but any table present must already hold all
                // its rows.
                if (folder.TableExists(table->fileName)) {
                    EXPECT_EQ(RowCount(folder, table->fileName), expected[table->fileName])
                        << "after the kill: " << table->fileName.toStdString();
                }
            }
            // Running the creation again must complete the folder with exactly the uninterrupted
            // counts.
            CreateMissingTables(folder, kind, "/items/", fillers);
            for (const db::TableDef* table : TablesOf(kind))
                EXPECT_EQ(RowCount(folder, table->fileName), expected[table->fileName])
                    << table->fileName.toStdString();
            // No staging file is left behind, whether or not the run was killed.
            EXPECT_FALSE(QFileInfo::exists(dir.file(".staging")));
            if (!killed) break;
        }
    }
}

TEST(SchemaCreation, AFreshItemMasterFolderGetsItsThreeEmptyTables)
{
    test::ScratchDir dir;
    db::Database items(dir.path(), db::Durability::Durable);
    CreateMissingTables(items, DatabaseKind::ItemMaster);
    for (const char* file : {"M9HINMEI.DB", "M9HIMST.DB", "M9HINSET.DB"}) {
        ASSERT_TRUE(items.TableExists(file)) << file;
        EXPECT_EQ(RowCount(items, file), 0) << file;
    }
    // Item codes reach 90999 and part numbers are found without regard to case.
    db::Table table(items, "M9HINMEI.DB");
    table.Open();
    table.Append();
    // 90999 is accepted by the code column.
    table.FieldByName("fCD").SetValue(90999);
    table.FieldByName("fHinban").SetValue("abc-1");
    table.Post();
    // ix2 covers fHinban without regard to case, so "ABC-1" finds the row stored as "abc-1".
    table.SetIndexName("ix2");
    EXPECT_TRUE(table.FindKey({"ABC-1"}));
    EXPECT_EQ(table.FieldByName("fCD").AsInteger(), 90999);
}

}  // namespace
}  // namespace nm::schema
