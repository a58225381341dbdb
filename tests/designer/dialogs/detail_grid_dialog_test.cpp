// The detail grid dialog TFrmIMGrd: columns edited on a working copy and
// written by OK in list order, the total width, and the detail header grid
// it makes, reorders and lets go.
#include "designer/dialogs/grids/detail_grid_dialog.h"
#include "designer/dialogs/grids/header_grid_link.h"
#include "designer/editing/editing_fixture.h"
#include "designer/page/page_model.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/label_ex.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QRadioButton>
#include <QComboBox>
#include <QGroupBox>

namespace nm::test {
namespace {

using namespace nm::designer;

// Fixture for TFrmIMGrd. Each test places one or more detail grids on the window and selects one.
// The dialog is then built on the window and edits that grid. Edits stay on the dialog's working
// copy until Button1Click.
class DetailGridDialog : public EditingFixture {
public:
    void SetUp() override {
        EditingFixture::SetUp();
        // BtOkClick runs once here, before any grid is placed.
        // WithoutAColumnHeaderTheHeaderGridEndsThePageHeader runs it again after changing Page.
        window->BtOkClick();
        // Tag starts at 0, so a test can see that OK sets it to 1.
        window->Tag = 0;
    }
    // Makes one column per entry of items, with that print number and a width of 20. Five items
    // therefore give a total width of 100, the value the width test reads first. An entry of -1
    // makes a blank column.
    TNMMeisaiGridEx* AddGrid(const QString& name, int band, const std::vector<int>& items) {
        auto* grid = new TNMMeisaiGridEx;
        grid->setObjectName(name);
        window->Surface()->AddObject(grid, Band(band));
        grid->setGeometry(10, 0, 200, 20);
        grid->SetColCount(int(items.size()));
        for (int i = 0; i < int(items.size()); ++i) {
            // Print numbers are narrowed to int16_t. The test values, -1 included, fit in that
            // range.
            grid->SetPrintNo(i, int16_t(items[i]));
            grid->SetColWidth(i, 20);
        }
        PutDSizeToLSize(grid, window->Surface()->PixelsPerInch());
        // The selection is cleared and then holds only the new grid. When a test adds two grids,
        // the dialog edits the one added last.
        Editor().ResetObj();
        window->SelObjs.emplace_back(grid);
        return grid;
    }
    // Reads back each column's print number in column order, so a whole grid can be compared with
    // one vector.
    static std::vector<int> Items(const TNMMeisaiGridEx& grid) {
        std::vector<int> items;
        for (int i = 0; i < grid.ColCount(); ++i) items.push_back(grid.ColPrintNo(i));
        return items;
    }
    // Searches the source item list for the row whose code matches. It returns -1 when no row has
    // that code.
    static int RowOf(const TFrmIMGrd& dialog, int code) {
        for (int r = 0; r < dialog.SrcGrd->rowCount(); ++r)
            if (dialog.SrcCode(r) == code) return r;
        return -1;
    }
    // Picks the item's row in column 1 of the source list and presses the add button, as a user
    // would.
    static void Add(TFrmIMGrd& dialog, int code) {
        dialog.SrcGrd->setCurrentCell(RowOf(dialog, code), 1);
        dialog.BtnAddClick();
    }
};

// Items 24 to 28 fill slots 0 to 4. Deleting display row 2 frees slot 2 and item 26. Adding 29
// reuses slot 2, which now sits last in the display order.
TEST_F(DetailGridDialog, ADeletedSlotIsReusedAndOkWritesTheListOrder) {
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {24, 25, 26, 27, 28});
    TFrmIMGrd dialog(*window);
    EXPECT_EQ(dialog.Label2->text(), "明細ｸﾞﾘｯﾄﾞ");
    // UpDown1 shows the column count.
    EXPECT_EQ(dialog.UpDown1->value(), 5);
    // The grid's own items are used: adding one again does nothing.
    Add(dialog, 26);
    EXPECT_EQ(dialog.Order().size(), 5u);
    EXPECT_FALSE(dialog.BtnAdd->isEnabled());

