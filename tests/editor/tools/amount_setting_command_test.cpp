// The amount setting on an estimate window: OK reaches the target, takes an
// undo snapshot and writes a backup copy; one construction item in scope
// changes only it; the trial leaves the open estimate as it was and removes
// its copy and its file; "確定" equals OK; "新規見積書" opens the scaled
// copy as a new untitled estimate; the dialog's checks and kinset.dat.
#include "app/amounts/amount_setting.h"
#include "app/calc/totals/koji_check.h"
#include "editor/tools/amount_setting_command.h"
#include "editortools/amounts/amount_preview.h"
#include "editortools/amounts/amount_setting_dialog.h"
#include "editortools/amounts/amount_trial.h"
#include "tool_window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace nm::test {
namespace {

// Handler names handed to ToolWindowFixture for this test.
const char* const kAmountCommands[] = {"MnKinClick", "SaveBackupFile"};

class AmountSettingCommand : public ToolWindowFixture {
protected:
    AmountSettingCommand() : ToolWindowFixture({std::begin(kAmountCommands), std::end(kAmountCommands)}) {}
    void SetUp() override {
        LineWindowFixture::SetUp();
        // The real command is registered, and SaveBackupFile is replaced by a counter, so a run
        // only records that a backup was asked for.
        registerAmountSettingCommand();
        estimateCommands().add(QStringLiteral("SaveBackupFile"), [this](TFrmMis&, const QString&) { ++backups; });
        setDrv("fHaHin", 100);
        setDrv("fHaHinCD", 1999);
    }

    // Root page: a material line of 1000, a call of item 5, an expense line
    // of 3000 and the adjustment line (quantity 1, price 0); item 5 has a
    // material line of 250. The estimate totals 4250.
    TFrmMis* openEstimate(int callQuantity = 1) {
        TFrmMis* w = open("kin.nm8",
                          {{0, 1, "1001", "a"}, {0, 2, "5", "屋根工事"}, {0, 3, "1002", "経費"},
                           {0, 4, "1999", "端数調整"}, {5, 1, "1003", "b"}},
                          {{5, 0}}, {{0, 1, 1000}, {0, 2, 0}, {0, 3, 3000}, {0, 4, 0}, {5, 1, 250}});
        if (!w) return nullptr;
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        for (auto [kouNo, gyoNo, kind] : {std::tuple{0, 1, 100}, {0, 3, 9900}, {0, 4, 100}, {5, 1, 100}}) {
            EXPECT_TRUE(t.FindKey({w->Name(), kouNo, gyoNo}));
            t.Edit();
            t.FieldByName("fHinsyu").SetAsInteger(kind);
            t.Post();
        }
        EXPECT_TRUE(t.FindKey({w->Name(), 0, 2}));
        t.Edit();
        // The call line's quantity sets how often item 5 counts: with 2 the root totals 1000 + 2 ×
        // 250 + 3000 = 4500.
        for (const char* f : {"fMSu", "fGSu"}) t.FieldByName(f).SetAsString(QString::number(callQuantity));
        t.Post();
        t.Close();
        EstimateContext ctx = estimateContextOf(*w);
        // The totals are rebuilt after the direct table edits, and the window's tables are
        // refreshed, so the window and the totals agree before a test starts.
        RunFullRecalc(*dbm, ctx, w->Name(), RecalcOptions{});
        w->TblKen.Refresh();
        w->TblMei.Refresh();
        return w;
    }

    // The amount total of one item's scope, 0 being the root page.
    double scopeAmount(TFrmMis* w, int kouNo = 0) { return ReadScopeTotals(*dbm, w->Name(), kouNo).amount; }
    double price(TFrmMis* w, int kouNo, int gyoNo) {
        // The unit price is stored as text and read back as a number.
        return value("M9MEISAI.DB", {w->Name(), kouNo, gyoNo}, "fMTan").toString().toDouble();
    }
    // The folder where kinset.dat and the trial file are written.
    QString workFolder() { return scratch.file("ini"); }

