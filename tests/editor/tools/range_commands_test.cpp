// The sort and batch-change commands of the range menu in an estimate
// window: Undo brings back the exact rows, the estimate is marked changed,
// a backup copy follows a batch change but not a sort, the totals agree
// afterwards, and the batch dialogs refuse bad values, stay open and keep
// their skip-zero option.
#include "app/calc/totals/koji_check.h"
#include "editor/tools/range_commands.h"
#include "editortools/lines/batch_change_dialog.h"
#include "editortools/lines/range_dialog.h"
#include "editortools/lines/sort_dialog.h"
#include "platform/settings/registry_settings.h"
#include "tool_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace nm::test {
namespace {

const char* const kRegistered[] = {"SMnSort1Click", "MnTanHenClick", "MnSuHenClick", "MnMSuHenClick",
                                   "MnKakeHenClick", "SaveBackupFile"};

class RangeCommands : public ToolWindowFixture {
protected:
    RangeCommands() : ToolWindowFixture({std::begin(kRegistered), std::end(kRegistered)}) {}
    void SetUp() override {
        LineWindowFixture::SetUp();
        registerRangeCommands();
        estimateCommands().add(QStringLiteral("SaveBackupFile"), [this](TFrmMis&, const QString&) { ++backups; });
    }

    void setLine(const QString& key, int gyoNo, const Values& values) {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        ASSERT_TRUE(t.FindKey({key, 0, gyoNo}));
        t.Edit();
        for (const auto& [name, v] : values) t.FieldByName(name).SetValue(v);
        t.Post();
    }
    // The sample: the call line (code 5) stands second and sorts first.
    TFrmMis* openSorted() { return openSample("範囲.nm8"); }
    QString lineField(TFrmMis* w, int gyoNo, const char* f) {
        return value("M9MEISAI.DB", {w->Name(), 0, gyoNo}, f).toString();
    }

