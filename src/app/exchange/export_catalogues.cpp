// The export catalogues; see export_catalogues.h.
#include "app/exchange/export_catalogues.h"

#include "common/formula.h"

#include <algorithm>

namespace nm {

namespace {

// Builds the rows in the order of the list, turning each UTF-8 label and field name into QString;
// reserving first keeps the vector from growing one row at a time.
std::vector<FieldRow> rowsOf(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<FieldRow> rows;
    rows.reserve(list.size());
    for (const auto& [label, field] : list) rows.push_back({QString::fromUtf8(label), QString::fromUtf8(field)});
    return rows;
}

// True when `field` equals any of the ASCII names, ignoring case, so "FMISNO" matches "fMisNo"; an
// empty name list gives false.
bool inList(const QString& field, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* n) { return field.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; });
}

// Never offered: keys, internal and picture fields, composite-price formulas.
bool excludedFromCatalogue(const QString& field) {
    // importCatalogue repeats every one of these names in its own longer list instead of calling
    // this function, so a field added here must be added there too.
    return inList(field, {"fMisNo", "fSHin", "fHikCD", "fKake1", "fTanStr", "fKinStr", "fImage", "fRouTan",
                          "fRouGen", "fFSiki1", "fFSiki2", "fFTanCD", "fHinSu"});
}

// Grid columns that the first choice leaves out.
bool excludedFromFirstChoice(const QString& field) {
    // Every name here except fKouNo is also dropped by excludedFromCatalogue, which
    // firstDetailChoice checks as well; fKouNo is therefore the one grid column that this list
    // alone keeps out.
    return inList(field, {"fMisNo", "fKouNo", "fSHin", "fHikCD", "fKake1", "fTanStr", "fKinStr", "fImage"});
}

// Only the label changes, never the field: the window's label replaces the declared one when a
// LabelOf is given and returns text, and the full-width spaces go from whichever label results.
FieldRow shownRow(const FieldRow& declared, const LabelOf& labelOf) {
    FieldRow row = declared;
    if (labelOf) {
        const QString shown = labelOf(declared.field);
        if (!shown.isEmpty()) row.label = shown;
    }
    DelZenSpace(row.label);
    return row;
}

}  // namespace

// Built once, on the first call, as a function-local static, so the returned reference stays valid
// for the life of the program. Its labels are used as declared, without shownRow or any LabelOf.
const std::vector<FieldRow>& headerCatalogue() {
    static const std::vector<FieldRow> rows = rowsOf({
        {"見積No.", "fMisNo2"},        {"提出日付", "fNengo2"},   {"提出先ｸﾞﾙｰﾌﾟNo.", "fGrpCD"},
        {"提出先ｸﾞﾙｰﾌﾟ名", "fGrpMei"}, {"提出先No.", "fTeiCD"},   {"提出先上", "fTei1"},
        {"提出先下", "fTei2"},         {"敬称", "fKeisyo"},       {"単価区分", "fTanKu"},
        {"単価率", "fTRitsu"},         {"端数", "fHasu"},         {"担当者No.", "fTanCD"},
        {"担当者", "fTMei"},           {"工事名", "fKMei"},       {"工事場所", "fKBasyo"},
        {"有効期限", "fKigen"},        {"備考", "fBikou"},        {"概要", "fGaiyo"},
        {"支払条件", "fHarai"},        {"条件名1", "fJyo1"},      {"条件名2", "fJyo2"},
        {"条件名3", "fJyo3"},          {"条件名4", "fJyo4"},      {"条件名5", "fJyo5"},
        {"条件名6", "fJyo6"},          {"印刷表題", "fHyodai"},   {"受注区分", "fJyuKu"},
        {"労務単価", "fRoumu1"},       {"消費税処理", "fZSyori"}, {"消費税率", "fZRitsu"},
        {"消費税端数", "fZHasu"},      {"メモ", "fMemo"},         {"自社名", "fSyaCD"},
        {"税抜金額", "fKin"},          {"税込金額", "fGenka"},    {"消費税", "fZei"},
        {"前月請求額", "fZenSei"},     {"当月入金額", "fNyukin"}, {"定価金額", "fTeiKin"},
    });
    return rows;
}