    // Opens the dialog with the command, types the target and runs `act`.
    void runDialog(TFrmMis* w, const QString& target, std::function<void(TFrmKin&)> act) {
        // The action is registered before the command runs because the modal dialog blocks
        // runHandler; it types the target, runs act, then the dialog is closed.
        whenShownThenClose<TFrmKin>([target, act](TFrmKin& d) {
            d.Edit2->setText(target);
            act(d);
        });
        w->runHandler("MnKinClick", "MnKin");
    }

    int backups = 0;
};

TEST_F(AmountSettingCommand, OkReachesTheTargetAndIsUndoneExactly) {
    TFrmMis* w = openEstimate();
    ASSERT_TRUE(w);
    ASSERT_EQ(scopeAmount(w), 4250);
    const std::string before = rowsOf(w->Name());
    // Both flags are cleared so the checks after the run prove the command set them.
    w->state().SaveFlg = false;
    mainWindowPort().setUndoFlg(false);

    // Target 5000 from 4250: the 3000 expense line stays, so the 1250 of material lines has to
    // reach about 2000.
    runDialog(w, "5000", [](TFrmKin& d) { d.Button1->click(); });

    EXPECT_EQ(scopeAmount(w), 5000);
    EXPECT_EQ(price(w, 0, 3), 3000);  // the expense line stays
    EXPECT_NE(price(w, 0, 1), 1000);
    EXPECT_TRUE(w->state().SaveFlg);
    EXPECT_TRUE(mainWindowPort().undoFlg());
    // One call of the replaced SaveBackupFile.
    EXPECT_EQ(backups, 1);
    EXPECT_FALSE(CheckKoujiGoukei(*dbm, w->Name()));
    // The settings of the run are kept for the next opening.
    QFile kinset(KinSetFileName(workFolder()));
    ASSERT_TRUE(kinset.open(QIODevice::ReadOnly));
    EXPECT_EQ(kinset.readAll(), QByteArray("0,0,0,0,0,0\r\n,,,,,,,,,\r\n"));

    // Undo through the window's handler brings back every row exactly.
    w->runHandler("Undo1Click", "Undo2");
    EXPECT_TRUE(rowsOf(w->Name()) == before);
}

TEST_F(AmountSettingCommand, OneItemInScope) {
    TFrmMis* w = openEstimate();
    ASSERT_TRUE(w);
    // With item 5 on screen the scope is item 5 alone, and the dialog starts from its 250.
    w->SetMeisai(5);
    ASSERT_EQ(w->ShownItem(), 5);
    runDialog(w, "500", [](TFrmKin& d) {
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("250"));
        d.Button1->click();
    });
    EXPECT_EQ(price(w, 5, 1), 500);
    EXPECT_EQ(price(w, 0, 1), 1000);
    EXPECT_EQ(price(w, 0, 4), 0);  // the adjustment line lies outside the scope
    EXPECT_EQ(scopeAmount(w), 1000 + 500 + 3000);
    EXPECT_FALSE(CheckKoujiGoukei(*dbm, w->Name()));
}

TEST_F(AmountSettingCommand, TrialLeavesTheEstimateAndNoCopyBehind) {
    TFrmMis* w = openEstimate();
    ASSERT_TRUE(w);
    const std::string before = rowsOf(w->Name());
    const QStringList filesBefore = QDir(workFolder()).entryList(QDir::Files);
    QString oldBox, newBox, difference;
    // The preview handler is registered before the dialog opens; it reads the three boxes and
    // cancels with Button2.
    whenShown<TFrSisan>([&](TFrSisan& p) {
        oldBox = p.EdOldKin->text();
        newBox = p.EdNewKin->text();
        difference = p.EdHasu->text();
        p.Button2->click();
    });
    runDialog(w, "5000", [](TFrmKin& d) { d.BtCalc->click(); });

    // The header totals of both sides, tax lines included (none here).
    EXPECT_EQ(oldBox, QStringLiteral("4,250"));
    EXPECT_EQ(newBox, QStringLiteral("5,000"));
    // 5000 - 4250 = 750.
    EXPECT_EQ(difference, QStringLiteral("750"));
    EXPECT_TRUE(rowsOf(w->Name()) == before);
    // The trial rows under kTrialKey are gone after the cancel.
    EXPECT_EQ(EditorFixture::rowsOf(kTrialKey), 0);
    QStringList filesAfter = QDir(workFolder()).entryList(QDir::Files);
    // The run may write kinset.dat, so it is left out; every other file in the folder is as
    // before.
    filesAfter.removeAll(QStringLiteral("kinset.dat"));
    EXPECT_EQ(filesAfter, filesBefore);
    EXPECT_FALSE(QFile::exists(TrialFileName(workFolder())));
}

