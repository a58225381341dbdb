// Item master folders without widgets; see item_master_folders.h.
#include "app/masters/folders/item_master_folders.h"

#include "app/schema/catalogue.h"
#include "app/schema/item_tables.h"
#include "platform/app_paths.h"
#include "platform/cp932.h"
#include "platform/db/database.h"
#include "platform/errors.h"
#include "platform/shell_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nm {

namespace {

FieldRule folderRule(const char* field, const char* label, const char* hint, std::optional<double> low,
                     std::optional<double> high, bool required, bool keepEditor, InputMode input) {
    // Positional initialisation in FieldRule's member order, with an empty format and the width
    // left at 0, the default.
    return FieldRule{QString::fromUtf8(field), QString::fromUtf8(label), QString(), low, high, required,
                     QString::fromUtf8(hint), keepEditor, input};
}

// The stems of the three tables: their companions share the name.
const QStringList& tableStems() {
    static const QStringList stems = {QStringLiteral("M9HINMEI"), QStringLiteral("M9HIMST"),
                                      QStringLiteral("M9HINSET")};
    return stems;
}

// The files of the folder that belong to the item master (file names only).
QStringList ownFileNames(const QString& folder) {
    // One pattern "STEM.*" per table catches each table with its companions, such as
    // "M9HINMEI.PX". The grid layout and "hinload*.*" complete the list.
    QStringList patterns;
    for (const QString& stem : tableStems()) patterns << stem + QStringLiteral(".*");
    patterns << kItemColumnsFile << QStringLiteral("hinload*.*");
    QStringList out;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries)
        for (const QString& pattern : patterns)
            if (MatchesWildcard(entry, pattern)) {
                out << entry;
                break;
            }
    return out;
}

// The files of the source that a copy brings: the tables and the import
// settings (never the grid layout, nor a journal).
QStringList copiedFileNames(const QString& folder) {
    QStringList out;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        bool table = false;
        for (const QString& stem : tableStems())
            if (entry.compare(stem + QStringLiteral(".DB"), Qt::CaseInsensitive) == 0) table = true;
        if (table || MatchesWildcard(entry, QStringLiteral("hinload*.*"))) out << entry;
    }
    return out;
}

const QString kCopyFailed = QStringLiteral("品名マスタのコピーに失敗しました。");

}  // namespace

const FieldRules& FolderFieldRules() {
    // fCD is required and limited to 1 to 9999. The name and the path keep the editor open in
    // their column.
    static const FieldRules rules = {
        folderRule("fCD", "コード", "品名マスタ番号（数字４桁以内 重複はできません。）", 1, 9999, true, false,
                   InputMode::Alphanumeric),
        folderRule("fMei", "名  称", "マスタ名称（全角１６文字以内）", {}, {}, false, true, InputMode::Hiragana),
        folderRule("fPath", "パス情報", "品名マスタのパス情報（２５５文字以内）", {}, {}, false, true,
                   InputMode::Alphanumeric),
    };
    return rules;
}

QString CanonicalFolder(const QString& folder) {
    // A blank path gives an empty string, and SameFolder treats that as never equal to anything.
    if (folder.trimmed().isEmpty()) return {};
    const QFileInfo info(folder);
    QString path = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so such a folder is only made
    // absolute and cleaned, without resolving links.
    if (path.isEmpty()) path = QDir::cleanPath(info.absoluteFilePath());
    return IncludeTrailingDelimiter(path);
}

bool SameFolder(const QString& a, const QString& b) {
    const QString x = CanonicalFolder(a);
    // Two blank folders are not the same folder, because an empty first result already yields
    // false.
    return !x.isEmpty() && x == CanonicalFolder(b);
}

