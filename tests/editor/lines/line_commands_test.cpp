// The editing commands on lines in the estimate window: copy in one window
// and paste into another with the called items renumbered and added to the
// tree, paste before the current line or, after the paste-options dialog,
// after the last one, delete with and without the question, and the
// enabling of the edit menu.
#include "app/calc/totals/kou_totals.h"
#include "editor/lines/edit_menu.h"
#include "editortools/lines/paste_options_dialog.h"
#include "editor/line_window_fixture.h"

#include <QPushButton>
#include <QTimer>

namespace nm::test {
namespace {

class LineCommands : public LineWindowFixture {};

// Items 0-5 in the target: the copied item 5 arrives as 6 and item 8 below
// it keeps 8; the root page's totals take the pasted line.
TEST_F(LineCommands, CopyInOneWindowPasteInAnother) {
    TFrmMis* source = openSample("元.nm8");
    ASSERT_TRUE(source);
    TFrmMis* target = open("先.nm8",
                           {{0, 1, "1", "one"}, {0, 2, "2", "two"}, {0, 3, "3", "three"}, {0, 4, "4", "four"},
                            {0, 5, "5", "five"}, {5, 1, "1001", "x"}},
                           {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}},
                           {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 5, 0}, {5, 1, 7}});
    ASSERT_TRUE(target);
    ASSERT_EQ(headerKin(target->Name()), 7);

    goToRow(source, 1);
    source->runHandler("Copy1Click", "Copy2");
    EXPECT_TRUE(main.meiCopyFlg());
    goToRow(target, 1);
    target->runHandler("Paste1Click", "Paste2");

    const QString key = target->Name();
    EXPECT_EQ(lines(key, 0), (QStringList{"1:1:one", "2:6:屋根工事", "3:2:two", "4:3:three", "5:4:four", "6:5:five"}));
    EXPECT_EQ(value("M9MEISAI.DB", {key, 0, 2}, "fSHin").toInt(), 6);
    EXPECT_EQ(lines(key, 6), (QStringList{"1:1006:five", "2:8:雨樋"}));
    EXPECT_EQ(lines(key, 8), (QStringList{"1:1007:eight-a", "2:1008:eight-b"}));
    EXPECT_EQ(items(key), (QStringList{"0<0", "1<0", "2<0", "3<0", "4<0", "5<0", "6<0", "8<6"}));
    EXPECT_EQ(value("M10KBN.DB", {key, 6}, "fFLG").toInt(), 1);
    EXPECT_EQ(tree(target), (QStringList{"1", "6", " 8", "2", "3", "4", "5"}));
    EXPECT_EQ(headerKin(key), 7 + 350);
    EXPECT_EQ(CheckGoukei(*dbm, key), -1);
    EXPECT_EQ(target->LGyo->text(), "6");
    EXPECT_EQ(target->TblMei.FieldByName("fGyoNo").AsInteger(), 2);
    EXPECT_TRUE(main.undo);
    EXPECT_TRUE(target->state().SaveFlg);
    EXPECT_TRUE(target->state().EditMeiFlg);
    EXPECT_EQ(target->state().InsGyoNo, 0);
}

// One copied line pasted into lines 1-5 with a subtotal over 1-5 as line 6:
// before the current line, or on the last line as the dialog decides.
TEST_F(LineCommands, PastePlacesTheLinesAndMovesTheRanges) {
    const struct {
        int row;           // current grid row
        const char* button;  // answer of the paste-options dialog; none expected when empty
        QStringList lines;
        QString subtotalRange;
        int subtotalLine;
    } cases[] = {
        {2, "", {"1:1001:a", "2:1002:b", "3:2001:X", "4:1003:c", "5:1004:d", "6:1005:e", "7:91001:小計"}, "1-6", 7},
        {5, "Button1", {"1:1001:a", "2:1002:b", "3:1003:c", "4:1004:d", "5:1005:e", "6:91001:小計", "7:2001:X"}, "1-5", 6},
        {5, "Button2", {"1:1001:a", "2:1002:b", "3:1003:c", "4:1004:d", "5:1005:e", "6:2001:X", "7:91001:小計"}, "1-6", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        closeAll();
        boxes.clear();
        TFrmMis* source = open("元.nm8", {{0, 1, "2001", "X"}}, {}, {{0, 1, 5}});
        TFrmMis* target = open("先.nm8",
                               {{0, 1, "1001", "a"}, {0, 2, "1002", "b"}, {0, 3, "1003", "c"}, {0, 4, "1004", "d"},
                                {0, 5, "1005", "e"}, {0, 6, "91001", "小計"}},
                               {}, {{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 4, 4}, {0, 5, 5}}, {{0, 6, 1, 5}});
        ASSERT_TRUE(source && target);
        goToRow(source, 0);
        source->runHandler("Copy1Click", "Copy2");

        bool asked = false;
        const QString button = QLatin1String(c.button);
        if (!button.isEmpty())
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<TFrmPst*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                asked = true;
                (button == "Button1" ? d->Button1 : d->Button2)->click();
            });
        goToRow(target, c.row);
        target->runHandler("Paste1Click", "Paste2");

        EXPECT_EQ(asked, !button.isEmpty());
        EXPECT_EQ(boxes.beeps, button.isEmpty() ? 0 : 1);
        EXPECT_EQ(lines(target->Name(), 0), c.lines);
        EXPECT_EQ(range(target->Name(), 0, c.subtotalLine), c.subtotalRange);
        EXPECT_EQ(headerKin(target->Name()), 20);
    }
}

