// The data module's creation on fresh, installed, updated, older and damaged
// data folders; its folder services.
#include "app/data_module.h"

#include "app/data_folders.h"
#include "app/schema/catalogue.h"
#include "app/startup_checks.h"
#include "platform/app_paths.h"
#include "platform/db/session.h"
#include "platform/folder_lock.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/ini_settings.h"
#include "platform/settings/registry.h"
#include "platform/settings/registry_settings.h"

#include "app/data_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace nm {
namespace {

// Message the start shows when the current item master's folder cannot be used; the tests append
// the folder in question, which is empty when no registered item master is current.
const QString kItemMasterMissing =
    "品名マスタが見つかりません。品名マスタ管理で品名マスタのパスを確認してください。\r\n";
// Message for an update-mode start that finds the data aliases but no HinDir value under the
// registry key below; the start then ends with kStartUpdateFailed.
const QString kHinDirMissing =
    "品名マスタパスの初期値が見つかりません。\r\nアップデートを行う場合はネモリアを管理者として"
    "実行してください。";
// Message shared by a missing settings alias and a missing master alias; the two cases differ only
// in their result code, kStartNoIniAlias or kStartNoTblAlias.
const QString kAliasMissing =
    "ネモリアのエリアスが見つかりません。\r\nアップデートを行う場合はネモリアを管理者としで"
    "実行してください。";

// Registry key under which the installer's folder values (HinDir, HbkDir, RepDir) are read; the
// tests write or delete values there to play different installations.
const QString kRegKey = "Software\\QUARVEL Software\\NMRA\\8.0";

// The eleven work tables that every start empties.
const QStringList kWorkTables = {"M10KENMEI.DB", "M10KBN.DB",    "M9MEISAI.DB",   "M9memo.db",
                                 "M7Grid.DB",    "M10MisLog.db", "M10RepName.DB", "M10WKEN.DB",
                                 "M9WMEI.DB",    "M10WKBN.DB",   "M10PrtMei.DB"};

// Adds to the scratch data folder an accessor for the ini file and a helper that sets up an
// installation without ever starting the data module.
class DataModuleTest : public test::ScratchDataFolder {
protected:
    // Opens the ini file anew on each call, so every read sees what the last start wrote to it.
    IniFile ini() const { return IniFile(IniFilePath()); }

