// Finding and locking the work folder, reading the tool's settings.
#include "migrate/tool_start.h"

#include "platform/app_paths.h"
#include "platform/errors.h"
#include "platform/settings/ini_file.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace nm::migrate {

namespace {

const QString kSection = QStringLiteral("PATH");
const QString kKey = QStringLiteral("AliasIni");
const QString kDrv = QStringLiteral("M10drv.DB");

// Where the folder comes from, for every message of the start.
QString origin(const QString& iniFile) {
    return QStringLiteral("\r\n設定ファイル: ") + iniFile + QStringLiteral("\r\nセクション: [") + kSection +
           QStringLiteral("]  キー: ") + kKey;
}

}  // namespace

ToolStart StartTool(const QString& iniFile) {
    if (!QFileInfo(iniFile).isFile())
        throw Error(QStringLiteral("\r\nネモリアの設定ファイルがありません。") + origin(iniFile));
    const IniFile ini(iniFile);
    const QString folder = ExcludeTrailingDelimiter(ini.ReadString(kSection, kKey, QString()));
    if (folder.isEmpty())
        throw Error(QStringLiteral("\r\nネモリアの作業フォルダが設定されていません。") + origin(iniFile));
    if (!QFileInfo(folder).isDir())
        throw Error(QStringLiteral("\r\nネモリアの作業フォルダが見つかりません。\r\n") + folder + origin(iniFile));

    ToolStart start;
    start.workFolder = IncludeTrailingDelimiter(folder);
    start.tables = std::make_unique<ConvTables>(start.workFolder);
    if (!start.tables->DB1.TableExists(kDrv))
        throw Error(QStringLiteral("\r\nネモリアの設定テーブルが見つかりません。\r\n") + start.workFolder + kDrv +
                    origin(iniFile));
    // The lock before any table is opened: a running NM101 keeps the folder.
    // NM101 starts the tool as it ends: the ending NM101 may hold the folder
    // a moment longer (longer on a busy machine), which the tool waits for
    // before it refuses.
    DataFolderLock taken = LockDataFolder(folder, QStringLiteral("NMMigrate"));
    for (const QDeadlineTimer grace(10000); !taken.lock && taken.result == FolderLock::Result::Held &&
                                            !grace.hasExpired();) {
        QThread::msleep(100);
        taken = LockDataFolder(folder, QStringLiteral("NMMigrate"));
    }
    if (!taken.lock) throw Error(taken.refusal);
    start.lock = std::move(taken.lock);

    db::Table& drv = start.tables->TblDrv;
    drv.Open();
    start.gKinHa = drv.FieldByName(QStringLiteral("fKinHa")).AsString().trimmed().toInt();
    start.gGenKei = drv.FieldByName(QStringLiteral("fGSyori")).AsString().trimmed().toInt();
    return start;
}

}  // namespace nm::migrate
