// The default data folder, the installer stand-in and folder helpers.
#include "app/data_folders.h"

#include "platform/app_paths.h"
#include "platform/db/session.h"
#include "platform/errors.h"
#include "platform/settings/ini_settings.h"
#include "platform/settings/registry.h"
#include "platform/settings/registry_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace nm {

namespace {
// A function-local static exists on first use whatever the order of static initialisation; it
// stays an empty function until SetDefaultLayoutWriter is called.
DefaultLayoutWriter& layoutWriter() {
    static DefaultLayoutWriter writer;
    return writer;
}
}  // namespace

void SetDefaultLayoutWriter(DefaultLayoutWriter writer) { layoutWriter() = std::move(writer); }

QString AliasConfigPath() { return ProgramDir() + QStringLiteral("aliases.ini"); }

QString DefaultDataFolder() {
    // A non-empty NM_DATA_DIR wins; a relative value is resolved against the current directory and
    // cleaned, so "data/../nm" becomes "<cwd>/nm/".
    const QString fromEnvironment = qEnvironmentVariable("NM_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return IncludeTrailingDelimiter(QDir::cleanPath(QDir(fromEnvironment).absolutePath()));
    return IncludeTrailingDelimiter(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/Nemoria"));
}

void InstallDataFolder(db::Session& aliases, const QString& dataFolder) {
    const QString root = IncludeTrailingDelimiter(dataFolder);
    // mkpath also succeeds on a folder that already exists, which keeps a rerun harmless. A
    // failure throws before any alias or registry value is written, since all folders are made
    // first.
    const auto make = [&](const QString& subfolder) {
        const QString folder = root + subfolder + QLatin1Char('/');
        if (!QDir().mkpath(folder))
            throw Error(QStringLiteral("データフォルダを作成できません。\r\n") + folder);
        return folder;
    };
    const QString settings = make(kSettingsSubfolder);
    const QString masters = make(kMastersSubfolder);
    const QString itemMaster = make(kItemMasterSubfolder);
    const QString estimates = make(kEstimatesSubfolder);
    const QString layouts = make(kLayoutsSubfolder);
    const QString masterBackup = make(kMasterBackupSubfolder);
    if (layoutWriter()) {
        const QStringList names = layoutWriter()(layouts);
        // Slots run from 1 to the smaller of the name count and 10, and only empty slots are
        // filled: 12 names fill at most slots 1 to 10, and 3 names at most slots 1 to 3.
        for (int slot = 1; slot <= names.size() && slot <= 10; ++slot)
            if (IniSettings::ReportFile(slot).isEmpty()) IniSettings::SetReportFile(slot, names[slot - 1]);
    }

    aliases.AddAlias(QStringLiteral("NMRAINI8"), settings);
    aliases.AddAlias(QStringLiteral("NMRATBL8"), masters);
    const QString key = gRegKey + QLatin1Char('\\') + gRegVer;
    Registry::WriteString(key, QStringLiteral("HinDir"), itemMaster);
    Registry::WriteString(key, QStringLiteral("DatDir"), estimates);
    Registry::WriteString(key, QStringLiteral("HbkDir"), masterBackup);
    Registry::WriteString(key, QStringLiteral("RepDir"), layouts);
}

bool IsUsableDataFolder(const QString& folder) {
    // A name longer than the system takes (a damaged setting) is no folder.
    constexpr qsizetype kPathMax = 4096;
    // A name of 4096 UTF-16 units or more is refused before the file system is asked.
    if (folder.size() >= kPathMax)
        return false;
    const QString path = ExcludeTrailingDelimiter(folder);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A missing path is not a directory. canonicalFilePath resolves symbolic links, so a link that
    // leads to "/" is refused as well.
    return info.isDir() && info.canonicalFilePath() != QStringLiteral("/");
}

bool MakeHiddenFolder(const QString& folder) {
    const QString path = ExcludeTrailingDelimiter(folder);
    if (!QDir().mkpath(path))
        return false;
    const QFileInfo info(path);
    const QString listFile = info.absolutePath() + QStringLiteral("/.hidden");
    QStringList names;
    QFile existing(listFile);
    // A missing or unreadable list starts empty, so the file is created holding just this name.
    if (existing.open(QIODevice::ReadOnly))
        names = QString::fromUtf8(existing.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An already-listed name returns without rewriting the file, so repeated calls add no
    // duplicates.
    if (names.contains(info.fileName()))
        return true;
    names << info.fileName();
    QSaveFile out(listFile);
    // QSaveFile replaces the list only on commit, so an interrupted write leaves the old list
    // whole. The result is true even when the list cannot be written, because the folder itself
    // exists.
    if (out.open(QIODevice::WriteOnly)) {
        out.write((names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        out.commit();
    }
    return true;
}

}  // namespace nm