    // An installation whose installer ran but whose program never started:
    // aliases, registry folders and empty data folders.
    void installWithoutStart() {
        // The session over the alias file is what InstallDataFolder writes the aliases into, next
        // to the registry values and the empty data folders.
        db::Session aliases(AliasConfigPath());
        InstallDataFolder(aliases, dataDir());
    }
};

// With nothing installed, the first start has to create the aliases, folders, tables, default rows
// and ini paths by itself, and show no message.
TEST_F(DataModuleTest, FreshMachineStartsOnADefaultDataFolderWithEveryTable) {
    // On failure the recorded message texts are joined with "|" so the output shows why the start
    // stopped.
    ASSERT_EQ(start(), kStartGoOn) << recorder.texts().join("|").toStdString();
    EXPECT_TRUE(recorder.shown.empty()) << recorder.texts().join("|").toStdString();

    // Every table of the three databases, in the folders the installer made.
    const std::pair<schema::DatabaseKind, QString> folders[] = {
        {schema::DatabaseKind::WorkAndSettings, settingsDir()},
        {schema::DatabaseKind::Masters, mastersDir()},
        {schema::DatabaseKind::ItemMaster, itemDir()}};
    // The catalogue lists the tables of each database kind; each of them must exist as a file in
    // its kind's folder.
    for (const auto& [kind, folder] : folders) {
        db::Database database(folder, db::Durability::Durable);
        for (const db::TableDef* def : schema::TablesOf(kind))
            EXPECT_TRUE(database.TableExists(def->fileName)) << def->fileName.toStdString();
    }
    // Alias paths always end with a slash, which later comparisons against settingsDir() and the
    // others rely on.
    EXPECT_EQ(dbm->GetAliasPath("NMRAINI8"), settingsDir());
    EXPECT_EQ(dbm->GetAliasPath("NMRATBL8"), mastersDir());
    EXPECT_EQ(dbm->GetAliasPath("NMRAHIN8"), itemDir());

    // Default rows: the settings row, item master 1 in the installer's
    // folder, the system's eras, condition names and print headers.
    EXPECT_EQ(rows(settingsDir(), "M10drv.DB", {"fHikCD"}), Rows({{1}}));
    // Item master 1 is registered under the installer's default name and points at the item master
    // folder.
    EXPECT_EQ(rows(settingsDir(), "M9hink.DB", {"fCD", "fMei", "fPath"}),
              Rows({{1, "デフォルトV8", itemDir()}}));
    // The system's eras must include at least these two, given by short name, name and fSa1; other
    // eras may follow.
    const Rows eras = rows(mastersDir(), "M10Rki.db", {"fMei2", "fMei1", "fSa1"});
    EXPECT_GE(eras.size(), 5);
    EXPECT_TRUE(eras.contains(QVariantList{"R", "令和", 2018}));
    EXPECT_TRUE(eras.contains(QVariantList{"H", "平成", 1988}));
    EXPECT_EQ(rows(mastersDir(), "M6JYOMEI.DB", {"fCD"}), Rows({{1}, {2}, {3}}));
    EXPECT_EQ(rows(mastersDir(), "M8PRH.db", {"fCD"}), Rows({{98}, {99}}));

    // The ini file took the folders over; the next start is a normal one.
    const IniFile file = ini();
    // The start wrote the settings and master folders and the estimates, master backup and layouts
    // folders under the data folder into the ini file's Path section.
    EXPECT_EQ(file.ReadString("Path", "AliasIni", {}), settingsDir());
    EXPECT_EQ(file.ReadString("Path", "AliasTbl", {}), mastersDir());
    EXPECT_EQ(file.ReadString("Path", "DatDir", {}), dataDir() + "Estimates/");
    EXPECT_EQ(file.ReadString("Path", "HbkDir", {}), dataDir() + "MasterBackup/");
    EXPECT_EQ(file.ReadString("Path", "RepDir", {}), dataDir() + "Layouts/");

    // Settings and item kinds stay open; every other table is closed.
    EXPECT_TRUE(dbm->TblDrv.Active());
    EXPECT_TRUE(dbm->TblHsy.Active());
    for (db::Table* table : {&dbm->TblKen, &dbm->TblMei, &dbm->TblMei4, &dbm->TblHik, &dbm->TblRki,
                             &dbm->TblHin, &dbm->TblTis})
        EXPECT_FALSE(table->Active()) << table->TableName().toStdString();

    // The backup folder, hidden from file managers.
    EXPECT_EQ(gBackUpDir, settingsDir() + "BACKUP/");
    EXPECT_TRUE(QFileInfo(gBackUpDir).isDir());
    QFile hidden(settingsDir() + ".hidden");
    ASSERT_TRUE(hidden.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(hidden.readAll()).split('\n').contains("BACKUP"));

    // Three print session folders, temp/prv0 to temp/prv2, are made under the program folder.
    for (int session = 0; session < 3; ++session)
        EXPECT_TRUE(QFileInfo(programDir() + QString("temp/prv%1").arg(session)).isDir());
}

// A normal start must neither add default rows again nor overwrite the user's edits: the appended
// unit stays the only row in its table, and the edited era keeps its name.
TEST_F(DataModuleTest, SecondStartIsNormalAndKeepsTheData) {
    ASSERT_EQ(start(), kStartGoOn);
    appendRow(mastersDir(), "M6TANI.DB", {{"fCode", 7}, {"fMei", "本"}});
    setFirst(mastersDir(), "M10Rki.db", "fMei1", "改元");  // an era edited by the user

    ASSERT_EQ(start(), kStartGoOn);
    EXPECT_TRUE(recorder.shown.empty()) << recorder.texts().join("|").toStdString();
    EXPECT_EQ(rowCount(mastersDir(), "M6TANI.DB"), 1);
    EXPECT_EQ(rows(mastersDir(), "M10Rki.db", {"fMei1"}).count(QVariantList{"改元"}), 1);
    EXPECT_EQ(rowCount(settingsDir(), "M9hink.DB"), 1);
    EXPECT_EQ(rowCount(settingsDir(), "M10drv.DB"), 1);
}

// A start killed while it built a table leaves its build file beside the
// tables; the next start removes it from every data folder, but never the
// build file of a program that still runs (another program creating a
// table in a shared folder).
TEST_F(DataModuleTest, BuildFilesOfAKilledStartGoAtTheNextStart) {
    // Forking a child that exits at once and reaping it yields a process id that no live program
    // holds, which is what a killed start leaves in its build file names.
    ASSERT_EQ(start(), kStartGoOn);
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    // Each planted file begins with the SQLite header text, so it resembles a table file that was
    // being built.
    auto place = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
    };
    const QString dead = QString::number(child);
    const QString live = QString::number(getpid());
    // Build files are named "." + table + "." + pid + "." + counter + ".tmp"; a dead pid in any of
    // the three data folders marks the file for removal.
    const QStringList left = {settingsDir() + ".M9MEISAI.DB." + dead + ".0.tmp",
                              mastersDir() + ".M6TANI.DB." + dead + ".12.tmp",
                              itemDir() + ".M9HINMEI.DB." + dead + ".3.tmp"};
    // Kept are the build file of this live process, a .tmp file outside the naming pattern, and
    // one that carries no pid.
    const QStringList kept = {mastersDir() + ".M6TANI.DB." + live + ".4.tmp", mastersDir() + "notes.tmp",
                              mastersDir() + ".M6TANI.DB.tmp"};
    for (const QString& f : left + kept) place(f);

