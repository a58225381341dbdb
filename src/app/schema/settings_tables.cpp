// Definitions of the settings tables of the settings database.
//
// The settings row M10drv.DB holds codes and modes as one-character texts
// ("1" 四捨五入 ...), as the options dialog stores them, numbers of items,
// kinds and days as integers, colours as 32-bit integers and bold flags as
// logicals. Runs that are reached by position (line-kind colours, expense
// ranges, labour prices) are kept consecutive.
#include "app/schema/settings_tables.h"

#include "app/schema/field_helpers.h"

namespace nm::schema {

namespace {

// Line kinds in the order of the options dialog's colour list.
const int kLineKinds[kLineKindColourCount] = {1, 2, 3, 4, 5, 6, 7, 8, 11};

void AddLineKindRun(std::vector<db::FieldDef>& fields, const QString& prefix, db::FieldType type)
{
    for (int kind : kLineKinds)
        fields.push_back({prefix + QString::number(kind), type, 0});
}

db::TableDef Settings()
{
    db::TableDef t;
    t.fileName = "M10drv.DB";
    t.fields = {
        // Tax and output defaults.
        Short("fZRitsu"), Alpha("fZHasu", 1), Alpha("fZSyori", 1), Alpha("fJyun", 1),
        Short("fSyaCD"),
        // Default calendar: era name, era offset, era letter ("0" Western).
        Alpha("fNengo", 4), Short("fWa"), Alpha("fRekiKu", 1),
        Short("fBkDay"),
        // Rounding-adjustment line: item kind and item code.
        Short("fHaHin"), Long("fHaHinCD"),
        // Decimals and modes.
        Alpha("fSuSyo", 1), Alpha("fTanSyo", 1), Alpha("fKouRen", 1), Alpha("fTaniMd", 1),
        Alpha("fSuHa", 1), Alpha("fKinHa", 1), Alpha("fGSyori", 1), Alpha("fYusen", 1),
        // Code and kind set on lines entered without a code.
        Long("fAHinCD"), Short("fAHsyCD"),
        // Unit-price rounding per price band (index of the band's list).
        Short("fTHasu1"), Short("fTHasu2"), Short("fTHasu3"), Short("fTHasu4"), Short("fTHasu5"),
        Short("fTHasu6"),
        Alpha("fTanStr", 12), Alpha("fKinStr", 12),
        // Detail fields not overwritten from the item master (comma text).
        Alpha("fOffHin", 255), Short("fOffHSW"),
        Alpha("fBunMei1", 20), Alpha("fBunMei2", 20), Alpha("fBunMei3", 20), Alpha("fBunMei4", 20),
    };
    for (int range = 1; range <= kExpenseRangeCount; ++range) {
        t.fields.push_back(Long("fBunS" + QString::number(range)));
        t.fields.push_back(Long("fBunE" + QString::number(range)));
    }
    // Default labour prices A-E, copied as text into the header's fRoumu1-5.
    for (int n = 1; n <= 5; ++n)
        t.fields.push_back(Alpha("fRou" + QString::number(n), 6));
    t.fields.push_back(Alpha("fFName", 32));
    t.fields.push_back(Short("fFSize"));
    AddLineKindRun(t.fields, "fMCol", db::FieldType::Long);
    AddLineKindRun(t.fields, "fMBCol", db::FieldType::Long);
    AddLineKindRun(t.fields, "fMBold", db::FieldType::Logical);
    t.fields.push_back(Long("fAColor"));
    for (int n = 1; n <= 5; ++n)
        t.fields.push_back(Alpha("fMeiPat" + QString::number(n), 32));
    // Current item master (fCD of M9hink.DB) and the composite-price
    // formula constants L and M.
    t.fields.push_back(Short("fHikCD"));
    t.fields.push_back(Number("fFLSu1"));
    t.fields.push_back(Number("fFMSu1"));
    // A one-row table needs no key.
    return t;
}

db::TableDef ItemMasterFolders()
{
    db::TableDef t;
    t.fileName = "M9hink.DB";
    t.fields = {Short("fCD"), Alpha("fMei", 32), Alpha("fPath", 255)};
    t.primaryKey = Keys("fCD");
    return t;
}

// The other product's item kind mapped to one of this program's seven
// expense kinds.
db::TableDef ExpenseMap()
{
    db::TableDef t;
    t.fileName = "M10GtoN.DB";
    t.fields = {Long("fCD"), Long("fSubCD")};
    t.primaryKey = Keys("fCD");
    return t;
}

db::TableDef PriceBookUnits()
{
    db::TableDef t;
    t.fileName = "TaniTbl.db";
    t.fields = {Short("fCD"), Alpha("fTan", 4)};
    t.primaryKey = Keys("fCD");
    return t;
}

}  // namespace

const std::vector<db::TableDef>& SettingsTables()
{
    static const std::vector<db::TableDef> tables = {
        Settings(), ItemMasterFolders(), ExpenseMap(), PriceBookUnits(),
    };
    return tables;
}

}  // namespace nm::schema
