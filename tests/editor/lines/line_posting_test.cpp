// Posting a detail line: numbering a line inserted among others with the
// subtotal ranges, totals up the tree equal to a full recalculation, the
// backup copy rewritten, call lines creating, opening and detaching
// construction items, and the grid mode after the post.
#include "editor/line_entry_fixture.h"

#include "app/calc/calc_support.h"
#include "app/calc/lines/line_amounts.h"
#include "app/entry/line_post.h"
#include "editor/lines/line_posting.h"
#include "editor/window/window_estimate_context.h"
#include "estimatefile/undo_backup.h"

#include <QFileInfo>
#include <QTreeWidget>

namespace nm {
namespace {

class LinePost : public test::LineEntryFixture {
protected:
    void SetUp() override {
        // Class 1, master item 1001 (price 100, cost 60) and the header settings are shared by
        // every test below.
        LineEntryFixture::SetUp();
        addClass(1);
        addMasterItem(1001, {{"fMei", "配管"}, {"fTanka", 100}, {"fGenka", 60}});
        setHeader({{"fTanKu", "1"}, {"fTRitsu", 100}, {"fHasu", 1}, {"fKinHa", 1}, {"fZRitsu", 10},
                   {"fZHasu", "1"}, {"fZSyori", "1"}});
    }

    void addLine(int kouNo, int gyoNo, const QString& code, double su, double tan, const test::Values& more = {}) {
        // The code is stored both as text in fHinCD and as a number in fSHin. Quantities and the
        // unit price are stored as text, the cost price is half the unit price, and the amount is
        // su × tan (for example 3 × 100 = 300, with a cost amount of 150).
        test::Values row = {{"fMisNo", w->Name()}, {"fKouNo", kouNo}, {"fGyoNo", gyoNo}, {"fHinCD", code},
                            {"fSHin", code.toInt()}, {"fGyoKu", 0}, {"fMSu", QString::number(su)},
                            {"fGSu", QString::number(su)}, {"fMTan", QString::number(tan)},
                            {"fMGen", QString::number(tan / 2)}, {"fKin", QString::number(su * tan)},
                            {"fGen", su * tan / 2}};
        // Extra fields go after the defaults; the subtotal line below gives fGyoKu, fMSu and fGSu
        // this way.
        row.insert(row.end(), more.begin(), more.end());
        appendTo(dbm->DbIni, "M9MEISAI.DB", row);
    }
    void addItem(int kouNo, int parent, int flg = 1) {
        // flg defaults to 1. Item 7 in ChangingACallCode is added with parent 1000 and flag 0, the
        // same values a detached item shows after a post.
        appendTo(dbm->DbIni, "M10KBN.DB", {{"fMisNo", w->Name()}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fFLG", flg}});
    }
    QVariant item(int kouNo, const char* field) { return value("M10KBN.DB", {w->Name(), kouNo}, field); }

    void recalcAll() {
        EstimateContext ctx = estimateContextOf(*w);
        // The full recalculation is the reference that every post's incremental totals are
        // compared with. The Refresh lets the window's header table see what it wrote.
        RunFullRecalc(*dbm, ctx, w->Name(), RecalcOptions{});
        w->TblKen.Refresh();
    }
    // The header's totals and those of every item.
    std::map<QString, double> totals() {
        // Keys are "header.field" and "itemN.field"; comparing two maps checks every total of the
        // header and of every item.
        std::map<QString, double> out;
        db::Table ken(dbm->DbIni, "M10KENMEI.DB");
        ken.Open();
        EXPECT_TRUE(ken.FindKey({w->Name()}));
        for (const char* f : {"fKin", "fGenka", "fZai", "fZGen", "fRKin", "fRGen", "fKKin", "fKGen", "fZei",
                              "fSouKin", "fTeiKin", "fBuKin", "fBuGen"})
            out[QString("header.") + f] = ken.FieldByName(f).AsFloat();
        db::Table kbn(dbm->DbIni, "M10KBN.DB");
        kbn.Open();
        kbn.SetRange({w->Name()}, {w->Name()});
        for (kbn.First(); !kbn.Eof(); kbn.Next())
            for (const char* f : {"fTKin", "fTGen", "fTZai", "fTSouKin", "fTTeiKin"})
                out[QString("item%1.").arg(kbn.FieldByName("fKouNo").AsInteger()) + f] = kbn.FieldByName(f).AsFloat();
        return out;
    }
    // The line's amounts as the field entry computes them.
    void computeAmounts() {
        EstimateContext ctx = estimateContextOf(*w);
        // Computes the line's amounts before the post, as the field entry would.
        MeiKinCalc(*dbm, ctx, w->Name(), line());
    }
    // The backup copy's name, once the copy's write under way has ended.
    QString backupFile() {
        // Waits for any backup write still under way, so that removing or checking the file never
        // races with it.
        w->state().BackupSpare.wait();
        return nm8::backupFileName(gBackUpDir, w->state().BackUpFName);
    }
};

TEST_F(LinePost, ALineInsertedBeforeLineThreeTakesItsNumberAndTheRangesFollow) {
    for (int g = 1; g <= 4; ++g) addLine(0, g, "1001", g, 100);
    // A subtotal line whose fMSu and fGSu are "1" and "4"; after the insert its fGSu must read
    // "5".
    addLine(0, 5, "91001", 0, 0, {{"fGyoKu", kKindSubtotal}, {"fMSu", "1"}, {"fGSu", "4"}, {"fMei", "小計"}});
    recalcAll();
    w->SetMeisai(0);
    // The old backup is removed so that the size check at the end proves this post rewrote it.
    QFile::remove(backupFile());

    // A new line at position 3; the post renumbers the lines so they run 1 to 6 with no gaps.
    newLine(3, 1);
    ASSERT_TRUE(type("1001"));
    line().FieldByName("fMSu").SetAsString("7");
    line().FieldByName("fGSu").SetAsString("7");
    computeAmounts();
    ASSERT_TRUE(post());

    const auto lines = linesOf(0);
    ASSERT_EQ(lines.size(), 6u);
    for (int g = 1; g <= 6; ++g) EXPECT_EQ(lines[size_t(g - 1)].first, g);
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 0, 3}, "fMSu").toString(), "7");
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 0, 4}, "fMSu").toString(), "3");
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 0, 6}, "fHinCD").toString(), "91001");
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 0, 6}, "fGSu").toString(), "5");
    // The subtotal covers the new line: (1+2+7+3+4) x 100.
    EXPECT_DOUBLE_EQ(value("M9MEISAI.DB", {w->Name(), 0, 6}, "fKin").toString().toDouble(), 1700);

    // The header as a fresh full recalculation leaves it.
    const auto posted = totals();
    // 1700 = (1 + 2 + 7 + 3 + 4) × 100, the same sum the subtotal covers.
    EXPECT_DOUBLE_EQ(posted.at("header.fKin"), 1700);
    recalcAll();
    EXPECT_EQ(posted, totals());

    // The grid shows the posted line, the backup copy was written.
    EXPECT_EQ(line().FieldByName("fGyoNo").AsInteger(), 3);
    EXPECT_EQ(w->LGyo->text(), "6");
    EXPECT_TRUE(w->state().SaveFlg);
    EXPECT_TRUE(w->state().EditMeiFlg);
    EXPECT_TRUE(QFileInfo(backupFile()).size() > 0);
}

