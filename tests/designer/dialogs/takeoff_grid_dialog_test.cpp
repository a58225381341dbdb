// The take-off grid dialog TFrmIHGrd: the pair widths and the total width,
// the text settings OK gives the first pair, and the header grid of one
// heading per pair that it makes and lets go.
#include "designer/dialogs/grids/takeoff_grid_dialog.h"
#include "designer/editing/editing_fixture.h"
#include "designer/page/page_model.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/screen_units.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace nm::test {
namespace {

using namespace nm::designer;

// RepKind is set to kMaterialTakeOff before BtOkClick applies the page settings.
class TakeOffGridDialog : public EditingFixture {
public:
    void SetUp() override {
        EditingFixture::SetUp();
        window->RepKind = kMaterialTakeOff;
        window->BtOkClick();
        window->Tag = 0;
    }
    // A take-off grid of `columns` columns with the pair widths, each column
    // in a font of its own size, selected.
    TNMHiroiGrid* AddGrid(const QString& name, int band, int columns, double first = 15, double second = 5) {
        // Only columns 0 and 1 get widths; they are the stored pair every later pair follows. Each
        // column's font size is 8 plus its index, so tests can tell which columns OK changed.
        auto* grid = new TNMHiroiGrid;
        grid->setObjectName(name);
        window->Surface()->AddObject(grid, Band(band));
        grid->SetColCount(columns);
        grid->SetColWidth(0, first);
        grid->SetColWidth(1, second);
        for (int i = 0; i < columns; ++i) {
            LayoutFont font;
            font.Size = 8 + i;
            grid->SetColFont(i, font);
        }
        grid->move(10, 0);
        PutDSizeToLSize(grid, window->Surface()->PixelsPerInch());
        Select(grid);
        return grid;
    }
    // Replaces the whole selection with the one object; EditState is not touched here.
    void Select(QWidget* object) {
        Editor().ResetObj();
        window->SelObjs.assign(1, object);
    }
    // Null when LinkObject names no object or names one that is not a TNMMeisaiGridEx.
    TNMMeisaiGridEx* HeaderOf(const TNMHiroiGrid& grid) const {
        return dynamic_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(grid.LinkObject));
    }
};