    // Display row 2 still holds slot 2, the column with item 26.
    dialog.DisGrd->setCurrentCell(2, 1);
    dialog.BtnDelClick();
    EXPECT_EQ(dialog.UpDown1->value(), 4);
    EXPECT_FALSE(dialog.SrcUsed(RowOf(dialog, 26))) << "a deleted column's item is free again";
    Add(dialog, 29);
    // Slots 0, 1, 3 and 4 keep their places, and the reused slot 2 comes last, where 29 was added.
    EXPECT_EQ(dialog.Order(), (std::vector<int>{0, 1, 3, 4, 2}));
    EXPECT_EQ(Items(*grid), (std::vector<int>{24, 25, 26, 27, 28})) << "nothing reaches the grid before OK";
    dialog.Button1Click();
    // OK writes the columns in display order, not slot order: 24, 25, 27, 28, then 29 from slot 2.
    EXPECT_EQ(Items(*grid), (std::vector<int>{24, 25, 27, 28, 29}));
    EXPECT_EQ(window->Tag, 1);
}

// Adding 27, 24 and 28 to a grid holding 26 fills slots 1, 2 and 3. Each new column takes the
// alignment the cases list for its item. Moving the last row to the top renumbers the display and
// puts 28 first when OK writes.
TEST_F(DetailGridDialog, NewItemsAlignByKindAndARowDraggedToTheTopComesFirst) {
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {26});
    TFrmIMGrd dialog(*window);
    const struct {
        int code;
        TAlignment align;
    } cases[] = {{27, taRightJustify}, {24, taRightJustify}, {28, taLeftJustify}};
    for (const auto& t : cases) {
        Add(dialog, t.code);
        // The last entry of Order() is the slot just filled. MeiCols is indexed by slot, not by
        // display row.
        const int slot = dialog.Order().back();
        EXPECT_EQ(dialog.Columns().MeiCols[slot].MPrintNo, t.code);
        EXPECT_EQ(dialog.Columns().MeiCols[slot].MAlign, t.align) << t.code;
    }
    dialog.MoveRow(3, 0);
    // Column 0 of the display holds the row number, which restarts at 1 after the move.
    EXPECT_EQ(dialog.DisGrd->item(0, 0)->text(), "1");
    dialog.Button1Click();
    EXPECT_EQ(Items(*grid), (std::vector<int>{28, 26, 27, 24}));
    // Item 27 is written to column 2 and keeps its right alignment. Item 28 is written to column 0
    // and is left-aligned.
    EXPECT_EQ(grid->ColAlign(2), taRightJustify);
    EXPECT_EQ(grid->ColAlign(0), taLeftJustify);
}

// The total starts at 5 × 20 = 100, and only the last column absorbs a change. Typing 95 gives 20
// − 5 = 15. Typing 70 would give −10, so the column is held at 2 mm and the field shows 80 + 2 =
// 82.
TEST_F(DetailGridDialog, ATypedTotalWidthChangesTheLastColumn) {
    const struct {
        const char* typed;
        double last;
        const char* shown;
    } cases[] = {
        {"95", 15, "95"},   // 5 mm less narrows the last column
        {"110", 30, "110"},
        {"82", 2, "82"},    // 2 mm is the narrowest
        {"70", 2, "82"},    // less is corrected, and the total shown again
        {"100", 20, "100"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.typed);
        // The surface is emptied for each case, so the name MPrt11 can be reused by a fresh grid.
        window->Surface()->FreeObjects(0);
        TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {24, 25, 26, 27, 28});
        TFrmIMGrd dialog(*window);
        EXPECT_EQ(dialog.edWidth->text(), "100");
        dialog.edWidth->setText(QString::fromLatin1(t.typed));
        // Applies the typed total the way leaving the field does.
        dialog.edWidthExit();
        EXPECT_EQ(dialog.edWidth->text(), QString::fromLatin1(t.shown));
        dialog.Button1Click();
        EXPECT_DOUBLE_EQ(grid->ColWidth(4), t.last);
        // The first column keeps its 20 in every case.
        EXPECT_DOUBLE_EQ(grid->ColWidth(0), 20);
    }
}

