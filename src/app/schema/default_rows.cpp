// Default rows of a fresh data folder.
//
// The settings row holds what the options dialog would store when confirmed
// without changes, so that a new estimate gets sound tax, rounding and
// calendar settings at once: tax 10 % rounded half up and computed
// automatically, quantities with 3 decimals and unit prices with 1, the
// current era as default calendar, backups kept 10 days, and item master 1
// (the registry row below) as the current item master.
#include "app/schema/default_rows.h"

namespace nm::schema {

namespace {

DefaultRow SettingsRow()
{
    DefaultRow row{"M10drv.DB", {
        {"fZRitsu", 10},
        {"fZHasu", "1"},   // 四捨五入
        {"fZSyori", "1"},  // tax computed automatically
        {"fJyun", "1"},    // construction items in number order
        {"fNengo", "令和"},
        {"fWa", 2018},
        {"fRekiKu", "R"},
        {"fBkDay", 10},
        {"fSuSyo", "3"},
        {"fTanSyo", "1"},
        {"fKouRen", "2"},  // item names not written into lines
        {"fTaniMd", "2"},  // quantity of unit 式 entered automatically
        {"fSuHa", "1"},
        {"fKinHa", "1"},
        {"fGSyori", "1"},  // cost quantity x cost
        {"fYusen", "1"},   // construction items first
        {"fAHinCD", 0},
        {"fAHsyCD", 0},
        {"fOffHSW", 0},
        {"fAColor", 0x0000FF},  // red, as a Windows colour value 0x00BBGGRR
        {"fHikCD", 1},
    }};
    for (int band = 1; band <= 6; ++band)
        row.values.push_back({"fTHasu" + QString::number(band), 0});
    for (int n = 1; n <= 5; ++n)
        row.values.push_back({"fMeiPat" + QString::number(n), "ユーザーパターン" + QString::number(n)});
    return row;
}

DefaultRow ItemMasterFolderRow(const QString& folder)
{
    return {"M9hink.DB", {{"fCD", 1}, {"fMei", "デフォルトV8"}, {"fPath", folder}}};
}

// One row per print kind (1 見積書, 2 請求書, 3 その他) with the captions of
// the six condition fields of the estimate header.
std::vector<DefaultRow> ConditionNameRows()
{
    const char* const kinds[] = {"見積書", "請求書", "その他"};
    std::vector<DefaultRow> rows;
    for (int code = 1; code <= 3; ++code) {
        rows.push_back({"M6JYOMEI.DB", {
            {"fCD", code},
            {"fMei", kinds[code - 1]},
            {"fMei1", "工事名"},
            {"fMei2", "工事場所"},
            {"fMei3", "有効期限"},
            {"fMei4", "備  考"},
            {"fMei5", "概　要"},
            {"fMei6", "支払条件"},
        }});
    }
    return rows;
}

// The fixed headings: 98 for construction items whose lines call other
// items, 99 for items of ordinary lines. The foot texts stay empty so that
// the layout's own texts apply.
DefaultRow PrintHeaderRow(int code, const QString& name, const QString& nameColumn, const QString& title)
{
    return {"M8PRH.db", {
        {"fCD", code},
        {"fMei", name},
        {"fHinM", nameColumn},
        {"fSuM", "数量"},
        {"fTaniM", "単位"},
        {"fTanM", "単価"},
        {"fKinM", "金額"},
        {"fBiM", "備考"},
        {"fHBanM", "品番"},
        {"fGyoM", "No"},
        {"fHyoM", title},
        {"fImgM", "画像"},
        {"fYMDM", "日付"},
        {"fKaMeiM", "歩掛名称"},
        {"fHin2M", "品名２"},
        {"fHin3M", "品名３"},
        {"fURLM", "URL"},
        {"fExpCD1M", "外部コード１"},
        {"fExpCD2M", "外部コード２"},
        {"fBi2M", "備考２"},
        {"fTeiTanM", "定価"},
        {"fTeiKinM", "定価金額"},
    }};
}

}  // namespace

std::vector<DefaultRow> DefaultRows(DatabaseKind kind, const QString& itemMasterFolder)
{
    switch (kind) {
    case DatabaseKind::WorkAndSettings:
        return {SettingsRow(), ItemMasterFolderRow(itemMasterFolder)};
    case DatabaseKind::Masters: {
        std::vector<DefaultRow> rows = ConditionNameRows();
        rows.push_back(PrintHeaderRow(98, "項目", "工事項目", "工事内訳書"));
        rows.push_back(PrintHeaderRow(99, "明細", "品名・規格", "内訳明細書"));
        return rows;
    }
    case DatabaseKind::ItemMaster:
        return {};
    }
    return {};
}

}  // namespace nm::schema
