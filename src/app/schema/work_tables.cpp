// The estimate work tables of the settings database: every open estimate
// lives as rows of these tables keyed by fMisNo, the name of its estimate
// window. Columns, keys and indexes, and CreateData0, which creates them.
#include "app/schema/work_tables.h"

#include "app/schema/field_helpers.h"
#include "platform/db/database.h"

namespace nm::schema {

namespace {

// One header row per open estimate. The text in fMisNo, the name of the estimate window, is the
// only key column. Every other work table repeats fMisNo as its first key column, so an estimate's
// rows in all of them can be found from this one value.
db::TableDef EstimateHeader()
{
    db::TableDef t;
    t.fileName = "M10kenmei.DB";
    t.fields = {
        Alpha("fMisNo", 12), Alpha("fNengo1", 4), Short("fYY1"), Short("fWa1"), Short("fMM1"),
        Short("fDD1"), Alpha("fNengo2", 4), Short("fYY2"), Short("fWa2"), Short("fMM2"),
        Short("fDD2"), Alpha("fTeiCD", 4), Alpha("fTei1", 64), Alpha("fTei2", 64), Alpha("fHKu", 1),
        Short("fTRitsu"), Short("fHasu"), Alpha("fJyo1", 10), Alpha("fKMei", 64),
        Alpha("fKBasyo", 64), Alpha("fTanCD", 3), Alpha("fTMei", 20), Alpha("fPHyo", 1),
        Alpha("fHyodai", 14), Alpha("fJyuKu", 1), Alpha("fZSyori", 1), Short("fZRitsu"),
        Alpha("fZHasu", 1), Alpha("fJyo2", 10), Alpha("fJyo3", 10), Alpha("fJyo4", 10),
        Alpha("fJyo5", 10), Alpha("fJyo6", 10), Alpha("fKigen", 64), Alpha("fBikou", 64),
        Alpha("fGaiyo", 64), Alpha("fHarai", 64), Alpha("fKeiCD", 1), Alpha("fKeisyo", 6),
        Alpha("fKeiKu", 1), Alpha("fMemo", 64), Alpha("fRoumu1", 6), Alpha("fRoumu2", 6),
        Alpha("fRoumu3", 6), Alpha("fRoumu4", 6), Alpha("fRoumu5", 6), Alpha("fSeiMei", 42),
        Money("fKin"), Money("fGenka"), Number("fZai"), Number("fZGen"), Number("fRKin"),
        Number("fRGen"), Number("fKKin"), Number("fKGen"), Number("fTa0Kin"), Number("fTa0Gen"),
        Number("fTa1Kin"), Number("fTa1Gen"), Number("fTa2Kin"), Number("fTa2Gen"),
        Number("fTa3Kin"), Number("fTa3Gen"), Number("fTa4Kin"), Number("fTa4Gen"), Number("fZei"),
        Number("fBuKin"), Number("fBuGen"), Alpha("fPPatNo", 1), Alpha("fZPatNo", 1),
        Alpha("fGPatNo", 1), Alpha("fMisNo2", 25), Alpha("fPass", 255), Short("fSyaCD"),
        Logical("fPPatS1"), Logical("fPPatS2"), Logical("fPPatS3"), Logical("fPPatS4"),
        Logical("fPPatS5"), Logical("fPPatS6"), Logical("fPPatS7"), Logical("fPPatS8"),
        Logical("fPPatS9"), Logical("fPPatS10"), Alpha("fTAdd1", 64), Alpha("fTAdd2", 64),
        Alpha("fTTel1", 15), Alpha("fTTel2", 15), Alpha("fTYubin", 8), Number("fSouKin"),
        Number("fZenSei"), Number("fNyukin"), DateTime("fCrDate"), DateTime("fEdDate"),
        DateTime("fPrDate"), Short("fNyuKu"), Number("fBuKin2"), Number("fBuGen2"), Short("fGrpCD"),
        Alpha("fGrpMei", 64), Alpha("fYusen", 1), Number("fTeiKin"), Alpha("fTanKu", 1),
        Short("fKinHa"), Short("fTaniPer"), Alpha("fRekiKu", 1), Alpha("fPrtOp", 15),
        Long("fPrtColor1"), Long("fPrtColor2"), Alpha("fTTel", 15), Alpha("fTMail", 32),
        Short("fPrtInd"),
    };
    // The key is fMisNo alone, so two headers can never share an estimate name. Opening a second
    // estimate under the same name needs a different fMisNo.
    t.primaryKey = Keys("fMisNo");
    // IX1 orders headers by fYY1, fMM1 and fDD1 in that order. The person (fTanCD) and customer
    // (fTeiCD) indexes are on text columns here, not on the numeric codes of their masters.
    t.indexes = {
        Index("IX1", "fYY1;fMM1;fDD1"),
        Index("fTanCD", "fTanCD"),
        Index("fTeiCD", "fTeiCD"),
    };
    return t;
}

// Detail lines of every open estimate, one row per line of a construction item.
db::TableDef DetailLines()
{
    db::TableDef t;
    t.fileName = "M9meisai.DB";
    t.fields = {
        Alpha("fMisNo", 12), Short("fKouNo"), Short("fGyoNo"), Alpha("fHinCD", 16), Short("fGyoKu"),
        Short("fHinsyu"), Long("fSHin"), Alpha("fHinban", 64), Alpha("fMei", 80), Alpha("fMSu", 11),
        Alpha("fGSu", 11), Alpha("fTani", 4), Number("fKake"), Alpha("fMTan", 13),
        Number("fMasTan"), Alpha("fMGen", 13), Number("fMasGen"), Number("fMKake1"),
        Number("fMKake2"), Alpha("fKin", 15), Number("fGen"), Number("fZai"), Number("fZGen"),
        Number("fRoumu"), Number("fRGen"), Number("fKeihi"), Number("fKGen"), Number("fEKei"),
        Number("fEGen"), Number("fEKei1"), Number("fEGen1"), Number("fEKei2"), Number("fEGen2"),
        Number("fEKei3"), Number("fEGen3"), Number("fEKei4"), Number("fEGen4"), Alpha("fBikou", 30),
        Short("fRitsu1"), Short("fRitsu2"), Short("fKake1"), Alpha("fTanStr", 12),
        Alpha("fKinStr", 12), Short("fHikCD"), Short("fHatCD"), Alpha("fURL", 128),
        Blob("fImage", 1), Number("fRouTan"), Number("fRouGen"), Number("fSouTan"),
        Number("fSouKin"), DateTime("fDate"), Number("fMKake3"), Number("fMKake4"),
        Number("fMKake5"), Alpha("fTiiki", 20), Number("fHokyu"), Alpha("fBikou2", 30),
        Alpha("fKaMei0", 32), Alpha("fKaMei1", 32), Alpha("fKaMei2", 32), Alpha("fKaMei3", 32),
        Alpha("fKaMei4", 32), Alpha("fKaMei5", 32), Alpha("fExpCD1", 32), Alpha("fExpCD2", 18),
        Number("fTeiTan"), Number("fTeiKin"), Number("fBuKin"), Number("fBuGen"), Number("fHinSu"),
    };
    t.primaryKey = Keys("fMisNo;fKouNo;fGyoNo");
    // Each secondary index starts with fMisNo, so a range on it stays within one estimate. In
    // MeiIX3 and MeiIX5, fMTan and fMGen are the text columns (Alpha 13), not the numeric fMasTan
    // and fMasGen. MeiIX5 compares its text columns without regard to case.
    t.indexes = {
        Index("MeiIX2", "fMisNo;fHinCD"),
        Index("MeiIX3", "fMisNo;fKouNo;fHinsyu;fSHin;fMTan;fMGen"),
        Index("MeiIX4", "fMisNo;fKouNo;fGyoKu"),
        Index("MeiIX5", "fMisNo;fHinsyu;fHinCD;fMTan;fMGen;fMei", kCaseInsensitive),
    };
    return t;
}

// One row per construction item of an estimate, holding that item's totals (the fT... columns) and
// its print settings.
db::TableDef ConstructionItems()
{
    db::TableDef t;
    t.fileName = "M10kbn.DB";
    t.fields = {
        Alpha("fMisNo", 12), Short("fKouNo"), Short("fFLG"), Short("fOKouNo"), Number("fTKin"),
        Number("fTGen"), Number("fTZai"), Number("fTZGen"), Number("fTRou"), Number("fTRGen"),
        Number("fTKei"), Number("fTKGen"), Number("fTEKei"), Number("fTEGen"), Number("fTEKei1"),
        Number("fTEGen1"), Number("fTEKei2"), Number("fTEGen2"), Number("fTEKei3"),
        Number("fTEGen3"), Number("fTEKei4"), Number("fTEGen4"), Number("fTKake1"),
        Number("fTKake2"), Number("fTZei"), Short("fPNo"), Short("fPrtCD"), Number("fRouTan"),
        Number("fRouGen"), Short("fLayout"), Number("fTSouKin"), Number("fTNyukin"),
        Number("fTKakeF1"), Number("fTKakeF2"), Number("fTTeiKin"), Short("fPrtFlg"),
        Logical("fPrtSouFlg"),
    };
    // Item numbers fKouNo are unique only within one estimate.
    t.primaryKey = Keys("fMisNo;fKouNo");
    // KbnIX2 finds an estimate's items by fOKouNo. KbnIX3 orders an estimate's items by fPrtCD.
    t.indexes = {
        Index("KbnIX2", "fMisNo;fOKouNo"),
        Index("KbnIX3", "fMisNo;fPrtCD", kCaseInsensitive),
    };
    return t;
}

// Memo text of an estimate, split into numbered pages. There is one row per page, so the key adds
// fPage to fMisNo.
db::TableDef MemoPages()
{
    db::TableDef t;
    t.fileName = "M9memo.db";
    t.fields = {
        Alpha("fMisNo", 12), Short("fPage"), Memo("fMemo", 8),
    };
    t.primaryKey = Keys("fMisNo;fPage");
    return t;
}

// Grid column layout per estimate. There is one set of columns for each fPHyo value, and fNo
// numbers the columns within that set.
db::TableDef GridColumns()
{
    db::TableDef t;
    t.fileName = "M7Grid.DB";
    t.fields = {
        Alpha("fMisNo", 12), Short("fPHyo"), Short("fNo"), Alpha("fFldName", 8), Short("fWidth"),
        Logical("fRead"), Long("fCColor"), Long("fFColor"), Short("fTAlign"),
    };
    t.primaryKey = Keys("fMisNo;fPHyo;fNo");
    return t;
}

// One row per save of an estimate.
db::TableDef SaveHistory()
{
    db::TableDef t;
    t.fileName = "M10MisLog.db";
    t.fields = {
        Alpha("fMisNo", 12), DateTime("fSaveDate"), DateTime("fEndDate"), Alpha("fPCName", 64),
        Alpha("fOldFName", 128), Logical("fKenEdit"), Logical("fMeiEdit"), Alpha("fOldMisKu", 1),
        Alpha("fNewMisKu", 1), Alpha("fPrtMis", 64), Alpha("fPrtTa", 64), Number("fSaveKin"),
    };
    // fSaveDate is part of the key, so two saves of the same estimate must carry different save
    // times. A second row with an equal time is a duplicate key.
    t.primaryKey = Keys("fMisNo;fSaveDate");
    return t;
}

// Lines prepared for printing. They use the same key as the detail lines, so a print line matches
// the detail line with the same estimate, item and line number.
db::TableDef PrintLines()
{
    db::TableDef t;
    t.fileName = "M10PrtMei.DB";
    t.fields = {
        Alpha("fMisNo", 12), Short("fKouNo"), Short("fGyoNo"), Alpha("fHinCD", 16), Short("fGyoKu"),
        Short("fHinsyu"), Alpha("fHinban", 64), Alpha("fMei", 80), Alpha("fMei2", 80),
        Alpha("fMei3", 80), Alpha("fMSu", 11), Alpha("fGSu", 11), Alpha("fTani", 4),
        Number("fKake"), Alpha("fMTan", 13), Alpha("fMGen", 13), Alpha("fKin", 15), Number("fGen"),
        Alpha("fBikou", 30), Short("fKake1"), Alpha("fTanStr", 12), Alpha("fKinStr", 12),
        Short("fHatCD"), Number("fSouTan"), Number("fSouKin"), Alpha("fBikou2", 30),
        Alpha("fFName1", 32), Alpha("fFName2", 32), Alpha("fFName3", 32), Alpha("fFName4", 32),
        Alpha("fFName5", 32), Alpha("fFName6", 32), Short("fFSize1"), Short("fFSize2"),
        Short("fFSize3"), Short("fFSize4"), Short("fFSize5"), Short("fFSize6"), Short("fFStyle1"),
        Short("fFStyle2"), Short("fFStyle3"), Short("fFStyle4"), Short("fFStyle5"),
        Short("fFStyle6"), Short("fOverP1"), Short("fOverP2"), Short("fOverP3"), Short("fOverP4"),
        Short("fOverP5"), Short("fOverP6"), Logical("fMei2Flg"), Logical("fMei3Flg"),
    };
    t.primaryKey = Keys("fMisNo;fKouNo;fGyoNo");
    // ix2 has the same column list and the same case rule as MeiIX5 of the detail lines.
    t.indexes = {
        Index("ix2", "fMisNo;fHinsyu;fHinCD;fMTan;fMGen;fMei", kCaseInsensitive),
    };
    return t;
}

// Layout names of an estimate, one per numbered slot fGyoNo.
db::TableDef ReportNames()
{
    db::TableDef t;
    t.fileName = "M10RepName.DB";
    t.fields = {
        Alpha("fMisNo", 12), Short("fGyoNo"), Alpha("fName", 255),
    };
    t.primaryKey = Keys("fMisNo;fGyoNo");
    return t;
}

// Work copy of the expense map used by the import of the other product's
// files; the map itself (M10GtoN.DB) belongs to the settings tables.
db::TableDef ExpenseMapWork()
{
    db::TableDef t;
    t.fileName = "M10WGtoN.db";
    t.fields = {
        Long("fCD"), Long("fSubCD"),

    };
    // Unlike the settings map M10GtoN.DB, which is keyed by fCD alone, both columns form the key
    // here. The work copy may therefore hold several fSubCD values for one fCD, and only repeated
    // identical pairs are rejected.
    t.primaryKey = Keys("fCD;fSubCD");
    return t;
}

// Each copy buffer is made by CopyOf from the very definition listed just before it. Columns and
// indexes therefore match their table exactly, and changing a table's definition changes its copy
// too. Import definitions look tables up here by file name, without regard to case, and stop at
// the first match. If one of those names is renamed, building the import tables raises
// std::logic_error.
std::vector<db::TableDef> BuildWorkTables()
{
    // Each definition is built once and then used twice, once as itself and once through CopyOf,
    // so the original and its buffer cannot drift apart.
    const db::TableDef header = EstimateHeader();
    const db::TableDef lines = DetailLines();
    const db::TableDef items = ConstructionItems();
    return {
        header,
        CopyOf(header, "M10WKen.db"),
        lines,
        CopyOf(lines, "M9WMei.db"),
        items,
        CopyOf(items, "M10WKbn.db"),
        MemoPages(),
        GridColumns(),
        SaveHistory(),
        PrintLines(),
        ReportNames(),
        ExpenseMapWork(),
    };
}

}  // namespace

// Built on the first call and kept for the rest of the run. ImportTables calls this while building
// its own list, so the first use of either list builds this one.
const std::vector<db::TableDef>& WorkTables()
{
    static const std::vector<db::TableDef> tables = BuildWorkTables();
    return tables;
}

// The tables are created one by one in WorkTables order, with no transaction around the loop. When
// one fails, the tables created before it stay in the database.
void CreateData0(db::Database& work)
{
    for (const db::TableDef& table : WorkTables())
        work.CreateTable(table);
}

}  // namespace nm::schema
