// The detail grid dialog TFrmIMGrd: columns edited on a working copy and
// written by OK in list order, the total width, and the detail header grid
// it makes, reorders and lets go.
#include "designer/dialogs/grids/detail_grid_dialog.h"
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

namespace nm::test {
namespace {

using namespace nm::designer;

class DetailGridDialog : public EditingFixture {
public:
    void SetUp() override {
        EditingFixture::SetUp();
        window->BtOkClick();
        window->Tag = 0;
    }
    TNMMeisaiGridEx* AddGrid(const QString& name, int band, const std::vector<int>& items) {
        auto* grid = new TNMMeisaiGridEx;
        grid->setObjectName(name);
        window->Surface()->AddObject(grid, Band(band));
        grid->setGeometry(10, 0, 200, 20);
        grid->SetColCount(int(items.size()));
        for (int i = 0; i < int(items.size()); ++i) {
            grid->SetPrintNo(i, int16_t(items[i]));
            grid->SetColWidth(i, 20);
        }
        PutDSizeToLSize(grid, window->Surface()->PixelsPerInch());
        Editor().ResetObj();
        window->SelObjs.emplace_back(grid);
        return grid;
    }
    static std::vector<int> Items(const TNMMeisaiGridEx& grid) {
        std::vector<int> items;
        for (int i = 0; i < grid.ColCount(); ++i) items.push_back(grid.ColPrintNo(i));
        return items;
    }
    static int RowOf(const TFrmIMGrd& dialog, int code) {
        for (int r = 0; r < dialog.SrcGrd->rowCount(); ++r)
            if (dialog.SrcCode(r) == code) return r;
        return -1;
    }
    static void Add(TFrmIMGrd& dialog, int code) {
        dialog.SrcGrd->setCurrentCell(RowOf(dialog, code), 1);
        dialog.BtnAddClick();
    }
};

TEST_F(DetailGridDialog, ADeletedSlotIsReusedAndOkWritesTheListOrder) {
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {24, 25, 26, 27, 28});
    TFrmIMGrd dialog(*window);
    EXPECT_EQ(dialog.Label2->text(), "明細ｸﾞﾘｯﾄﾞ");
    EXPECT_EQ(dialog.UpDown1->value(), 5);
    // The grid's own items are used: adding one again does nothing.
    Add(dialog, 26);
    EXPECT_EQ(dialog.Order().size(), 5u);
    EXPECT_FALSE(dialog.BtnAdd->isEnabled());

    dialog.DisGrd->setCurrentCell(2, 1);
    dialog.BtnDelClick();
    EXPECT_EQ(dialog.UpDown1->value(), 4);
    EXPECT_FALSE(dialog.SrcUsed(RowOf(dialog, 26))) << "a deleted column's item is free again";
    Add(dialog, 29);
    EXPECT_EQ(dialog.Order(), (std::vector<int>{0, 1, 3, 4, 2}));
    EXPECT_EQ(Items(*grid), (std::vector<int>{24, 25, 26, 27, 28})) << "nothing reaches the grid before OK";
    dialog.Button1Click();
    EXPECT_EQ(Items(*grid), (std::vector<int>{24, 25, 27, 28, 29}));
    EXPECT_EQ(window->Tag, 1);
}

TEST_F(DetailGridDialog, NewItemsAlignByKindAndARowDraggedToTheTopComesFirst) {
    TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {26});
    TFrmIMGrd dialog(*window);
    const struct {
        int code;
        TAlignment align;
    } cases[] = {{27, taRightJustify}, {24, taRightJustify}, {28, taLeftJustify}};
    for (const auto& t : cases) {
        Add(dialog, t.code);
        const int slot = dialog.Order().back();
        EXPECT_EQ(dialog.Columns().MeiCols[slot].MPrintNo, t.code);
        EXPECT_EQ(dialog.Columns().MeiCols[slot].MAlign, t.align) << t.code;
    }
    dialog.MoveRow(3, 0);
    EXPECT_EQ(dialog.DisGrd->item(0, 0)->text(), "1");
    dialog.Button1Click();
    EXPECT_EQ(Items(*grid), (std::vector<int>{28, 26, 27, 24}));
    EXPECT_EQ(grid->ColAlign(2), taRightJustify);
    EXPECT_EQ(grid->ColAlign(0), taLeftJustify);
}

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
        window->Surface()->FreeObjects(0);
        TNMMeisaiGridEx* grid = AddGrid("MPrt11", kBandDetail, {24, 25, 26, 27, 28});
        TFrmIMGrd dialog(*window);
        EXPECT_EQ(dialog.edWidth->text(), "100");
        dialog.edWidth->setText(QString::fromLatin1(t.typed));
        dialog.edWidthExit();
        EXPECT_EQ(dialog.edWidth->text(), QString::fromLatin1(t.shown));
        dialog.Button1Click();
        EXPECT_DOUBLE_EQ(grid->ColWidth(4), t.last);
        EXPECT_DOUBLE_EQ(grid->ColWidth(0), 20);
    }
}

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
        for (int i = 0; i < grid->ColCount(); ++i) grid->SetColCode1(i, t.kindCode);
        {
            TFrmIMGrd dialog(*window);
            dialog.CkHeader->click();
            dialog.Button1Click();
        }
        auto* header = dynamic_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(grid->LinkObject));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->parentWidget(), Band(kBandColumnHeader));
        EXPECT_EQ(header->LinkObject, "MPrt11");
        EXPECT_NE(grid->LinkNo, 0);
        EXPECT_EQ(header->LinkNo, grid->LinkNo);
        EXPECT_EQ(Items(*header), t.header);
        for (int i = 0; i < header->ColCount(); ++i) {
            if (t.header[i] < 0) continue;
            EXPECT_EQ(header->ColAlign(i), taCenter) << i;
            EXPECT_FALSE(header->ColString(i).isEmpty()) << i;
            if (t.repKind == kCostBreakdown) EXPECT_EQ(header->ColCode1(i), t.kindCode);
        }
        EXPECT_EQ(header->x(), grid->x());
        EXPECT_EQ(header->width(), grid->width());
        EXPECT_EQ(window->SelObjs.front().data(), grid);
    }
}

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
        const QString headerName = grid->LinkObject;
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
        Add(dialog, 30);
        dialog.Button1Click();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dialog.result() != QDialog::Accepted, t.open);
        EXPECT_EQ(grid->ColCount(), t.open ? 2 : 3) << "a cancel applies nothing";
        auto* header = dynamic_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(headerName));
        EXPECT_EQ(header != nullptr, t.headerKept);
        EXPECT_EQ(grid->LinkNo != 0, t.linked);
        EXPECT_EQ(!grid->LinkObject.isEmpty(), t.linked);
        if (header) EXPECT_EQ(header->LinkNo != 0, t.linked);
    }
}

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
    EXPECT_FALSE(dialog.SrcGrd->isVisibleTo(&dialog));
}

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
