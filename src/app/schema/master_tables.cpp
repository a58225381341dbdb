// Definitions of the master tables. Every master is keyed by its code; the
// secondary indexes are those the program opens (customers by group, eras
// newest first).
#include "app/schema/master_tables.h"

#include "app/schema/field_helpers.h"

namespace nm::schema {

namespace {

db::TableDef Make(const QString& fileName, std::vector<db::FieldDef> fields, const QString& key,
                  std::vector<db::IndexDef> indexes = {})
{
    db::TableDef t;
    t.fileName = fileName;
    t.fields = std::move(fields);
    t.primaryKey = Keys(key);
    t.indexes = std::move(indexes);
    return t;
}

db::TableDef Customers()
{
    return Make("M8TIS.DB",
                {
                    Long("fTeiCD"), Alpha("fTei1", 64), Alpha("fTei2", 64), Alpha("fAdd1", 64),
                    Alpha("fAdd2", 64), Alpha("fTel1", 15), Alpha("fTel2", 15), Alpha("fYubin", 8),
                    Long("fTRitsu"),  // unit-price rate in per cent
                    Short("fHasu"),   // rounding of that rate
                    Long("fPNo"),
                    Short("fCD2"),    // customer group, 0 for none
                },
                "fTeiCD", {Index("ix2", "fCD2;fTeiCD")});
}

db::TableDef CustomerGroups()
{
    return Make("M8GRP.DB", {Short("fCD"), Alpha("fMei", 64)}, "fCD");
}

db::TableDef Persons()
{
    return Make("M10TNT.DB",
                {Long("fTanCD"), Alpha("fTMei", 20), Alpha("fTel", 15), Alpha("fMail", 32)},
                "fTanCD");
}

db::TableDef Remarks()
{
    return Make("M6BCO.DB", {Short("fBikCD"), Alpha("fBikou", 64)}, "fBikCD");
}

db::TableDef DetailRemarks()
{
    return Make("M8MBC.DB", {Short("fBikCD"), Alpha("fBikou", 30)}, "fBikCD");
}

db::TableDef Units()
{
    return Make("M6TANI.DB", {Short("fCode"), Alpha("fMei", 4)}, "fCode");
}

db::TableDef ConstructionItemNames()
{
    return Make("M6KOM.DB", {Short("fCD"), Alpha("fMei", 64)}, "fCD");
}

db::TableDef CompositePriceFormulas()
{
    return Make("M9FUK.DB",
                {
                    Short("fCD"), Alpha("fMei", 20),
                    Alpha("fSiki1", 60),  // composite unit price formula
                    Alpha("fSiki2", 60),  // composite cost formula
                    Short("fMaru1"), Short("fMaru2"),  // rounding digits; empty: settings apply
                },
                "fCD");
}

db::TableDef ItemKinds()
{
    return Make("M7HINCD.DB",
                {
                    Short("fCD"), Alpha("fMei", 30),
                    Short("fRi1"), Short("fRi2"),  // sundry material rates in per cent
                    Short("fFTanCD"),              // composite price formula (M9FUK.DB)
                    Alpha("fKakeMei1", 32), Alpha("fKakeMei2", 32), Alpha("fKakeMei3", 32),
                    Alpha("fKakeMei4", 32), Alpha("fKakeMei5", 32),
                    Number("fHokyu"),
                },
                "fCD");
}

db::TableDef CalculationFormulas()
{
    return Make("M9KIS.DB",
                {
                    Short("fCD1"),  // item kind of the formula item
                    Long("fCD2"),   // item code of the formula item
                    Alpha("fMei", 14),
                    Short("fSyuTai"),  // range kind 1 code range, 2 material, 3 expenses, 4 labour
                    Short("fHSyuS"), Short("fHSyuE"),
                    Long("fHinS1"), Long("fHinE1"), Long("fHinS2"), Long("fHinE2"),
                    Alpha("fSiki1", 36), Short("fMaru1"),
                    Alpha("fSiki2", 36), Short("fMaru2"),
                    Short("fKeiKu"), Short("fKeiKu2"),
                },
                "fCD1;fCD2");
}

// Codes 1 to 3 name the conditions of the print kinds 見積書, 請求書, その他.
db::TableDef ConditionNames()
{
    return Make("M6JYOMEI.DB",
                {
                    Short("fCD"), Alpha("fMei", 20),
                    Alpha("fMei1", 10), Alpha("fMei2", 10), Alpha("fMei3", 10),
                    Alpha("fMei4", 10), Alpha("fMei5", 10), Alpha("fMei6", 10),
                },
                "fCD");
}

// Column captions of printed detail lines; rows 98 and 99 are the fixed
// headings of construction-item lists and of ordinary lines.
db::TableDef DetailPrintHeaders()
{
    return Make("M8PRH.db",
                {
                    Short("fCD"), Alpha("fMei", 20), Alpha("fHinM", 64), Alpha("fSuM", 6),
                    Alpha("fTaniM", 4), Alpha("fTanM", 12), Alpha("fKinM", 12), Alpha("fBiM", 30),
                    Alpha("fHBanM", 16), Alpha("fGyoM", 3), Alpha("fHyoM", 12),
                    Alpha("fMoji1", 30), Alpha("fMoji2", 30), Alpha("fImgM", 12),
                    Alpha("fYMDM", 12), Alpha("fKaMeiM", 30), Alpha("fHin2M", 30),
                    Alpha("fHin3M", 30), Alpha("fURLM", 30), Alpha("fExpCD1M", 30),
                    Alpha("fExpCD2M", 30), Alpha("fBi2M", 30), Alpha("fTeiTanM", 12),
                    Alpha("fTeiKinM", 12),
                },
                "fCD");
}

db::TableDef OrderDestinations()
{
    return Make("M6HAT.db", {Short("fCD"), Alpha("fMei", 64)}, "fCD");
}

db::TableDef OwnCompany()
{
    return Make("M10SYA.db",
                {
                    Short("fCD"), Alpha("fMei1", 32), Alpha("fMei2", 32), Alpha("fMei3", 32),
                    Alpha("fAdd1", 32), Alpha("fAdd2", 32), Alpha("fTel1", 15),
                    Alpha("fTel2", 15),  // fax number
                    Alpha("fYubin", 8), Alpha("fMail", 32), Alpha("fURL", 128),
                    Alpha("fTNo", 48),   // invoice registration number
                },
                "fCD");
}

// Japanese eras keyed by their letter; "ix2" lists the newest era first.
db::TableDef Eras()
{
    return Make("M10Rki.db",
                {
                    Alpha("fMei1", 4),  // era name
                    Alpha("fMei2", 1),  // era letter, the key
                    Short("fSa1"),      // Western year minus the year within the era
                },
                "fMei2", {Index("ix2", "fSa1", kDescending)});
}

}  // namespace

const std::vector<db::TableDef>& MasterTables()
{
    static const std::vector<db::TableDef> tables = {
        Customers(),
        CustomerGroups(),
        Persons(),
        Remarks(),
        DetailRemarks(),
        Units(),
        ConstructionItemNames(),
        CompositePriceFormulas(),
        ItemKinds(),
        CalculationFormulas(),
        ConditionNames(),
        DetailPrintHeaders(),
        OrderDestinations(),
        OwnCompany(),
        Eras(),
    };
    return tables;
}

}  // namespace nm::schema
