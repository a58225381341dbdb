// The estimate window's 再計算 and 数量0の明細行を削除: the commands reach
// the window through its register, recalculate what the window shows, keep
// its item on screen and mark the estimate changed.
#include "app/calc/totals/kou_totals.h"
#include "editor/window/estimate_commands.h"
#include "editor/files/open_estimate.h"
#include "editor/lines/recalc_window_commands.h"
#include "editor/editor_fixture.h"
#include "editortools/recalc/delete_lines_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace nm {
namespace {

// Fixture for the two window commands: SetUp adds them to the estimate command register, and
// TearDown removes them by handler name before the base tear-down, so no test sees handlers that
// another test registered.
class RecalcWindowCommands : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        registerRecalcWindowCommands();
    }
    void TearDown() override {
        estimateCommands().remove("K11Click");
        estimateCommands().remove("M1Click");
        EditorFixture::TearDown();
    }

    // Item 0: 2 x 500, a line of quantity 0 and a call of item 4; item 4: 1 x 200.
    TFrmMis* openSample() {
        const QString file = writeEstimate("見積R.nm8",
                                           {{0, 1, "1001", "足場"}, {0, 2, "1002", "シート"},
                                            {0, 3, "4", "外構"}, {4, 1, "1003", "植栽"}},
                                           {{4, 0}});
        TFrmMis* w = OpenMisFile(file, kOpenNormal);
        if (!w) return nullptr;
        // The lines are written after opening: item 0 then holds 2 × 500 = 1000, a zero line of 0
        // × 300 and a call line priced 0, and item 4 holds 1 × 200, so a full recalculation should
        // give 1200.
        setLine(w->Name(), 0, 1, "2", "500");
        setLine(w->Name(), 0, 2, "0", "300");
        setLine(w->Name(), 0, 3, "1", "0");
        setLine(w->Name(), 4, 1, "1", "200");
        return w;
    }
    // Writes the same quantity to fMSu and fGSu; a missing line fails the ASSERT, which in this
    // void helper returns only from the helper.
    void setLine(const QString& key, int kouNo, int gyoNo, const QString& su, const QString& tan) {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        ASSERT_TRUE(t.FindKey({key, kouNo, gyoNo}));
        t.Edit();
        t.FieldByName("fMSu").SetAsString(su);
        t.FieldByName("fGSu").SetAsString(su);
        t.FieldByName("fMTan").SetAsString(tan);
        t.Post();
    }
    int linesOf(const QString& key, int kouNo) {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        t.SetRange({key, kouNo}, {key, kouNo});
        return t.RecordCount();
    }
};

TEST_F(RecalcWindowCommands, RecalcFromTheWindowTotalsTheEstimateAndKeepsTheShownItem) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->hasHandler("K11Click"));
    w->showPage(kPageDetail);
    // Item 4 is shown first so the labels checked afterwards prove the command kept it on screen.
    w->SetMeisai(4);
    // Cleared so the later expectation shows the command itself set the undo flag.
    main.undo = false;

    w->runHandler("K11Click", "Open1");

    // 1000 from item 0's own lines plus the 200 of item 4, reached through the call line.
    EXPECT_EQ(value("M10KENMEI.DB", {w->Name()}, "fKin").toDouble(), 1200);
    EXPECT_EQ(CheckGoukei(*dbm, w->Name()), -1);
    EXPECT_TRUE(main.undo);
    EXPECT_TRUE(w->state().SaveFlg);
    EXPECT_EQ(w->LKouNo->text(), "4");
    EXPECT_EQ(w->LGyo->text(), "1");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RecalcWindowCommands, ZeroLinesOfTheShownItemAreDeletedAndTheEstimateRecalculated) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    w->showPage(kPageDetail);
    w->SetMeisai(0);
    // The delete dialog is modal and runHandler blocks on it, so the click is queued to run once
    // its event loop starts; the ASSERT there leaves only the lambda.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TFrDelMei*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->BtDel, Qt::LeftButton);
    });

    w->runHandler("M1Click", "M1");

    // Only item 0's line of quantity 0 goes, leaving 2 of its 3 lines; item 4's single line has
    // quantity 1 and stays.
    EXPECT_EQ(linesOf(w->Name(), 0), 2);
    EXPECT_EQ(linesOf(w->Name(), 4), 1);
    // The deleted line added 0, so the total stays 1200.
    EXPECT_EQ(value("M10KENMEI.DB", {w->Name()}, "fKin").toDouble(), 1200);
    EXPECT_EQ(w->LGyo->text(), "2");
    EXPECT_TRUE(w->state().SaveFlg);
}

}  // namespace
}  // namespace nm