TEST_F(TakeOffGridDialog, TotalWidthAndPairWidthsFollowEachOther) {
    const struct {
        const char* what;
        double first, second;
        const char* typed;  // the total typed, or none
        const char* total, *shownFirst, *shownSecond;
    } cases[] = {
        {"the pairs give the total", 15, 5, nullptr, "60", "15", "5"},
        {"a typed total scales both widths", 15, 5, "90", "90", "22.5", "7.5"},
        {"a smaller total", 15, 5, "30", "30", "7.5", "2.5"},
        {"pairs without widths total 0", 0, 0, nullptr, "0", "0", "0"},
        {"and split a typed total evenly", 0, 0, "90", "90", "15", "15"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        window->Surface()->FreeObjects(0);
        AddGrid("HPrt11", kBandDetail, 6, t.first, t.second);
        TFrmIHGrd dialog(*window);
        // Called first so that edWidth holds the computed total before any typed value.
        dialog.EdHaba1Exit();
        if (t.typed) {
            dialog.edWidth->setText(QString::fromLatin1(t.typed));
            dialog.edWidthExit();
        }
        EXPECT_EQ(dialog.edWidth->text(), QString::fromLatin1(t.total));
        EXPECT_EQ(dialog.EdHaba1->text(), QString::fromLatin1(t.shownFirst));
        EXPECT_EQ(dialog.EdHaba2->text(), QString::fromLatin1(t.shownSecond));
    }
}

// Typing 30 gives (30+5)x3 = 105. stepUp goes from 6 to 8, a whole pair at a time. The new total
// of 80 uses the stored 15 and 5 over four pairs, not the typed 30. Counts are kept even and at
// least 2: 1 becomes 2, 7 becomes 6 and 12 stays.
TEST_F(TakeOffGridDialog, TheColumnCountStepsByPairsAndCountsFromTheStoredWidths) {
    AddGrid("HPrt11", kBandDetail, 6);
    TFrmIHGrd dialog(*window);
    EXPECT_EQ(dialog.Label2->text(), "罫線");
    dialog.EdHaba1->setText("30");
    dialog.EdHaba1Exit();
    EXPECT_EQ(dialog.edWidth->text(), "105");
    dialog.UpDown1->stepUp();
    EXPECT_EQ(dialog.UpDown1->value(), 8);
    EXPECT_EQ(dialog.edWidth->text(), "80") << "15 + 5 stored, four pairs; not the 30 typed";
    const struct {
        int typed, count;
    } counts[] = {{1, 2}, {7, 6}, {12, 12}};
    for (const auto& c : counts) {
        dialog.UpDown1->setValue(c.typed);
        EXPECT_EQ(dialog.UpDown1->value(), c.count) << c.typed;
    }
}

// The text controls show column 0's settings. OK applies size 14, style entry 3 (bold and italic),
// blue, spacing 5, centred alignment and layout, yen and comma to columns 0 and 1 only. The other
// columns keep size 8+i and the defaults. The total of 90 gives every pair 22.5 and 7.5, a width
// of 90 mm at screen resolution and 900 logical tenths.
TEST_F(TakeOffGridDialog, OkGivesTheFirstPairTheTextAndEveryPairTheWidths) {
    TNMHiroiGrid* grid = AddGrid("HPrt11", kBandDetail, 6);
    TFrmIHGrd dialog(*window);
    EXPECT_EQ(dialog.Text.CbFSize->currentText(), "8") << "the first column's settings are shown";
    dialog.Text.CbFSize->setCurrentText("14");
    dialog.Text.CbFStyle->setCurrentIndex(3);
    dialog.ColColor = Qt::blue;
    dialog.Text.Space->setValue(5);
    dialog.Text.rAlign[2]->setChecked(true);
    dialog.Text.rLayout[1]->setChecked(true);
    dialog.cYen->setChecked(true);
    dialog.cKanma->setChecked(true);
    dialog.edWidth->setText("90");
    dialog.edWidthExit();
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool first = i < 2;
        EXPECT_EQ(grid->ColFont(i)->Size, first ? 14 : 8 + i);
        EXPECT_EQ(grid->ColFont(i)->Style, first ? fsBold | fsItalic : 0);
        EXPECT_EQ(grid->ColFont(i)->Color, first ? QColor(Qt::blue) : QColor(Qt::black));
        EXPECT_EQ(grid->ColAlign(i), first ? taCenter : taLeftJustify);
        EXPECT_EQ(grid->ColLayout(i), first ? tlCenter : tlTop);
        EXPECT_EQ(grid->ColYen(i), first);
        EXPECT_EQ(grid->ColKanma(i), first);
        EXPECT_EQ(grid->ColFontSpace(i), first ? 5 : 0);
        EXPECT_DOUBLE_EQ(double(grid->ColWidth(i)), i % 2 == 0 ? 22.5 : 7.5);
    }
    EXPECT_EQ(grid->width(), MmToPixels(kScreenPixelsPerInch, 90.0L));
    EXPECT_EQ(GetObjectLSize(grid).width, 900);
    EXPECT_EQ(window->Tag, 1);
}

// "5.5." in EdHaba2 stops OK with one message. The count of 8 is not applied, so the grid keeps 6
// columns and Tag stays 0.
TEST_F(TakeOffGridDialog, AWidthThatIsNoNumberChangesNothing) {
    TNMHiroiGrid* grid = AddGrid("HPrt11", kBandDetail, 6);
    TFrmIHGrd dialog(*window);
    dialog.UpDown1->setValue(8);
    dialog.EdHaba2->setText("5.5.");
    dialog.Button1Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.texts().front(), "\r\n'5.5.' は有効な浮動小数点数ではありません。");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(window->Tag, 0);
}