// Checking CkHeader and pressing OK creates a header grid linked to the detail grid. Each detail
// item maps to the header item the cases list. A column is left at -1 when the detail column is
// blank or when a layout item already shows that header item. For cost breakdown, the columns'
// kind code is copied to the header.
TEST_F(DetailGridDialog, HeaderGridTakesTheHeaderItemsOfTheColumns) {
    const struct {
        const char* what;
        int repKind;
        std::vector<int> detail;
        int16_t kindCode;
        bool itemOnLayout;  // print item 135 stands on the layout
        std::vector<int> header;
    } cases[] = {
        {"estimate", kEstimate, {26, 27}, 0, false, {135, 136}},
        {"an item of its own keeps its column empty", kEstimate, {26, 27}, 0, true, {-1, 136}},
        {"no header item for a blank column", kEstimate, {-1, 30}, 0, false, {-1, 139}},
        {"cost breakdown expenses with their kind code", kCostBreakdown, {210, 206}, 5, false, {264, 262}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        window->Surface()->FreeObjects(0);
        window->RepKind = t.repKind;
        if (t.itemOnLayout) {
            auto* item = new TNMLabelEx;
            item->setObjectName("KPrt1135");
            window->Surface()->AddObject(item, Band(kBandPageHeader));
        }
        TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, t.detail);
        // Every detail column gets the case's kind code, but only cost breakdown expects it on the
        // header.
        for (int i = 0; i < grid->ColCount(); ++i) grid->SetColCode1(i, t.kindCode);
        {
            // The scope destroys the dialog before the surface is inspected.
            TFrmIMGrd dialog(*window);
            dialog.CkHeader->click();
            dialog.Button1Click();
        }
        // The detail grid's LinkObject names the header grid, and the header's LinkObject names
        // the detail grid back. A shared nonzero LinkNo pairs them.
        auto* header = dynamic_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(grid->LinkObject));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->parentWidget(), Band(kBandColumnHeader));
        EXPECT_EQ(header->LinkObject, "MPrt11");
        EXPECT_NE(grid->LinkNo, 0);
        EXPECT_EQ(header->LinkNo, grid->LinkNo);
        EXPECT_EQ(Items(*header), t.header);
        for (int i = 0; i < header->ColCount(); ++i) {
            // Columns left at -1 carry no header item, so they have no alignment or caption to
            // check.
            if (t.header[i] < 0) continue;
            EXPECT_EQ(header->ColAlign(i), taCenter) << i;
            EXPECT_FALSE(header->ColString(i).isEmpty()) << i;
            if (t.repKind == kCostBreakdown) {
                EXPECT_EQ(header->ColCode1(i), t.kindCode);
            }
        }
        // The header lines up with the detail grid horizontally, and the selection stays on the
        // detail grid.
        EXPECT_EQ(header->x(), grid->x());
        EXPECT_EQ(header->width(), grid->width());
        EXPECT_EQ(window->SelObjs.front().data(), grid);
    }
}

// With columnHeader off and the page applied again, there is no column header band. The header
// grid then goes to the page header band, sits on that band's bottom edge, and has one row.
TEST_F(DetailGridDialog, WithoutAColumnHeaderTheHeaderGridEndsThePageHeader) {
    window->Page.columnHeader = false;
    window->BtOkClick();
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {26, 27});
    {
        TFrmIMGrd dialog(*window);
        dialog.CkHeader->click();
        dialog.Button1Click();
    }
    auto* header = dynamic_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(grid->LinkObject));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->parentWidget(), Band(kBandPageHeader));
    EXPECT_EQ(header->y() + header->height(), Band(kBandPageHeader)->height());
    // The test takes markL1's y as the height of one detail row.
    EXPECT_EQ(header->height(), window->Surface()->markL1->y()) << "one detail row high";
    EXPECT_EQ(header->RowCount(), 1);
}

