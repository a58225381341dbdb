// The maintenance commands on a running data module: the work-folder repair,
// the master index repair, the master copy, the list of backup copies, and the
// rule that their patterns reach only the system's table files inside a set
// folder.
#include "app/maintenance/maintenance_commands.h"
#include "app/maintenance/table_files.h"
#include "app/schema/catalogue.h"
#include "app/options_data_fixture.h"
#include "platform/errors.h"
#include "platform/settings/ini_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nm {
namespace {

// Expected refusal text for either repair when the estimates-open flag is true; the leading CR LF
// is part of the text the command shows.
const QString kEstimatesOpen = "\r\n表示中の見積書があります。修復作業を行うには全ての見積書を閉じてください。";

// Names only, without the folder, of plain and hidden files sorted by name; subfolders are left
// out, and a folder that does not exist yields an empty list.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A name must pass two tests: match one of the patterns and belong to one of the work tables.
// "MyWork.txt" matches "M*W*.*" but is no table file, the ".bak" copy belongs to no table, and
// "M9memo.db" matches "M*MEMO.*" regardless of letter case.
TEST(MaintenanceTableFiles, PatternsReachOnlyTableFilesOfASetFolder) {
    test::ScratchDir scratch;
    const QString dir = scratch.path() + "/";
    for (const char* name : {"M10WKEN.DB", "M10WKEN.DB-journal", "M9MEISAI.DB.123.4.tmp", "M9MEISAI.DB.bak",
                             "M10drv.DB", "MyWork.txt", "M9memo.db"})
        scratch.write(name, "x");
    const QStringList files =
        matchTableFiles(dir, {"M*W*.*", "M*MEISAI.*", "M*MEMO.*"}, workTableFiles());
    // The result carries the folder prefix and is sorted by name, so the "M10" names come before
    // the "M9" ones.
    EXPECT_EQ(files, QStringList({dir + "M10WKEN.DB", dir + "M10WKEN.DB-journal", dir + "M9MEISAI.DB.123.4.tmp",
                                  dir + "M9memo.db"}));

    // An unset, relative or root folder is refused before anything is matched.
    for (const QString& folder : {QString(), QString("  "), QString("Settings/"), QString("/")})
        EXPECT_THROW(matchTableFiles(folder, {"M*W*.*"}, workTableFiles()), Error) << folder.toStdString();
    // A folder that does not exist is refused as well.
    EXPECT_THROW(requireTableFolder(dir + "missing"), Error);
    // An existing folder given without a trailing slash comes back with one appended.
    EXPECT_EQ(requireTableFolder(scratch.path()), dir);
}

// A file belongs to a table when it is the table file in any letter case, its "-journal", or a
// scratch name of the form "<table>.<n>.<n>.tmp". A ".bak" copy, a longer extension or an extra
// leading character does not belong.
TEST(MaintenanceTableFiles, FilesBelongToTheirTable) {
    const struct {
        const char* file;
        const char* table;
        bool belongs;
    } cases[] = {
        {"M9MEISAI.DB", "M9MEISAI.DB", true},       {"m9meisai.db", "M9MEISAI.DB", true},
        {"M9MEISAI.DB-journal", "M9MEISAI.DB", true}, {"M9MEISAI.DB.77.0.tmp", "M9MEISAI.DB", true},
        {"M9MEISAI.DB.bak", "M9MEISAI.DB", false},  {"M9MEISAI.DBX", "M9MEISAI.DB", false},
        {"M10KBN.DB", "M10KBN.DB", true},           {"XM10KBN.DB", "M10KBN.DB", false},
    };
    // The file name is streamed so that a failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(belongsToTable(c.file, c.table), c.belongs) << c.file;
}

// Fixture with a running data module, its folders and a recorder that captures shown messages,
// beeps and scripted answers.
class MaintenanceCommands : public test::DataModuleScratch {};

TEST_F(MaintenanceCommands, WorkFolderRepairIsRefusedWhileEstimatesAreOpenOrWhenDeclined) {
    // One row in a work table, so the declined case can show that nothing was deleted.
    appendRow(settingsDir(), "M10WKEN.DB", {{"fMisNo", "FrmMis"}});
    // With estimates open, only the warning is shown and no confirmation is asked.
    EXPECT_FALSE(WorkFolderRepair(*dbm, true));
    EXPECT_EQ(recorder.texts(), QStringList({kEstimatesOpen}));
    EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Warning);