// CkHeader plus OK builds a linked header grid. With a Column Header band on the page it goes
// there; without one it sits with its bottom at the foot of the Page Header. Eight columns make
// four headings, each with print number 273, centred and 20 wide (15+5). The header takes the
// grid's x and width, and the take-off grid stays selected.
TEST_F(TakeOffGridDialog, TheHeaderShowsOneCentredHeadingPerPair) {
    const struct {
        const char* what;
        bool columnHeader;
        int band;
    } cases[] = {
        {"in the Column Header", true, kBandColumnHeader},
        {"at the foot of the Page Header", false, kBandPageHeader},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        window->Surface()->FreeObjects(0);
        window->Page.columnHeader = t.columnHeader;
        // BtOkClick applies the changed columnHeader setting before the grid is added.
        window->BtOkClick();
        TNMHiroiGrid* grid = AddGrid("HPrt11", kBandDetail, 8);
        {
            TFrmIHGrd dialog(*window);
            EXPECT_TRUE(dialog.CkHeader->isEnabled());
            dialog.CkHeader->click();
            dialog.Button1Click();
        }
        TNMMeisaiGridEx* header = HeaderOf(*grid);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->LinkObject, grid->objectName());
        EXPECT_EQ(header->LinkNo, grid->LinkNo);
        EXPECT_NE(grid->LinkNo, 0);
        EXPECT_EQ(header->parentWidget(), Band(t.band));
        if (t.band == kBandPageHeader) {
            EXPECT_EQ(header->y() + header->height(), Band(kBandPageHeader)->height());
        }
        ASSERT_EQ(header->ColCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(header->ColPrintNo(i), 273);
            EXPECT_EQ(header->ColString(i), "項目名");
            EXPECT_EQ(header->ColAlign(i), taCenter);
            EXPECT_DOUBLE_EQ(header->ColWidth(i), 20);
        }
        EXPECT_EQ(header->x(), grid->x());
        EXPECT_EQ(header->width(), grid->width());
        ASSERT_EQ(window->SelObjs.size(), 1u);
        EXPECT_EQ(window->SelObjs.front(), grid) << "the take-off grid stays selected";

        // Again with more pairs: the same header follows them.
        const QString name = header->objectName();
        Select(grid);
        TFrmIHGrd again(*window);
        EXPECT_TRUE(again.CkHeader->isChecked());
        again.UpDown1->setValue(10);
        again.Button1Click();
        EXPECT_EQ(grid->LinkObject, name);
        EXPECT_EQ(header->ColCount(), 5);
        EXPECT_EQ(header->ColString(4), "項目名");
    }
}

// The LinkNo of 1 makes CkHeader open checked even though "MPrt19" names nothing. OK builds a new
// header with 2 headings for the 4 columns.
TEST_F(TakeOffGridDialog, ALinkNameThatNamesNoGridGetsANewHeader) {
    TNMHiroiGrid* grid = AddGrid("HPrt11", kBandDetail, 4);
    grid->LinkObject = "MPrt19";
    grid->LinkNo = 1;
    TFrmIHGrd dialog(*window);
    EXPECT_TRUE(dialog.CkHeader->isChecked());
    dialog.Button1Click();
    TNMMeisaiGridEx* header = HeaderOf(*grid);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->ColCount(), 2);
    EXPECT_EQ(window->SelObjs.front(), grid);
}

// The first OK creates a linked header. Unchecking it asks AskUnlink once on the next OK. Cancel
// keeps the dialog open and applies nothing, so the grid stays at 4 columns with the link and
// header kept. Unlink keeps the header but clears LinkNo on both and empties LinkObject. Delete
// removes the header and clears the link.
TEST_F(TakeOffGridDialog, UncheckingTheHeaderOfALinkedGridAsksWhatBecomesOfIt) {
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
        TNMHiroiGrid* grid = AddGrid("HPrt11", kBandDetail, 4);
        {
            TFrmIHGrd dialog(*window);
            dialog.CkHeader->click();
            dialog.Button1Click();
        }
        const QString headerName = grid->LinkObject;
        Select(grid);
        TFrmIHGrd dialog(*window);
        int asked = 0;
        dialog.AskUnlink = [&](QWidget*) {
            ++asked;
            return t.answer;
        };
        dialog.CkHeader->click();
        dialog.UpDown1->setValue(6);
        dialog.Button1Click();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dialog.result() != QDialog::Accepted, t.open);
        EXPECT_EQ(grid->ColCount(), t.open ? 4 : 6) << "a cancel applies nothing";
        auto* header = dynamic_cast<TNMMeisaiGridEx*>(window->Surface()->Objects().Find(headerName));
        EXPECT_EQ(header != nullptr, t.headerKept);
        EXPECT_EQ(grid->LinkNo != 0, t.linked);
        EXPECT_EQ(!grid->LinkObject.isEmpty(), t.linked);
        if (header) {
            EXPECT_EQ(header->LinkNo != 0, t.linked);
        }
    }
}