TEST_F(LinePost, EveryPostKeepsTheTreeTotalsEqualToAFullRecalculationAndRewritesTheBackup) {
    // Item 2 is called from line 2 of the top level twice over (quantity 2).
    addItem(2, 0);
    addLine(0, 1, "1001", 1, 100);
    addLine(0, 2, "2", 2, 0, {{"fTani", "式"}});
    addLine(2, 1, "1001", 3, 100);
    recalcAll();
    w->SetMeisai(2);

    struct Step {
        int insGyoNo;
        double su;
    };
    // Inserts at 1, 3 and 2 of item 2 with quantities 4, 5 and 1.5. Each post must leave a backup
    // and totals equal to a full recalculation.
    for (const Step& s : {Step{1, 4}, Step{3, 5}, Step{2, 1.5}}) {
        SCOPED_TRACE(s.insGyoNo);
        QFile::remove(backupFile());
        newLine(s.insGyoNo, 1);
        ASSERT_TRUE(type("1001"));
        line().FieldByName("fMSu").SetAsString(QString::number(s.su));
        line().FieldByName("fGSu").SetAsString(QString::number(s.su));
        computeAmounts();
        ASSERT_TRUE(post());
        EXPECT_TRUE(QFileInfo::exists(backupFile()));
        const auto posted = totals();
        recalcAll();
        EXPECT_EQ(posted, totals());
        w->SetMeisai(2);
    }
    // Item 2 holds (3 + 4 + 5 + 1.5) x 100; called twice.
    EXPECT_DOUBLE_EQ(item(2, "fTKin").toDouble(), 1350);
    EXPECT_DOUBLE_EQ(value("M10KENMEI.DB", {w->Name()}, "fKin").toDouble(), 100 + 2 * 1350);

    // An edited existing line is posted the same way.
    w->DsrMei.First();
    w->DsrMei.Edit();
    line().FieldByName("fMSu").SetAsString("10");
    computeAmounts();
    ASSERT_TRUE(post());
    const auto posted = totals();
    recalcAll();
    EXPECT_EQ(posted, totals());
}

