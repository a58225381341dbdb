// The maintenance commands: work-folder repair, master index repair, master
// copy and the list of estimate backup copies.
#include "app/maintenance/maintenance_commands.h"

#include "app/data_module.h"
#include "app/maintenance/table_files.h"
#include "app/schema/catalogue.h"
#include "app/schema/work_tables.h"
#include "platform/app_paths.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "platform/settings/ini_settings.h"
#include "platform/messages.h"
#include "platform/shell_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace nm {

namespace {

// Both repairs show this warning and do nothing while any estimate window is open.
const QString kEstimatesOpen =
    QStringLiteral("\r\n表示中の見積書があります。修復作業を行うには全ての見積書を閉じてください。");
// This stamp is added to the "h" and "m" backup folder names. It has whole seconds, for example
// "20240101_093000" style digits.
const QString kStamp = QStringLiteral("yyyyMMdd_HHmmss");

void information(const QString& text) {
    messages().beep();
    showMessage(text, MsgIcon::Information);
}

// Only Yes counts as consent; No and any other result count as a refusal.
bool askYes(const QString& text) {
    messages().beep();
    return showMessage(text, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

// The name list of the platform's file operations: names separated by NUL.
QString nameList(const QStringList& paths) { return paths.join(QChar(0)); }

// An empty list skips the platform copy call entirely.
void copyInto(const QStringList& files, const QString& destination) {
    if (!files.isEmpty()) SHCopyFile(nameList(files), destination);
}

}  // namespace

// The three batches are each passed through matchTableFiles with the work tables' file names. Only
// those tables' files and the files kept beside them are deleted, whatever else the patterns
// match.
const std::vector<QStringList>& workFolderRepairBatches() {
    static const std::vector<QStringList> batches = {
        {QStringLiteral("M*KEN*.*"), QStringLiteral("M*KBN.*"), QStringLiteral("M*MEISAI.*")},
        {QStringLiteral("M*MEMO.*"), QStringLiteral("M*Grid.*"), QStringLiteral("M*W*.*")},
        {QStringLiteral("M*MisLog.*"), QStringLiteral("M*RepName.*"), QStringLiteral("M*PrtMei.*")},
    };
    return batches;
}

// ---------------------------------------------------------------------------
// Work-folder repair

void RepairWorkTables(TFrmDbm& dbm) {
    // requireTableFolder throws before any table is closed when the settings folder is unset,
    // relative, the root or missing.
    const QString folder = requireTableFolder(dbm.GetAliasPath(QStringLiteral("NMRAINI8")));
    dbm.SessionTableClose(0);
    dbm.TblDrv.Open();
    // The results are not looked at: whatever could not be deleted is
    // replaced by the creation below.
    for (const QStringList& batch : workFolderRepairBatches())
        SHDeleteFile(nameList(matchTableFiles(folder, batch, workTableFiles())), {}, DeleteMode::Permanent);
    // The tables are closed before their files are deleted. TblDrv is reopened before CreateData0
    // builds the work tables anew from DbIni.
    schema::CreateData0(dbm.DbIni);
}

bool WorkFolderRepair(TFrmDbm& dbm, bool estimateWindowsOpen) {
    if (estimateWindowsOpen) {
        showWarning(kEstimatesOpen);
        return false;
    }
    if (!askYes(QStringLiteral("\r\n作業フォルダを修復しますか？"))) return false;
    RepairWorkTables(dbm);
    information(QStringLiteral("\r\n修復が終了しました。作業を続ける場合は一度ネモリアを終了してください。"));
    return true;
}

// ---------------------------------------------------------------------------
// Master index repair

QStringList indexRepairTables() {
    return {QStringLiteral("M6BCO.DB"),   QStringLiteral("M9FUK.DB"),    QStringLiteral("M6HAT.db"),
            QStringLiteral("M6JYOMEI.DB"), QStringLiteral("M9KIS.DB"),   QStringLiteral("M6KOM.DB"),
            QStringLiteral("M8PRH.db"),   QStringLiteral("M10SYA.db"),   QStringLiteral("M6TANI.DB"),
            QStringLiteral("M8TIS.DB"),   QStringLiteral("M10TNT.DB"),   QStringLiteral("M7HINCD.DB"),
            QStringLiteral("M8GRP.DB"),   QStringLiteral("M8MBC.DB"),    QStringLiteral("M10Rki.db")};
}

void RebuildTableIndexes(TFrmDbm& dbm, const QString& tableFile, const QString& scratchFolder) {
    db::Database& masters = dbm.DbTbl;
    // Without a catalogue definition there are no keys to rebuild with, so the call throws before
    // anything changes.
    const db::TableDef* catalogue = schema::FindTableDef(tableFile);
    if (!catalogue) throw Error(QStringLiteral("テーブル %1 の定義がありません。").arg(tableFile));
    if (!masters.TableExists(tableFile)) {
        db::Table missing(masters, tableFile);
        missing.Open();  // raises the layer's error naming the table
    }
    const QString target = masters.TablePath(tableFile);
    const QString fileName = QFileInfo(target).fileName();
    // The new table keeps the existing file's fields, but takes the catalogue's primary key and
    // indexes in place of its own.
    db::TableDef def = masters.Definition(fileName);
    def.fileName = fileName;
    def.primaryKey = catalogue->primaryKey;
    def.indexes = catalogue->indexes;

    if (!QDir().mkpath(scratchFolder))
        throw Error(QStringLiteral("フォルダ %1 を作成できません。").arg(scratchFolder));
    const QString rebuilt = IncludeTrailingDelimiter(scratchFolder) + fileName;
    try {
        // The rows are copied by field name into the scratch file inside one transaction. Any
        // failure, such as a unique key violation on Post, removes the partial file and rethrows,
        // so the master file is untouched.
        db::Database scratch(scratchFolder, db::Durability::Scratch);
        scratch.CreateTable(def);
        db::Table source(masters, fileName);
        db::Table copy(scratch, fileName);
        source.Open();
        copy.Open();
        db::Database::Transaction work(scratch);
        for (source.First(); !source.Eof(); source.Next()) {
            copy.Append();
            for (db::Field* field : source.Fields())
                copy.FieldByName(field->FieldName()).SetValue(field->Value());
            copy.Post();
        }
        work.Commit();
    } catch (...) {
        QFile::remove(rebuilt);
        throw;
    }
    // The new file goes beside the old one first, so that the last step is a
    // rename inside one folder.
    const QString aside = target + QStringLiteral(".%1.rebuild.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(aside);
    if (!QFile::copy(rebuilt, aside)) {
        QFile::remove(rebuilt);
        throw Error(QStringLiteral("テーブル %1 を置き換えられません。").arg(fileName));
    }
    QFile::remove(rebuilt);
    // The old table is deleted only once the rebuilt copy sits beside it. If the rename then
    // fails, the error names the aside path, where the rebuilt rows still are.
    masters.DeleteTable(fileName);
    if (!QFile::rename(aside, target))
        throw Error(QStringLiteral("テーブル %1 を置き換えられません。\r\n%2").arg(fileName, aside));
}

bool MasterIndexRepair(TFrmDbm& dbm, bool estimateWindowsOpen, const std::function<void()>& closeMainWindow) {
    if (estimateWindowsOpen) {
        showWarning(kEstimatesOpen);
        return false;
    }
    if (!askYes(QStringLiteral("\r\nマスタファイルのインデックスを修復し、ネモリアを終了します。処理を行いますか？")))
        return false;
    dbm.SessionTableClose(1);
    // The first error ends the loop and leaves the remaining tables as they were. It is held so
    // that the closing message and closeMainWindow still run before it is raised.
    std::exception_ptr failure;
    try {
        requireTableFolder(dbm.GetAliasPath(QStringLiteral("NMRATBL8")));
        for (const QString& table : indexRepairTables()) RebuildTableIndexes(dbm, table, dbm.PrivateDir(1));
    } catch (...) {
        failure = std::current_exception();
    }
    information(QStringLiteral("\r\n修復処理終了。\r\nネモリアを終了します。"));
    if (closeMainWindow) closeMainWindow();
    if (failure) std::rethrow_exception(failure);
    return true;
}

// ---------------------------------------------------------------------------
// Master copy

void MasterCopy(TFrmDbm& dbm, const std::function<QDateTime()>& now) {
    // Restore reopens TblHsy on every way out, including early returns and exceptions, but only if
    // it was open before. Errors from reopening are swallowed so they cannot replace a pending
    // exception.
    const bool kindsOpen = dbm.TblHsy.Active();
    dbm.TblHsy.Close();
    struct Restore {
        TFrmDbm& dbm;
        bool open;
        ~Restore() {
            try {
                if (open) dbm.TblHsy.Open();
            } catch (...) {
            }
        }
    } restore{dbm, kindsOpen};

    QString folder = IniSettings::HbkDir();
    if (folder.isEmpty()) folder = ProgramDir();
    // The base path is kept without a trailing delimiter so that "/h" and "/m" plus a stamp can be
    // appended. The confirmation still shows the folder as set.
    const QString base = ExcludeTrailingDelimiter(folder);
    if (!QFileInfo(base).isDir()) {
        showWarning(QStringLiteral("退避先フォルダが見つかりません。初期設定の品名退避フォルダを確認してください。"));
        return;
    }
    messages().beep();
    if (showMessage(QStringLiteral("品名、分類、セット品番、各種マスタファイルを退避フォルダにコピーします。\r\nコピー先 ") +
                        folder,
                    MsgIcon::Information, MsgButtons::OkCancel) != MsgResult::Ok)
        return;

    const QStringList itemFiles =
        matchTableFiles(dbm.GetAliasPath(QStringLiteral("NMRAHIN8")),
                        {QStringLiteral("m*h*.*"), QStringLiteral("hin.*")}, itemMasterTableFiles());
    // now() is called once per folder. If a second passes between the two copies, the "h" and "m"
    // folders carry different stamps.
    copyInto(itemFiles, base + QStringLiteral("/h") + now().toString(kStamp));
    const QStringList masterFiles = matchTableFiles(
        dbm.GetAliasPath(QStringLiteral("NMRATBL8")),
        {QStringLiteral("*6*.*"), QStringLiteral("*7*.*"), QStringLiteral("*8*.*"), QStringLiteral("*9*.*"),
         QStringLiteral("*10*.*")},
        masterTableFiles());
    copyInto(masterFiles, base + QStringLiteral("/m") + now().toString(kStamp));
    information(QStringLiteral("ファイルのコピーが終了しました。コピー先\r\n") + base);
}

// ---------------------------------------------------------------------------
// Backup copies of estimates

QStringList backupCopies(const QString& backupDir) {
    // A blank or whitespace-only setting, or a folder that does not exist, gives an empty list.
    if (backupDir.trimmed().isEmpty() || !QFileInfo(backupDir).isDir()) return {};
    // Hidden files are listed too, sorted by name; only names starting with "~=" are kept.
    const QStringList entries = QDir(backupDir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList copies;
    for (const QString& entry : entries)
        if (entry.startsWith(QStringLiteral("~="))) copies << entry;
    return copies;
}

}  // namespace nm