// In a header band the text panel is hidden and the row count and CkHeader are disabled. CkHeader
// shows whether LinkNo is set, and a linked grid also loses its column count. With the application
// font doubled, the dialog is no wider than 384 or its minimum hint. Each listed control stays
// visible, inside the dialog and at least its minimum hint width. The checks in the loop do not
// stop the test, so the font is always restored afterwards.
TEST_F(TakeOffGridDialog, InAHeaderBandOnlyPositionRulesAndCountsAreShown) {
    const struct {
        const char* what;
        int band;
        bool linked, columns;
    } cases[] = {
        {"page header", kBandPageHeader, false, true},
        {"column header", kBandColumnHeader, false, true},
        {"column header, linked", kBandColumnHeader, true, false},
    };
    // Large type, as some desktops have: the narrowed dialog still shows
    // every rule control.
    const QFont font = QApplication::font();
    QFont large = font;
    large.setPointSize(font.pointSize() * 2);
    QApplication::setFont(large);
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        window->Surface()->FreeObjects(0);
        TNMHiroiGrid* grid = AddGrid("HPrt11", t.band, 4);
        if (t.linked) grid->LinkNo = 1;
        TFrmIHGrd dialog(*window);
        dialog.show();
        EXPECT_LE(dialog.width(), std::max(384, dialog.minimumSizeHint().width()));
        EXPECT_FALSE(dialog.TextPanel->isVisible());
        // Narrowed, with no rule control cut off.
        for (QWidget* w : std::initializer_list<QWidget*>{dialog.SpRight, dialog.SpHor, dialog.Line1, dialog.Button2}) {
            EXPECT_TRUE(w->isVisible());
            const QRect at(w->mapTo(&dialog, QPoint(0, 0)), w->size());
            EXPECT_TRUE(dialog.rect().contains(at)) << w->objectName().toStdString();
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
        }
        EXPECT_FALSE(dialog.UpDown2->isEnabled()) << "a header grid has one row";
        EXPECT_EQ(dialog.UpDown1->isEnabled(), t.columns);
        EXPECT_FALSE(dialog.CkHeader->isEnabled());
        EXPECT_EQ(dialog.CkHeader->isChecked(), t.linked);
        // Outside the Detail band OK applies the rest and leaves the link.
        dialog.EdHaba1->setText("10");
        dialog.Button1Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(double(grid->ColWidth(2)), 10);
        EXPECT_EQ(grid->LinkNo, t.linked ? 1 : 0);
        EXPECT_EQ(window->Surface()->Objects().Count(), 1);
    }
    QApplication::setFont(font);
}

// Both grids are added, and the Column Header grid, added last and linked, is the one selected, so
// the count and CkHeader are disabled. Picking "2" selects the Detail grid HPrt12 and enables
// both, with CkHeader unchecked. The widths stay those the dialog opened with, so OK writes 15
// over the grid's 12 and makes no link.
TEST_F(TakeOffGridDialog, AnotherNumberBringsItsOwnBandAndLinkButKeepsTheWidths) {
    TNMHiroiGrid* detail = AddGrid("HPrt12", kBandDetail, 4, 12, 4);
    TNMHiroiGrid* header = AddGrid("HPrt11", kBandColumnHeader, 4, 15, 5);
    header->LinkNo = 1;
    TFrmIHGrd dialog(*window);
    EXPECT_FALSE(dialog.UpDown1->isEnabled());
    EXPECT_FALSE(dialog.CkHeader->isEnabled());
    dialog.cNo1->setCurrentIndex(dialog.cNo1->findText("2"));
    ASSERT_EQ(window->SelObjs.front(), detail);
    EXPECT_TRUE(dialog.UpDown1->isEnabled());
    EXPECT_TRUE(dialog.CkHeader->isEnabled());
    EXPECT_FALSE(dialog.CkHeader->isChecked());
    EXPECT_EQ(dialog.EdHaba1->text(), "15") << "the widths stay as the dialog opened";
    dialog.Button1Click();
    EXPECT_DOUBLE_EQ(double(detail->ColWidth(0)), 15);
    EXPECT_TRUE(detail->LinkObject.isEmpty());
}

}  // namespace
}  // namespace nm::test