// MPrt15 already shows item 135 in the column header band. The new header therefore leaves the
// column for 26 empty and keeps only 136 for 27.
TEST_F(DetailGridDialog, AHeaderItemAnotherHeaderGridShowsIsLeftOut) {
    TNMMeisaiGridEx* other = AddGrid("MPrt15", kBandColumnHeader, {135});
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {26, 27});
    {
        TFrmIMGrd dialog(*window);
        dialog.CkHeader->click();
        dialog.Button1Click();
    }
    auto* header = dynamic_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(grid->LinkObject));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header, other);
    EXPECT_EQ(Items(*header), (std::vector<int>{-1, 136}));
}

// A linked grid is reopened and CkHeader is unchecked. OK then asks once through AskUnlink, which
// each case replaces so no window appears. Cancel keeps the dialog open and applies nothing,
// including the added 30. Unlink applies the edits and clears both link fields but keeps the
// header. Delete also removes the header.
TEST_F(DetailGridDialog, UncheckingTheHeaderOfALinkedGridAsksWhatBecomesOfIt) {
    const struct {
        UnlinkAnswer answer;
        bool open, headerKept, linked;
    } cases[] = {
        {UnlinkAnswer::Cancel, true, true, true},
        {UnlinkAnswer::Unlink, false, true, false},
        {UnlinkAnswer::Delete, false, false, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(int(t.answer));
        window->Surface()->FreeObjects(0);
        window->RepKind = kEstimate;
        TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {26, 27});
        {
            TFrmIMGrd dialog(*window);
            dialog.CkHeader->click();
            dialog.Button1Click();
        }
        // The header's name is saved first, because Unlink and Delete clear grid->LinkObject.
        const QString headerName = grid->LinkObject;
        // The detail grid is reselected alone, so the second dialog edits it rather than the
        // header.
        Editor().ResetObj();
        window->SelObjs.emplace_back(grid);
        TFrmIMGrd dialog(*window);
        EXPECT_TRUE(dialog.CkHeader->isChecked());
        int asked = 0;
        dialog.AskUnlink = [&](QWidget*) {
            ++asked;
            return t.answer;
        };
        dialog.CkHeader->click();
        // The added column shows whether OK applied the edits: 3 columns if it did, 2 if not.
        Add(dialog, 30);
        dialog.Button1Click();
        EXPECT_EQ(asked, 1);
        // A result other than Accepted means the dialog is still open.
        EXPECT_EQ(dialog.result() != QDialog::Accepted, t.open);
        EXPECT_EQ(grid->ColCount(), t.open ? 2 : 3) << "a cancel applies nothing";
        auto* header = dynamic_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(headerName));
        EXPECT_EQ(header != nullptr, t.headerKept);
        EXPECT_EQ(grid->LinkNo != 0, t.linked);
        EXPECT_EQ(!grid->LinkObject.isEmpty(), t.linked);
        if (header) {
            EXPECT_EQ(header->LinkNo != 0, t.linked);
        }
    }
}

