// The main window's Enter hook on a real estimate window's detail grid: in
// row mode Enter reaches the grid and starts entry; in entry mode it moves
// on to the next column, and with table-form input to the next line.
#include "editor/editor_fixture.h"
#include "editor/files/open_estimate.h"
#include "detail_grid_entry.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace nm {
namespace {

class DetailGridEnterHook : public test::EditorFixture {};

TEST_F(DetailGridEnterHook, EnterStartsEntryThenMovesOn) {
    main.window.show();
    TFrmMis* w = OpenMisFile(writeEstimate("enter.nm8", {{0, 1, "1001", "足場"}, {0, 2, "1002", "養生"}}, {}),
                             kOpenNormal);
    ASSERT_TRUE(w);
    test::focusDetailGrid(*w, &main.window);
    std::unique_ptr<EnterKeyHook> hook = test::hookEnterKey(*w);
    ASSERT_TRUE(hook);
    auto pressEnter = [] {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(focus, &enter);
    };

    // Row mode: Enter itself reaches the grid and starts entry at the code.
    pressEnter();
    EXPECT_EQ(w->state().wEditFLG, 1);
    EXPECT_EQ(w->selectedGridField(), "fHinCD");
    // Entry mode: Enter becomes Tab.
    pressEnter();
    EXPECT_EQ(w->selectedGridField(), "fMei");
    EXPECT_EQ(w->state().LastKey, int(Qt::Key_Tab));
    // Table-form input: Enter becomes Down, to the next line.
    w->menuItem("MnDEdit")->setChecked(true);
    pressEnter();
    EXPECT_EQ(w->state().LastKey, int(Qt::Key_Down));
    EXPECT_EQ(w->TblMei.FieldByName("fGyoNo").AsInteger(), 2);
    hook.reset();
    w->DsrMei.CheckBrowseMode();
}

}  // namespace
}  // namespace nm