    ASSERT_EQ(start(), kStartGoOn);
    for (const QString& f : left) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    for (const QString& f : kept) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

// Work tables are emptied on every start, while the settings row, including its backup days value
// of 30, is kept.
TEST_F(DataModuleTest, EveryStartEmptiesTheWorkTablesAndKeepsTheSettings) {
    ASSERT_EQ(start(), kStartGoOn);
    stop();
    for (const QString& file : kWorkTables) {
        // The tables are written through a separate database after stop(), so no running data
        // module holds them.
        db::Database database(settingsDir(), db::Durability::Scratch);
        db::Table table(database, file);
        table.Open();
        table.Append();
        table.FieldByName("fMisNo").SetAsString("FrmMis");
        table.Post();
    }
    setFirst(settingsDir(), "M10drv.DB", "fBkDay", 30);

    ASSERT_EQ(start(), kStartGoOn);
    for (const QString& file : kWorkTables)
        EXPECT_EQ(rowCount(settingsDir(), file), 0) << file.toStdString();
    EXPECT_EQ(rows(settingsDir(), "M10drv.DB", {"fBkDay"}), Rows({{30}}));
}

// A second program on the same data folder (another login, another user)
// ends with a message naming the folder and the running program, and leaves
// the first one's work tables alone; once the first ends, the next start goes.
TEST_F(DataModuleTest, SecondProgramOnTheSameFolderIsRefusedAndTouchesNoTable) {
    // Running alongside the first module, the second TFrmDbm in the same process must still be
    // refused through the folder lock file in the settings folder.
    ASSERT_EQ(start(), kStartGoOn);
    appendRow(settingsDir(), "M9MEISAI.DB", {{"fMisNo", "FrmMis"}, {"fKouNo", 0}, {"fGyoNo", 1}});
    const QString lockFile = settingsDir() + QString::fromLatin1(kFolderLockName);
    ASSERT_TRUE(QFileInfo(lockFile).isFile());

    TFrmDbm second;
    recorder.clear();
    EXPECT_EQ(second.Create(), kStartFolderInUse);
    ASSERT_EQ(recorder.shown.size(), 1u);
    const QString text = recorder.shown[0].text;
    // The refusal message begins with the folder-in-use text and the settings folder, then names
    // the holding program together with this process's id.
    EXPECT_TRUE(text.startsWith("このデータフォルダは他のネモリアが使用中です。\r\n" + settingsDir()))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NM101 (プロセス %1,").arg(::getpid()))) << text.toStdString();
    // The refused start must not empty the work table that the first module is using.
    EXPECT_EQ(rowCount(settingsDir(), "M9MEISAI.DB"), 1);

    // Once the first module stops, its lock is released; the next start then goes through and
    // empties the work table as usual.
    stop();
    EXPECT_EQ(start(), kStartGoOn);
    EXPECT_EQ(rowCount(settingsDir(), "M9MEISAI.DB"), 0);
}

// What a lock file may hold when no live program holds its lock: nothing,
// noise, a directory of that name, or the lock of a program that crashed two
// days ago. None of them blocks a start.
TEST_F(DataModuleTest, LockThatNoLiveProgramHoldsNeverBlocksAStart) {
    ASSERT_EQ(start(), kStartGoOn);
    stop();
    const QString lockFile = settingsDir() + QString::fromLatin1(kFolderLockName);
    // 200 bytes in a fixed pattern (i × 73 + 41 mod 256) stand for a lock file full of noise.
    QByteArray noise(200, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 73 + 41) % 256);
    // A child takes the lock and exits without releasing it, playing a crashed program; its exit
    // code is 0 only when the lock was taken. The file's times are then set back 172800 seconds,
    // that is two days.
    const auto crashedHolder = [&] {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FolderLock lock(lockFile);
            _exit(lock.tryTake(QStringLiteral("NM101 (crashed)")) == FolderLock::Result::Taken ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const time_t twoDaysAgo = ::time(nullptr) - 2 * 24 * 3600;
        const utimbuf times{twoDaysAgo, twoDaysAgo};
        ASSERT_EQ(::utime(QFile::encodeName(lockFile).constData(), &times), 0);
    };
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"empty file", [&] { scratch.write("data/Settings/nmra8.0", {}); }},
        {"200 bytes of noise", [&] { scratch.write("data/Settings/nmra8.0", noise); }},
        {"directory", [&] { ASSERT_TRUE(QDir().mkpath(lockFile)); }},
        {"crashed program", crashedHolder},
    };
    // Each case first removes whatever the previous case left at the lock path, whether a file or
    // a directory.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(lockFile);
        QDir().rmdir(lockFile);
        c.leave();
        // The start must succeed without any message, and the second module is refused, which
        // shows that this start really took the lock.
        EXPECT_EQ(start(), kStartGoOn) << recorder.texts().join("|").toStdString();
        EXPECT_TRUE(recorder.shown.empty());
        // Held for this start: a second one is refused.
        TFrmDbm second;
        EXPECT_EQ(second.Create(), kStartFolderInUse);
        stop();
    }
}

