// The recalculation command with its options dialog and undo snapshot, and
// the zero-line command with its dialog: what each leaves in the estimate,
// and that Undo brings the totals from before the recalculation back.
#include "editortools/recalc/recalc_commands.h"

#include "app/calc/totals/kou_totals.h"
#include "app/calc/calc_recalc_fixture.h"
#include "editortools/recalc/delete_lines_dialog.h"
#include "editortools/recalc/recalc_dialog.h"
#include "estimatefile/undo_backup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// The root page calls item 1 twice over; item 1 has a composite line (master
// price 1000 and rate 2, entered price 700 and rate 3) and a line 1 x 100.
// Every total is wrong to begin with.
class RecalcCommandsTest : public RecalcFixture {
protected:
    void SetUp() override {
        RecalcFixture::SetUp();
        addEstimate({{"fTRitsu", 100}, {"fKin", 1}, {"fGenka", 2}, {"fSouKin", 3}, {"fZei", 4}});
        addItem(0, 0);
        addItem(1, 0, {{"fTKin", 5}, {"fTGen", 6}, {"fTZei", 7}});
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 200}, {"fFTanCD", 1}});
        append(dbm->DbTbl, "M9FUK.DB", {{"fCD", 1}, {"fSiki1", "A*C"}, {"fSiki2", "B"}});
        addLine(0, 1, {{"fHinCD", "1"}, {"fGyoKu", 0}, {"fMSu", "2"}, {"fGSu", "2"}});
        addLine(1, 1, {{"fHinCD", "1001"}, {"fGyoKu", 1}, {"fHinsyu", 200}, {"fKake1", 1},
                       {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "700"}, {"fMGen", "0"},
                       {"fKake", 3}, {"fMasTan", 1000}, {"fMKake1", 2}});
        addLine(1, 2, {{"fHinCD", "1002"}, {"fGyoKu", 0}, {"fMSu", "1"}, {"fGSu", "1"},
                       {"fMTan", "100"}, {"fMGen", "0"}});
        folder = dbm->GetAliasPath("NMRAINI8");
    }

    // Answers the next modal dialog of type D with `act`.
    template <typename D>
    static void answer(std::function<void(D&)> act) {
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
        });
    }
    // Near the left edge, where a stretched check box takes clicks.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

    bool recalcFromMenu() { return RunRecalcCommand(nullptr, *dbm, ctx, kMisNo, RecalcSender::Menu); }

    QString folder;
};

TEST_F(RecalcCommandsTest, CancelChangesNothingAndTakesNoSnapshot) {
    const auto before = dump();
    answer<TFrSai1>([](TFrSai1& d) { click(d.BtCancel); });
    EXPECT_FALSE(recalcFromMenu());
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(QFile::exists(nm8::undoFileName(folder, 1)));
    EXPECT_EQ(recorder.beeps, 1);
}

// The composite line takes the entered price times the entered rate (700 x
// 3); item 1 sums 2200 and the root page calls it twice: 4400. Undo then
// brings back the totals from before.
TEST_F(RecalcCommandsTest, RecalcFromMenuThenUndo) {
    const TotalsVector headerBefore = totalsOf(-1);
    const TotalsVector itemBefore = totalsOf(1);
    answer<TFrSai1>([](TFrSai1& d) {
        click(d.CbFuku1);
        click(d.RbFuk3);
        click(d.BtOK);
    });
    ASSERT_TRUE(recalcFromMenu());
    EXPECT_EQ(lineNumber(1, 1, "fMTan"), 2100);
    EXPECT_EQ(totalsOf(1)[kTotKin], 2200);
    EXPECT_EQ(totalsOf(-1)[kTotKin], 4400);
    EXPECT_EQ(CheckGoukei(*dbm, kMisNo), -1);

    QFile first(nm8::undoFileName(folder, 1));
    QFile second(nm8::undoFileName(folder, 2));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), second.readAll());

    db::Table header(dbm->DbIni, kHeaderFile), lines(dbm->DbIni, kLineFile), items(dbm->DbIni, kItemFile);
    nm8::LoadUndoFile(folder, kMisNo, header, lines, items);
    EXPECT_EQ(totalsOf(-1), headerBefore);
    EXPECT_EQ(totalsOf(1), itemBefore);
    EXPECT_EQ(lineNumber(1, 1, "fMTan"), 700);
}

