// What the editors show at their default sizes: every tool button of the
// item master editor's item page, the customer master's rounding column
// with its title and pick texts whole, every master grid's titles whole in
// the program's face, every navigator button of the era editor, and every
// column of the set window's lines.
#include "masters/grid/master_editor_opener.h"
#include "masters/grid/master_grid_form.h"

#include "controls/nm_grid.h"
#include "item_window_fixture.h"
#include "masters/db_navigator.h"
#include "masters/set_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class DefaultSizes : public ItemWindowFixture {};

// The titles of the grid's header that do not fit their sections, each as
// "<title> <width needed> > <section width>".
QStringList cutTitles(const TNMGrid& grid) {
    const QHeaderView* header = grid.horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QStringList cut;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
        const int needed = header->fontMetrics().horizontalAdvance(title) + 2 * margin;
        if (needed > header->sectionSize(column))
            cut << QStringLiteral("%1 %2 > %3").arg(title).arg(needed).arg(header->sectionSize(column));
    }
    return cut;
}

// Every grid of every master editor shows each title whole in the face its
// header has (the Japanese glyphs are wider than the widths some columns are
// given: ガルダン経費読込設定's "ネモリアの経費" in 68 pixels), and so it does
// once the editor is given another face, the main window's at 18 pixels, and
// when the user drags a column narrower than its title.
TEST_F(DefaultSizes, EveryMasterGridShowsItsTitlesWhole) {
    std::vector<std::unique_ptr<QDialog>> editors;
    for (const char* name : {"TFrmTis", "TFrmTnt", "TFrmTani", "TFrmKom", "TFrmBco", "TFrmJMei", "TFrmPrh",
                             "TFrmHat", "TFrmSya", "TFrmKis2", "TFrmFuk1", "TFrTaniKB", "TFrGtoN", "TFrmRki"})
        editors.push_back(CreateMasterForm(*dbm, QString::fromLatin1(name), nullptr));
    addItem(3005, {{"fSetFlg", "1"}});
    TFrmHin& items = open();
    items.SpSetClick();
    ASSERT_NE(items.SetWindow(), nullptr);
    std::vector<QWidget*> windows{&items, items.SetWindow()};
    for (const auto& editor : editors) windows.push_back(editor.get());
    auto check = [&](const char* face) {
        for (const QWidget* window : windows)
            for (const TNMGrid* grid : window->findChildren<TNMGrid*>()) {
                const QStringList cut = cutTitles(*grid);
                EXPECT_TRUE(cut.isEmpty()) << face << ": " << window->objectName().toStdString() << " "
                                           << grid->objectName().toStdString() << ": "
                                           << cut.join(QStringLiteral(", ")).toStdString();
            }
    };
    for (QWidget* window : windows) window->show();
    QApplication::processEvents();
    check("default face");

    // The width the column is given stays its own (a saved layout keeps it).
    TNMGrid& expenses = *editors[12]->findChild<TNMGrid*>(QStringLiteral("DBGrd1"));
    ASSERT_EQ(expenses.Columns()[1].Title, QStringLiteral("ネモリアの経費"));
    EXPECT_EQ(expenses.Columns()[1].Width, 68);
    expenses.horizontalHeader()->resizeSection(1, 20);
    check("dragged");

    QFont larger(QStringLiteral("ＭＳ Ｐゴシック"));
    larger.setPixelSize(18);
    for (QWidget* window : windows) window->setFont(larger);
    QApplication::processEvents();
    check("larger face");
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
