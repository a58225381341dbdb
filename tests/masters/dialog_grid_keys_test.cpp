// Enter and Esc typed into the grids of the master dialogs: Esc first takes
// back what the grid holds (a cell's typing, a record's changes, selected
// rows), and only then closes the dialog, never storing what was typed;
// Enter posts the row and the dialog stays.
#include "masters/grid/master_editor_opener.h"
#include "masters/grid/master_grid_form.h"
#include "masters/item_master_window.h"

#include "app/calc/calc_master_fixture.h"
#include "app/masters/grid/master_entries.h"
#include "controls/nm_grid.h"
#include "platform/messages.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// What happens to a value typed over a cell: the keys after the typing, and
// whether the dialog is still open after each of them.
struct KeyCase {
    const char* name;
    QStringList keys;             // after typing; "Escape", "Return", "Backtab"
    std::vector<bool> openAfter;  // one per key
    bool stored;                  // the typed value is in the table afterwards
};

const KeyCase kKeyCases[] = {
    {"typed then Esc Esc", {"Escape", "Escape"}, {true, false}, false},
    {"typed, cell left, Esc Esc", {"Backtab", "Escape", "Escape"}, {true, true, false}, false},
    {"typed then Enter, Esc", {"Return", "Escape"}, {true, false}, true},
};

class DialogGridKeys : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        setMessageService(&shown);
    }
    void TearDown() override {
        setMessageService(nullptr);
        CalcMasterFixture::TearDown();
    }

    // Shows the dialog active with the grid's cell (first row, `column`)
    // current and focused.
    static void showAt(QDialog& dialog, TNMGrid& grid, int column) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        grid.DataSource()->First();
        grid.SetSelectedIndex(column);
        grid.setFocus();
        QApplication::processEvents();
    }
    static QWidget* focus(QWidget& fallback) {
        return QApplication::focusWidget() ? QApplication::focusWidget() : &fallback;
    }
    static void typeText(QWidget& grid, const QString& text) {
        for (QChar c : text) QTest::keyClick(focus(grid), c.toLatin1());
    }
    // Presses each key into the widget with the focus; the dialog's state
    // after each.
    static std::vector<bool> press(QDialog& dialog, QWidget& grid, const QStringList& keys) {
        std::vector<bool> open;
        for (const QString& k : keys) {
            const Qt::Key key = k == "Escape" ? Qt::Key_Escape : k == "Return" ? Qt::Key_Return : Qt::Key_Tab;
            QTest::keyClick(focus(grid), key, k == "Backtab" ? Qt::ShiftModifier : Qt::NoModifier);
            open.push_back(dialog.isVisible());
        }
        return open;
    }
    static QString firstValue(db::Database& db, const QString& table, const QString& field) {
        db::Table t(db, table);
        t.Open();
        t.First();
        return t.Eof() ? QString() : t.FieldByName(field).AsString();
    }

    RecordingMessages shown;
};

// Every master grid dialog, each key case: a name typed over the first
// text column of the first row.
TEST_F(DialogGridKeys, MasterGridDialogs) {
    const char* const forms[] = {"TFrmTis", "TFrmTnt", "TFrmTani", "TFrmKom", "TFrmBco",  "TFrmJMei",
                                 "TFrmPrh", "TFrmHat", "TFrmSya",  "TFrmKis2", "TFrmFuk1", "TFrTaniKB"};
    for (const char* name : forms) {
        const MasterGridEntry& entry = *FindMasterEntry(QString::fromLatin1(name));
        db::Database& db = entry.workDatabase ? dbm->DbIni : dbm->DbTbl;
        int textColumn = -1;
        Values row;
        for (size_t i = 0; i < entry.rules.size(); ++i) {
            const FieldRule& rule = entry.rules[i];
            const bool number = rule.low || rule.high;
            if (!number && textColumn < 0) textColumn = int(i);
            row.push_back({rule.field, number ? QVariant(rule.low.value_or(0)) : QVariant(QStringLiteral("A"))});
        }
        ASSERT_GE(textColumn, 0) << name;
        const QString field = entry.rules[size_t(textColumn)].field;
        {
            db::Table t(db, entry.table);
            t.Open();
            if (t.IsEmpty()) append(db, entry.table, row);
        }
        for (const KeyCase& c : kKeyCases) {
            SCOPED_TRACE(std::string(name) + ": " + c.name);
            const QString before = firstValue(db, entry.table, field);
            std::unique_ptr<TFrmMasterGrid> form = CreateMasterForm(*dbm, QString::fromLatin1(name), nullptr);
            showAt(*form, *form->DBGrd1, textColumn);
            typeText(*form->DBGrd1, "ZZ");
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(press(*form, *form->DBGrd1, c.keys), c.openAfter);
            form->close();
            form.reset();
            EXPECT_EQ(firstValue(db, entry.table, field), c.stored ? QStringLiteral("ZZ") : before);
            // The next case starts from the stored value.
        }
        EXPECT_TRUE(shown.shown.empty()) << name;
    }
}