// Alias names match exactly: a different case, a missing suffix, a trailing space or an unknown
// alias gives an empty path. The member and the free function agree, and the free function answers
// empty once the module has stopped.
TEST_F(DataModuleTest, GetAliasPath) {
    ASSERT_EQ(start(), kStartGoOn);
    const std::pair<const char*, QString> cases[] = {
        {"NMRAINI8", settingsDir()}, {"NMRATBL8", mastersDir()}, {"NMRAHIN8", itemDir()},
        {"nmraini8", ""},            {"NMRAini8", ""},           {"NMRAINI", ""},
        {"NMRAINI8 ", ""},           {"", ""},                   {"DBDEMOS", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(dbm->GetAliasPath(name), expected) << name;
        EXPECT_EQ(GetAliasPath(name), expected) << name;
    }
    stop();
    EXPECT_EQ(GetAliasPath("NMRAINI8"), "");
}

// Folders in the ini file that lack a trailing slash get one when read, and the backup folder is
// built from the corrected path.
TEST_F(DataModuleTest, IniFoldersWithoutTrailingDelimiterGetOne) {
    ASSERT_EQ(start(), kStartGoOn);
    IniFile file = ini();
    file.WriteString("Path", "AliasIni", dataDir() + "Settings");
    file.WriteString("Path", "AliasTbl", dataDir() + "Masters");

    ASSERT_EQ(start(), kStartGoOn);
    EXPECT_EQ(dbm->GetAliasPath("NMRAINI8"), settingsDir());
    EXPECT_EQ(dbm->GetAliasPath("NMRATBL8"), mastersDir());
    EXPECT_EQ(gBackUpDir, settingsDir() + "BACKUP/");
}

// An older ini key AliasHin replaces the item master registry with a single item master 1 at that
// folder (with a slash added), makes it current instead of 2, removes the key and creates the item
// master tables in that folder.
TEST_F(DataModuleTest, OlderIniItemMasterMovesIntoTheFolderRegistry) {
    ASSERT_EQ(start(), kStartGoOn);
    // Another item master registered and chosen, then an older version's key.
    appendRow(settingsDir(), "M9hink.DB", {{"fCD", 2}, {"fMei", "旧"}, {"fPath", "/elsewhere/"}});
    setFirst(settingsDir(), "M10drv.DB", "fHikCD", 2);
    const QString olderFolder = scratch.path() + "/older/hin";
    QDir().mkpath(olderFolder);
    ini().WriteString("Path", "AliasHin", olderFolder);

    ASSERT_EQ(start(), kStartGoOn);
    EXPECT_TRUE(recorder.shown.empty()) << recorder.texts().join("|").toStdString();
    EXPECT_EQ(rows(settingsDir(), "M9hink.DB", {"fCD", "fMei", "fPath"}),
              Rows({{1, "デフォルトV8", olderFolder + "/"}}));
    EXPECT_EQ(rows(settingsDir(), "M10drv.DB", {"fHikCD"}), Rows({{1}}));
    EXPECT_FALSE(ini().ValueExists("Path", "AliasHin"));
    EXPECT_EQ(dbm->GetAliasPath("NMRAHIN8"), olderFolder + "/");
    // The item master's tables are made in a folder that lacks them.
    EXPECT_TRUE(QFileInfo::exists(olderFolder + "/M9HINMEI.DB"));
}

// After an update, AliasIni comes back from the alias, RepDir is taken from the registry with a
// slash added, and HbkDir stays absent when neither the ini nor the registry has it; both item
// masters and the current choice of 2 survive.
TEST_F(DataModuleTest, UpdateOfAnExistingInstallationKeepsItsItemMasters) {
    ASSERT_EQ(start(), kStartGoOn);
    const QString second = scratch.path() + "/hin2/";
    QDir().mkpath(second);
    appendRow(settingsDir(), "M9hink.DB", {{"fCD", 2}, {"fMei", "第二"}, {"fPath", second}});
    setFirst(settingsDir(), "M10drv.DB", "fHikCD", 2);
    // The update leaves an ini without the folders; the registry still names
    // the folders of the first installation, and the layouts elsewhere now.
    ini().DeleteKey("Path", "AliasIni");
    ini().DeleteKey("Path", "RepDir");
    Registry::WriteString(kRegKey, "RepDir", scratch.path() + "/layouts2");
    Registry::DeleteValue(kRegKey, "HbkDir");
    ini().DeleteKey("Path", "HbkDir");

    ASSERT_EQ(start(), kStartGoOn);
    EXPECT_TRUE(recorder.shown.empty()) << recorder.texts().join("|").toStdString();
    EXPECT_EQ(rows(settingsDir(), "M9hink.DB", {"fCD", "fPath"}),
              Rows({{1, itemDir()}, {2, second}}));
    EXPECT_EQ(dbm->GetAliasPath("NMRAHIN8"), second);
    const IniFile file = ini();
    EXPECT_EQ(file.ReadString("Path", "AliasIni", {}), settingsDir());
    EXPECT_EQ(file.ReadString("Path", "AliasTbl", {}), mastersDir());
    EXPECT_EQ(file.ReadString("Path", "RepDir", {}), scratch.path() + "/layouts2/");
    EXPECT_FALSE(file.ValueExists("Path", "HbkDir"));
}

// In update mode each failure ends the start with its own code and exactly one message, writes no
// AliasIni and opens no settings table.
TEST_F(DataModuleTest, UpdateModeFailuresShowTheirMessageAndLeaveTheIni) {
    struct Case {
        const char* what;
        QStringList aliases;  // defined aliases (to scratch folders)
        bool hinDir;          // registry value HinDir present
        int result;
        QString message;
    };
    const Case cases[] = {
        {"no settings alias", {"NMRATBL8"}, true, kStartNoIniAlias, kAliasMissing},
        {"no master alias", {"NMRAINI8"}, true, kStartNoTblAlias, kAliasMissing},
        {"new installation without HinDir", {"NMRAINI8", "NMRATBL8"}, false, kStartUpdateFailed,
         kHinDirMissing},
    };
    for (const Case& c : cases) {
        // Each case begins on an emptied scratch folder, so no ini file or alias left by the last
        // case can carry over.
        QDir(scratch.path()).removeRecursively();
        QDir().mkpath(programDir());
        installWithoutStart();
        // Rewrite the alias file with just the aliases of the case.
        QFile::remove(AliasConfigPath());
        db::Session aliases(AliasConfigPath());
        for (const QString& name : c.aliases)
            aliases.AddAlias(name, name == "NMRAINI8" ? settingsDir() : mastersDir());
        if (!c.hinDir)
            Registry::DeleteValue(kRegKey, "HinDir");

        EXPECT_EQ(start(), c.result) << c.what;
        EXPECT_EQ(recorder.texts(), QStringList{c.message}) << c.what;
        EXPECT_FALSE(ini().ValueExists("Path", "AliasIni")) << c.what;
        EXPECT_FALSE(dbm->TblDrv.Active()) << c.what;
    }
}

// A first start after installation registers item master 1 at the registry's HinDir, puts the
// estimates under the data folder and writes no HbkDir when the registry has none.
TEST_F(DataModuleTest, NewInstallationTakesTheInstallersFolders) {
    installWithoutStart();
    const QString hin = scratch.path() + "/shared/hin/";
    QDir().mkpath(hin);
    Registry::WriteString(kRegKey, "HinDir", hin);
    Registry::DeleteValue(kRegKey, "HbkDir");

    ASSERT_EQ(start(), kStartGoOn);
    EXPECT_EQ(rows(settingsDir(), "M9hink.DB", {"fCD", "fMei", "fPath"}),
              Rows({{1, "デフォルトV8", hin}}));
    EXPECT_EQ(dbm->GetAliasPath("NMRAHIN8"), hin);
    EXPECT_EQ(ini().ReadString("Path", "DatDir", {}), dataDir() + "Estimates/");
    EXPECT_FALSE(ini().ValueExists("Path", "HbkDir"));
}

TEST_F(DataModuleTest, MissingItemMasterFolderIsReportedAndTheProgramStarts) {
    ASSERT_EQ(start(), kStartGoOn);
    const QString gone = scratch.path() + "/gone/";
    struct Case {
        const char* what;
        QVariant hikCD;
        QString shownFolder;
    };
    // Item master 1 is registered at a folder that does not exist; the cases then choose it, an
    // unregistered code (9) or no code at all.
    setFirst(settingsDir(), "M9hink.DB", "fPath", gone);
    const Case cases[] = {
        {"registered folder does not exist", 1, gone},
        {"current item master not registered", 9, ""},
        {"no current item master", QVariant(), ""},
    };
    for (const Case& c : cases) {
        stop();
        setFirst(settingsDir(), "M10drv.DB", "fHikCD", c.hikCD);
        EXPECT_EQ(start(), kStartGoOn) << c.what;
        // The start still goes, with one message naming the folder only when an item master was
        // found, an empty item master alias, the settings table open, no folder created, and item
        // master tables that throw on opening.
        EXPECT_EQ(recorder.texts(), QStringList{kItemMasterMissing + c.shownFolder}) << c.what;
        EXPECT_EQ(dbm->GetAliasPath("NMRAHIN8"), "") << c.what;
        EXPECT_TRUE(dbm->TblDrv.Active()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(gone)) << c.what;
        EXPECT_THROW(dbm->TblHin.Open(), Error) << c.what;
    }
}

// A damaged table in any of the three folders stops the start with kStartDataUnusable and one
// message naming the file; each case restores the good file, so the final start goes again.
TEST_F(DataModuleTest, DamagedTableFileIsReportedByNameAndStopsTheStart) {
    ASSERT_EQ(start(), kStartGoOn);
    stop();
    const QByteArray garbage(4096, '\x5a');
    const std::pair<QString, QString> cases[] = {
        {settingsDir(), "M9MEISAI.DB"}, {settingsDir(), "M10drv.DB"},
        {mastersDir(), "M6TANI.DB"},    {itemDir(), "M9HINMEI.DB"}};
    for (const auto& [folder, file] : cases) {
        // The file as it is spelled on disk.
        const QString path = db::Database(folder, db::Durability::Durable).TablePath(file);
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray good = original.readAll();
        original.close();
        ASSERT_TRUE(QFile::remove(path));
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(garbage);
        damaged.close();

        EXPECT_EQ(start(), kStartDataUnusable) << file.toStdString();
        ASSERT_EQ(recorder.shown.size(), 1u) << file.toStdString();
        EXPECT_TRUE(recorder.shown[0].text.contains(path)) << recorder.shown[0].text.toStdString();
        EXPECT_FALSE(dbm->TblDrv.Active());
        EXPECT_FALSE(dbm->TblHsy.Active());
        stop();
        // The damaged file is left for the user, not replaced by an empty table.
        QFile left(path);
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        EXPECT_EQ(left.readAll(), garbage) << file.toStdString();
        left.close();
        QFile::remove(path);
        QFile restore(path);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly));
        restore.write(good);
    }
    EXPECT_EQ(start(), kStartGoOn);
}