// Started by the tax rate or the other commands, the recalculation asks
// nothing, leaves composite prices alone and takes the snapshot as well.
TEST_F(RecalcCommandsTest, OtherSendersRecalculateWithoutAsking) {
    for (const RecalcSender sender : {RecalcSender::TaxRate, RecalcSender::Other}) {
        QFile::remove(nm8::undoFileName(folder, 1));
        ASSERT_TRUE(RunRecalcCommand(nullptr, *dbm, ctx, kMisNo, sender));
        EXPECT_EQ(lineNumber(1, 1, "fMTan"), 700);
        EXPECT_EQ(totalsOf(-1)[kTotKin], 1600);
        EXPECT_TRUE(QFile::exists(nm8::undoFileName(folder, 1)));
    }
    EXPECT_EQ(recorder.beeps, 0);
}

TEST_F(RecalcCommandsTest, OptionsBySender) {
    const RecalcOptions menu = RecalcOptionsFor(RecalcSender::Menu, 3, 2);
    EXPECT_EQ(menu.zSyori, 3);
    EXPECT_EQ(menu.fukuSW, 2);
    EXPECT_FALSE(menu.renameTaxLines);
    const RecalcOptions rate = RecalcOptionsFor(RecalcSender::TaxRate, 3, 2);
    EXPECT_EQ(rate.zSyori, 1);
    EXPECT_EQ(rate.fukuSW, 0);
    EXPECT_TRUE(rate.renameTaxLines);
    const RecalcOptions other = RecalcOptionsFor(RecalcSender::Other, 3, 2);
    EXPECT_EQ(other.zSyori, 1);
    EXPECT_FALSE(other.renameTaxLines);
}

// Both conditions: the line with quantity 1 and price 0 goes, and the
// estimate is recalculated after the undo snapshot, from which Undo brings
// the line back; Cancel leaves it alone and takes no snapshot.
TEST_F(RecalcCommandsTest, DeleteZeroLinesCommand) {
    setRow(kLineFile, {kMisNo, 1, 2}, {{"fMTan", "0"}});
    const auto before = dump();
    answer<TFrDelMei>([](TFrDelMei& d) { click(d.BtCancel); });
    EXPECT_FALSE(RunDeleteZeroLinesCommand(nullptr, *dbm, ctx, kMisNo, 1));
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(QFile::exists(nm8::undoFileName(folder, 1)));

    const TotalsVector headerBefore = totalsOf(-1);
    const TotalsVector itemBefore = totalsOf(1);
    answer<TFrDelMei>([](TFrDelMei& d) {
        click(d.CbTan);
        click(d.BtDel);
    });
    EXPECT_TRUE(RunDeleteZeroLinesCommand(nullptr, *dbm, ctx, kMisNo, 1));
    EXPECT_TRUE(rowValue(kLineFile, {kMisNo, 1, 1}, "fHinCD").isValid());
    db::Table lines(dbm->DbIni, kLineFile);
    lines.Open();
    EXPECT_FALSE(lines.FindKey({kMisNo, 1, 2}));
    EXPECT_EQ(totalsOf(-1)[kTotKin], 1400);

    ASSERT_TRUE(QFile::exists(nm8::undoFileName(folder, 1)));
    db::Table header(dbm->DbIni, kHeaderFile), items(dbm->DbIni, kItemFile);
    lines.Close();
    nm8::LoadUndoFile(folder, kMisNo, header, lines, items);
    lines.Open();
    ASSERT_TRUE(lines.FindKey({kMisNo, 1, 2}));
    EXPECT_EQ(lines.FieldByName("fHinCD").AsString(), "1002");
    EXPECT_EQ(totalsOf(-1), headerBefore);
    EXPECT_EQ(totalsOf(1), itemBefore);
}

}  // namespace
}  // namespace nm::test
