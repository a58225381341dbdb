// Creation of the tables a data folder lacks, with their default rows, so
// that a fresh folder works on first start and a folder missing one table
// (deleted by hand, or added by a later version) gets it back without losing
// the rows of the others.
#include "app/schema/catalogue.h"
#include "app/schema/default_rows.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

namespace nm::schema {

namespace {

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

}  // namespace

void CreateMissingTables(db::Database& database, DatabaseKind kind, const QString& itemMasterFolder)
{
    const std::vector<DefaultRow> rows = DefaultRows(kind, itemMasterFolder);
    for (const db::TableDef* table : TablesOf(kind)) {
        if (database.TableExists(table->fileName))
            continue;
        database.CreateTable(*table);
        try {
            InsertRows(database, table->fileName, rows);
        } catch (...) {
            // A table without its default rows would never get them: the
            // next call only creates absent tables. Remove it so that the
            // next start tries again.
            database.DeleteTable(table->fileName);
            throw;
        }
    }
}

}  // namespace nm::schema