// A bad settings or master folder refuses the start with a message naming it; a missing folder is
// not created, an empty one stays empty, and the root counts as not found.
TEST_F(DataModuleTest, UnusableSettingsOrMasterFolderIsRefused) {
    ASSERT_EQ(start(), kStartGoOn);
    const QString missing = scratch.path() + "/missing/";
    const QString empty = scratch.path() + "/empty/";
    QDir().mkpath(empty);
    struct Case {
        const char* what;
        const char* key;
        QString folder;
        QString message;
    };
    // The 5 MB path is shortened to its ends around " … ": "/" plus 139 x's makes 140 characters,
    // and 135 x's plus "/end/" makes 140 characters.
    const Case cases[] = {
        {"settings folder missing", "AliasIni", missing, "設定フォルダが見つかりません。\r\n" + missing},
        {"settings folder empty", "AliasIni", empty, "設定フォルダにデータがありません。\r\n" + empty},
        {"settings folder at the root", "AliasIni", "/", "設定フォルダが見つかりません。\r\n/"},
        {"master folder missing", "AliasTbl", missing, "マスタフォルダが見つかりません。\r\n" + missing},
        {"master folder not set", "AliasTbl", "",
         "マスタフォルダが設定されていません。\r\nNM101.ini の AliasTbl を確認してください。"},
        // A damaged setting of megabytes is no folder, and the box shows the
        // path's two ends only.
        {"settings folder of 5 MB", "AliasIni", "/" + QString(5 * 1024 * 1024, 'x') + "/end/",
         "設定フォルダが見つかりません。\r\n/" + QString(139, 'x') + " … " + QString(135, 'x') + "/end/"},
    };
    // Both keys are first reset to working folders, so each case breaks exactly one of them.
    for (const Case& c : cases) {
        IniFile file = ini();
        file.WriteString("Path", "AliasIni", settingsDir());
        file.WriteString("Path", "AliasTbl", mastersDir());
        file.WriteString("Path", c.key, c.folder);
        EXPECT_EQ(start(), kStartDataUnusable) << c.what;
        EXPECT_EQ(recorder.texts(), QStringList{c.message}) << c.what;
        EXPECT_FALSE(QFileInfo::exists(missing)) << c.what;
        EXPECT_TRUE(QDir(empty).isEmpty()) << c.what;
        EXPECT_FALSE(dbm->TblDrv.Active()) << c.what;
    }
}

