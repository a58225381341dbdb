// The print item picker TFrmSelK and the snap grid dialog TFrmGrd, clicked
// and typed at.
#include "designer/designer_world.h"
#include "designer/dialogs/grid_size_dialog.h"
#include "designer/dialogs/print_item_picker_dialog.h"
#include "designer/window/designer_settings.h"
#include "designer/window/main_window.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

using namespace nm::designer;
using printitems::PickerRow;

// Each entry gives a number, a name, the item code and whether the item is already used. Only the
// second row is used.
const std::vector<PickerRow> kRows = {
    {1, "見積日付", 299, false}, {2, "見積番号", 1, true}, {3, "金額", 27, false}};

// A real mouse click on the name cell, sent to the viewport so the grid's own selection handling
// runs.
void ClickRow(QTableWidget* grid, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
}

TEST(PrintItemPicker, UsedItemsAreGreyAndCannotBeChosen) {
    TFrmSelK dialog(nullptr, kRows);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "印刷項目選択");
    EXPECT_EQ(dialog.StrGrd1->horizontalHeaderItem(0)->text(), "No.");
    EXPECT_EQ(dialog.StrGrd1->horizontalHeaderItem(1)->text(), "項目名");
    EXPECT_EQ(dialog.Button1->text(), "OK");
    EXPECT_EQ(dialog.Button2->text(), "キャンセル");
    EXPECT_FALSE(dialog.Button1->isEnabled());
    // Used rows are drawn in the palette's disabled text colour.
    const QColor grey = dialog.palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(dialog.StrGrd1->item(1, 1)->foreground().color(), grey);
    EXPECT_NE(dialog.StrGrd1->item(0, 1)->foreground().color(), grey);

    const struct {
        int row;
        bool ok;
    } clicks[] = {{0, true}, {1, false}, {2, true}};
    for (const auto& c : clicks) {
        ClickRow(dialog.StrGrd1, c.row);
        EXPECT_EQ(dialog.Button1->isEnabled(), c.ok) << c.row;
    }
    // A double click on a used item does nothing.
    ClickRow(dialog.StrGrd1, 1);
    // The double-click signal is emitted directly. The dialog stays visible because the selected
    // row is used.
    emit dialog.StrGrd1->cellDoubleClicked(1, 1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(PrintItemPicker, DoubleClickOnAnUnusedItemChoosesItCancelChoosesNothing) {
    {
        TFrmSelK dialog(nullptr, kRows);
        dialog.show();
        // The row chosen by its click, then the grid's double click.
        ClickRow(dialog.StrGrd1, 2);
        emit dialog.StrGrd1->cellDoubleClicked(2, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ChosenCode(), 27);
    }
    {
        TFrmSelK dialog(nullptr, kRows);
        dialog.show();
        ClickRow(dialog.StrGrd1, 0);
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        // A picker without items: one empty row, OK never enabled.
        TFrmSelK dialog(nullptr, {{1, "", std::nullopt, false}});
        dialog.show();
        ClickRow(dialog.StrGrd1, 0);
        EXPECT_FALSE(dialog.Button1->isEnabled());
    }
}

// Sizes 1 to 10 are accepted. A value out of range gives a warning, and an empty field gives an
// error. Each failure beeps and leaves the dialog open.
TEST(GridSizeDialog, TakesOneToTenAndWarnsOtherwise) {
    DesignerWorld world;
    MessageRecorder boxes;
    const struct {
        const char* typed;
        bool accepted;
        MsgIcon icon;
        const char* message;
    } cases[] = {
        {"1", true, MsgIcon::None, nullptr},
        {"10", true, MsgIcon::None, nullptr},
        {"0", false, MsgIcon::Warning, "\r\nｸﾞﾘｯﾄﾞの大きさは 1 から 10 の範囲で入力してください"},
        {"11", false, MsgIcon::Warning, "\r\nｸﾞﾘｯﾄﾞの大きさは 1 から 10 の範囲で入力してください"},
        {"", false, MsgIcon::Error, "\r\n'' は有効な整数ではありません。"},
        {"7x", true, MsgIcon::None, nullptr},  // the letter is dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // The dialog is opened with a current size of 2.
        TFrmGrd dialog(nullptr, 2);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "ｸﾞﾘｯﾄﾞの設定");
        EXPECT_EQ(dialog.eGrd1->text(), "2");
        dialog.eGrd1->clear();
        QTest::keyClicks(dialog.eGrd1, QString::fromUtf8(c.typed));
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.message) {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(boxes.shown[0].icon, c.icon);
            EXPECT_GE(boxes.beeps, 1);
        } else {
            EXPECT_TRUE(boxes.shown.empty());
        }
    }

    // The command stores the size on OK.
    TForm1 window;
    // The size prompt is replaced. The command passes the window's current size, 2, and stores the
    // returned 5 both on the window and in the settings.
    window.ChooseGridSize = [](QWidget*, int current) {
        EXPECT_EQ(current, 2);
        return std::optional<int>(5);
    };
    window.Action("MnGrdSet")->trigger();
    EXPECT_EQ(window.GridSize, 5);
    EXPECT_EQ(ReadGridSize(), 5);
    // An empty optional stands for cancel, so the stored size stays 5.
    window.ChooseGridSize = [](QWidget*, int) { return std::optional<int>(); };
    window.Action("MnGrdSet")->trigger();
    EXPECT_EQ(ReadGridSize(), 5);
}

}  // namespace
}  // namespace nm::test