    int backups = 0;
};

TEST_F(RangeCommands, SortAndBatchChangesAreUndoneExactlyAndMarkTheEstimateChanged) {
    struct Case {
        const char* what;
        std::function<void(TFrmMis&)> run;
        int backups;
    };
    BatchOptions price;
    price.percent = 110;
    BatchOptions factor;
    factor.target = BatchTarget::Quantities;
    factor.percent = 300;
    const Case cases[] = {
        {"sort", [](TFrmMis& w) { SortLinesInWindow(w, 1, 5, false); }, 0},
        {"sort and merge", [](TFrmMis& w) { SortLinesInWindow(w, 1, 6, true); }, 0},
        {"price", [price](TFrmMis& w) { BatchChangeInWindow(w, 1, 6, price); }, 1},
        {"quantities", [factor](TFrmMis& w) { BatchChangeInWindow(w, 3, 4, factor); }, 1},
    };
    TFrmMis* w = openSorted();
    ASSERT_TRUE(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = rowsOf(w->Name());
        w->state().SaveFlg = false;
        mainWindowPort().setUndoFlg(false);
        backups = 0;
        c.run(*w);
        EXPECT_TRUE(rowsOf(w->Name()) != before);
        EXPECT_TRUE(w->state().SaveFlg);
        EXPECT_TRUE(mainWindowPort().undoFlg());
        EXPECT_EQ(backups, c.backups);
        EXPECT_FALSE(CheckKoujiGoukei(*dbm, w->Name()));
        // The window follows its line table again and posts lines as before.
        EXPECT_TRUE(w->TblMei.BeforePost);
        w->runHandler("Undo1Click", "Undo2");
        EXPECT_TRUE(rowsOf(w->Name()) == before);
    }
}

TEST_F(RangeCommands, SortKeepsTheRangeNumbersAndTheSubtotalSumsTheLinesNowThere) {
    TFrmMis* w = openSorted();
    ASSERT_TRUE(w);
    SortLinesInWindow(*w, 1, 5, false);
    // The call line (code 5) first, then by code.
    EXPECT_EQ(lines(w->Name(), 0),
              (QStringList{"1:5:屋根工事", "2:1001:a", "3:1002:c", "4:1003:d", "5:1004:e", "6:91001:小計"}));
    EXPECT_EQ(lineField(w, 6, "fKin").toDouble(), 450);
    EXPECT_EQ(headerKin(w->Name()), 450);
}

TEST_F(RangeCommands, BatchPriceChangeRecalculatesLinesSubtotalsAndTotals) {
    TFrmMis* w = openSorted();
    ASSERT_TRUE(w);
    BatchOptions o;
    o.percent = 150;
    o.digit = 0;
    BatchChangeInWindow(*w, 1, 6, o);
    // 10, 20, 30, 40 become 15, 30, 45, 60; the call line and the subtotal
    // are no item lines, the subtotal is recomputed.
    EXPECT_EQ(lineField(w, 1, "fKin"), "15");
    EXPECT_EQ(lineField(w, 5, "fKin"), "60");
    EXPECT_EQ(lineField(w, 2, "fKin"), "350");
    EXPECT_EQ(lineField(w, 6, "fKin").toDouble(), 15 + 350 + 30 + 45 + 60);
    EXPECT_EQ(headerKin(w->Name()), 15 + 350 + 30 + 45 + 60);
    EXPECT_FALSE(CheckKoujiGoukei(*dbm, w->Name()));
}

TEST_F(RangeCommands, ABatchChangeThatFailsHalfwayChangesNothing) {
    TFrmMis* w = openSorted();
    ASSERT_TRUE(w);
    // Line 5's new price no longer fits its column; lines 1-4 were changed
    // before it.
    db::Table t(dbm->DbIni, "M9MEISAI.DB");
    t.Open();
    ASSERT_TRUE(t.FindKey({w->Name(), 0, 5}));
    t.Edit();
    t.FieldByName("fMTan").SetAsString("999999999999");
    t.Post();
    w->SetMeisai(0);
    const std::string before = rowsOf(w->Name());
    w->state().SaveFlg = false;
    BatchOptions o;
    o.percent = 99999;
    EXPECT_THROW(BatchChangeInWindow(*w, 1, 6, o), Error);
    EXPECT_TRUE(rowsOf(w->Name()) == before);
    EXPECT_FALSE(w->state().SaveFlg);
    EXPECT_EQ(backups, 0);
    EXPECT_EQ(w->TblMei.State(), db::DataSetState::Browse);
    EXPECT_TRUE(w->TblMei.BeforePost);
}

TEST_F(RangeCommands, BatchDialogRefusesBadValuesAndKeepsItsOption) {
    TFrmMis* w = openSorted();
    ASSERT_TRUE(w);
    MessageRecorder boxes;
    RegSettings::SetTanHenOp1Gen(true);
    bool stayedOpen = false;
    whenShown<TFrmTan1>([&](TFrmTan1& d) {
        EXPECT_EQ(d.windowTitle(), "原価一括変換");
        EXPECT_EQ(d.Combo1->itemText(2), "ﾏｽﾀｰ原価");
        d.Edit1->setText("1");
        d.Edit2->setText("6");
        d.Edit3->setText("10.5");
        d.Button2->click();
        stayedOpen = d.isVisible();
        d.Edit3->setText("200");
        d.CbOption1->setChecked(false);
        d.Button2->click();
    });
    w->clickMenuItem("MnGenHen");
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().first(), "\r\n'10.5' は整数ではありません");
    EXPECT_EQ(lineField(w, 3, "fMGen").toDouble(), 40);  // from the unit price 20 at 200 %
    EXPECT_FALSE(RegSettings::TanHenOp1Gen());

    // The option is read again when the dialog opens; the master price takes
    // the header's unit-price rate, fixed.
    whenShown<TFrmTan1>([&](TFrmTan1& d) {
        EXPECT_FALSE(d.CbOption1->isChecked());
        d.CkAll->click();
        EXPECT_EQ(d.Edit1->text() + "-" + d.Edit2->text(), "1-999");
        d.Combo1->setCurrentIndex(kSrcMaster);
        EXPECT_TRUE(d.Edit3->isReadOnly());
        EXPECT_TRUE(d.Edit4->isReadOnly());
        d.reject();
    });
    w->clickMenuItem("MnGenHen");
}

TEST_F(RangeCommands, SortCommandAsksForTheRangeThenSorts) {
    TFrmMis* w = openSorted();
    ASSERT_TRUE(w);
    select(w, {0, 4});
    whenShown<TFrmHani1>([&](TFrmHani1& d) {
        EXPECT_EQ(d.Edit1->text(), "1");
        EXPECT_EQ(d.Edit2->text(), "5");
        whenShown<TFrmSort1>([](TFrmSort1& s) {
            EXPECT_TRUE(s.CBox1->isChecked());
            EXPECT_EQ(s.LEndGyo->text(), "5");
            s.Button1->click();
        });
        d.Button1->click();
    });
    w->clickMenuItem("SMnSort1");
    EXPECT_EQ(lines(w->Name(), 0).at(0), "1:5:屋根工事");
    EXPECT_TRUE(w->DBGrd1->SelectedRows().empty());
}

}  // namespace
}  // namespace nm::test