// Opened on the header grid itself, the dialog allows only reordering. Moving row 2 to the top
// reorders both grids in step, which shows that header item 139 pairs with detail item 30.
TEST_F(DetailGridDialog, ALinkedHeaderGridReordersItsDetailGridAndAddsNothing) {
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {26, 27, 30});
    {
        TFrmIMGrd dialog(*window);
        dialog.CkHeader->click();
        dialog.Button1Click();
    }
    auto* header = dynamic_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(grid->LinkObject));
    ASSERT_NE(header, nullptr);
    Editor().ResetObj();
    window->SelObjs.emplace_back(header);
    {
        TFrmIMGrd dialog(*window);
        EXPECT_EQ(dialog.Label2->text(), "明細ﾍｯﾀﾞ");
        EXPECT_FALSE(dialog.UpDown1->isEnabled());
        EXPECT_FALSE(dialog.BtnAdd->isEnabled());
        EXPECT_FALSE(dialog.BtnEdit->isEnabled());
        EXPECT_FALSE(dialog.BtnDel->isVisible());
        EXPECT_FALSE(dialog.btnAddSp->isVisible());
        EXPECT_FALSE(dialog.CkHeader->isEnabled());
        EXPECT_TRUE(dialog.CkHeader->isChecked());
        dialog.MoveRow(2, 0);
        dialog.Button1Click();
    }
    EXPECT_EQ(Items(*header), (std::vector<int>{139, 135, 136}));
    EXPECT_EQ(Items(*grid), (std::vector<int>{30, 26, 27}));

    // Other report kinds show no item list on a header grid.
    window->RepKind = kCostBreakdown;
    TFrmIMGrd dialog(*window);
    // The dialog is never shown, so the test checks visibility relative to the dialog instead of
    // isVisible.
    EXPECT_FALSE(dialog.SrcGrd->isVisibleTo(&dialog));
}

// Cancel after a delete, an add and a move leaves the grid's items as they were, and no undo kind
// is recorded.
TEST_F(DetailGridDialog, CancelLeavesTheGridAsItWas) {
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {26, 27});
    TFrmIMGrd dialog(*window);
    dialog.DisGrd->setCurrentCell(0, 1);
    dialog.BtnDelClick();
    Add(dialog, 30);
    dialog.MoveRow(1, 0);
    dialog.Button2Click();
    EXPECT_EQ(Items(*grid), (std::vector<int>{26, 27}));
    EXPECT_EQ(window->UndoKind, 0);
}

}  // namespace
}  // namespace nm::test

namespace nm::test {
namespace {

using namespace nm::designer;

// Adds a way to script the column detail and text dialogs that TFrmIMGrd opens.
class ColumnDialogs : public DetailGridDialog {
public:
    // Runs the column dialog through `act` instead of showing it.
    void Answer(TFrmIMGrd& dialog, std::function<void(QDialog&)> act) {
        // The hook hands the dialog to act instead of running it. The dialog's result, set by the
        // button act clicks, is returned as if the dialog had been run.
        dialog.RunColumnDialog = [act](QDialog& shown) {
            act(shown);
            return shown.result();
        };
    }
    // A column with the given print number, a width of 20, and default values for everything else.
    static TMeisaiColumn Item(int code) {
        TMeisaiColumn c;
        c.MPrintNo = code;
        c.MWidth = 20;
        return c;
    }
};

// TFrmColK enables each option group according to the item. Per the cases, 27 and 210 allow the
// number options, 26 and 31 allow wrapping, and only 210 allows the kind code group. For 293 the
// layout choices are disabled and Layout() reads tlTop.
TEST_F(ColumnDialogs, DetailOffersWhatTheItemHas) {
    const struct {
        int code;
        bool numbers, wrap, layouts, kindCode;
    } cases[] = {
        {27, true, false, true, false},
        {26, false, true, true, false},
        {31, false, true, true, false},
        {293, false, false, false, false},
        {210, true, false, true, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.code);
        TFrmColK dialog(nullptr, "品名", Item(t.code));
        EXPECT_EQ(dialog.windowTitle(), "列項目詳細情報 [品名]");
        EXPECT_EQ(dialog.cYen->isEnabled(), t.numbers);
        EXPECT_EQ(dialog.cKanma->isEnabled(), t.numbers);
        EXPECT_EQ(dialog.cWrap->isEnabled(), t.wrap);
        EXPECT_EQ(dialog.rLayout[2]->isEnabled(), t.layouts);
        EXPECT_EQ(dialog.GbKeihi->isEnabled(), t.kindCode);
        if (!t.layouts) {
            EXPECT_EQ(dialog.Layout(), tlTop);
        }
    }
}

// The column starts at tlBottom with spacing 7. Checking wrap shows two messages, moves the layout
// to the top, sets spacing to 0 and disables it. Picking a layout radio then unchecks wrap with
// one message and enables spacing again.
TEST_F(ColumnDialogs, WrappingAndTheVerticalPositionExcludeEachOther) {
    TMeisaiColumn column = Item(26);
    column.MLayout = tlBottom;
    column.MFontSpace = 7;
    TFrmColK dialog(nullptr, "品名", column);
    dialog.cWrap->setChecked(true);
    dialog.cWrapClick();
    EXPECT_EQ(boxes.texts(), (QStringList{"この設定を有効にするため、位置合せ（縦）を上に変更します。",
                                          "この設定を有効にするため、幅（±）を無効にします。"}));
    EXPECT_EQ(dialog.Layout(), tlTop);
    EXPECT_EQ(dialog.Spacing(), 0);
    EXPECT_FALSE(dialog.UpDown1->isEnabled());
    boxes.clear();
    dialog.rLayout[1]->setChecked(true);
    dialog.rLayoutClick();
    EXPECT_EQ(boxes.texts(), (QStringList{"この設定を有効にするため、右端で折返すを無効にします。"}));
    EXPECT_FALSE(dialog.cWrap->isChecked());
    EXPECT_TRUE(dialog.UpDown1->isEnabled());
}

// Three columns of 20 total 60. Widening column 0 to 25 raises the total to 65. BtAll then spreads
// font, colour, spacing and layout to every column, while each column keeps its own width and
// alignment.
TEST_F(ColumnDialogs, AWiderColumnRaisesTheTotalAndApplyingToAllKeepsEachColumnsOwn) {
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {24, 26, 27});
    grid->SetColWrap(1, true);
    grid->SetColAlign(2, taRightJustify);
    TFrmIMGrd dialog(*window);
    dialog.DisGrd->setCurrentCell(0, 1);
    Answer(dialog, [](QDialog& shown) {
        auto& detail = static_cast<TFrmColK&>(shown);
        detail.EdHaba->setText("25");
        detail.BtnOk->click();
    });
    dialog.BtDetailClick();
    EXPECT_EQ(dialog.edWidth->text(), "65");

