// Definitions of the import tables. Each has the columns of the work table
// it is converted into (the import copies columns of equal name), followed by
// the other product's own columns that its file records carry.
#include "app/schema/import_tables.h"

#include "app/schema/field_helpers.h"
#include "app/schema/work_tables.h"

#include <stdexcept>

namespace nm::schema {

namespace {

db::TableDef WorkTableAs(const QString& workFile, const QString& fileName)
{
    for (const db::TableDef& table : WorkTables()) {
        if (table.fileName.compare(workFile, Qt::CaseInsensitive) == 0) {
            db::TableDef copy = CopyOf(table, fileName);
            copy.indexes.clear();
            return copy;
        }
    }
    throw std::logic_error("work table missing from the catalogue");
}

db::TableDef ImportHeader()
{
    db::TableDef t = WorkTableAs("M10KENMEI.DB", "P3KENMEI.DB");
    t.fields.push_back(Short("fTRKu"));
    t.fields.push_back(Alpha("fID", 10));
    return t;
}

db::TableDef ImportLines()
{
    db::TableDef t = WorkTableAs("M9MEISAI.DB", "P3MEISAI.DB");
    const std::vector<db::FieldDef> own = {
        Short("fTanKu"),
        Number("fMasTan2"), Number("fMasTan3"), Number("fMasTan4"), Number("fMasTan5"),
        Number("fHensu"),
        Alpha("fSiyo", 80),        // item details (仕様), joined to the name on import
        Long("fCKouNo"),           // construction item called by the line
        Alpha("fTanMei", 30),
        Alpha("fBuMei", 30),       // labour-rate name, becomes fKaMei0
        Alpha("fFukMei", 20), Alpha("fSikMei", 14),
        Number("fTHenKu"), Number("fTRitsu"), Number("fGHenKu"), Number("fGRitsu"),
        Short("fHirKu"),
        Short("fFTanCD"),
        Long("fZHsyCD"),           // item kind in the other product's numbering
    };
    t.fields.insert(t.fields.end(), own.begin(), own.end());
    return t;
}

}  // namespace

const std::vector<db::TableDef>& ImportTables()
{
    static const std::vector<db::TableDef> tables = {
        ImportHeader(),
        ImportLines(),
        WorkTableAs("M10KBN.DB", "P2KBN.DB"),
        WorkTableAs("M10RepName.DB", "P2RepName.DB"),
        WorkTableAs("M9memo.db", "P3Memo.DB"),
    };
    return tables;
}

}  // namespace nm::schema
