// The data module's creation: start-up checks, folders, update mode, fresh
// data folders, the item-master folder, the work tables and the backup
// folder; and the services that reach the databases' folders.
#include "app/data_module.h"

#include "app/data_folder_lock.h"
#include "app/data_folders.h"
#include "app/eras.h"
#include "app/schema/catalogue.h"
#include "app/schema/settings_tables.h"
#include "app/startup_checks.h"
#include "platform/app_paths.h"
#include "platform/db/session.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/settings/ini_settings.h"
#include "platform/messages.h"
#include "platform/settings/registry.h"
#include "platform/settings/registry_settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace nm {

TFrmDbm* FrmDbm = nullptr;

TFrmDbm& DataModule() {
    if (!FrmDbm) throw Error(QStringLiteral("データモジュールがありません。"));
    return *FrmDbm;
}
QString gBackUpDir;

namespace {

const QString kIniName = QStringLiteral("NMRAINI8");
const QString kTblName = QStringLiteral("NMRATBL8");
const QString kHinName = QStringLiteral("NMRAHIN8");

constexpr int kSessionCount = 3;

// A step of the creation that failed after showing its message; carries the
// result code.
struct StartFailed {
    int code;
};

[[noreturn]] void fail(int code, const QString& message) {
    showMessage(message, MsgIcon::Error);
    throw StartFailed{code};
}

QString itemMasterMissingMessage(const QString& folder) {
    return QStringLiteral("品名マスタが見つかりません。品名マスタ管理で品名マスタのパスを確認して"
                          "ください。\r\n") +
           folder;
}

// A settings or master folder that is not set or does not exist is refused:
// the program would otherwise make its tables in the current directory or at
// the root of the file system. At a normal start a folder that holds none of
// its tables is refused too (a network share that is not mounted, a folder
// emptied by mistake): starting on fresh tables there would hide the data.
void checkDataFolder(const QString& folder, schema::DatabaseKind kind, bool mayBeEmpty) {
    const bool settings = kind == schema::DatabaseKind::WorkAndSettings;
    const QString what = settings ? QStringLiteral("設定フォルダ") : QStringLiteral("マスタフォルダ");
    if (ExcludeTrailingDelimiter(folder).isEmpty())
        fail(kStartDataUnusable, what + QStringLiteral("が設定されていません。\r\nNM101.ini の ") +
                                     (settings ? QStringLiteral("AliasIni") : QStringLiteral("AliasTbl")) +
                                     QStringLiteral(" を確認してください。"));
    if (!IsUsableDataFolder(folder))
        fail(kStartDataUnusable, what + QStringLiteral("が見つかりません。\r\n") + folder);
    if (mayBeEmpty)
        return;
    db::Database database(folder, db::Durability::Durable);
    for (const db::TableDef* def : schema::TablesOf(kind))
        if (database.TableExists(def->fileName))
            return;
    fail(kStartDataUnusable, what + QStringLiteral("にデータがありません。\r\n") + folder);
}

// Every table of the database must open; a damaged file stops the start
// with its name rather than letting the program run half-open.
void verifyTables(db::Database& database, schema::DatabaseKind kind) {
    for (const db::TableDef* def : schema::TablesOf(kind)) {
        db::Table table(database, def->fileName);
        try {
            table.Open();
            table.Close();
        } catch (const Error& e) {
            fail(kStartDataUnusable, QStringLiteral("データファイルを開けません。\r\n") +
                                         database.TablePath(def->fileName) +
                                         QStringLiteral("\r\n") + e.message());
        }
    }
}

}  // namespace

