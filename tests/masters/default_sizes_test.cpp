// What the editors show at their default sizes: every tool button of the
// item master editor's item page, the customer master's rounding column
// with its title and pick texts whole, every navigator button of the era
// editor, and every column of the set window's lines.
#include "masters/grid/master_editor_opener.h"
#include "masters/grid/master_grid_form.h"

#include "controls/nm_grid.h"
#include "item_window_fixture.h"
#include "masters/db_navigator.h"
#include "masters/set_window.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class DefaultSizes : public ItemWindowFixture {};

TEST_F(DefaultSizes, TheItemPageShowsEveryToolButton) {
    TFrmHin& f = open();
    f.show();
    QApplication::processEvents();
    int buttons = 0;
    for (QToolBar* tools : f.findChildren<QToolBar*>()) {
        if (!tools->isVisibleTo(&f)) continue;
        for (QAction* a : tools->actions()) {
            if (a->isSeparator()) continue;
            ++buttons;
            QWidget* button = tools->widgetForAction(a);
            ASSERT_NE(button, nullptr) << a->toolTip().toStdString();
            EXPECT_TRUE(button->isVisible()) << a->toolTip().toStdString();
            // Inside the window, not cut at its edge.
            const QRect shown(button->mapTo(&f, QPoint(0, 0)), button->size());
            EXPECT_TRUE(f.rect().contains(shown)) << a->toolTip().toStdString();
        }
    }
    EXPECT_GE(buttons, 18);
}

TEST_F(DefaultSizes, TheCustomersRoundingColumnShowsItsTitleAndTexts) {
    append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 1}, {"fTei1", "南建設"}, {"fHasu", 1}});
    std::unique_ptr<TFrmMasterGrid> form = CreateMasterForm(*dbm, QStringLiteral("TFrmTis"), nullptr);
    TNMGrid& grid = *form->DBGrd1;
    int column = -1;
    for (size_t i = 0; i < grid.Columns().size(); ++i)
        if (grid.Columns()[i].FieldName == "fHasu") column = int(i);
    ASSERT_GE(column, 0);
    EXPECT_EQ(grid.ShownText(0, column), QStringLiteral("１ 四捨五入"));
    const QHeaderView* header = grid.horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    EXPECT_GE(header->sectionSize(column),
              header->fontMetrics().horizontalAdvance(QStringLiteral("端数処理")) + 2 * margin);
}

// The era editor's navigator shows all its buttons (delete, post and cancel
// too), none folded behind the tool bar's "››".
TEST_F(DefaultSizes, TheEraEditorShowsEveryNavigatorButton) {
    std::unique_ptr<TFrmMasterGrid> form = CreateMasterForm(*dbm, QStringLiteral("TFrmRki"), nullptr);
    form->show();
    QApplication::processEvents();
    TDBNavigator& navigator = *form->DBNav1;
    for (int b = 0; b < TDBNavigator::nbCount; ++b) {
        QAction* action = navigator.ButtonAction(TDBNavigator::Button(b));
        SCOPED_TRACE(action->toolTip().toStdString());
        QWidget* button = navigator.widgetForAction(action);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        const QRect shown(button->mapTo(&navigator, QPoint(0, 0)), button->size());
        EXPECT_TRUE(navigator.rect().contains(shown));
    }
    for (const QWidget* more : navigator.findChildren<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
        EXPECT_FALSE(more->isVisible());
}

// The set window shows the lines' columns whole, 数量 the last, without a
// scroll sideways, also beside the scroll bar of a set of many lines.
TEST_F(DefaultSizes, TheSetWindowShowsEveryColumnOfTheLines) {
    addItem(3005, {{"fSetFlg", "1"}});
    for (int line = 1; line <= 40; ++line)
        append(dbm->DbHin, "M9HINSET.DB", {{"fCD", 3005}, {"fGyo", line}, {"fHinCD", 3005}});
    TFrmHin& f = open();
    f.SpSetClick();
    QApplication::processEvents();
    ASSERT_NE(f.SetWindow(), nullptr);
    TNMGrid& lines = *f.SetWindow()->DBGrd7;
    const QHeaderView* header = lines.horizontalHeader();
    ASSERT_EQ(header->count(), 5);
    EXPECT_EQ(header->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("数量"));
    EXPECT_TRUE(lines.verticalScrollBar()->isVisible());
    EXPECT_EQ(lines.horizontalScrollBar()->maximum(), 0);
    for (int column = 0; column < header->count(); ++column)
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), lines.viewport()->width())
            << column;
}

}  // namespace
}  // namespace nm::test