TEST_F(AmountSettingCommand, ConfirmingThePreviewEqualsOk) {
    TFrmMis* w = openEstimate();
    ASSERT_TRUE(w);
    const std::string before = rowsOf(w->Name());
    runDialog(w, "5000", [](TFrmKin& d) { d.Button1->click(); });
    // The rows OK produces are kept and then undone, to compare them with the confirmed preview.
    const std::string byOk = rowsOf(w->Name());
    w->runHandler("Undo1Click", "Undo2");
    ASSERT_TRUE(rowsOf(w->Name()) == before);

    // Button1 of the preview confirms it, and the rows come out the same as from OK.
    whenShown<TFrSisan>([](TFrSisan& p) { p.Button1->click(); });
    runDialog(w, "5000", [](TFrmKin& d) { d.BtCalc->click(); });
    EXPECT_TRUE(rowsOf(w->Name()) == byOk);
    EXPECT_EQ(EditorFixture::rowsOf(kTrialKey), 0);
}

TEST_F(AmountSettingCommand, NewEstimateOpensTheScaledCopy) {
    TFrmMis* w = openEstimate();
    ASSERT_TRUE(w);
    const std::string before = rowsOf(w->Name());
    // BtNew leaves the open estimate as it was and opens the scaled copy in a second window.
    runDialog(w, "5000", [](TFrmKin& d) { d.BtNew->click(); });

    // On failure the message texts are printed, since they tell why no window opened.
    ASSERT_EQ(estimateWindows().size(), 2u) << boxes.texts().join("|").toStdString();
    TFrmMis* copy = estimateWindows().back();
    ASSERT_NE(copy, w);
    // The copy is untitled, marked changed, has an empty fPass and totals the 5000 target.
    EXPECT_EQ(copy->windowTitle(), QStringLiteral("無題1"));
    EXPECT_TRUE(copy->state().SaveFlg);
    EXPECT_EQ(value("M10KENMEI.DB", {copy->Name()}, "fPass").toString(), QString());
    EXPECT_EQ(scopeAmount(copy), 5000);
    EXPECT_EQ(price(copy, 0, 3), 3000);
    EXPECT_TRUE(rowsOf(w->Name()) == before);
    EXPECT_EQ(EditorFixture::rowsOf(kTrialKey), 0);
    EXPECT_FALSE(QFile::exists(TrialFileName(workFolder())));
}

TEST_F(AmountSettingCommand, RefusedInputsAndTargetsChangeNothing) {
    TFrmMis* w = openEstimate();
    ASSERT_TRUE(w);
    const std::string before = rowsOf(w->Name());
    // Each case types the target and, when pair is not -1, a kind and a code into that pair of
    // range boxes, then clicks OK.
    const struct {
        const char* target;
        int pair;  // -1 none
        const char* kind;
        const char* code;
        const char* message;
    } cases[] = {
        {"", -1, "", "", "\r\n設定金額を入力してください"},
        {"5000", 1, "99", "", "\r\n品種コードは100から9999の値で入力してください"},
        {"5000", 2, "", "91000", "\r\n品名コードは1001から90999の値で入力してください"},
        {"100", -1, "", "", nullptr},  // below the expense line: no rate reaches it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        boxes.clear();
        bool stayedOpen = false;
        runDialog(w, QString::fromLatin1(c.target), [&](TFrmKin& d) {
            if (c.pair >= 0) {
                d.EdHsyCD[c.pair]->setText(QString::fromLatin1(c.kind));
                d.EdHinCD[c.pair]->setText(QString::fromLatin1(c.code));
            }
            d.Button1->click();
            stayedOpen = d.isVisible();
        });
        // A refused input leaves the dialog open with exactly one message, at least one beep and
        // the rows unchanged.
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // With target 100 the expense line alone is 3000, so no rate on the materials reaches it
        // and the unreachable message is shown.
        EXPECT_EQ(boxes.shown[0].text, c.message ? QString::fromUtf8(c.message) : kMsgAmountUnreachable);
        EXPECT_GE(boxes.beeps, 1);
        EXPECT_TRUE(rowsOf(w->Name()) == before);
    }
}