TEST_F(LinePost, TheTotalsBarShowsTheNewTotalsAfterEachPost) {
    // At the top level the bar shows the header's totals, which the post
    // has just recomputed.
    w->SetMeisai(0);
    for (const auto& [su, shown] : {std::pair{2.0, "200 "}, std::pair{3.0, "500 "}}) {
        // RecordCount() + 1 puts each new line after the last one.
        newLine(w->TblMei.RecordCount() + 1, 1);
        ASSERT_TRUE(type("1001"));
        line().FieldByName("fMSu").SetAsString(QString::number(su));
        line().FieldByName("fGSu").SetAsString(QString::number(su));
        computeAmounts();
        ASSERT_TRUE(post());
        // 2 × 100 = 200 after the first post and (2 + 3) × 100 = 500 after the second; the label
        // ends in a space.
        EXPECT_EQ(w->LKin->text(), QString::fromLatin1(shown)) << su;
    }
    // The cost is 5 × 60 = 300, from the master cost of 60.
    EXPECT_EQ(w->LGen->text(), "300 ");
}

TEST_F(LinePost, AnEmptyNewLineDisappearsAndAPendingRefusalBlocksThePost) {
    addLine(0, 1, "1001", 1, 100);
    w->SetMeisai(0);
    newLine(2, 1);
    // A new line with nothing typed is not posted: it disappears, and the table returns to Browse.
    EXPECT_FALSE(post());
    EXPECT_EQ(line().State(), db::DataSetState::Browse);
    EXPECT_EQ(linesOf(0).size(), 1u);

    newLine(2, 1);
    // Code 500 is not in the master, so it is refused. Writing 1001 into the field directly
    // afterwards does not lift that refusal, so the post still fails and the row stays in Insert
    // until Cancel drops it.
    ASSERT_TRUE(type("500"));  // refused, the focus held
    line().FieldByName("fHinCD").SetAsString("1001");
    EXPECT_FALSE(post());
    EXPECT_EQ(line().State(), db::DataSetState::Insert);
    w->DsrMei.Cancel();
    EXPECT_EQ(linesOf(0).size(), 1u);
}

TEST_F(LinePost, TheFirstCallLineOfANewItemCreatesItWithItsHeadingAndOpensIt) {
    setDrv("fKouRen", "0");
    addLine(0, 1, "1001", 1, 100);
    w->buildTree("見積");
    w->Tree1->setCurrentItem(w->Tree1->topLevelItem(0));
    w->SetMeisai(0);
    // A line at position 2 of the kind given by the second argument; its name is set first and
    // becomes the new item's heading.
    newLine(2, 0);
    line().FieldByName("fMei").SetAsString("屋根工事");
    ASSERT_TRUE(type("5"));
    ASSERT_TRUE(post());

    EXPECT_EQ(item(5, "fOKouNo").toInt(), 0);
    EXPECT_EQ(item(5, "fFLG").toInt(), 1);
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 5, 1}, "fHinCD").toString(), "91000");
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 5, 1}, "fMei").toString(), "屋根工事");
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 5, 1}, "fGyoKu").toInt(), kKindHeading);
    // The window then opens item 5 and selects it in the tree; the saved insert position and the
    // backup are checked as well.
    EXPECT_EQ(w->LKouNo->text(), "5");
    EXPECT_EQ(w->nodeNumber(w->selectedNode()), 5);
    EXPECT_EQ(w->state().InsGyoNo, 2);
    EXPECT_EQ(w->state().wEditFLG, 0);  // the child has its heading line: row selection
    EXPECT_EQ(main.hints.back(), 38);
    EXPECT_TRUE(QFileInfo::exists(backupFile()));
}