// Passing 4 or -1 closes nothing. Passing 0 closes TblDrv, TblHik and TblMei4 but leaves TblHsy,
// TblRki and TblHin2 open. Passing 2 closes TblHin2 while TblRki stays open.
TEST_F(DataModuleTest, SessionTableCloseClosesOneDatabasesTables) {
    ASSERT_EQ(start(), kStartGoOn);
    dbm->TblHik.Open();
    dbm->TblMei4.Open();
    dbm->TblRki.Open();
    dbm->TblHin2.Open();

    dbm->SessionTableClose(4);
    dbm->SessionTableClose(-1);
    for (db::Table* t : {&dbm->TblDrv, &dbm->TblHik, &dbm->TblMei4, &dbm->TblHsy, &dbm->TblRki,
                         &dbm->TblHin2})
        EXPECT_TRUE(t->Active()) << t->TableName().toStdString();

    dbm->SessionTableClose(0);
    EXPECT_FALSE(dbm->TblDrv.Active());
    EXPECT_FALSE(dbm->TblHik.Active());
    EXPECT_FALSE(dbm->TblMei4.Active());
    EXPECT_TRUE(dbm->TblHsy.Active());
    EXPECT_TRUE(dbm->TblHin2.Active());

    dbm->SessionTableClose(2);
    EXPECT_FALSE(dbm->TblHin2.Active());
    EXPECT_TRUE(dbm->TblRki.Active());
}

