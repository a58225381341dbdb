// Creation of the tables a data folder lacks, with their default rows, so
// that a fresh folder works on first start and a folder missing one table
// (deleted by hand, or added by a later version) gets it back without losing
// the rows of the others.
//
// A table that gets rows is built whole in a staging folder inside the data
// folder and then linked into place under its own name: a start killed at
// any moment leaves either no table (the next start builds it again) or the
// table with all its rows, never an empty one that no later start would fill.
#include "app/schema/catalogue.h"
#include "app/schema/default_rows.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace nm::schema {

namespace {

std::function<void(const QString&, CreationStep)>& stepHook() {
    static std::function<void(const QString&, CreationStep)> hook;
    return hook;
}

void reached(const QString& fileName, CreationStep step) {
    if (stepHook()) stepHook()(fileName, step);
}

const QString kStagingFolder = QStringLiteral(".staging/");

void InsertRows(db::Database& database, const QString& fileName, const std::vector<DefaultRow>& rows)
{
    std::vector<const DefaultRow*> own;
    for (const DefaultRow& row : rows) {
        if (row.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            own.push_back(&row);
    }
    if (own.empty())
        return;
    db::Table table(database, fileName);
    table.Open();
    db::Database::Transaction transaction(database);
    for (const DefaultRow* row : own) {
        table.Append();
        for (const auto& [field, value] : row->values)
            table.FieldByName(field).SetValue(value);
        table.Post();
    }
    transaction.Commit();
}

const TableFiller* FillerOf(const TableFillers& fillers, const QString& fileName)
{
    for (const auto& [name, fill] : fillers)
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return &fill;
    return nullptr;
}

bool HasDefaultRows(const std::vector<DefaultRow>& rows, const QString& fileName)
{
    for (const DefaultRow& row : rows)
        if (row.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void RemoveStaged(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Builds the table with its rows in the staging folder, then gives it its
// name in the data folder in one step (a hard link, which never replaces a
// table that appeared meanwhile).
void CreateFilled(db::Database& database, const db::TableDef& def, const std::vector<DefaultRow>& rows,
                  const TableFiller* fill)
{
    const QString staging = database.Folder() + kStagingFolder;
    const QString fail = QStringLiteral("テーブル %1 を作成できません。").arg(def.fileName);
    if (!QDir().mkpath(staging))
        throw Error(fail + QStringLiteral("\n") + staging);
    const QString staged = staging + def.fileName;
    RemoveStaged(staged);  // a leftover of an interrupted start
    {
        db::Database stage(staging, db::Durability::Durable);
        stage.CreateTable(def);
        reached(def.fileName, CreationStep::Staged);
        InsertRows(stage, def.fileName, rows);
        if (fill) {
            db::Table table(stage, def.fileName);
            (*fill)(table);
            table.Close();
        }
    }
    reached(def.fileName, CreationStep::Filled);
    const QString target = database.TablePath(def.fileName);
    const int linked = ::link(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData());
    const int linkError = errno;
    RemoveStaged(staged);
    if (linked != 0 && linkError != EEXIST)
        throw Error(fail + QStringLiteral("\n") + target);
    SyncFolder(database.Folder());
    QDir().rmdir(staging);
    reached(def.fileName, CreationStep::Placed);
}

}  // namespace

void CreateMissingTables(db::Database& database, DatabaseKind kind, const QString& itemMasterFolder,
                         const TableFillers& fillers)
{
    const std::vector<DefaultRow> rows = DefaultRows(kind, itemMasterFolder);
    for (const db::TableDef* table : TablesOf(kind)) {
        if (database.TableExists(table->fileName))
            continue;
        const TableFiller* fill = FillerOf(fillers, table->fileName);
        if (fill || HasDefaultRows(rows, table->fileName))
            CreateFilled(database, *table, rows, fill);
        else
            database.CreateTable(*table);
    }
}

void SetCreationStepHookForTesting(std::function<void(const QString& fileName, CreationStep step)> hook)
{
    stepHook() = std::move(hook);
}

}  // namespace nm::schema