TEST_F(LinePost, TheHeadingOfAChildFollowsTheCallLineByTheNameSetting) {
    struct Case {
        const char* kouRen;
        bool headingFirst;  // line 1 exists as a heading (else as an item line)
        bool exists;
        QString name;       // of line 1 afterwards; empty: no line 1
    };
    const Case cases[] = {
        {"0", true, true, "新"}, {"1", true, true, "旧"}, {"0", false, true, "旧"},
        {"2", true, false, ""},  {"1", true, false, "新"},
    };
    // Each case uses its own child number, from 10 up, so the cases never see each other's lines.
    int child = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kouRen) + " " + std::to_string(child));
        setDrv("fKouRen", c.kouRen);
        if (c.exists) addLine(child, 1, c.headingFirst ? "91000" : "1001", 0, 0, {{"fMei", "旧"}});
        const bool looked = FollowChildHeading(*dbm, w->Name(), child, "新");
        EXPECT_EQ(looked, QString(c.kouRen) != "2");
        EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), child, 1}, "fMei").toString(), c.name);
        ++child;
    }
}

TEST_F(LinePost, ChangingACallCodeDetachesTheOldItemAndAttachesTheNew) {
    addItem(5, 0);
    addItem(6, 5);  // below item 5
    addItem(7, 1000, 0);
    addLine(0, 1, "5", 1, 0, {{"fTani", "式"}});
    addLine(5, 1, "6", 1, 0);
    recalcAll();
    w->SetMeisai(0);
    w->DsrMei.First();
    w->DsrMei.Edit();
    w->state().KouFLG = 0;
    ASSERT_TRUE(type("8"));
    ASSERT_TRUE(post());
    EXPECT_EQ(item(5, "fOKouNo").toInt(), 1000);
    EXPECT_EQ(item(5, "fFLG").toInt(), 0);
    EXPECT_EQ(item(6, "fFLG").toInt(), 0);  // the detached item's subtree follows
    EXPECT_EQ(item(8, "fOKouNo").toInt(), 0);
    EXPECT_EQ(item(8, "fFLG").toInt(), 1);

    // Code 7 names an existing detached item: it is attached again.
    w->SetMeisai(0);
    w->DsrMei.First();
    w->DsrMei.Edit();
    w->state().KouFLG = 0;
    // Code 7 names an item that is already detached: it gets parent 0 and flag 1 again, while item
    // 8, now left without a call, gets parent 1000.
    ASSERT_TRUE(type("7"));
    ASSERT_TRUE(post());
    EXPECT_EQ(item(7, "fOKouNo").toInt(), 0);
    EXPECT_EQ(item(7, "fFLG").toInt(), 1);
    EXPECT_EQ(item(8, "fOKouNo").toInt(), 1000);
}

TEST_F(LinePost, TheGridStaysInEntryModeOnlyAfterDownOrTabOnTheLastLine) {
    for (int g = 1; g <= 3; ++g) addLine(0, g, "1001", 1, 100);
    recalcAll();
    struct Case {
        int row;  // 0-based row edited
        int key;
        bool shift, tableForm;
        int mode;
    };
    // Row 2 is the last of three lines. Only Down, or Tab without Shift, on the last line keeps
    // entry mode 1. Down on row 1 gives 0 unless table-form input (MnDEdit checked) is on.
    const Case cases[] = {
        {2, Qt::Key_Down, false, false, 1}, {2, Qt::Key_Tab, false, false, 1},
        {2, Qt::Key_Tab, true, false, 0},   {2, Qt::Key_Up, false, false, 0},
        {2, Qt::Key_Return, false, false, 0}, {1, Qt::Key_Down, false, false, 0},
        {1, Qt::Key_Down, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.key) + (c.shift ? " shift" : "") +
                     (c.tableForm ? " table-form" : ""));
        check("MnDEdit", c.tableForm);
        w->SetMeisai(0);
        w->setEntryMode(1);
        w->DsrMei.MoveTo(c.row);
        w->DsrMei.Edit();
        line().FieldByName("fMei").SetAsString("変更");
        w->state().LastKey = c.key;
        w->state().ShiftFLG = c.shift;
        ASSERT_TRUE(post());
        EXPECT_EQ(w->state().wEditFLG, c.mode);
        // Row selection in the grid is on exactly when the mode is 0.
        EXPECT_EQ((w->DBGrd1->Options() & dgRowSelect) != 0, c.mode == 0);
    }
    // A cancel returns to row selection unless table-form input is on.
    for (const bool tableForm : {false, true}) {
        // With table-form input on, a cancelled edit keeps entry mode 1; otherwise it returns to
        // 0.
        check("MnDEdit", tableForm);
        w->setEntryMode(1);
        w->DsrMei.Edit();
        w->DsrMei.Cancel();
        EXPECT_EQ(w->state().wEditFLG, tableForm ? 1 : 0);
    }
}

}  // namespace
}  // namespace nm
