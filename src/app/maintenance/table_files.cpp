// Wildcard patterns of the maintenance commands, kept to the system's tables.
#include "app/maintenance/table_files.h"

#include "app/schema/catalogue.h"
#include "app/schema/work_tables.h"
#include "platform/app_paths.h"
#include "platform/errors.h"
#include "platform/shell_files.h"

#include <QDir>
#include <QFileInfo>

namespace nm {

namespace {

// Collects each definition's file name, in the catalogue's order.
QStringList fileNamesOf(const std::vector<const db::TableDef*>& defs) {
    QStringList names;
    for (const db::TableDef* def : defs) names << def->fileName;
    return names;
}

}  // namespace

QString requireTableFolder(const QString& folder) {
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty()) throw Error(QStringLiteral("フォルダが設定されていません。"));
    const QFileInfo info(trimmed);
    // The check runs on the trimmed text. For example, " /data/ini " is accepted as "/data/ini",
    // while "/" is refused as the root and "ini" as relative.
    if (!info.isAbsolute() || QDir(trimmed).isRoot() || !info.isDir())
        throw Error(QStringLiteral("フォルダ %1 が見つかりません。").arg(trimmed));
    // The trailing delimiter lets callers append entry names directly.
    return IncludeTrailingDelimiter(trimmed);
}

bool belongsToTable(const QString& fileName, const QString& tableFile) {
    if (fileName.compare(tableFile, Qt::CaseInsensitive) == 0) return true;
    if (!fileName.startsWith(tableFile, Qt::CaseInsensitive)) return false;
    // For example, with table "M9FUK.DB", the file "M9FUK.DB-wal" leaves "-wal" and belongs to it.
    // "m9fuk.db.1234.rebuild.tmp" leaves ".1234.rebuild.tmp" and belongs. "M9FUK.DBX" leaves "x"
    // and does not.
    const QString rest = fileName.mid(tableFile.size()).toLower();
    return rest == QStringLiteral("-journal") || rest == QStringLiteral("-wal") || rest == QStringLiteral("-shm") ||
           (rest.startsWith(u'.') && rest.endsWith(QStringLiteral(".tmp")));
}

QString tableOfFile(const QString& fileName, const QStringList& tables) {
    for (const QString& table : tables)
        if (belongsToTable(fileName, table)) return table;
    return {};
}

QStringList matchTableFiles(const QString& folder, const QStringList& patterns, const QStringList& tables) {
    const QString dir = requireTableFolder(folder);
    QStringList found;
    // Hidden and system files are listed as well, so that journal files are seen. Only direct
    // entries of the folder are listed, sorted by name.
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        // A file of no listed table is skipped before any pattern is tried. A file that several
        // patterns match is added once.
        if (tableOfFile(entry, tables).isEmpty()) continue;
        for (const QString& pattern : patterns)
            if (MatchesWildcard(entry, pattern)) {
                found << dir + entry;
                break;
            }
    }
    return found;
}

QStringList workTableFiles() {
    QStringList names;
    for (const db::TableDef& def : schema::WorkTables()) names << def.fileName;
    return names;
}

QStringList masterTableFiles() { return fileNamesOf(schema::TablesOf(schema::DatabaseKind::Masters)); }

QStringList itemMasterTableFiles() { return fileNamesOf(schema::TablesOf(schema::DatabaseKind::ItemMaster)); }

}  // namespace nm