    Answer(dialog, [](QDialog& shown) {
        auto& detail = static_cast<TFrmColK&>(shown);
        detail.CbFSize->setCurrentText("14");
        detail.CbFStyle->setCurrentIndex(3);
        detail.Color = Qt::blue;
        detail.UpDown1->setValue(4);
        detail.rLayout[2]->setChecked(true);
        detail.rAlign[2]->setChecked(true);
        detail.BtAll->click();
    });
    dialog.BtDetailClick();
    dialog.Button1Click();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid->ColFont(i)->Size, 14);
        EXPECT_EQ(grid->ColFont(i)->Style, fsBold | fsItalic);
        EXPECT_EQ(grid->ColFont(i)->Color, QColor(Qt::blue));
        EXPECT_EQ(grid->ColFontSpace(i), 4);
        // Column 1 was set to wrap, so its layout stays at the top.
        EXPECT_EQ(grid->ColLayout(i), i == 1 ? tlTop : tlBottom) << "a wrapped column stays at the top";
    }
    EXPECT_EQ(grid->ColAlign(0), taLeftJustify) << "the chosen alignment is not for all";
    EXPECT_EQ(grid->ColAlign(2), taRightJustify);
    EXPECT_DOUBLE_EQ(grid->ColWidth(0), 25);
    EXPECT_DOUBLE_EQ(grid->ColWidth(1), 20);
}

