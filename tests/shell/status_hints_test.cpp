// The status-bar hint table, the choice of key legend and the labour-rate panel.
#include "shell/window/status_hints.h"

#include <QList>
#include <gtest/gtest.h>

namespace nm {
namespace {

// Hints 23 and 25 map to empty text, and numbers outside the table (-1, 69, 255) also give empty
// text rather than failing.
TEST(StatusHints, TextsByNumber) {
    struct Case {
        int hint;
        const char* text;
    };
    const Case cases[] = {
        {0, " "},
        {1, "見積番号 入力（半角２５文字以内）"},
        {6, "敬称 番号入力（１…御中／２…様／３…殿／４…その他）"},
        {22, "年号 入力（２文字以内）"},
        {23, ""},
        {24, "項目番号（１～９９９）入力 ※重複不可／品名入力...HOMEキー又はＦ８／材料ガイド...Ｆ １"},
        {25, ""},
        {26, "品名コード番号(1001～90999)又は品番入力／項目入力...HOMEキー又はＦ８／材料ガイド...Ｆ １"},
        {29, "数量　入力"},
        {38, "明細選択 ↑↓／明細入力...エンターキー／上の階層へ ←／下の階層へ →"},
        {47, "画像　○：有り　　空白：無し"},
        {50, "消費税率（1～１００）単位％"},
        {56, "ﾏｽﾀ単価 入力"},
        {67, "受注区分（請求書） 入力（４…請求前／５…請求済）"},
        {68, "受注区分 入力（１…未定／２…受注／３…失注／４…請求前／５…請求済）"},
        {-1, ""},
        {69, ""},
        {255, ""},
    };
    // The expected texts are UTF-8 char literals, so each is converted with fromUtf8 before the
    // comparison.
    for (const Case& c : cases) EXPECT_EQ(statusHintText(c.hint), QString::fromUtf8(c.text)) << c.hint;
}

// The first field of GridEntryState says whether the grid accepts typing and the second whether no
// row is being edited. Only grid-column hints change the legend with these fields. For example,
// hint 29 gives the add, insert and delete keys while browsing, the register and cancel keys while
// editing, and legendGridEntry when typing is refused.
TEST(StatusHints, LegendFollowsFieldAndGridState) {
    const GridEntryState browsing{true, true};     // grid accepts typing, no row edited
    const GridEntryState editing{true, false};     // a row is being edited
    const GridEntryState notTyping{false, true};   // grid does not accept typing
    struct Case {
        int hint;
        GridEntryState grid;
        QString legend;
    };
    const Case cases[] = {
        {0, browsing, legendDefault()},
        {29, browsing, QStringLiteral("[追加：↓] [挿入：Ins] [削除：Ctrl+Del]")},
        {29, editing, QStringLiteral("[登録：↑↓] [キャンセル：Esc]")},
        {29, notTyping, legendGridEntry()},
        {38, browsing, QStringLiteral("[編集：Enter] [追加：↓] [挿入：Ins] [削除：Ctrl+Del]")},
        {38, editing, legendLineSelection()},
        // The cover sheet's fields keep the default whatever the grid does.
        {41, browsing, QStringLiteral("[キャンセル：Esc]")},
        {44, browsing, legendDefault()},
        {45, editing, legendDefault()},
        {49, browsing, legendDefault()},
        {52, browsing, legendDefault()},
        {60, browsing, legendDefault()},
        // Edges of the grid column ranges.
        {23, browsing, legendDefault()},
        {24, browsing, legendGridBrowse()},
        {37, editing, legendGridEntry()},
        {39, browsing, legendGridBrowse()},
        {41, editing, legendDefault()},
        {42, browsing, legendGridBrowse()},
        {48, browsing, legendGridBrowse()},
        {53, browsing, legendGridBrowse()},
        {59, editing, legendGridEntry()},
    };
    // Every case also checks that statusHintFor keeps the hint text exactly as statusHintText
    // gives it, so only the legend varies.
    for (const Case& c : cases) {
        const StatusHint shown = statusHintFor(c.hint, c.grid);
        EXPECT_EQ(shown.legend, c.legend) << c.hint;
        EXPECT_EQ(shown.hint, statusHintText(c.hint)) << c.hint;
    }
}

// Every number from 0 through kLastStatusHint is scanned. Numbers 38, 41, 44, 45 and 49–52 lie
// inside the detail range yet are not grid columns.
TEST(StatusHints, GridColumnHintsAreExactlyTheDetailColumns) {
    QList<int> grid;
    for (int n = 0; n <= kLastStatusHint; ++n)
        if (isGridColumnHint(n)) grid << n;
    const QList<int> expected = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                                 39, 40, 42, 43, 46, 47, 48, 53, 54, 55, 56, 57, 58, 59};
    EXPECT_EQ(grid, expected);
}

// A nonzero rate is shown after 歩掛, while 0 shows 選択 in its place.
TEST(StatusHints, LabourRatePanel) {
    EXPECT_EQ(kakeKuPanelText(3), QStringLiteral("歩掛 3"));
    EXPECT_EQ(kakeKuPanelText(5), QStringLiteral("歩掛 5"));
    EXPECT_EQ(kakeKuPanelText(0), QStringLiteral("歩掛 選択"));
}

}  // namespace
}  // namespace nm