    recorder.clear();
    // The confirmation is answered No.
    recorder.answers = {MsgResult::No};
    EXPECT_FALSE(WorkFolderRepair(*dbm, false));
    EXPECT_EQ(recorder.texts(), QStringList({"\r\n作業フォルダを修復しますか？"}));
    EXPECT_EQ(rows(settingsDir(), "M10WKEN.DB", {"fMisNo"}).size(), 1);
}

TEST_F(MaintenanceCommands, WorkFolderRepairRecreatesTheWorkTablesAndKeepsEverythingElse) {
    appendRow(settingsDir(), "M10WKEN.DB", {{"fMisNo", "FrmMis"}});
    appendRow(settingsDir(), "M9MEISAI.DB", {{"fMisNo", "FrmMis"}, {"fKouNo", 0}, {"fGyoNo", 1}});
    // A value in a table that is not a work table, checked after the repair to prove it survived.
    setDrv("fBkDay", 5);
    // Left-overs of a crash and files that are none of the work tables.
    auto put = [&](const QString& name) {
        QFile f(settingsDir() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // Journal and scratch files of work tables, which the repair deletes along with the tables.
    put("M9MEISAI.DB-journal");
    put("M10KBN.DB.99.1.tmp");
    put("M9WMEI.DB.98.1.tmp");
    put("M10WGtoN.DB-journal");
    // A foreign file and a ".bak" copy, which match no work table and must stay.
    put("Memo.txt");
    put("M10WKEN.DB.bak");
    dbm->TblKen.Open();

    recorder.answers = {MsgResult::Yes};
    ASSERT_TRUE(WorkFolderRepair(*dbm, false));
    EXPECT_EQ(recorder.texts(), QStringList({"\r\n作業フォルダを修復しますか？",
                                             "\r\n修復が終了しました。作業を続ける場合は一度ネモリアを終了してください。"}));
    // Two beeps accompany the confirmation and the completion message.
    EXPECT_EQ(recorder.beeps, 2);

    // Every work table exists again, empty; the settings row and the other
    // files are untouched.
    db::Database settings(settingsDir(), db::Durability::Scratch);
    for (const QString& table : workTableFiles()) {
        ASSERT_TRUE(settings.TableExists(table)) << table.toStdString();
        EXPECT_TRUE(rows(settingsDir(), table, {}).isEmpty()) << table.toStdString();
    }
    const QStringList files = filesIn(settingsDir());
    EXPECT_FALSE(files.contains("M9MEISAI.DB-journal"));
    EXPECT_FALSE(files.contains("M10KBN.DB.99.1.tmp"));
    EXPECT_FALSE(files.contains("M9WMEI.DB.98.1.tmp"));
    EXPECT_FALSE(files.contains("M10WGtoN.DB-journal"));
    EXPECT_TRUE(files.contains("Memo.txt"));
    EXPECT_TRUE(files.contains("M10WKEN.DB.bak"));
    // A table that is not a work table is kept.
    EXPECT_TRUE(files.contains("M9hink.DB"));
    EXPECT_EQ(drv("fBkDay").toInt(), 5);
    // The table outside the work set stays open after the repair.
    EXPECT_TRUE(dbm->TblDrv.Active());
    EXPECT_FALSE(dbm->TblKen.Active());  // work tables stay closed until the next start
}

TEST_F(MaintenanceCommands, WorkFolderRepairWithoutASettingsFolderRefusesInsteadOfActingOnTheRoot) {
    // The settings folder is set to empty; the repair must throw rather than match table patterns
    // against the root or a relative path.
    dbm->SetDatabaseFolder("NMRAINI8", "");
    EXPECT_THROW(RepairWorkTables(*dbm), Error);
}

TEST_F(MaintenanceCommands, IndexRepairRebuildsTheIndexesAndKeepsTheRowsThenEnds) {
    // The codes go in descending order while the group values run the other way. That way the key
    // order (10 before 20) and the "ix2" order (group 1, code 20, first) can be told apart.
    appendRow(mastersDir(), "M8TIS.DB", {{"fTeiCD", 20}, {"fTei1", "乙"}, {"fCD2", 1}});
    appendRow(mastersDir(), "M8TIS.DB", {{"fTeiCD", 10}, {"fTei1", "甲"}, {"fCD2", 2}});
    // A customer table whose secondary index was lost.
    {
        db::TableDef damaged = dbm->DbTbl.Definition("M8TIS.DB");
        damaged.indexes.clear();
        const Rows keep = rows(mastersDir(), "M8TIS.DB", {"fTeiCD", "fTei1", "fCD2"});
        dbm->DbTbl.CreateTable(damaged);
        for (const QVariantList& r : keep)
            appendRow(mastersDir(), "M8TIS.DB", {{"fTeiCD", r[0]}, {"fTei1", r[1]}, {"fCD2", r[2]}});
    }
    ASSERT_TRUE(dbm->DbTbl.Definition("M8TIS.DB").indexes.empty());
    // An open table the repair must close before rebuilding.
    dbm->TblTis.Open();
    int closed = 0;
    recorder.answers = {MsgResult::Yes};
    // The callback stands for ending the program; the repair must call it exactly once.
    ASSERT_TRUE(MasterIndexRepair(*dbm, false, [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(recorder.texts().last(), "\r\n修復処理終了。\r\nネモリアを終了します。");
    EXPECT_FALSE(dbm->TblTis.Active());

    // A fresh database handle reads the definitions from disk rather than from the module's own
    // handle.
    db::Database masters(mastersDir(), db::Durability::Durable);
    const db::TableDef def = masters.Definition("M8TIS.DB");
    ASSERT_EQ(def.indexes.size(), 1u);
    EXPECT_EQ(def.indexes[0].name, "ix2");
    EXPECT_EQ(rows(mastersDir(), "M8TIS.DB", {"fTeiCD", "fTei1"}), (Rows{{10, "甲"}, {20, "乙"}}));
    db::Table byGroup(masters, "M8TIS.DB");
    byGroup.SetIndexName("ix2");
    byGroup.Open();
    // Through "ix2", the first row is the one with group 1, which is code 20.
    EXPECT_EQ(byGroup.FieldByName("fTeiCD").AsInteger(), 20);  // group 1 first
    // The era table keeps its newest-first index; no scratch file is left.
    EXPECT_TRUE(masters.Definition("M10Rki.db").indexes.at(0).descending);
    // The rebuild must not leave any ".tmp" scratch file in the masters folder.
    for (const QString& f : filesIn(mastersDir())) EXPECT_FALSE(f.endsWith(".tmp")) << f.toStdString();
}

// Without its key, the remarks table holds two rows of code 1, so rebuilding the key fails. The
// repair still reports and ends, then throws, and both rows are kept.
TEST_F(MaintenanceCommands, IndexRepairKeepsATableWhoseRowsBreakItsKeyAndReportsAfterEnding) {
    // Remarks without their key, holding one code twice.
    db::TableDef keyless = dbm->DbTbl.Definition("M6BCO.DB");
    keyless.primaryKey.clear();
    dbm->DbTbl.CreateTable(keyless);
    appendRow(mastersDir(), "M6BCO.DB", {{"fBikCD", 1}, {"fBikou", "a"}});
    appendRow(mastersDir(), "M6BCO.DB", {{"fBikCD", 1}, {"fBikou", "b"}});
    int closed = 0;
    recorder.answers = {MsgResult::Yes};
    EXPECT_ANY_THROW(MasterIndexRepair(*dbm, false, [&] { ++closed; }));
    // The user was told and the program ends before the error is shown.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(recorder.texts().last(), "\r\n修復処理終了。\r\nネモリアを終了します。");
    EXPECT_EQ(rows(mastersDir(), "M6BCO.DB", {"fBikou"}).size(), 2);
}

TEST_F(MaintenanceCommands, IndexRepairIsRefusedWhileEstimatesAreOpen) {
    int closed = 0;
    // Refused while estimates are open, and refused again on a No answer; in neither case is the
    // end callback called.
    EXPECT_FALSE(MasterIndexRepair(*dbm, true, [&] { ++closed; }));
    EXPECT_EQ(recorder.texts(), QStringList({kEstimatesOpen}));
    recorder.clear();
    recorder.answers = {MsgResult::No};
    EXPECT_FALSE(MasterIndexRepair(*dbm, false, [&] { ++closed; }));
    EXPECT_EQ(closed, 0);
}

TEST_F(MaintenanceCommands, MasterCopyWritesTwoDatedFoldersOfTableFiles) {
    const QString backup = scratch.path() + "/bk/";
    QDir().mkpath(backup);
    // Sets the backup target, written with a trailing slash.
    IniSettings::SetHbkDir(backup);
    QFile notes(mastersDir() + "M6notes.txt");  // matches "*6*.*" but is no table
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // Each call of the clock consumes one time. The item folder takes the first time and the
    // masters folder the second, so their names differ by one second: "h20240305_070809" and
    // "m20240305_070810".
    const QDateTime first(QDate(2024, 3, 5), QTime(7, 8, 9));
    QList<QDateTime> clock = {first, first.addSecs(1)};
    const auto now = [&] { return clock.takeFirst(); };

    ASSERT_TRUE(dbm->TblHsy.Active());
    MasterCopy(*dbm, now);
    // The first message shows the target as set; the completion message shows it without the
    // trailing slash.
    EXPECT_EQ(recorder.texts(), QStringList({"品名、分類、セット品番、各種マスタファイルを退避フォルダにコピーします。"
                                             "\r\nコピー先 " + backup,
                                             "ファイルのコピーが終了しました。コピー先\r\n" + scratch.path() + "/bk"}));
    EXPECT_EQ(recorder.shown[0].buttons, MsgButtons::OkCancel);
    // The copy does not leave this table closed.
    EXPECT_TRUE(dbm->TblHsy.Active());

    const QStringList items = filesIn(backup + "h20240305_070809");
    // The item folder receives exactly the three item master files, compared regardless of letter
    // case.
    EXPECT_EQ(items.join(",").toUpper(), "M9HIMST.DB,M9HINMEI.DB,M9HINSET.DB");
    const QStringList masters = filesIn(backup + "m20240305_070810");
    for (const db::TableDef* def : schema::TablesOf(schema::DatabaseKind::Masters))
        EXPECT_TRUE(masters.contains(def->fileName)) << def->fileName.toStdString();
    // A file that matches the masters pattern but is no table is not copied.
    EXPECT_FALSE(masters.contains("M6notes.txt"));
}

TEST_F(MaintenanceCommands, MasterCopyStopsOnAMissingFolderOrCancel) {
    IniSettings::SetHbkDir(scratch.path() + "/nowhere/");
    // Closed beforehand, to check that a refused copy leaves it closed.
    dbm->TblHsy.Close();
    MasterCopy(*dbm, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    EXPECT_EQ(recorder.texts(), QStringList({"退避先フォルダが見つかりません。初期設定の品名退避フォルダを確認してください。"}));
    EXPECT_FALSE(dbm->TblHsy.Active());  // left as it was

    // Unset: the program's own folder; Cancel copies nothing.
    IniSettings::SetHbkDir("");
    recorder.clear();
    recorder.answers = {MsgResult::Cancel};
    MasterCopy(*dbm, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    // After Cancel, only the confirmation was shown.
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_TRUE(recorder.shown[0].text.endsWith("コピー先 " + programDir()));
    EXPECT_FALSE(QFileInfo::exists(programDir() + "m20240101_000000"));

    // OK copies below the program's folder; a second run in the same second
    // writes into the same folders again.
    recorder.clear();
    // Two runs with the same time write into the same folders; the second run must overwrite
    // rather than fail.
    MasterCopy(*dbm, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    MasterCopy(*dbm, [] { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); });
    EXPECT_TRUE(filesIn(programDir() + "m20240101_000000").contains("M8TIS.DB"));
    EXPECT_TRUE(filesIn(programDir() + "h20240101_000000").contains("M9HINMEI.DB"));
}

TEST_F(MaintenanceCommands, BackupCopiesAreTheFilesBeginningWithTheMark) {
    // The fixture provides a backup folder.
    ASSERT_FALSE(gBackUpDir.isEmpty());
    // Only names starting with "~=" count as backup copies; "estimate.nm8" does not.
    for (const char* name : {"~=FrmMis.nm8", "~=FrmMis_1.nm8", "estimate.nm8"}) {
        QFile f(gBackUpDir + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(backupCopies(gBackUpDir), QStringList({"~=FrmMis.nm8", "~=FrmMis_1.nm8"}));
    // An empty folder argument and a missing folder both give an empty list.
    EXPECT_TRUE(backupCopies("").isEmpty());
    EXPECT_TRUE(backupCopies(scratch.path() + "/none").isEmpty());
}

}  // namespace
}  // namespace nm