// BtMoji opens TFrmColK2 for the column holding item 27. Typed text turns the column into a text
// column and frees 27 in the source list. OK writes print number -1 with the text.
TEST_F(ColumnDialogs, TextTurnsAnItemColumnIntoTextAndFreesTheItem) {
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {26, 27});
    TFrmIMGrd dialog(*window);
    const int row27 = RowOf(dialog, 27);
    EXPECT_TRUE(dialog.SrcUsed(row27));
    dialog.DisGrd->setCurrentCell(1, 1);
    const QString caption = dialog.DisGrd->item(1, 1)->text();
    Answer(dialog, [&](QDialog& shown) {
        auto& text = static_cast<TFrmColK2&>(shown);
        EXPECT_EQ(text.windowTitle(), "列項目文字情報 [" + caption + "]");
        text.edMoji->setText("備考欄");
        text.BtnOk->click();
    });
    dialog.BtMojiClick();
    EXPECT_FALSE(dialog.SrcUsed(row27));
    EXPECT_EQ(dialog.DisGrd->item(1, 1)->text(), "備考欄");
    dialog.Button1Click();
    EXPECT_EQ(grid->ColPrintNo(1), -1);
    EXPECT_EQ(grid->ColString(1), "備考欄");
}

// BtColOffClick shows the margins dialog as a modal window. The zero-delay timer fires once that
// dialog's loop runs, fills two fields and clicks OK. The margins are written to the grid at once,
// so cancelling the grid dialog afterwards keeps them.
TEST_F(ColumnDialogs, MarginsAreSetAtOnceAndStayWhenTheGridDialogIsCancelled) {
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {26});
    TFrmIMGrd dialog(*window);
    QTimer::singleShot(0, [] {
        QWidget* margins = QApplication::activeModalWidget();
        ASSERT_NE(margins, nullptr);
        EXPECT_EQ(margins->windowTitle(), "ｶﾗﾑ余白設定");
        margins->findChild<QLineEdit*>("EdLeft")->setText("1.5");
        margins->findChild<QLineEdit*>("EdBottom")->setText("0.25");
        for (auto* button : margins->findChildren<QPushButton*>())
            if (button->text() == "OK") button->click();
    });
    dialog.BtColOffClick();
    dialog.Button2Click();
    // The stored values are in tenths: 1.5 becomes 15, and 0.25 becomes 2.5, which is expected as
    // 3. Top and Right are not typed and are expected at 5 and 10.
    EXPECT_EQ(grid->OffRect.Left, 15);
    EXPECT_EQ(grid->OffRect.Bottom, 3);
    EXPECT_EQ(grid->OffRect.Top, 5);
    EXPECT_EQ(grid->OffRect.Right, 10);
}

// The question about a linked header grid: its three buttons answer, and
// Return and Escape both keep the grid (Cancel is the default).
TEST(HeaderGridQuestion, TFrDlg1AnswersByItsButtonsAndCancelsByDefault) {
    using Press = std::function<void(TFrDlg1&)>;
    const struct {
        const char* what;
        Press press;
        UnlinkAnswer answer;
    } cases[] = {
        {"削除する", [](TFrDlg1& d) { QTest::mouseClick(d.BtnDelete, Qt::LeftButton); }, UnlinkAnswer::Delete},
        {"リンクを解除", [](TFrDlg1& d) { QTest::mouseClick(d.BtnUnlink, Qt::LeftButton); }, UnlinkAnswer::Unlink},
        {"Return", [](TFrDlg1& d) { QTest::keyClick(&d, Qt::Key_Return); }, UnlinkAnswer::Cancel},
        {"Escape", [](TFrDlg1& d) { QTest::keyClick(&d, Qt::Key_Escape); }, UnlinkAnswer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TFrDlg1 dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle(), "確認");
        EXPECT_EQ(dialog.BtnDelete->text(), "削除する(&D)");
        EXPECT_EQ(dialog.BtnUnlink->text(), "リンクを解除(&U)");
        EXPECT_EQ(dialog.BtnCancel->text(), "キャンセル(&C)");
        // The press is queued with the dialog as context, so it runs inside exec's event loop.
        // exec returns once a button or key closes the dialog.
        QTimer::singleShot(0, &dialog, [&] { c.press(dialog); });
        dialog.exec();
        EXPECT_EQ(dialog.Answer(), c.answer);
    }
}

}  // namespace
}  // namespace nm::test