QString FolderPathProblem(const QString& path) {
    // The characters are checked before the length, so a path with both problems reports the
    // unstorable character.
    const QString bad = cp932::firstUnstorable(path);
    if (!bad.isEmpty())
        return QStringLiteral("パス情報に使用できない文字 '%1' が含まれています。").arg(bad);
    // The limit is in CP932 bytes, not characters. A full-width character takes two bytes, so 128
    // of them already exceed 255.
    if (cp932::byteLength(path) > 255) return QStringLiteral("パス情報は２５５文字以内で入力してください。");
    return {};
}

bool FolderHasFile(const QString& folder, const QString& fileName) {
    if (folder.isEmpty()) return false;
    // The exact spelling is tried first. The listing below finds the file under another case on a
    // file system that tells case apart.
    if (QFileInfo(IncludeTrailingDelimiter(folder) + fileName).isFile()) return true;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString MissingTablesWarning(const QString& folder) {
    if (!FolderHasFile(folder, kItemTableFile))
        return QStringLiteral("品名マスタが見つかりません。'") + folder + kItemTableFile + QStringLiteral("'");
    if (!FolderHasFile(folder, kClassTableFile))
        return QStringLiteral("品名分類ファイルが見つかりません。'") + folder + kClassTableFile + QStringLiteral("'");
    return {};
}

QStringList ItemMasterFiles(const QString& folder) {
    const QString base = IncludeTrailingDelimiter(folder);
    QStringList out;
    for (const QString& name : ownFileNames(folder)) out << base + name;
    return out;
}

bool TrashItemMasterFiles(const QString& folder) {
    bool ok = true;
    // A failed move does not stop the loop. Every file is attempted, and the result is false if
    // any one of them failed.
    for (const QString& path : ItemMasterFiles(folder))
        if (!MoveToTrash(path)) ok = false;
    return ok;
}

void CreateItemMasterTables(db::Database& folder) {
    for (const db::TableDef& def : schema::ItemTables()) folder.CreateTable(def);
}

void EnsureItemMasterIndexes(db::Database& folder) {
    for (const db::TableDef& def : schema::ItemTables())
        if (def.fileName != kSetTableFile || folder.TableExists(def.fileName)) folder.EnsureIndexes(def);
}

QString CopyItemMaster(const QString& source, const QString& destination) {
    // This is checked first, so copying a folder onto itself neither creates nor trashes anything.
    if (SameFolder(source, destination))
        return QStringLiteral("コピー元とコピー先に同じフォルダが指定されています。");
    const QString from = IncludeTrailingDelimiter(source);
    const QString to = IncludeTrailingDelimiter(destination);
    if (!QDir().mkpath(to)) return kCopyFailed + QStringLiteral("\r\n") + to;
    // The copies are made and given their indexes in a scratch folder inside
    // the destination (the same file system, so they move in by renaming).
    QTemporaryDir staging(to + QStringLiteral(".nmcopy-XXXXXX"));
    if (!staging.isValid()) return kCopyFailed + QStringLiteral("\r\n") + to;
    const QString staged = IncludeTrailingDelimiter(staging.path());
    const QStringList names = copiedFileNames(from);
    // A failed copy returns at once, naming the source file; the destination has not been touched
    // yet.
    for (const QString& name : names)
        if (!QFile::copy(from + name, staged + name)) return kCopyFailed + QStringLiteral("\r\n") + from + name;
    try {
        // The database lives only inside the try block, so it is closed before the staged files
        // are renamed.
        db::Database copies(staged, db::Durability::Durable);
        EnsureItemMasterIndexes(copies);
    } catch (const std::exception& e) {
        return kCopyFailed + QStringLiteral("\r\n") + QString::fromUtf8(e.what());
    }
    // Then the destination's own files go to the trash and the copies take
    // their place.
    if (!TrashItemMasterFiles(to)) return kCopyFailed + QStringLiteral("\r\nコピー先の品名マスタを削除できません。");
    for (const QString& name : names)
        if (!QFile::rename(staged + name, to + name)) return kCopyFailed + QStringLiteral("\r\n") + to + name;
    return {};
}

}  // namespace nm