TEST_F(LineCommands, PasteIgnoresSeveralSelectedLines) {
    TFrmMis* w = openSample("見積.nm8");
    ASSERT_TRUE(w);
    goToRow(w, 0);
    w->runHandler("Copy1Click", "Copy2");
    const std::string before = rowsOf(w->Name());
    select(w, {0, 2});
    w->runHandler("Paste1Click", "Paste2");
    EXPECT_EQ(rowsOf(w->Name()), before);
    EXPECT_FALSE(main.undo);
}

// Lines 2 (calling item 5, which calls 8) and 4 of the sample go: the
// subtotal over 1-5 then covers 1-3. Delete asks first, Cut does not and
// keeps the lines in the clipboard.
TEST_F(LineCommands, DeleteAndCutTakeTheLinesWithTheirItems) {
    const struct {
        const char* handler;
        const char* sender;
        MsgResult answer;
        bool asked;
        bool deleted;
    } cases[] = {
        {"Delete1Click", "Delete2", MsgResult::No, true, false},
        {"Delete1Click", "Delete2", MsgResult::Yes, true, true},
        {"Cut1Click", "Cut2", MsgResult::Yes, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + (c.answer == MsgResult::No ? " No" : ""));
        closeAll();
        boxes.clear();
        main.undo = false;
        main.setMeiCopyFlg(false);
        TFrmMis* w = openSample("見積.nm8");
        ASSERT_TRUE(w);
        const QString key = w->Name();
        const std::string before = rowsOf(key);
        boxes.answers = {c.answer};
        select(w, {1, 3});

        w->runHandler(c.handler, c.sender);

        EXPECT_EQ(boxes.texts().contains(kMsgDeleteLines), c.asked);
        if (!c.deleted) {
            EXPECT_EQ(rowsOf(key), before);
            EXPECT_FALSE(main.undo);
            EXPECT_FALSE(w->state().SaveFlg);
            continue;
        }
        EXPECT_EQ(lines(key, 0), (QStringList{"1:1001:a", "2:1002:c", "3:1004:e", "4:91001:小計"}));
        EXPECT_EQ(range(key, 0, 4), "1-3");
        EXPECT_TRUE(lines(key, 5).isEmpty());
        EXPECT_TRUE(lines(key, 8).isEmpty());
        EXPECT_EQ(items(key), QStringList{"0<0"});
        EXPECT_TRUE(tree(w).isEmpty());
        EXPECT_EQ(headerKin(key), 70);
        EXPECT_EQ(value("M9MEISAI.DB", {key, 0, 4}, "fKin").toDouble(), 70);
        EXPECT_EQ(w->LGyo->text(), "4");
        EXPECT_TRUE(w->DBGrd1->SelectedRows().empty());
        EXPECT_TRUE(main.undo);
        EXPECT_TRUE(w->state().SaveFlg);
        EXPECT_EQ(main.meiCopyFlg(), QString(c.handler) == "Cut1Click");
    }
    // The cut lines paste back with their items.
    TFrmMis* w = estimateWindows().back();
    goToRow(w, 0);
    w->runHandler("Paste1Click", "Paste2");
    EXPECT_EQ(lines(w->Name(), 0),
              (QStringList{"1:5:屋根工事", "2:1003:d", "3:1001:a", "4:1002:c", "5:1004:e", "6:91001:小計"}));
    EXPECT_EQ(items(w->Name()), (QStringList{"0<0", "5<0", "8<5"}));
}