TFrmDbm::TFrmDbm()
    : DbIni(QString(), db::Durability::Scratch),
      DbTbl(QString(), db::Durability::Durable),
      DbHin(QString(), db::Durability::Durable) {
    // The settings tables share the work folder with the scratch work tables
    // but hold what the user set: they keep the rollback journal.
    for (const db::TableDef& def : schema::SettingsTables())
        DbIni.SetFileDurability(def.fileName, db::Durability::Durable);
    TblMei4.SetIndexName(QStringLiteral("MeiIX4"));
    TblRki.SetIndexName(QStringLiteral("ix2"));
    TblHin2.SetIndexName(QStringLiteral("ix2"));
    for (db::Table* t : {&TblKen, &TblKbn, &TblMei, &TblMei4, &TblMem, &TblGrd, &TblMLog, &TblRep,
                         &TblPMei, &TblWKen, &TblWKbn, &TblWMei, &TblDrv, &TblHik, &TblKKen,
                         &TblKMei, &TblKKbn, &TblKRep, &TblKMem, &TblGtoN, &TblWGtoN})
        components_.push_back({t, 0});
    for (db::Table* t : {&TblTis, &TblGrp, &TblTnt, &TblBco, &TblMbc, &TblTan, &TblKom, &TblFuk,
                         &TblHsy, &TblKis, &TblJMe, &TblPrh, &TblHat, &TblSya, &TblRki})
        components_.push_back({t, 1});
    for (db::Table* t : {&TblHme, &TblHin, &TblHin2, &TblSet})
        components_.push_back({t, 2});
}

TFrmDbm::~TFrmDbm() { Destroy(); }

void TFrmDbm::Destroy() {
    for (const Component& c : components_)
        c.table->Close();
}

int TFrmDbm::Create() {
    try {
        Tag = runCreate();
    } catch (const StartFailed& failed) {
        Tag = failed.code;
    } catch (const Error& e) {
        // A table or settings file that cannot be read or written: the
        // program does not start half-open.
        showMessage(e.message(), MsgIcon::Error);
        Tag = kStartDataUnusable;
    }
    if (Tag != kStartGoOn) {
        Destroy();
        folderLock_.reset();
    }
    return Tag;
}

