// The line grid dialog TFrmILGrd: the position fields a band fixes, the
// rules chosen on the sample, the counts and the fill.
#include "designer/dialogs/grids/line_grid_dialog.h"
#include "designer/dialogs/objects/pen_lists.h"
#include "designer/editing/editing_fixture.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace nm::test {
namespace {

using namespace nm::designer;

// Fixture for the TFrmILGrd tests; each test puts grids on bands of the editing fixture's designer
// window and selects one before it builds the dialog.
class LineGridDialog : public EditingFixture {
public:
    void SetUp() override {
        EditingFixture::SetUp();
        // Tag is cleared after BtOkClick, so a later check of Tag sees only what the dialog under
        // test set; CountsAndFill expects 1 after OK.
        window->BtOkClick();
        window->Tag = 0;
    }
    // Places a grid of `columns` columns at 10,2 sized 300x40 on the given band. PutDSizeToLSize
    // runs last so that the logical size is taken from the final geometry at the surface's pixels
    // per inch.
    template <class Grid>
    Grid* AddGrid(const QString& name, int band, int columns = 3) {
        auto* grid = new Grid;
        grid->setObjectName(name);
        window->Surface()->AddObject(grid, Band(band));
        grid->setGeometry(10, 2, 300, 40);
        grid->SetColCount(columns);
        PutDSizeToLSize(grid, window->Surface()->PixelsPerInch());
        return grid;
    }
    void Select(QWidget* object) {
        // ResetObj drops any earlier selection, so the dialog finds exactly this one object
        // selected with EditState kSelected.
        Editor().ResetObj();
        window->SelObjs.emplace_back(object);
        window->EditState = kSelected;
    }
    // Sets the row and then runs the matching click handler, as a user click would. Any list that
    // is not ListBox1 is treated as ListBox2.
    static void Choose(PenList* list, int row, TFrmILGrd& dialog) {
        list->setCurrentRow(row);
        if (list == dialog.ListBox1) dialog.ListBox1Click();
        else dialog.ListBox2Click();
    }
};

// Which position fields the dialog enables, by grid kind and band. A 'G' prefix builds a
// TNMLineGridEx and any other prefix builds a TNMMeisaiGridEx. The Detail band disables top,
// height and the row count for both kinds. An MPrt grid in the Page Footer keeps only the height,
// and in the Column Header it loses all three. Left and width stay enabled in every case.
TEST_F(LineGridDialog, TheBandDecidesWhichPositionFieldsCanBeEdited) {
    const struct {
        const char* prefix;
        int band;
        bool top, height, rows;
    } cases[] = {
        {"GPrt", kBandPageHeader, true, true, true},
        {"GPrt", kBandDetail, false, false, false},
        {"GPrt", kBandPageFooter, true, true, true},
        {"GPrt", kBandColumnHeader, true, true, true},
        {"MPrt", kBandPageHeader, true, true, true},
        {"MPrt", kBandDetail, false, false, false},
        {"MPrt", kBandPageFooter, false, true, false},
        {"MPrt", kBandColumnHeader, false, false, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(QStringLiteral("%1 in band %2").arg(QLatin1String(t.prefix)).arg(t.band).toStdString());
        // Clears the surface so that each case has only its one grid, named "GPrt11" or "MPrt11".
        window->Surface()->FreeObjects(0);
        const QString name = QLatin1String(t.prefix) + QStringLiteral("11");
        // The cast gives both branches of the conditional one type.
        QWidget* grid = t.prefix[0] == 'G' ? static_cast<QWidget*>(AddGrid<TNMLineGridEx>(name, t.band))
                                           : AddGrid<TNMMeisaiGridEx>(name, t.band);
        Select(grid);
        TFrmILGrd dialog(*window);
        EXPECT_EQ(dialog.Label2->text(), "罫線");
        EXPECT_EQ(dialog.edTop->isEnabled(), t.top);
        EXPECT_EQ(dialog.edHeight->isEnabled(), t.height);
        EXPECT_EQ(dialog.UpDown2->isEnabled(), t.rows);
        EXPECT_TRUE(dialog.edLeft->isEnabled());
        EXPECT_TRUE(dialog.edWidth->isEnabled());
    }
}

// The style is chosen before the width, then chosen again. Width entry 0 gives no rule, and entry
// n from 1 up gives pen width n-1. Entries 3 and 4 (pen width 2 or 3) turn OnlyFirst on and force
// the style row back to 0. For example, "width 2 is solid" picks style 3 and then width entry 3,
// so the shown style becomes 0 and the pen is solid with width 2.
TEST_F(LineGridDialog, SideButtonsSetTheSampleAndOkTheGrid) {
    const struct {
        const char* what;
        int width;  // ListBox1 entry
        int style;  // ListBox2 entry
        Qt::PenStyle pen;
        int penWidth;
        int shownStyle;  // the style entry after the choice
    } cases[] = {
        {"no rule", 0, 1, Qt::NoPen, 0, 1},
        {"thin dashes", 1, 1, Qt::DashLine, 0, 1},
        {"width 1 dots", 2, 2, Qt::DotLine, 1, 2},
        {"width 2 is solid", 3, 3, Qt::SolidLine, 2, 0},
        {"width 3 is solid", 4, 4, Qt::SolidLine, 3, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        window->Surface()->FreeObjects(0);
        auto* grid = AddGrid<TNMLineGridEx>("GPrt11", kBandPageHeader);
        Select(grid);
        TFrmILGrd dialog(*window);
        Choose(dialog.ListBox2, t.style, dialog);
        Choose(dialog.ListBox1, t.width, dialog);
        EXPECT_EQ(dialog.ListBox2->currentRow(), t.shownStyle);
        EXPECT_EQ(dialog.ListBox2->OnlyFirst(), t.width >= 3);
        // A style chosen while a wide pen is chosen goes back to solid.
        Choose(dialog.ListBox2, t.style, dialog);
        EXPECT_EQ(dialog.ListBox2->currentRow(), t.shownStyle);
        // SpVer puts the chosen pen on the sample's vertical rule only. The grid stays solid until
        // Button1Click (OK), and its top pen stays solid even after OK.
        dialog.SpVer->click();
        EXPECT_EQ(dialog.Line1->VerPen().style(), t.pen);
        EXPECT_EQ(grid->VerPen().style(), Qt::SolidLine) << "before OK";
        dialog.Button1Click();
        EXPECT_EQ(grid->VerPen().style(), t.pen);
        // A NoPen rule has no meaningful width, so the width is checked only for drawn rules.
        if (t.pen != Qt::NoPen) {
            EXPECT_EQ(grid->VerPen().width(), t.penWidth);
        }
        EXPECT_EQ(grid->TopPen().style(), Qt::SolidLine);
    }
}

// The grid starts with NoBrush, so rNuri1 opens checked and the colour button is disabled. rNuri2
// enables the button. Going back to rNuri1 after choosing cyan still stores cyan with NoBrush.
// UpDown1 is set to 30 but OK leaves 20 columns, so the column count is held at 20. The row count
// of 4 goes through unchanged.
TEST_F(LineGridDialog, CountsAndFill) {
    auto* grid = AddGrid<TNMLineGridEx>("GPrt11", kBandPageHeader);
    grid->SetBrush(QBrush(Qt::white, Qt::NoBrush));
    Select(grid);
    {
        TFrmILGrd dialog(*window);
        EXPECT_TRUE(dialog.rNuri1->isChecked());
        EXPECT_FALSE(dialog.btnColor->isEnabled());
        dialog.rNuri2->click();
        EXPECT_TRUE(dialog.btnColor->isEnabled());
        dialog.Color = Qt::cyan;
        dialog.rNuri1->click();
        dialog.UpDown1->setValue(30);
        dialog.UpDown2->setValue(4);
        dialog.Button1Click();
    }
    EXPECT_EQ(grid->ColCount(), 20);
    EXPECT_EQ(grid->RowCount(), 4);
    // No fill, yet the colour chosen is kept.
    EXPECT_EQ(grid->Brush().style(), Qt::NoBrush);
    EXPECT_EQ(grid->Brush().color(), QColor(Qt::cyan));
    EXPECT_EQ(window->Tag, 1);

    // With a single column the vertical side button is disabled and the column count shows 1.
    grid->SetColCount(1);
    TFrmILGrd one(*window);
    EXPECT_FALSE(one.SpVer->isEnabled());
    EXPECT_EQ(one.UpDown1->value(), 1);
}

// Changes made for the first grid are dropped once cNo1 picks the second grid: the "no rule"
// choice, the top rule and the count of 9. The selection moves to the second grid, the count shows
// its 5 and the sample's top is solid again. OK then writes only to the second grid, so the first
// keeps 3 columns and a solid top.
TEST_F(LineGridDialog, AnotherNumberDropsWhatWasNotApplied) {
    auto* first = AddGrid<TNMLineGridEx>("GPrt11", kBandPageHeader, 3);
    auto* second = AddGrid<TNMLineGridEx>("GPrt12", kBandPageFooter, 5);
    Select(first);
    TFrmILGrd dialog(*window);
    Choose(dialog.ListBox1, 0, dialog);
    dialog.SpTop->click();
    dialog.UpDown1->setValue(9);
    dialog.cNo1->setCurrentIndex(1);
    EXPECT_EQ(window->SelObjs.front().data(), second);
    EXPECT_EQ(dialog.UpDown1->value(), 5);
    EXPECT_EQ(dialog.Line1->TopPen().style(), Qt::SolidLine);
    dialog.Button1Click();
    EXPECT_EQ(first->ColCount(), 3);
    EXPECT_EQ(first->TopPen().style(), Qt::SolidLine);
    EXPECT_EQ(second->ColCount(), 5);
}

}  // namespace
}  // namespace nm::test
