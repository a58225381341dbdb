// What the editors show at their default sizes: every tool button of the
// item master editor's item page, and the customer master's rounding column
// with its title and pick texts whole.
#include "masters/grid/master_editor_opener.h"
#include "masters/grid/master_grid_form.h"

#include "controls/nm_grid.h"
#include "item_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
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

}  // namespace
}  // namespace nm::test