class ItemWindowKeys : public DialogGridKeys {
protected:
    void SetUp() override {
        DialogGridKeys::SetUp();
        for (int code : {1001, 1002, 1003})
            append(dbm->DbHin, "M9HINMEI.DB",
                   {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}, {"fTanka", 180}});
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 1}, {"fMei", QStringLiteral("鋼材")}});
        append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 1}, {"fHinsyu", 100}, {"fMei", QStringLiteral("資材")}});
    }
    std::unique_ptr<TFrmHin> open(TFrmHin::Page page) {
        auto form = std::make_unique<TFrmHin>(*dbm);
        form->SetActivePage(page);
        form->PgcHinChange();
        return form;
    }
    static int columnOf(TNMGrid& grid, const char* field) {
        for (size_t i = 0; i < grid.Columns().size(); ++i)
            if (grid.Columns()[i].FieldName == QLatin1String(field)) return int(i);
        return -1;
    }
};

// "品名編集": a price typed over and the keys after it; "分類登録" and
// "品種登録": a class's and a kind's name.
TEST_F(ItemWindowKeys, ItemClassAndKindPages) {
    struct Page {
        TFrmHin::Page page;
        const char* table;
        const char* field;
        const char* typed;
    };
    for (const Page& p : {Page{TFrmHin::Tbs1, "M9HINMEI.DB", "fTanka", "999"},
                          Page{TFrmHin::Tbs2, "M9HIMST.DB", "fMei", "ZZ"},
                          Page{TFrmHin::Tbs3, "M7HINCD.DB", "fMei", "ZZ"}}) {
        db::Database& db = p.page == TFrmHin::Tbs3 ? dbm->DbTbl : dbm->DbHin;
        for (const KeyCase& c : kKeyCases) {
            SCOPED_TRACE(std::string(p.table) + ": " + c.name);
            const QString before = firstValue(db, p.table, p.field);
            auto form = open(p.page);
            TNMGrid& grid = p.page == TFrmHin::Tbs1 ? *form->DBGrd5 : p.page == TFrmHin::Tbs2 ? *form->DBGrd3
                                                                                           : *form->DBGrd1;
            showAt(*form, grid, columnOf(grid, p.field));
            typeText(grid, p.typed);
            EXPECT_EQ(press(*form, grid, c.keys), c.openAfter);
            form->close();
            form.reset();
            const QString stored = firstValue(db, p.table, p.field);
            EXPECT_EQ(stored, c.stored ? QString::fromLatin1(p.typed) : before);
        }
    }
}

// Rows selected on "品名編集": Esc clears the selection, as the page's hint
// "[選択解除 ： Esc]" says; the next Esc closes the window.
TEST_F(ItemWindowKeys, EscClearsSelectedRowsBeforeItCloses) {
    auto form = open(TFrmHin::Tbs1);
    form->SpGyoSelClick(true);
    showAt(*form, *form->DBGrd5, 0);
    QTest::keyClick(form->DBGrd5, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(form->DBGrd5->SelectedRowIds().size(), 2);
    QTest::keyClick(focus(*form->DBGrd5), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->DBGrd5->SelectedRowIds().isEmpty());
    QTest::keyClick(focus(*form->DBGrd5), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// Enter with rows selected on "品名編集" presses no button: the window stays
// and opens nothing.
TEST_F(ItemWindowKeys, EnterOnSelectedRowsPressesNoButton) {
    auto form = open(TFrmHin::Tbs1);
    form->SpGyoSelClick(true);
    showAt(*form, *form->DBGrd5, 0);
    QStringList opened;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != form.get()) {
            opened << modal->windowTitle();
            modal->close();
        }
    });
    guard.start(50);
    QTest::keyClick(focus(*form->DBGrd5), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(opened, QStringList());
}

}  // namespace
}  // namespace nm::test