TEST_F(AmountSettingCommand, DialogRestoresItsSettingsAndBandDefaults) {
    // Without kinset.dat, ComboT[2] starts from this setting.
    setDrv("fTHasu3", 2);
    TFrmMis* w = openEstimate();
    ASSERT_TRUE(w);
    runDialog(w, "4250", [](TFrmKin& d) {
        EXPECT_EQ(d.ComboT[2]->currentIndex(), 2);  // no kinset.dat: the settings
        // These choices are written by OK and restored at the next opening.
        d.ComboT[0]->setCurrentIndex(1);
        d.EdHsyCD[0]->setText("9900");
        d.EdHinCD[4]->setText("1003");
        d.Button1->click();
    });
    runDialog(w, "", [](TFrmKin& d) {
        EXPECT_EQ(d.ComboT[0]->currentIndex(), 1);
        EXPECT_EQ(d.EdHsyCD[0]->text(), QStringLiteral("9900"));
        EXPECT_EQ(d.EdHinCD[4]->text(), QStringLiteral("1003"));
        // Button3 returns to the defaults: ComboT[0] to 0 and ComboT[2] to the setting's 2.
        d.Button3->click();
        EXPECT_EQ(d.ComboT[0]->currentIndex(), 0);
        EXPECT_EQ(d.ComboT[2]->currentIndex(), 2);
    });
}

TEST_F(AmountSettingCommand, TrialWithNothingToScaleShowsNothing) {
    TFrmMis* w = openEstimate();
    ASSERT_TRUE(w);
    const std::string before = rowsOf(w->Name());
    int previews = 0, applied = 0;
    TFrmKin::Host host;
    // Host callbacks stand in for the apply, new-estimate and preview steps; preview returns true,
    // so a shown preview leads to apply.
    host.apply = [&](const AmountRequest&, AdjustmentLine&) { ++applied; return AmountOutcome::Changed; };
    host.openNew = [] {};
    host.preview = [&](int, int) { ++previews; return true; };
    // The dialog is built directly, so BtCalcClick can be called without a modal loop.
    TFrmKin d(w, *dbm, estimateContextOf(*w), workFolder(), host);
    d.SetInitValue(w->Name(), 0);
    d.Edit2->setText("4250");
    // All material lines are of kind 100, so excluding it leaves a scale rate of 0; the trial then
    // shows no preview, applies nothing and shows no message.
    d.EdHsyCD[0]->setText("100");  // every material line excluded: rate 0
    d.BtCalcClick(d.BtCalc);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(EditorFixture::rowsOf(kTrialKey), 0);
    EXPECT_TRUE(rowsOf(w->Name()) == before);

    // With something to scale the preview is shown, and "確定" runs OK.
    d.EdHsyCD[0]->clear();
    d.Edit2->setText("5000");
    d.BtCalcClick(d.BtCalc);
    // The preview, confirmed by the callback's true, leads to one apply.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(d.Adjustment().gyoNo, 4);  // found by the trial, kept for OK
    EXPECT_EQ(EditorFixture::rowsOf(kTrialKey), 0);
}

