// Cells of the item master's grids typed at through the input method, as a
// Japanese user types with it on: each cell's first key begins a composition
// on a cell not yet in edit, and every key of it lands, in the item page's
// grid and in the set window's line grid.
#include "masters/item_master_window.h"
#include "masters/set_window.h"

#include "controls/nm_grid.h"
#include "item_window_fixture.h"
#include "support/fake_input_method.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class ComposedEntry : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 1}, {"fHinsyu", 100}, {"fMei", QStringLiteral("資材")}});
        for (int code : {1001, 1002, 1003}) addItem(code);
    }
    // Shows the window active with `grid` focused on `field` of the current
    // row.
    static void focusCell(QWidget& window, TNMGrid& grid, const char* field) {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (size_t i = 0; i < grid.Columns().size(); ++i)
            if (grid.Columns()[i].FieldName == QLatin1String(field)) grid.SetSelectedIndex(int(i));
        grid.setFocus();
        QApplication::processEvents();
        ASSERT_EQ(grid.SelectedField()->FieldName(), QLatin1String(field));
        // An editor left open by the column before goes, as Esc would take it.
        if (!(grid.Options() & dgAlwaysShowEditor)) grid.SetEditorMode(false);
        ASSERT_FALSE(grid.EditorMode());
    }
    // The focus widget gets the key.
    static void key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    QString stored(const char* table, std::initializer_list<QVariant> key, const char* field) {
        db::Table t(dbm->DbHin, QLatin1String(table));
        t.Open();
        return t.FindKey(key) ? t.FieldByName(QLatin1String(field)).AsString() : QStringLiteral("<none>");
    }

    FakeInputMethod ime;
};

// "品名編集": the price, cost and list price of item 1001, each composed into
// its cell and stored when the row is left. (The Japanese columns keep their
// editor open, so a composition there begins in the editor.)
TEST_F(ComposedEntry, ItemPageCells) {
    struct Case {
        const char* field;
        const char* keys;
        const char* committed;  // empty: the keys
        const char* stored;
    };
    const Case cases[] = {
        {"fTanka", "２５０", "", "250"},
        {"fGenka", "１００", "", "100"},
        {"fTeika", "１２．５", "", "12.5"},
    };
    TFrmHin& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(f.TblHin.Locate("fCD", {1001}));
        f.DsrHin->Resync();
        focusCell(f, *f.DBGrd5, c.field);
        ime.Compose(QString::fromUtf8(c.keys), QString::fromUtf8(c.committed));
        EXPECT_EQ(QApplication::focusWidget(), f.DBGrd5->InplaceEditor());
        key(Qt::Key_Down);
        EXPECT_EQ(stored("M9HINMEI.DB", {1001}, c.field), QString::fromUtf8(c.stored));
    }
    EXPECT_FALSE(ime.Lost());
}

// "ｾｯﾄ品番登録": a line's quantity over an existing line, then a new line's
// component code.
TEST_F(ComposedEntry, SetWindowLineCells) {
    TFrmHin& f = open();
    ASSERT_TRUE(f.TblHin.Locate("fCD", {1001}));
    f.DsrHin->Resync();
    f.DsrHin->Edit();
    f.TblHin.FieldByName("fSetFlg").SetText("1");
    f.DsrHin->Post();
    QApplication::processEvents();
    ASSERT_NE(f.SetWindow(), nullptr);
    TFrmSet1& set = *f.SetWindow();
    set.DsrSet2->Last();
    QTest::keyClick(set.DBGrd7, Qt::Key_Down);  // the first line
    set.TblSet2.FieldByName("fHinCD").SetText("1002");
    set.DsrSet2->Post();
    QApplication::processEvents();

    focusCell(set, *set.DBGrd7, "fbai");
    ime.Compose(QString::fromUtf8("２５"));
    key(Qt::Key_Down);  // posts the line and opens a new one below
    EXPECT_EQ(stored("M9HINSET.DB", {1001, 1}, "fbai"), "25");

    ASSERT_EQ(set.TblSet2.State(), db::DataSetState::Insert);
    focusCell(set, *set.DBGrd7, "fHinCD");
    ime.Compose(QString::fromUtf8("１００３"));
    key(Qt::Key_Down);
    EXPECT_EQ(stored("M9HINSET.DB", {1001, 2}, "fHinCD"), "1003");
    EXPECT_FALSE(ime.Lost());
}

}  // namespace
}  // namespace nm::test