int TFrmDbm::runCreate() {
    // The installer's part on a machine where none ran: a default data folder
    // with the aliases and registry values that the update mode takes over.
    db::Session aliases(AliasConfigPath());
    if (!QFileInfo::exists(aliases.ConfigFile())) {
        try {
            InstallDataFolder(aliases, DefaultDataFolder());
        } catch (const Error& e) {
            fail(kStartUpdateFailed, e.message());
        }
    }

    // The start-up checks; kStartUpdateMode asks for the update mode.
    const int checked = CheckAlias({availablePrinters(), IniSettings::AliasIni(),
                                    [&](const QString& name) { return aliases.AliasExists(name); }});
    if (checked != kStartGoOn && checked != kStartUpdateMode)
        return checked;
    const bool updateMode = checked == kStartUpdateMode;

    // The folders from the ini file (empty in the update mode, replaced below).
    QString settingsFolder = IniSettings::AliasIni();
    QString masterFolder = IniSettings::AliasTbl();

    // The sessions' scratch folders.
    for (int session = 0; session < kSessionCount; ++session)
        QDir().mkpath(PrivateDir(session));

    // Update mode: take the folders over from the aliases and the registry.
    QString migrateFolder;
    const QString regKey = gRegKey + QLatin1Char('\\') + gRegVer;
    if (updateMode) {
        const QString aliasIni = aliases.GetAliasPath(kIniName);
        const QString aliasTbl = aliases.GetAliasPath(kTblName);
        if (isNewInstallation(aliasIni)) {
            migrateFolder = RegSettings::HinDir().value_or(QString());
            if (migrateFolder.isEmpty())
                fail(kStartUpdateFailed,
                     QStringLiteral("品名マスタパスの初期値が見つかりません。\r\nアップデートを行う場合"
                                    "はネモリアを管理者として実行してください。"));
            migrateFolder = IncludeTrailingDelimiter(migrateFolder);
        }
        if (aliasIni.isEmpty() || aliasTbl.isEmpty())
            fail(kStartUpdateFailed, aliasMissingMessage());
        settingsFolder = aliasIni;
        masterFolder = aliasTbl;
    }
    // A first start fills empty folders; later starts expect their tables.
    checkDataFolder(settingsFolder, schema::DatabaseKind::WorkAndSettings, updateMode);
    checkDataFolder(masterFolder, schema::DatabaseKind::Masters, updateMode);
    lockSettingsFolder(settingsFolder);
    setFolder(0, settingsFolder);
    setFolder(1, masterFolder);
    prepareDatabase(DbIni, schema::DatabaseKind::WorkAndSettings, migrateFolder);
    prepareDatabase(DbTbl, schema::DatabaseKind::Masters, QString());

    if (updateMode) {
        // Written only now, so that a failed update leaves the ini as it was
        // and the next start is again in the update mode.
        IniSettings::SetAliasIni(settingsFolder);
        IniSettings::SetAliasTbl(masterFolder);
        const std::pair<const char*, void (*)(const QString&)> copied[] = {
            {"DatDir", &IniSettings::SetDatDir},
            {"HbkDir", &IniSettings::SetHbkDir},
            {"RepDir", &IniSettings::SetRepDir}};
        for (const auto& [name, write] : copied)
            if (const auto value = Registry::ReadString(regKey, QString::fromLatin1(name)))
                write(*value);
    } else {
        // An older version named its item master in the ini file.
        migrateFolder = IniSettings::AliasHin();
        if (!migrateFolder.isEmpty())
            IniSettings::DeleteAliasHin();
    }

    // The item-master folder through the folder registry and the settings row.
    if (!migrateFolder.isEmpty())
        migrateItemMasterFolder(migrateFolder);
    const QString itemMasterFolder = currentItemMasterFolder().value_or(migrateFolder);

    // Without an item master the program starts all the same.
    if (IsUsableDataFolder(itemMasterFolder)) {
        setFolder(2, IncludeTrailingDelimiter(itemMasterFolder));
        prepareDatabase(DbHin, schema::DatabaseKind::ItemMaster, QString());
    } else {
        setFolder(2, QString());
        showMessage(itemMasterMissingMessage(itemMasterFolder), MsgIcon::Error);
    }

    // Rows of an earlier run go; settings and item kinds stay open.
    emptyWorkTables();
    TblDrv.Open();
    TblHsy.Open();
    makeBackupFolder();
    return kStartGoOn;
}

bool TFrmDbm::isNewInstallation(const QString& settingsFolder) const {
    // An existing installation has registered at least one item master; its
    // registry is kept. A settings folder without one is a new installation.
    if (!IsUsableDataFolder(settingsFolder))
        return true;
    db::Database settings(settingsFolder, db::Durability::Durable);
    if (!settings.TableExists(QStringLiteral("M9hink.DB")))
        return true;
    db::Table hik(settings, QStringLiteral("M9hink.DB"));
    try {
        hik.Open();
    } catch (const Error&) {
        return false;  // reported by name when the tables are verified
    }
    return hik.IsEmpty();
}

void TFrmDbm::prepareDatabase(db::Database& database, schema::DatabaseKind dbKind,
                              const QString& itemMasterFolder) {
    // A fresh era table comes with the system's eras, in one piece with it.
    // The build files of tables a killed start was creating go first.
    database.RemoveLeftBuildFiles();
    schema::TableFillers fillers;
    if (dbKind == schema::DatabaseKind::Masters)
        fillers.emplace_back(TblRki.TableName(), [](db::Table& rki) { loadSystemEras(rki, systemEras()); });
    try {
        schema::CreateMissingTables(database, dbKind, itemMasterFolder, fillers);
    } catch (const Error& e) {
        fail(kStartDataUnusable,
             QStringLiteral("データファイルを作成できません。\r\n") + database.Folder() +
                 QStringLiteral("\r\n") + e.message());
    }
    verifyTables(database, dbKind);
}

