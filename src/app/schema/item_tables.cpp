// Definitions of the item-master tables, as a new item master is created in
// a folder: items with the primary index on fCD, the case-insensitive
// index "ix2" on the part number and indexes on the price-book codes, classes keyed by code, and set rows keyed
// by set item and line with the index "fHinCD" on the component.
#include "app/schema/item_tables.h"

#include "app/schema/field_helpers.h"

namespace nm::schema {

namespace {

db::TableDef Items()
{
    db::TableDef t;
    t.fileName = "M9HINMEI.DB";
    t.fields = {
        Long("fCD"), Alpha("fHinban", 64), Alpha("fMei", 80),
        Number("fHinSu1"),  // quantity per item, used by set items
        Alpha("fTani", 4),
        Number("fTanka"), Number("fGenka"), Number("fTeika"),
        Number("fKake1"), Number("fKake2"), Number("fKake3"), Number("fKake4"), Number("fKake5"),
        Short("fHinsyu"),
        Alpha("fSetFlg", 1),  // "1" set item, "2" component of a set
        Short("fRi1"), Short("fRi2"), Number("fHokyu"),
        Alpha("fURL", 128),
        Blob("fImage", 1),  // JPEG picture
        Alpha("fTiiki", 20), Alpha("fExpCD1", 32), Alpha("fExpCD2", 18),
        Long("fColor"),  // font colour of an item added by the automatic master
        // Carried along by copies and undo; not edited by this program.
        Alpha("fType1", 1), Short("fLMode"), Short("fPen"), Short("fLine"), Short("fClip"),
        Alpha("fSymbol", 8),
    };
    t.primaryKey = Keys("fCD");
    // The price-book codes: the imports find an item by its code.
    t.indexes = {Index("ix2", "fHinban", kCaseInsensitive), Index("fExpCD1", "fExpCD1"), Index("fExpCD2", "fExpCD2")};
    return t;
}

db::TableDef Classes()
{
    db::TableDef t;
    t.fileName = "M9HIMST.DB";
    t.fields = {Short("fCD"), Short("fHinsyu"), Alpha("fMei", 100)};
    t.primaryKey = Keys("fCD");
    return t;
}

db::TableDef SetRows()
{
    db::TableDef t;
    t.fileName = "M9HINSET.DB";
    t.fields = {
        Long("fCD"),      // the set item
        Short("fGyo"),    // line 1..n within the set
        Long("fHinCD"),   // the component
        Number("fbai"),   // quantity per set; 0 when fKu1 is 1
        Long("foCD"), Long("foHinCD"),
        Short("fKu1"),    // 0 quantity entered, 1 quantity taken from the component
    };
    t.primaryKey = Keys("fCD;fGyo");
    t.indexes = {Index("fHinCD", "fHinCD")};
    return t;
}

}  // namespace

const std::vector<db::TableDef>& ItemTables()
{
    static const std::vector<db::TableDef> tables = {Items(), Classes(), SetRows()};
    return tables;
}

}  // namespace nm::schema