// Built once like headerCatalogue; detailCatalogue and importCatalogue both walk it in this order,
// so the order here is the order the dialogs list.
const std::vector<FieldRow>& detailDataset() {
    static const std::vector<FieldRow> rows = rowsOf({
        {"見積No", "fMisNo"},           {"工事項目No", "fKouNo"},       {"行", "fGyoNo"},
        {"コード", "fHinCD"},           {"区", "fGyoKu"},               {"品種", "fHinsyu"},
        {"品種内No", "fSHin"},          {"品番", "fHinban"},            {"名称", "fMei"},
        {"見積数", "fMSu"},             {"原価数", "fGSu"},             {"単位", "fTani"},
        {"歩掛", "fKake"},              {"単価", "fMTan"},              {"ﾏｽﾀ単価", "fMasTan"},
        {"原価", "fMGen"},              {"ﾏｽﾀ原価", "fMasGen"},         {"ﾏｽﾀ歩掛1", "fMKake1"},
        {"ﾏｽﾀ歩掛2", "fMKake2"},        {"金  額", "fKin"},             {"原価金額", "fGen"},
        {"材料費", "fZai"},             {"材料費原価", "fZGen"},        {"労務費", "fRoumu"},
        {"労務費原価", "fRGen"},        {"諸経費", "fKeihi"},           {"諸経費原価", "fKGen"},
        {"その他", "fEKei"},            {"その他原価", "fEGen"},        {"その他１", "fEKei1"},
        {"その他１原価", "fEGen1"},     {"その他２", "fEKei2"},         {"その他２原価", "fEGen2"},
        {"その他３", "fEKei3"},         {"その他３原価", "fEGen3"},     {"その他４", "fEKei4"},
        {"その他４原価", "fEGen4"},     {"備考", "fBikou"},             {"率1", "fRitsu1"},
        {"率2", "fRitsu2"},             {"歩掛区分", "fKake1"},         {"単価文字", "fTanStr"},
        {"金額文字", "fKinStr"},        {"品名ﾏｽﾀ", "fHikCD"},          {"発注", "fHatCD"},
        {"発注先名", "fHatMei"},        {"URL", "fURL"},                {"画像", "fImage"},
        {"労務単価", "fRouTan"},        {"労務原価", "fRouGen"},        {"税込単価", "fSouTan"},
        {"税込金額", "fSouKin"},        {"日付", "fDate"},              {"ﾏｽﾀ歩掛3", "fMKake3"},
        {"ﾏｽﾀ歩掛4", "fMKake4"},        {"ﾏｽﾀ歩掛5", "fMKake5"},        {"単価地域名", "fTiiki"},
        {"補給率", "fHokyu"},           {"備考２", "fBikou2"},          {"歩掛名称", "fKaMei0"},
        {"ﾏｽﾀ歩掛名称１", "fKaMei1"},   {"ﾏｽﾀ歩掛名称２", "fKaMei2"},   {"ﾏｽﾀ歩掛名称３", "fKaMei3"},
        {"ﾏｽﾀ歩掛名称４", "fKaMei4"},   {"ﾏｽﾀ歩掛名称５", "fKaMei5"},   {"外部ｺｰﾄﾞ1", "fExpCD1"},
        {"外部ｺｰﾄﾞ2", "fExpCD2"},       {"定価", "fTeiTan"},            {"定価金額", "fTeiKin"},
        {"見積数×歩掛", "fBuKin"},      {"原価数×歩掛", "fBuGen"},      {"品数", "fHinSu"},
        {"複合単価ｺｰﾄﾞ", "fFTanCD"},    {"複合単価式(単価)", "fFSiki1"}, {"複合単価式(原価)", "fFSiki2"},
    });
    return rows;
}

// Keeps the dataset order, drops the never-offered fields, then relabels each remaining row
// through shownRow.
std::vector<FieldRow> detailCatalogue(const LabelOf& labelOf) {
    std::vector<FieldRow> rows;
    for (const FieldRow& r : detailDataset())
        if (!excludedFromCatalogue(r.field)) rows.push_back(shownRow(r, labelOf));
    return rows;
}

// Drops the 13 never-offered fields plus keys, line numbers and every computed amount, so for
// example fKin is in the detail catalogue but not here, while fMSu and fMTan stay.
std::vector<FieldRow> importCatalogue(const LabelOf& labelOf) {
    std::vector<FieldRow> rows;
    for (const FieldRow& r : detailDataset())
        if (!inList(r.field, {"fMisNo", "fSHin", "fHikCD", "fKake1", "fTanStr", "fKinStr", "fImage", "fRouTan",
                              "fRouGen", "fKouNo", "fGyoNo", "fGyoKu", "fZai", "fZGen", "fRoumu", "fRGen",
                              "fKeihi", "fKGen", "fEKei", "fEGen", "fEKei1", "fEGen1", "fEKei2", "fEGen2",
                              "fHatCD", "fHatMei", "fKin", "fGen", "fSouKin", "fTeiKin", "fFTanCD", "fFSiki1",
                              "fFSiki2", "fEKei3", "fEGen3", "fEKei4", "fEGen4", "fBuKin", "fBuGen", "fHinSu"}))
            rows.push_back(shownRow(r, labelOf));
    return rows;
}

// Follows the order of `gridFields`, not the dataset order; each column costs a linear search of
// the dataset.
std::vector<FieldRow> firstDetailChoice(const QStringList& gridFields, const LabelOf& labelOf) {
    std::vector<FieldRow> rows;
    for (const QString& field : gridFields) {
        if (excludedFromFirstChoice(field)) continue;
        const auto& dataset = detailDataset();
        // The match ignores case, but the row taken is the dataset's, so its spelling of the field
        // is what the result holds.
        const auto it = std::find_if(dataset.begin(), dataset.end(), [&](const FieldRow& r) {
            return r.field.compare(field, Qt::CaseInsensitive) == 0;
        });
        // A grid column unknown to the dataset, or one that no export writes, yields no row.
        if (it == dataset.end() || excludedFromCatalogue(it->field)) continue;
        // A column that appears twice in the grid gives one row; the exact comparison is sound
        // because both sides use the dataset's spelling.
        if (std::any_of(rows.begin(), rows.end(), [&](const FieldRow& r) { return r.field == it->field; })) continue;
        rows.push_back(shownRow(*it, labelOf));
    }
    return rows;
}

}  // namespace nm