void TFrmDbm::migrateItemMasterFolder(const QString& folder) {
    TblDrv.Open();
    {
        db::Database::Transaction transaction(DbIni);
        TblHik.EmptyTable();
        TblHik.Open();
        TblHik.Append();
        TblHik.FieldByName(QStringLiteral("fCD")).SetAsInteger(1);
        TblHik.FieldByName(QStringLiteral("fMei")).SetAsString(QStringLiteral("デフォルトV8"));
        TblHik.FieldByName(QStringLiteral("fPath")).SetAsString(folder);
        TblHik.Post();
        TblHik.Close();
        TblDrv.Edit();
        TblDrv.FieldByName(QStringLiteral("fHikCD")).SetAsInteger(1);
        TblDrv.Post();
        transaction.Commit();
    }
}

std::optional<QString> TFrmDbm::currentItemMasterFolder() {
    TblDrv.Open();
    const QVariant current = TblDrv.FieldByName(QStringLiteral("fHikCD")).Value();
    TblHik.Open();
    std::optional<QString> folder;
    if (TblHik.Locate(QStringLiteral("fCD"), {current}))
        folder = TblHik.FieldByName(QStringLiteral("fPath")).AsString();
    TblHik.Close();
    TblDrv.Close();
    return folder;
}

void TFrmDbm::lockSettingsFolder(const QString& settingsFolder) {
    DataFolderLock taken = LockDataFolder(settingsFolder, QStringLiteral("NM101"));
    switch (taken.result) {
    case FolderLock::Result::Taken: folderLock_ = std::move(taken.lock); return;
    case FolderLock::Result::Held: fail(kStartFolderInUse, taken.refusal);
    case FolderLock::Result::Failed: fail(kStartDataUnusable, taken.refusal);
    }
}

void TFrmDbm::emptyWorkTables() {
    // Rows left by an earlier run (one that crashed, say) are removed.
    for (db::Table* table : {&TblKen, &TblKbn, &TblMei, &TblMem, &TblGrd, &TblMLog, &TblRep,
                             &TblWKen, &TblWMei, &TblWKbn, &TblPMei})
        table->EmptyTable();
}

void TFrmDbm::makeBackupFolder() {
    gBackUpDir = GetAliasPath(kIniName) + QStringLiteral("BACKUP/");
    MakeHiddenFolder(gBackUpDir);
}

QString TFrmDbm::GetAliasPath(const QString& databaseName) const {
    const db::Database* database = databaseName == kIniName   ? &DbIni
                                   : databaseName == kTblName ? &DbTbl
                                   : databaseName == kHinName ? &DbHin
                                                              : nullptr;
    if (!database)
        return {};
    // A database without a folder has no path; never the root of the file
    // system, where its files would otherwise be made.
    const QString folder = ExcludeTrailingDelimiter(database->Folder());
    if (folder.isEmpty() || folder == QStringLiteral("/"))
        return {};
    return IncludeTrailingDelimiter(folder);
}

void TFrmDbm::SetDatabaseFolder(const QString& databaseName, const QString& folder) {
    const int session = databaseName == kIniName   ? 0
                        : databaseName == kTblName ? 1
                        : databaseName == kHinName ? 2
                                                   : -1;
    if (session < 0)
        throw Error(QStringLiteral("データベース %1 がありません。").arg(databaseName));
    setFolder(session, IncludeTrailingDelimiter(folder));
}

void TFrmDbm::setFolder(int session, const QString& folder) {
    SessionTableClose(session);
    db::Database& database = session == 0 ? DbIni : session == 1 ? DbTbl : DbHin;
    database.SetFolder(folder);
}

void TFrmDbm::SessionTableClose(int myNo) {
    for (const Component& c : components_)
        if (c.session == myNo)
            c.table->Close();
}

QString TFrmDbm::PrivateDir(int session) const {
    return ProgramDir() + QStringLiteral("temp/prv%1/").arg(session);
}

QString GetAliasPath(const QString& databaseName) {
    return FrmDbm ? FrmDbm->GetAliasPath(databaseName) : QString();
}

}  // namespace nm
