// The status-bar hint table and the choice of key legend.
#include "shell/window/status_hints.h"

#include "app/exchange/estimate_export.h"

#include <array>

namespace nm {

namespace {

// Indexed by hint number; empty entries are numbers without text.
const std::array<const char*, kLastStatusHint + 1> kHints = {
    " ",                                                                 // 0
    "見積番号 入力（半角２５文字以内）",                                 // 1
    "提出日 入力",                                                       // 2
    "提出先 コード番号入力（画面選択 Ｆ １）",                           // 3
    "提出先名（上段）入力（３２文字以内）",                             // 4
    "提出先名（下段）入力（３２文字以内）",                             // 5
    "敬称 番号入力（１…御中／２…様／３…殿／４…その他）",             // 6
    "見積単価の掛率（０～５００）単位％",                               // 7
    "単価計算時の端数処理（１…四捨五入／２…切り捨て／３…切り上げ）", // 8
    "担当者 コード番号入力（画面選択 Ｆ １）",                           // 9
    "担当者名 入力（１０文字以内）",                                     // 10
    "工事名 入力（３２文字以内）備考マスタ...Ｆ １",                     // 11
    "工事場所 入力（３２文字以内）備考マスタ...Ｆ １",                   // 12
    "有効期限 入力（３２文字以内）備考マスタ...Ｆ １",                   // 13
    "備考 入力（３２文字以内）備考マスタ...Ｆ １",                       // 14
    "印刷表題 入力（１…「御見積書」／２…「御請求書」／３…その他）",   // 15
    "印刷表題 入力(７文字以内）",                                        // 16
    "受注区分 入力（１…未定／２…受注／３…失注）",                     // 17
    "労務単価 入力",                                                     // 18
    "消費税 処理（１…自動計算する／２…自動計算しない／３…消費税込み）", // 19
    "メモ 入力（３２文字以内）",                                         // 20
    "敬称 入力（３文字以内）",                                           // 21
    "年号 入力（２文字以内）",                                           // 22
    "",                                                                  // 23
    "項目番号（１～９９９）入力 ※重複不可／品名入力...HOMEキー又はＦ８／材料ガイド...Ｆ １",  // 24
    "",                                                                  // 25
    "品名コード番号(1001～90999)又は品番入力／項目入力...HOMEキー又はＦ８／材料ガイド...Ｆ １",  // 26
    "品名コード番号(1001～90999)又は品番入力／品種...HOMEキー又はＦ８／材料ガイド...Ｆ １",      // 27
    "品名／項目名　入力（４０文字以内）／項目名...Ｆ １",               // 28
    "数量　入力",                                                        // 29
    "原価数量　入力",                                                    // 30
    "単位 入力（２文字以内）／単位名...Ｆ １",                           // 31
    "単価　入力",                                                        // 32
    "原価　入力",                                                        // 33
    "歩掛　入力",                                                        // 34
    "品番　入力（半角６４文字以内）",                                    // 35
    "品種コード　入力",                                                  // 36
    "備考　入力(１５文字以内）",                                         // 37
    "明細選択 ↑↓／明細入力...エンターキー／上の階層へ ←／下の階層へ →",  // 38
    "単価欄 文字入力（漢字６文字以内）",                                 // 39
    "金額欄 文字入力（漢字６文字以内）",                                 // 40
    "自社名 コード番号入力（画面選択 Ｆ １）",                           // 41
    "発注先コード 入力（画面選択 Ｆ １）",                               // 42
    "雑材率　入力（０～９９９）",                                        // 43
    "概要 入力（３２文字以内）備考マスタ...Ｆ １",                       // 44
    "支払条件 入力（３２文字以内）備考マスタ...Ｆ １",                   // 45
    "ＵＲＬ　入力（半角１２８文字以内）",                                // 46
    "画像　○：有り　　空白：無し",                                      // 47
    "発注先　選択",                                                      // 48
    "提出先詳細　入力画面へ",                                            // 49
    "消費税率（1～１００）単位％",                                       // 50
    "消費税計算時の端数処理（１…四捨五入／２…切り捨て／３…切り上げ）", // 51
    "日付　入力（年/月/日, 月/日）",                                     // 52
    "単価地域名 入力（漢字６文字以内）",                                 // 53
    "補給率 入力",                                                       // 54
    "備考２ 入力(半角３０文字以内）",                                    // 55
    "ﾏｽﾀ単価 入力",                                                      // 56
    "ﾏｽﾀ原価 入力",                                                      // 57
    "ﾏｽﾀ歩掛 入力",                                                      // 58
    "歩掛名称 入力(漢字１６文字以内）",                                  // 59
    "提出先グループ コード番号入力（画面選択 Ｆ １）",                   // 60
    "提出先グループ名 入力（３２文字以内）",                             // 61
    "外部コード１ 入力（半角３２文字以内）",                             // 62
    "外部コード２ 入力（半角１８文字以内）",                             // 63
    "単価区分 入力（１…単価／２…原価／３…定価）",                     // 64
    "定価　入力",                                                        // 65
    "担当者詳細　入力画面へ",                                            // 66
    "受注区分（請求書） 入力（４…請求前／５…請求済）",                 // 67
    "受注区分 入力（１…未定／２…受注／３…失注／４…請求前／５…請求済）",  // 68
};

}  // namespace

// Hint numbers index the table directly, so hint 29 gives the quantity text; entries 23 and 25
// hold no text.
QString statusHintText(int hint) {
    // A negative number or one past kLastStatusHint returns before the table is read, so the index
    // cannot leave the array.
    if (hint < 0 || hint > kLastStatusHint) return {};
    // fromUtf8 because the literals are stored as UTF-8 and contain full-width characters.
    return QString::fromUtf8(kHints[static_cast<size_t>(hint)]);
}

// The four legends are the key help of status panel 1; statusHintFor chooses one of them for each
// hint.
QString legendDefault() { return QStringLiteral("[キャンセル：Esc]"); }

QString legendLineSelection() {
    return QStringLiteral("[編集：Enter] [追加：↓] [挿入：Ins] [削除：Ctrl+Del]");
}

QString legendGridEntry() { return QStringLiteral("[登録：↑↓] [キャンセル：Esc]"); }

QString legendGridBrowse() { return QStringLiteral("[追加：↓] [挿入：Ins] [削除：Ctrl+Del]"); }

// Every text a panel can show, in a fixed order: panel 0 gives all hint texts with the list index
// equal to the hint number, panel 1 gives the four legends, and panel 4 gives the export step
// texts for Open, Cover and Lines.
QStringList statusPanelTexts(int panel) {
    QStringList texts;
    if (panel == 0)
        for (int hint = 0; hint <= kLastStatusHint; ++hint) texts << statusHintText(hint);
    else if (panel == 1)
        texts << legendDefault() << legendLineSelection() << legendGridEntry() << legendGridBrowse();
    else if (panel == 4)
        for (ExportStep step : {ExportStep::Open, ExportStep::Cover, ExportStep::Lines}) texts << exportStepText(step);
    // Any other panel number returns an empty list.
    return texts;
}

// The hints that belong to cells of the estimate lines grid, whose legend depends on the grid's
// state.
bool isGridColumnHint(int hint) {
    if (hint >= 24 && hint <= 37) return true;
    // These two ranges and the listed single numbers are the grid column hints; 38, 41, 44 and 45
    // fall outside them, so 41 and 44 keep the default Escape legend.
    if (hint >= 53 && hint <= 59) return true;
    switch (hint) {
    case 39: case 40: case 42: case 43: case 46: case 47: case 48: return true;
    default: return false;
    }
}

// Starts with the hint's text and the Escape legend, then replaces the legend: hint 38 gets the
// line selection keys, and a grid column hint gets the browse or the entry legend.
StatusHint statusHintFor(int hint, const GridEntryState& grid) {
    StatusHint result{statusHintText(hint), legendDefault()};
    if (hint == 38) {
        result.legend = legendLineSelection();
    } else if (isGridColumnHint(hint)) {
        // The browse legend needs both flags; for example, hint 29 with gridAcceptsTyping true and
        // rowInBrowse false gets the entry legend, which registers with the up and down keys.
        result.legend = grid.gridAcceptsTyping && grid.rowInBrowse ? legendGridBrowse()
                                                                   : legendGridEntry();
    }
    return result;
}

// Any nonzero value, negative included, is shown as a number after the label, so 3 gives "歩掛 3";
// zero shows the selection text instead.
QString kakeKuPanelText(int kakeKu) {
    if (kakeKu != 0) return QStringLiteral("歩掛 ") + QString::number(kakeKu);
    return QStringLiteral("歩掛 選択");
}

}  // namespace nm
