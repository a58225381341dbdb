// The main menu's items, captions, shortcuts and handlers.
#include "shell/window/main_menu_table.h"

#include <cstring>

namespace nm {

namespace {

// Shorthands that keep each row of the item table on one line; ChkOn gives a check mark that is
// already set when the item is built, as for the five toolbar items.
constexpr unsigned Chk = MenuCheckable;
// MnTree combines ChkOn with Off: its mark is set, yet it starts disabled until MnShowClick finds
// an open child.
constexpr unsigned ChkOn = MenuCheckable | MenuChecked;
// buildMenus stores Off as an enabling rule of false rather than only as the action's state, so
// updateCommandStates cannot enable the item until a handler sets the rule true.
constexpr unsigned Off = MenuDisabled;
// buildMenus hides these actions; runCommand still dispatches them by name when their handler
// exists.
constexpr unsigned Hid = MenuHidden;

// A separator row in MenuItemDef field order: empty component, caption "-", no shortcut or
// handler, flag MenuSeparator; buildMenus adds a separator for it and nothing else.
#define SEP(menu) {menu, "", "-", "", "", MenuSeparator}

}  // namespace

// Returns a reference to the same vector on every call; buildMenus walks it twice, once to create
// the menus and once to place them.
const std::vector<MenuDef>& mainMenus() {
    // Built on the first call and kept for the program's life, so the pointers and references
    // handed out stay valid. Rows run in menu bar order; the last one, MnShow1, is also the
    // component of an item of 表示, which is why buildMenus places it as a submenu rather than on
    // the menu bar.
    static const std::vector<MenuDef> menus = {
        {"file1", "ファイル(&F)", 0, ""},
        {"K6", "品名管理(&K)", 3, ""},
        {"K7", "マスタ登録(&N)", 4, ""},
        {"KR1", "帳票(&R)", 5, "KR1Click"},
        {"MnShow", "表示(&V)", 6, "MnShowClick"},
        {"win1", "ウィンドウ(&W)", 7, ""},
        {"MnTool", "ツール(&T)", 7, ""},
        {"Help1", "ヘルプ(&H)", 7, ""},
        // Submenu of "表示(&V)".
        {"MnShow1", "ツールバー(&T)", 6, ""},
    };
    return menus;
}

const std::vector<MenuItemDef>& mainMenuItems() {
    // Items are grouped by their menu and listed in display order; buildMenus appends them as they
    // come, so moving a row moves the item. Several items share one handler (MnHinClick,
    // MnList9Click, SBStndClick) and are told apart by the component name that dispatch passes as
    // sender.
    static const std::vector<MenuItemDef> items = {
        {"file1", "New1", "新規作成(&N)", "Ctrl+N", "New1Click", 0},
        {"file1", "Open1", "開く(&O)...", "Ctrl+O", "Open1Click", 0},
        {"file1", "Open2", "一覧表で開く(&I)...", "", "Open2Click", 0},
        {"file1", "MnReadGaldan", "ガルダンのファイルを開く...", "", "MnReadGaldanClick", 0},
        SEP("file1"),
        {"file1", "Exit1", "終了(&X)", "Ctrl+Q", "Exit1Click", 0},

        {"K6", "MnHin", "品名編集(&H)", "Ctrl+H", "MnHinClick", 0},
        {"K6", "MnHme", "分類登録(&B)", "", "MnHinClick", 0},
        {"K6", "MnHik", "品名マスタ管理(&M)", "", "MnHinClick", 0},
        SEP("K6"),
        {"K6", "MnHsy", "品種登録(&S)", "", "MnHinClick", 0},
        SEP("K6"),
        {"K6", "KI1", "品名テキストファイル入力(&I)...", "", "KI1Click", 0},
        {"K6", "K14", "品名テキストファイル出力(&O)...", "", "K14Click", 0},
        {"K6", "N15", "建設物価ファイル入力(&K)...", "", "N15Click", 0},
        {"K6", "L1", "積算資材単価ファイル入力(&L)...", "", "L1Click", 0},

        {"K7", "K8", "提出先(&C)", "", "K8Click", 0},
        {"K7", "K9", "備考(&B)", "", "K9Click", 0},
        {"K7", "K10", "工事項目名(&K)", "", "K10Click", 0},
        {"K7", "K11", "単位(&T)", "", "K11Click", 0},
        {"K7", "K12", "担当者(&P)", "", "K12Click", 0},
        {"K7", "K13", "複合単価式(&F)", "", "K13Click", 0},
        {"K7", "K15", "計算式(&D)", "", "K15Click", 0},
        {"K7", "K2", "条件名(&J)", "", "K2Click", 0},
        {"K7", "KM1", "明細印刷ヘッダ(&A)", "", "KM1Click", 0},
        {"K7", "MnHsy2", "品種(&S)", "", "MnHsy2Click", 0},
        {"K7", "MnHat", "発注先(&H)", "", "MnHatClick", 0},
        {"K7", "MnSya", "自社名(&M)", "", "MnSyaClick", 0},
        {"K7", "MnTaniKB", "建設物価単位(&G)", "", "MnTaniKBClick", 0},
        {"K7", "N18", "明細備考(&N)", "", "K9Click", 0},
        {"K7", "MnGengo", "元号(&W)", "", "MnGengoClick", 0},
        {"K7", "MnGtoN", "ガルダン経費読込設定...", "", "MnGtoNClick", 0},
        SEP("K7"),
        {"K7", "N24", "提出先テキスト出力(&E)...", "", "N24Click", 0},
        SEP("K7"),
        {"K7", "Minit1", "初期設定(&I)...", "", "Minit1Click", 0},
        SEP("K7"),

        {"KR1", "MnList9", "提出先(&C)", "", "MnList9Click", 0},
        {"KR1", "MnList6", "備考(&B)", "", "MnList9Click", 0},
        {"KR1", "MnList7", "工事項目名(&K)", "", "MnList9Click", 0},
        {"KR1", "MnList8", "単位(&T)", "", "MnList9Click", 0},
        {"KR1", "MnList5", "担当者(&P)", "", "MnList9Click", 0},
        {"KR1", "MnList10", "複合単価式(&F)", "", "MnList9Click", 0},
        {"KR1", "MnList11", "計算式(&D)", "", "MnList9Click", 0},
        {"KR1", "MnList12", "条件名(&J)", "", "MnList9Click", 0},
        {"KR1", "MnList14", "明細印刷ヘッダ(&A)", "", "MnList9Click", 0},
        {"KR1", "MnList16", "発注先(&N)", "", "MnList9Click", 0},
        {"KR1", "MnList17", "自社名(&M)", "", "MnList9Click", 0},
        {"KR1", "MnList19", "グループ名(&O)", "", "MnList9Click", 0},
        SEP("KR1"),
        {"KR1", "MnList13", "品種(&S)", "", "MnList9Click", 0},
        {"KR1", "K3", "品名マスタ(&H)", "", "K3Click", 0},
        {"KR1", "MnList15", "セット品番(&E)", "", "MnList9Click", 0},
        {"KR1", "MnList18", "分類(&I)", "", "MnList9Click", 0},
        SEP("KR1"),
        {"KR1", "MnLstGen", "原価明細表(&G)", "", "MnLstGenClick", Off},
        {"KR1", "MnLstZai", "材料集計表(&Z)", "", "MnLstZaiClick", Off},
        {"KR1", "MnLstHat", "発注書(&L)", "", "MnLstHatClick", Off},

        {"MnShow", "MnShow1", "ツールバー(&T)", "", "", MenuSubmenu},
        {"MnShow1", "SBStnd", "標準のボタン(&S)", "", "SBStndClick", ChkOn},
        {"MnShow1", "SBKai", "階層移動(&K)", "", "SBStndClick", ChkOn},
        {"MnShow1", "SBHani", "範囲処理(&C)", "", "SBStndClick", ChkOn},
        {"MnShow1", "SBTan", "単価・原価処理(&T)", "", "SBStndClick", ChkOn},
        {"MnShow1", "SBToku", "特殊行(&G)", "", "SBStndClick", ChkOn},
        SEP("MnShow1"),
        {"MnShow1", "MnShowCap", "ボタンの文字(&M)", "", "MnShowCapClick", Chk},
        {"MnShow", "MnStatus", "ステータスバー(&S)", "", "MnStatusClick", ChkOn},
        SEP("MnShow"),
        {"MnShow", "MnTree", "工事階層(&K)", "", "MnTreeClick", ChkOn | Off},
        SEP("MnShow"),
        {"MnShow", "MnAutoG", "ガイド自動表示(&A)", "", "MnAutoGClick", Chk},
        {"MnShow", "MIGide1", "コードガイド 表示(&G)", "Ctrl+F1", "MIGide1Click", Chk},
        {"MnShow", "MIGide2", "材料ガイド  表示(&Z)", "Ctrl+F2", "MIGide2Click", Chk},
        {"MnShow", "MnImage", "明細の画像(&G)", "", "MnImageClick", Off},
        SEP("MnShow"),
        {"MnShow", "MnInit", "標準に戻す(&I)", "", "MnInitClick", 0},

        {"win1", "Cascade1", "重ねて表示(&C)", "", "Cascade1Click", 0},
        {"win1", "Tile1", "並べて表示(&T)", "", "Tile1Click", 0},
        {"win1", "ArrangeAll1", "アイコンの整列(&A)", "", "ArrangeAll1Click", 0},

        {"MnTool", "N2", "レーポートエディタ(&R)", "", "N2Click", 0},
        {"MnTool", "K1", "マスタ変換(&M)", "", "K1Click", 0},
        {"MnTool", "A1", "マスタ一括変換(&A)...", "", "A1Click", 0},
        {"MnTool", "F1", "見積書一括変換(&F)...", "", "F1Click", 0},
        SEP("MnTool"),
        {"MnTool", "S1", "作業フォルダ修復(&S)", "", "S1Click", 0},
        {"MnTool", "B1", "バックアップファイルから復元(&B)...", "", "B1Click", 0},
        {"MnTool", "MnMIndex1", "マスタインデックスファイル修復(&I)", "", "MnMIndex1Click", 0},
        SEP("MnTool"),
        {"MnTool", "C1", "全マスタファイルのコピー(&C)", "", "C1Click", 0},
        // Diagnostic items for the program's makers, never visible.
        SEP("MnTool"),
        {"MnTool", "KEN1", "KEN", "", "KEN1Click", Hid},
        {"MnTool", "KBN1", "KBN", "", "KBN1Click", Hid},
        {"MnTool", "MEI1", "MEI", "", "MEI1Click", Hid},
        {"MnTool", "MeiLog1", "MisLog", "", "MeiLog1Click", Hid},
        {"MnTool", "WKen1", "WKen", "", "WKen1Click", Hid},
        {"MnTool", "WMEI1", "WMEI", "", "WMEI1Click", Hid},
        {"MnTool", "GRD1", "GRD", "", "GRD1Click", Hid},
        {"MnTool", "Mem1", "Mem", "", "Mem1Click", Hid},
        {"MnTool", "REP1", "REP", "", "REP1Click", Hid},
        {"MnTool", "PMei1", "PrtMei", "", "PMei1Click", Hid},
        {"MnTool", "KMei1", "KMEI", "", "KMei1Click", Hid},
        {"MnTool", "WGtoN1", "WGtoN", "", "WGtoN1Click", Hid},
        {"MnTool", "N19", "材料集計グリッド非表示", "", "N19Click", Hid},
        {"MnTool", "N21", "材料ガイドテキスト変更", "", "N21Click", Hid},
        {"MnTool", "N22", "プリンタ表示", "", "N22Click", Hid},
        {"MnTool", "N26", "フラグ表示", "", "N26Click", Hid},

        {"Help1", "SearchforHelpOn1", "トピックの検索(&H)", "", "SearchforHelpOn1Click", 0},
        SEP("Help1"),
        {"Help1", "N16", "サポート ホームページ(&S)", "", "N16Click", 0},
        SEP("Help1"),
        {"Help1", "About1", "バージョン情報(&A)", "", "About1Click", 0},
    };
    return items;
}

// Linear search in table order with strcmp; the pointer returned points into the static table.
// runCommand uses a nullptr answer, as for a toolbar button, to skip the menu's opening handler.
const MenuItemDef* findMenuItem(const char* component) {
    // Every row is compared, separators included; the search stops at the first match, so a
    // component listed twice is found only at its first row.
    for (const auto& item : mainMenuItems())
        if (std::strcmp(item.component, component) == 0) return &item;
    // A component that names a menu rather than an item, such as "KR1", also ends here.
    return nullptr;
}

}  // namespace nm
