// The estimate window's menu table and the enabling of its file and estimate
// menus; see estimate_menus.h.
#include "editor/window/estimate_menus.h"

namespace nm {

namespace {

// Short names for the flag bits, kept for the item table below.
constexpr unsigned Sep = kMenuSeparator;
constexpr unsigned Sub = kMenuSubmenu;
constexpr unsigned Chk = kMenuCheckable;
constexpr unsigned Main = kMenuMainCommand;

bool fieldIs(const EstimateMenuState& s, const char* name) {
    // The grid's selected field compared without regard to case.
    return s.selectedField.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

const std::vector<EstimateMenuDef>& estimateMenus() {
    // The two popup menus have no caption and carry -1 where the menus of the bar carry 0 to 2.
    static const std::vector<EstimateMenuDef> menus = {
        {"file1", "ファイル(&F)", 0},
        {"Edit1", "編集(&E)", 1},
        {"K1", "見積書(&M)", 2},
        {"PopMn2", "", -1},
        {"PopMn3", "", -1},
    };
    return menus;
}

// A main-window command keeps its shortcut on the main window's own item;
// the copy here shows the key only (two items with one key would cancel
// each other out).
const std::vector<EstimateMenuItemDef>& estimateMenuItems() {
    // Each row gives the parent menu, the item's name, its caption, its key, its handler's name
    // and its flags. A row with an empty name and Sep is a separator; a Sub row has no handler and
    // is the parent of the rows that name it. Several items share one handler (K2Click for K2, K3
    // and K5; MnKinPClick for five items), which tells them apart by the sender name it receives.
    static const std::vector<EstimateMenuItemDef> items = {
        {"file1", "New1", "新規作成(&N)", "Ctrl+N", "New1", Main | kMenuKeyShown},
        {"file1", "Open1", "開く(&O)...", "Ctrl+O", "Open1", Main | kMenuKeyShown},
        {"file1", "Open2", "一覧で開く(&I)...", "Ctrl+I", "Open2", Main},
        {"file1", "MnGaldanRead", "ガルダンのファイルを開く...", "", "MnReadGaldan", Main},
        {"file1", "", "", "", "", Sep},
        {"file1", "Save1", "上書き保存(&S)", "Ctrl+S", "Save1Click", 0},
        {"file1", "SaveAs1", "名前を付けて保存(&A)...", "", "SaveAs1Click", 0},
        {"file1", "N11", "見積書変換(&C)...", "", "N11Click", 0},
        {"file1", "N15", "レポートファイルを展開(&R)...", "", "N15Click", 0},
        {"file1", "", "", "", "", Sep},
        {"file1", "MnExp", "見積書テキスト出力(&E)...", "", "MnExpClick", 0},
        {"file1", "MnInpMei", "見積明細テキスト入力(&T)...", "", "MnInpMeiClick", 0},
        {"file1", "N16", "エクセルファイル出力(&F)...", "", "N16Click", 0},
        {"file1", "MnExp2", "発注書テキスト出力(&H)...", "", "MnExp2Click", 0},
        {"file1", "MnExp3", "材料集計表テキスト出力(&Z)...", "", "MnExp3Click", 0},
        {"file1", "", "", "", "", Sep},
        {"file1", "Print1", "プリンタ設定(&U)...", "", "Print1Click", 0},
        {"file1", "PrintSetup1", "印刷(&P)...", "Ctrl+P", "PrintSetup1Click", 0},
        {"file1", "", "", "", "", Sep},
        {"file1", "Send1", "送信(&D)...", "", "Send1Click", 0},
        {"file1", "", "", "", "", Sep},
        {"file1", "Exit1", "終了(&X)", "Ctrl+Q", "Exit1", Main | kMenuKeyShown},

        {"Edit1", "Undo1", "元に戻す(&U)", "Ctrl+Z", "Undo1Click", 0},
        {"Edit1", "", "", "", "", Sep},
        {"Edit1", "Cut1", "切り取り(&T)", "Ctrl+X", "Cut1Click", 0},
        {"Edit1", "Copy1", "コピー(&C)", "Ctrl+C", "Copy1Click", 0},
        {"Edit1", "Paste1", "貼り付け(&P)", "Ctrl+V", "Paste1Click", 0},
        {"Edit1", "Delete1", "削除(&D)", "", "Delete1Click", 0},
        {"Edit1", "SelectAll1", "すべて選択(&A)", "", "SelectAll1Click", 0},
        {"Edit1", "", "", "", "", Sep},
        {"Edit1", "M1", "数量0の明細行を削除(&M)", "", "M1Click", 0},
        {"Edit1", "MnCopy2", "見積書を複製(&F)", "", "MnCopy2Click", 0},
        {"Edit1", "MnPrtOver", "印刷で枠に入りきらない項目を編集(&O)...", "", "MnPrtOverClick", 0},
        {"Edit1", "MnInHin", "品名マスター呼び出し時、上書き項目を制限", "", "MnInHinClick", Chk},

        {"K1", "K2", "表紙(&H)", "F10", "K2Click", 0},
        {"K1", "K3", "明細(&M)", "F11", "K2Click", 0},
        {"K1", "K5", "材料集計(&Z)", "F12", "K2Click", 0},
        {"K1", "", "", "", "", Sep},
        {"K1", "K6", "金額表示(&K)", "", "K6Click", 0},
        {"K1", "MnYokoMax", "横幅を最大(&Y)", "", "MnYokoMaxClick", 0},
        {"K1", "MnUeKai", "上の階層へ(&U)", "Ctrl+U", "MnUeKaiClick", 0},
        {"K1", "MnSitaKai", "下の階層へ(&D)", "Ctrl+D", "MnSitaKaiClick", 0},
        {"K1", "", "", "", "", Sep},
        {"K1", "K11", "再計算(&R)", "", "K11Click", 0},
        {"K1", "MnDEdit", "表形式で入力(&N)", "", "MnDEditClick", Chk},
        {"K1", "MnMEdit", "明細プロパティ(&1)", "", "MnMEditClick", 0},
        {"K1", "MnFuEdit", "複合単価一括修正(&P)", "", "MnFuEditClick", Chk},
        {"K1", "MnJyo", "条件名変更(&J)...", "", "MnJyoClick", 0},
        {"K1", "MnAuto", "オートマスタ(&E)", "", "MnAutoClick", Chk},
        {"K1", "MnTou", "品登録(&L)...", "", "MnTouClick", 0},
        {"K1", "MnKuri", "請求繰越処理(&I)...", "", "MnKuriClick", 0},
        {"K1", "MnURL1", "URLのページを開く(&W)", "", "MnURL1Click", 0},
        {"K1", "", "", "", "", Sep},
        {"K1", "MnHSet", "明細ヘッダ選択(&A)...", "", "MnHSetClick", 0},
        {"K1", "MnLayout", "明細レイアウト選択(&X)...", "", "MnLayoutClick", 0},
        {"K1", "MnPrtFlg", "工事項目内訳印刷設定(&2)...", "", "", Sub},
        {"MnPrtFlg", "MnPrtYes", "印刷する(&Y)", "", "MnPrtYesClick", 0},
        {"MnPrtFlg", "MnPrtNo", "印刷しない(&N)", "", "MnPrtYesClick", 0},
        {"MnPrtFlg", "A1", "全て印刷する(&A)", "", "MnPrtYesClick", 0},
        {"K1", "MnKin", "金額設定(&S)...", "", "MnKinClick", 0},
        {"K1", "", "", "", "", Sep},
        {"K1", "MnHani1", "範囲処理(&C)", "", "", Sub},
        {"MnHani1", "SMnSort1", "ソート(&S)...", "", "SMnSort1Click", 0},
        {"MnHani1", "MnTanHen", "単価一括変換(&T)...", "", "MnTanHenClick", 0},
        {"MnHani1", "MnGenHen", "原価一括変換(&G)...", "", "MnTanHenClick", 0},
        {"MnHani1", "MnSuHen", "数量一括変換(&K)...", "", "MnSuHenClick", 0},
        {"MnHani1", "MnMSuHen", "見積数量一括変換(&M)...", "", "MnMSuHenClick", 0},
        {"MnHani1", "MnGSuHen", "原価数量一括変換(&N)...", "", "MnMSuHenClick", 0},
        {"MnHani1", "MnKakeHen", "歩掛一括変換(&B)...", "", "MnKakeHenClick", 0},
        {"MnHani1", "MnEdHat", "発注先一括入力(&H)...", "", "MnEdHatClick", 0},
        {"MnHani1", "MnHinHen", "品名置換(&R)...", "", "MnHinHenClick", 0},
        {"MnHani1", "MnEdTanStr", "単価・金額文字一括入力(&S)...", "", "MnEdTanStrClick", 0},
        {"K1", "MnHinFnd", "品名検索", "", "MnHinFndClick", 0},
        {"K1", "MnTan", "単価・原価処理(&T)", "", "", Sub},
        {"MnTan", "MnZai1", "雑材率１(&1)", "", "MnZai1Click", 0},
        {"MnTan", "MnZai2", "雑材率２(&2)", "", "MnZai1Click", 0},
        {"MnTan", "MnRoum", "労務費(&R)...", "Shift+F2", "MnRoumClick", 0},
        {"MnTan", "MnKei", "合計×％(&S)...", "Shift+F4", "MnKeiClick", 0},
        {"MnTan", "MnHaniP", "範囲×％(&C)...", "Shift+F5", "MnHaniPClick", 0},
        {"MnTan", "MnSelFuku", "複合単価に変更(&F)...", "", "MnSelFukuClick", 0},
        {"MnTan", "MnKinP", "金額×％(&K)...", "", "MnKinPClick", 0},
        {"MnTan", "MnTanP", "単価×％(&T)...", "", "MnKinPClick", 0},
        {"MnTan", "MnGenP", "原価×％(&G)...", "", "MnKinPClick", 0},
        {"MnTan", "MnTeiP", "定価×％(&Ａ)...", "", "MnKinPClick", 0},
        {"MnTan", "MnKakeP", "歩掛×(&B)...", "", "MnKinPClick", 0},
        {"MnTan", "MnTMoji", "単価文字(&M)", "", "MnTMojiClick", Chk},
        {"K1", "MnToksyu", "特殊行(&G)", "", "", Sub},
        {"MnToksyu", "MnSyou", "小計行(&S)", "", "MnSyouClick", 0},
        {"MnToksyu", "MnZei", "消費税行(&Z)", "", "MnZeiClick", 0},
        {"MnToksyu", "MnRem", "注釈行(&R)", "", "MnRemClick", 0},
        {"MnToksyu", "MnNyu", "入金行(&N)", "", "MnNyuClick", 0},
        {"K1", "MnKake", "歩掛切換(&B)", "", "MnKakeClick", 0},
        {"K1", "MnFuk", "複合単価(&F)", "", "MnFukClick", Chk},
        {"K1", "MnZaiTan", "材料集計単価変更(&O)...", "", "MnZaiTanClick", 0},
        {"K1", "MnSuSum", "数量合計...", "", "MnSuSumClick", 0},
        {"K1", "", "", "", "", Sep},
        {"K1", "MnMeiPat", "明細表示切換(&Q)", "", "", Sub},
        {"MnMeiPat", "MnPat0", "通常(&0)", "", "MnPat0Click", kMenuRadio | kMenuChecked},
        {"MnMeiPat", "MnPat1", "ユーザーパターン1", "", "MnPat0Click", kMenuRadio},
        {"MnMeiPat", "MnPat2", "ユーザーパターン2", "", "MnPat0Click", kMenuRadio},
        {"MnMeiPat", "MnPat3", "ユーザーパターン3", "", "MnPat0Click", kMenuRadio},
        {"MnMeiPat", "MnPat4", "ユーザーパターン4", "", "MnPat0Click", kMenuRadio},
        {"MnMeiPat", "MnPat5", "ユーザーパターン5", "", "MnPat0Click", kMenuRadio},
        {"K1", "K4", "明細表示設定(&V)...", "", "K4Click", 0},
        {"K1", "MnMeiPatIni", "明細表示を初期設定に戻す", "", "MnMeiPatIniClick", 0},

        {"PopMn2", "Undo2", "元に戻す(&U)", "", "Undo1Click", 0},
        {"PopMn2", "", "", "", "", Sep},
        {"PopMn2", "Cut2", "切り取り(&T)", "", "Cut1Click", 0},
        {"PopMn2", "Copy2", "コピー(&C)", "", "Copy1Click", 0},
        {"PopMn2", "Paste2", "貼り付け(&P)", "", "Paste1Click", 0},
        {"PopMn2", "Delete2", "削除(&D)", "", "Delete1Click", 0},
        {"PopMn2", "MnGIns2", "行挿入(&I)", "Ins", "MnGIns2Click", 0},
        {"PopMn2", "SelectAll2", "すべて選択(&A)", "", "SelectAll1Click", 0},
        {"PopMn2", "", "", "", "", Sep},
        {"PopMn2", "MnHani2", "範囲指定(&H)", "", "MnHani2Click", 0},
        {"PopMn2", "MnHinFnd2", "品名検索...", "", "MnHinFndClick", 0},
        {"PopMn2", "MnPEdit2", "明細プロパティ(&M)", "", "MnMEditClick", 0},
        {"PopMn2", "MnInHin2", "品名マスター呼び出し時、上書き項目を制限", "", "MnInHinClick", Chk},
        {"PopMn3", "MnPrtYes2", "印刷する(&Y)", "", "MnPrtYesClick", 0},
        {"PopMn3", "MnPrtNo2", "印刷しない(&N)", "", "MnPrtYesClick", 0},
    };
    return items;
}

MenuEnabling file1Enabling(const EstimateMenuState& s) {
    // Text output of orders needs the summary page and a choice in CbHat above its first entry;
    // the summary output needs only the summary page.
    return {
        {"MnExp2", s.page == kPageSummary && s.cbHatIndex > 0},
        {"MnInpMei", s.page == kPageDetail && s.lineBrowse},
        {"MnExp3", s.page == kPageSummary},
    };
}

MenuEnabling k1Enabling(const EstimateMenuState& s) {
    const bool detail = s.page == kPageDetail;
    const bool priceField = fieldIs(s, "fMTan") || fieldIs(s, "fMGen");

    bool hani = false, url = false, mEdit = false;
    // The range and URL commands need the detail page with lines; in table form the range commands
    // also need a browsing line table. Line properties are kept out of table form and off the two
    // line codes checked.
    if (detail && s.hasLines) {
        hani = !s.tableForm || s.lineBrowse;
        url = true;
        mEdit = !s.tableForm && s.lineCode != 91001 && s.lineCode != 91002;
    }

    bool ueKai = false, sitaKai = false;
    if (detail && s.lineBrowse) {
        // The caption of LKouNo counts as 0 when it is not a number, so the level up stays
        // disabled then.
        ueKai = s.lKouNo.toInt() > 0;
        // In table form the level down follows the line code, enabled for 1 to 999; otherwise it
        // follows SpSitakai.
        sitaKai = s.tableForm ? s.lineCode > 0 && s.lineCode < 1000 : s.spSitakai;
    }

    // The price commands of 単価・原価処理 follow their submenu, also when
    // chosen by their keys.
    const bool tan = priceField && s.lineKind != 4 && s.lineKind != 5 && s.lineCode > 999;
    // Each pair is an item's name and whether it is enabled.
    MenuEnabling rules = {
        {"MnToksyu", detail && fieldIs(s, "fHinCD")},
        {"MnKake", fieldIs(s, "fKake")},
        {"MnTan", tan},
        {"MnZei", !s.zSyoriNull && s.zSyori != QLatin1String("1")},
        {"MnNyu", s.pHyo == QLatin1String("2") && s.nyuKu == 0},
        {"MnHani1", hani},
        {"MnURL1", url},
        {"MnMEdit", mEdit},
        {"MnKin", s.spKinSet},
        {"K11", s.spSai},
        {"K6", s.spKin},
        {"MnTou", hani && s.lineCode >= 1000},
        {"MnHSet", detail},
        {"MnUeKai", ueKai},
        {"MnSitaKai", sitaKai},
        {"MnDEdit", s.lineBrowse},
        // The label's caption compared as text, not as a number.
        {"MnLayout", detail && s.lKouNo > QLatin1String("0")},
        {"MnKuri", s.pHyo == QLatin1String("2")},
        {"MnZaiTan", s.page == kPageSummary && s.btnTan1},
        {"MnSuSum", fieldIs(s, "fMSu")},
        {"MnTMoji", tan && fieldIs(s, "fMTan")},
        {"MnMeiPat", !s.compositeEdit},
        {"MnMeiPatIni", !s.compositeEdit},
    };
    // The eleven price commands of the submenu all take its state; MnTMoji, also in that submenu,
    // keeps its narrower rule above.
    for (const char* item : {"MnZai1", "MnZai2", "MnRoum", "MnKei", "MnHaniP", "MnSelFuku", "MnKinP", "MnTanP",
                             "MnGenP", "MnTeiP", "MnKakeP"})
        rules.emplace_back(QLatin1String(item), tan);
    return rules;
}

}  // namespace nm