// Moving the master alias closes that database's open tables, stores the new path with a slash,
// and makes its tables read from the new folder; a wrongly cased alias name throws Error.
TEST_F(DataModuleTest, DatabaseFolderChangesAtRunTime) {
    ASSERT_EQ(start(), kStartGoOn);
    const QString other = scratch.path() + "/other masters/";
    QDir().mkpath(other);
    // The other folder gets the master tables and a unit of code 3, so a read through TblTan shows
    // which folder is in use.
    db::Database otherDb(other, db::Durability::Durable);
    schema::CreateMissingTables(otherDb, schema::DatabaseKind::Masters);
    appendRow(other, "M6TANI.DB", {{"fCode", 3}, {"fMei", "個"}});

    dbm->SetDatabaseFolder("NMRATBL8", scratch.path() + "/other masters");
    EXPECT_FALSE(dbm->TblHsy.Active());
    EXPECT_EQ(GetAliasPath("NMRATBL8"), other);
    dbm->TblTan.Open();
    EXPECT_EQ(dbm->TblTan.FieldByName("fMei").AsString(), "個");
    EXPECT_THROW(dbm->SetDatabaseFolder("nmratbl8", other), Error);
}

// Only an existing directory is usable, with or without a trailing slash. A file, a missing path,
// an empty path, the root, "//", a path that climbs back up to the root through "..", and a
// 5000-character name are all rejected.
TEST(DataFolders, UsableDataFolder) {
    test::ScratchDir scratch;
    QFile(scratch.file("file")).open(QIODevice::WriteOnly);
    const std::pair<QString, bool> cases[] = {
        {scratch.path(), true},          {scratch.path() + "/", true},
        {scratch.file("file"), false},   {scratch.file("none"), false},
        {"", false},                     {"/", false},
        {"//", false},                   {scratch.path() + "/../../../../../../../..", false},
        {scratch.path() + "/" + QString(5000, 'a'), false},
    };
    for (const auto& [folder, usable] : cases)
        EXPECT_EQ(IsUsableDataFolder(folder), usable) << folder.toStdString();
}

// The installer passes the layouts folder to the layout writer hook. Slot 1 gets the first name it
// returns, the name the user set in slot 2 is kept, and slot 3 stays empty.
TEST_F(DataModuleTest, TheInstallerWritesTheLayoutsAndNamesTheEmptySlots) {
    QString writtenTo;
    SetDefaultLayoutWriter([&](const QString& folder) {
        writtenTo = folder;
        return QStringList{"見積", "集計"};
    });
    IniSettings::SetReportFile(2, QStringLiteral("自分の集計"));
    installWithoutStart();
    // Clearing the hook keeps the test's writer from reaching later installations.
    SetDefaultLayoutWriter({});
    EXPECT_EQ(writtenTo, dataDir() + "Layouts/");
    EXPECT_EQ(IniSettings::ReportFile(1), QStringLiteral("見積"));
    EXPECT_EQ(IniSettings::ReportFile(2), QStringLiteral("自分の集計"));
    EXPECT_EQ(IniSettings::ReportFile(3), QString());
}


}  // namespace
}  // namespace nm