TEST_F(AmountSettingCommand, PreviewComparesBothSidesPerItem) {
    TFrmMis* w = openEstimate(2);
    ASSERT_TRUE(w);
    ASSERT_EQ(scopeAmount(w), 4500);  // 1000 + 2 × 250 + 3000
    TrialCopyScope scope(*dbm);
    MakeTrialCopy(*dbm, w->Name(), workFolder());
    AmountRequest r;
    // (6000 - 3000) / 1500 = 2, since only the 1500 of materials scales.
    r.target = 6000;  // rate 2
    AdjustmentLine adjustment;
    EstimateContext ctx = estimateContextOf(*w);
    ASSERT_EQ(ApplyAmountSetting(*dbm, ctx, kTrialKey, r, CalcScaleRate(*dbm, ctx, w->Name(), r), adjustment),
              AmountOutcome::Changed);

    // The preview compares the open estimate with the trial copy scaled under kTrialKey.
    TFrSisan p(w, *dbm, w->Name());
    p.BuildTree();
    p.SetMeisaiGrid();
    p.SelectItem(0);
    ASSERT_EQ(p.TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem* root = p.TreeView1->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("本社ビル改修"));
    ASSERT_EQ(root->childCount(), 1);
    // Only item 5 is called, so the root has one child.
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("5   屋根工事"));
    EXPECT_EQ(p.EdOldKin->text(), QStringLiteral("4,500"));
    EXPECT_EQ(p.EdNewKin->text(), QStringLiteral("6,000"));
    // 6000 - 4500 = 1500.
    EXPECT_EQ(p.EdHasu->text(), QStringLiteral("1,500"));
    EXPECT_EQ(p.EdOldKin2->text(), QStringLiteral("4,500"));  // the root compares the header totals
    // Grid of the root page: line 1 before and after; the adjustment line's
    // zero price shows as an empty cell.
    constexpr int kTan = 5, kNewTan = 6, kGen = 9;
    EXPECT_EQ(p.MeiGrd1->item(0, kTan)->text(), QStringLiteral("1,000"));
    EXPECT_EQ(p.MeiGrd1->item(0, kNewTan)->text(), QStringLiteral("2,000"));
    EXPECT_EQ(p.MeiGrd1->item(3, kTan)->text(), QString());
    EXPECT_FALSE(p.MeiGrd1->isColumnHidden(kTan));
    EXPECT_TRUE(p.MeiGrd1->isColumnHidden(kGen));

    // Item 5, called twice: its boxes hold the calling line's unit prices.
    p.SelectItem(5);
    EXPECT_EQ(p.LKouNo7->text(), QStringLiteral("5"));
    EXPECT_EQ(p.LKouName7->text(), QStringLiteral("屋根工事"));
    // Item 5 counts twice, 500 before and 1000 after, but the boxes show 250 and 500.
    EXPECT_EQ(p.EdOldKin2->text(), QStringLiteral("250"));
    EXPECT_EQ(p.EdNewKin2->text(), QStringLiteral("500"));
    EXPECT_EQ(p.MeiGrd1->rowCount(), 1);
    EXPECT_EQ(p.MeiGrd1->item(0, kNewTan)->text(), QStringLiteral("500"));

    // The view switched twice comes back with its captions and columns.
    p.BtDspClick();
    EXPECT_EQ(p.StTan->text(), QStringLiteral("原価金額"));
    EXPECT_EQ(p.Label1->text(), QStringLiteral("原価金額（訂正前）"));
    EXPECT_TRUE(p.MeiGrd1->isColumnHidden(kTan));
    EXPECT_FALSE(p.MeiGrd1->isColumnHidden(kGen));
    EXPECT_EQ(p.LKouNo7->text(), QStringLiteral("5"));
    // A second switch brings back the amount view with item 5's prices.
    p.BtDspClick();
    EXPECT_EQ(p.StTan->text(), QStringLiteral("見積金額"));
    EXPECT_EQ(p.Label5->text(), QStringLiteral("見積金額（訂正後）"));
    EXPECT_FALSE(p.MeiGrd1->isColumnHidden(kTan));
    EXPECT_EQ(p.EdOldKin2->text(), QStringLiteral("250"));
}

}  // namespace
}  // namespace nm::test
