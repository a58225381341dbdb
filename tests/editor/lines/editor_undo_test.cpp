// Undo in the estimate window through the snapshot files: a delete undone
// and redone, a page switch that drops the snapshot, a damaged snapshot
// that changes nothing, and Undo of typed text without a snapshot.
#include "editor/lines/editor_undo.h"
#include "estimatefile/undo_backup.h"
#include "editor/line_window_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace nm::test {
namespace {

class EditorUndo : public LineWindowFixture {
protected:
    // The sample with lines 2 (calling item 5, which calls 8) and 4 deleted.
    TFrmMis* sampleAfterDelete() {
        TFrmMis* w = openSample("見積.nm8");
        if (!w) return nullptr;
        before = rowsOf(w->Name());
        treeBefore = tree(w);
        select(w, {1, 3});
        w->runHandler("Delete1Click", "Delete2");
        after = rowsOf(w->Name());
        return w;
    }
    QString snapshot(int n) { return nm8::undoFileName(dbm->GetAliasPath("NMRAINI8"), n); }

    std::string before, after;
    QStringList treeBefore;
};

TEST_F(EditorUndo, UndoRestoresTheDeletedLinesAndASecondUndoRedoes) {
    TFrmMis* w = sampleAfterDelete();
    ASSERT_TRUE(w);
    ASSERT_NE(after, before);
    goToRow(w, 2);

    w->runHandler("Undo1Click", "Undo2");

    EXPECT_EQ(rowsOf(w->Name()), before);
    EXPECT_EQ(tree(w), treeBefore);
    EXPECT_EQ(headerKin(w->Name()), 450);
    EXPECT_EQ(w->LKouNo->text(), "0");
    EXPECT_EQ(w->LGyo->text(), "6");
    EXPECT_EQ(w->TblMei.FieldByName("fGyoNo").AsInteger(), 3);
    EXPECT_TRUE(main.undo);

    w->runHandler("Undo1Click", "Undo2");
    EXPECT_EQ(rowsOf(w->Name()), after);
    EXPECT_TRUE(tree(w).isEmpty());
    EXPECT_EQ(headerKin(w->Name()), 70);
}

TEST_F(EditorUndo, UndoShowsTheItemThatWasShown) {
    TFrmMis* w = openSample("見積.nm8");
    ASSERT_TRUE(w);
    w->Tree1->setCurrentItem(w->Tree1->topLevelItem(0)->child(0));  // item 5
    ASSERT_EQ(w->LKouNo->text(), "5");
    goToRow(w, 1);
    w->runHandler("Delete1Click", "Delete2");
    ASSERT_EQ(lines(w->Name(), 5), QStringList{"1:1006:five"});

    w->runHandler("Undo1Click", "Undo2");

    EXPECT_EQ(lines(w->Name(), 5), (QStringList{"1:1006:five", "2:8:雨樋"}));
    EXPECT_EQ(w->LKouNo->text(), "5");
    EXPECT_EQ(w->nodeNumber(w->selectedNode()), 5);
    // The line current before Undo was line 1, the only one left.
    EXPECT_EQ(w->TblMei.FieldByName("fGyoNo").AsInteger(), 1);
    EXPECT_EQ(tree(w), (QStringList{"5", " 8"}));
}

TEST_F(EditorUndo, APageSwitchDropsTheSnapshot) {
    TFrmMis* w = sampleAfterDelete();
    ASSERT_TRUE(w);
    ASSERT_TRUE(main.undo);
    w->showPage(kPageCover);
    w->showPage(kPageDetail);
    EXPECT_FALSE(main.undo);

    w->runHandler("Undo1Click", "Undo2");
    EXPECT_EQ(rowsOf(w->Name()), after);
}

// The restore checks the whole snapshot before it changes anything.
TEST_F(EditorUndo, ADamagedSnapshotLeavesTheEstimateAsItWas) {
    TFrmMis* w = sampleAfterDelete();
    ASSERT_TRUE(w);
    QFile file(snapshot(1));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();

    EXPECT_ANY_THROW(w->runHandler("Undo1Click", "Undo2"));

    EXPECT_EQ(rowsOf(w->Name()), after);
    EXPECT_EQ(QFile(snapshot(1)).size(), file.size());
}

// Without a snapshot Undo takes back the typing in the focused cover edit.
TEST_F(EditorUndo, WithoutASnapshotUndoActsOnTheFocusedEdit) {
    TFrmMis* w = openSample("見積.nm8");
    ASSERT_TRUE(w);
    w->showPage(kPageCover);
    main.window.show();
    QApplication::setActiveWindow(&main.window);
    QLineEdit* edit = w->coverEdits.at("EditMisNo2");
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }));
    const QString text = edit->text();
    QTest::keyClicks(edit, "X");
    ASSERT_EQ(edit->text(), text + "X");

    w->runHandler("Undo1Click", "Undo1");

    EXPECT_EQ(edit->text(), text);
    main.window.hide();
}

}  // namespace
}  // namespace nm::test
