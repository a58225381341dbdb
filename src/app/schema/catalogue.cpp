// Lookup over the table definitions of the three databases.
#include "app/schema/catalogue.h"

#include "app/schema/import_tables.h"
#include "app/schema/item_tables.h"
#include "app/schema/master_tables.h"
#include "app/schema/settings_tables.h"
#include "app/schema/work_tables.h"

namespace nm::schema {

namespace {

void Append(std::vector<const db::TableDef*>& out, const std::vector<db::TableDef>& tables)
{
    // The stored pointers point into `tables`, so they stay valid only as long as that vector
    // lives.
    for (const db::TableDef& table : tables)
        out.push_back(&table);
}

// Search order of Locate: a file name present in more than one database resolves to the first kind
// listed here.
constexpr DatabaseKind kAllKinds[] = {DatabaseKind::WorkAndSettings, DatabaseKind::Masters,
                                      DatabaseKind::ItemMaster};

struct Found {
    const db::TableDef* table = nullptr;
    std::optional<DatabaseKind> kind;
};

// File names are compared as Paradox compares them: without regard to case.
Found Locate(const QString& fileName)
{
    // Each call rebuilds every database's table list and scans it linearly.
    for (DatabaseKind kind : kAllKinds) {
        for (const db::TableDef* table : TablesOf(kind)) {
            if (table->fileName.compare(fileName, Qt::CaseInsensitive) == 0)
                return {table, kind};
        }
    }
    // An unknown file gives a null table and an empty kind.
    return {};
}

}  // namespace

QString DatabaseName(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::WorkAndSettings:
        return "NMRAINI8";
    case DatabaseKind::Masters:
        return "NMRATBL8";
    case DatabaseKind::ItemMaster:
        return "NMRAHIN8";
    }
    // Reached only for a value outside the three enumerators, which gets an empty name.
    return {};
}

std::vector<const db::TableDef*> TablesOf(DatabaseKind kind)
{
    std::vector<const db::TableDef*> out;
    switch (kind) {
    case DatabaseKind::WorkAndSettings:
        Append(out, WorkTables());
        Append(out, SettingsTables());
        Append(out, ImportTables());
        break;
    case DatabaseKind::Masters:
        Append(out, MasterTables());
        break;
    case DatabaseKind::ItemMaster:
        Append(out, ItemTables());
        break;
    }
    return out;
}

const db::TableDef* FindTableDef(const QString& fileName)
{
    // FindTableDef and DatabaseOf each run a separate search.
    return Locate(fileName).table;
}

std::optional<DatabaseKind> DatabaseOf(const QString& fileName)
{
    return Locate(fileName).kind;
}

}  // namespace nm::schema