TEST_F(LineCommands, SelectAllSelectsEveryLineOfTheItem) {
    TFrmMis* w = openSample("見積.nm8");
    ASSERT_TRUE(w);
    goToRow(w, 2);
    w->runHandler("SelectAll1Click", "SelectAll2");
    EXPECT_EQ(SelectedGyoNos(*w), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(w->TblMei.FieldByName("fGyoNo").AsInteger(), 3);

    w->SetMeisai(3);  // an item without lines
    w->runHandler("SelectAll1Click", "SelectAll2");
    EXPECT_TRUE(w->DBGrd1->SelectedRows().empty());
}

TEST_F(LineCommands, EditMenuFollowsThePageTheModeAndTheClipboard) {
    EditMenuState rows;
    rows.page = kPageDetail;
    rows.hasLines = true;
    rows.meiCopy = true;
    rows.selectedLines = 1;
    auto enabled = [](const MenuEnabling& rules) {
        QStringList on;
        for (const auto& [item, enable] : rules)
            if (enable) on << item;
        return on;
    };
    EditMenuState severalSelected = rows;
    severalSelected.selectedLines = 2;
    EditMenuState noLines = rows;
    noLines.hasLines = false;
    noLines.meiCopy = false;
    noLines.undoFlg = true;
    EditMenuState tableForm = rows;
    tableForm.tableForm = true;
    tableForm.textHasSelection = true;
    EditMenuState cover;
    cover.undoFlg = true;
    cover.clipboardHasText = true;
    const struct {
        EditMenuState state;
        QStringList on;
    } cases[] = {
        {rows, {"Cut1", "Copy1", "Paste1", "Delete1", "SelectAll1"}},
        {severalSelected, {"Cut1", "Copy1", "Delete1", "SelectAll1"}},
        {noLines, {"Undo1"}},
        {tableForm, {"Cut1", "Copy1", "Delete1", "SelectAll1"}},
        {cover, {"Undo1", "Paste1", "SelectAll1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(enabled(edit1Enabling(c.state)), c.on);

    EditMenuState focused = rows;
    focused.gridFocused = true;
    focused.spPEdit = true;
    EXPECT_EQ(enabled(popMn2Enabling(focused)),
              (QStringList{"Cut2", "Copy2", "Paste2", "Delete2", "SelectAll2", "MnHani2", "MnHinFnd2", "MnPEdit2",
                           "MnGIns2"}));
}

// The menu items of a window follow their enabling when chosen.
TEST_F(LineCommands, PasteFromTheMenuNeedsLinesInTheClipboard) {
    TFrmMis* w = openSample("見積.nm8");
    ASSERT_TRUE(w);
    goToRow(w, 0);
    w->PopMn2Popup();
    EXPECT_FALSE(w->menuItem("Paste2")->isEnabled());
    EXPECT_TRUE(w->menuItem("Copy2")->isEnabled());
    w->clickMenuItem("Copy2");
    EXPECT_TRUE(main.meiCopyFlg());
    w->PopMn2Popup();
    EXPECT_TRUE(w->menuItem("Paste2")->isEnabled());
}

// The special-line commands enter their code into the current line; the
// subtotal needs lines to sum.
TEST_F(LineCommands, SpecialLinesTakeTheirCode) {
    TFrmMis* w = openSample("見積.nm8");
    ASSERT_TRUE(w);
    // A tax line is typed only while the estimate's tax is entered by hand.
    {
        db::Table header(dbm->DbIni, "M10KENMEI.DB");
        header.Open();
        ASSERT_TRUE(header.FindKey({w->Name()}));
        header.Edit();
        header.FieldByName("fZSyori").SetAsString("2");
        header.Post();
    }
    w->TblKen.Refresh();
    goToRow(w, 2);
    w->runHandler("MnZeiClick", "MnZei");
    EXPECT_EQ(w->TblMei.State(), db::DataSetState::Edit);
    EXPECT_EQ(w->TblMei.FieldByName("fGyoNo").AsInteger(), 3);
    EXPECT_EQ(w->TblMei.FieldByName("fHinCD").AsString(), kTaxCodeText);
    EXPECT_EQ(w->selectedGridField(), "fMei");
    w->DsrMei.Cancel();

    w->SetMeisai(3);  // an item without lines
    w->runHandler("MnSyouClick", "MnSyou");
    EXPECT_EQ(w->TblMei.State(), db::DataSetState::Browse);
    EXPECT_EQ(w->DsrMei.RowCount(), 0);
}

}  // namespace
}  // namespace nm::test
