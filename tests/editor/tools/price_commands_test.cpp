// The estimate window's price commands on the current line and the commands
// that open editing tools: what each writes into which column (the price
// with its tax-inclusive twin and amount, the cost alone, never the code),
// the price-as-text switch and back, the range selection, the enabling of
// the tool commands, and the bulk-edit guard.
#include "editor/files/column_patterns.h"
#include "editor/tools/line_write_back.h"
#include "editor/tools/price_commands.h"
#include "editor/tools/range_commands.h"
#include "editor/tools/tool_commands.h"
#include "editor/tools/window_bulk_edit.h"
#include "editortools/calc/range_calculators.h"
#include "editortools/lines/quantity_total_dialog.h"
#include "editortools/lines/range_dialog.h"
#include "tool_window_fixture.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace nm {
namespace {

// Handler names handed to ToolWindowFixture for this suite. The tests below run several of them
// through runHandler and menu items.
const char* const kRegistered[] = {"MnZai1Click", "MnRoumClick", "MnKeiClick",  "MnHaniPClick", "MnSelFukuClick",
                                   "MnKinPClick", "MnTMojiClick", "MnTanClick", "MnHani2Click", "MnSuSumClick",
                                   "MnFukClick",  "MnKakeClick", "MnPat0Click", "MnMeiPatIniClick",
                                   "MnFuEditClick", "SMnSort1Click", "MnTanHenClick", "MnSuHenClick",
                                   "MnMSuHenClick", "MnKakeHenClick"};

class PriceCommands : public test::ToolWindowFixture {
protected:
    PriceCommands() : ToolWindowFixture({std::begin(kRegistered), std::end(kRegistered)}) {}
    // Calls LineWindowFixture::SetUp, then registers the price, tool, range and column pattern
    // command groups that the tests below run.
    void SetUp() override {
        LineWindowFixture::SetUp();
        registerPriceCommands();
        registerToolCommands();
        registerRangeCommands();
        registerColumnPatternCommands();
    }

    // The grid's cursor on a line (1-based) and a column by field name.
    static void standOn(TFrmMis* w, int gyoNo, const char* field) {
        // goToRow counts from 0, while the tests speak of 1-based line numbers.
        goToRow(w, gyoNo - 1);
        const std::vector<TColumn>& columns = w->DBGrd1->Columns();
        // Column field names are compared without case. If two columns match, the last one stays
        // selected. The ASSERT fails the test when no column carries the requested field.
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                w->DBGrd1->SetSelectedIndex(int(i));
        ASSERT_EQ(w->selectedGridField().toLower(), QString::fromLatin1(field).toLower());
    }
    // Reads the current line through the window's table. After a command has opened an edit, this
    // shows the edited value before any post.
    static QString field(TFrmMis* w, const char* name) { return w->TblMei.FieldByName(name).AsString(); }

    // Writes one stored line by estimate, item and line number. The window does not show the
    // change until reshow runs.
    void setLine(const QString& key, int kouNo, int gyoNo, const test::Values& values) {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        ASSERT_TRUE(t.FindKey({key, kouNo, gyoNo}));
        t.Edit();
        for (const auto& [name, v] : values) t.FieldByName(name).SetValue(v);
        t.Post();
    }
    // Writes the estimate's header row in M10KENMEI.DB. As with setLine, the window needs reshow
    // before it sees the change.
    void setHeader(const QString& key, const test::Values& values) {
        db::Table t(dbm->DbIni, "M10KENMEI.DB");
        t.Open();
        ASSERT_TRUE(t.FindKey({key}));
        t.Edit();
        for (const auto& [name, v] : values) t.FieldByName(name).SetValue(v);
        t.Post();
    }
    // Refreshes the header table, then reloads item 0's lines so that values written directly into
    // the tables appear in the window.
    static void reshow(TFrmMis* w) {
        w->TblKen.Refresh();
        w->SetMeisai(0);
    }

    // Root page: lines of 1000, 2000, 3000 and 4000 (quantity 1) and a
    // subtotal over them; lines 1 and 2 carry materials 10000 and 5000 at
    // rates 3 % and 2 %, line 3 its own material 999 at 50 %.
    TFrmMis* openMaterials() {
        TFrmMis* w = open("雑材.nm8",
                          {{0, 1, "1001", "鋼材"}, {0, 2, "1002", "鉄筋"}, {0, 3, "1003", "雑材"},
                           {0, 4, "1004", "運搬"}, {0, 5, "1005", "小計"}},
                          {}, {{0, 1, 1000}, {0, 2, 2000}, {0, 3, 3000}, {0, 4, 4000}}, {{0, 5, 1, 4}});
        if (!w) return nullptr;
        setLine(w->Name(), 0, 1, {{"fZai", 10000.0}, {"fZGen", 8000.0}, {"fRitsu1", 3}});
        setLine(w->Name(), 0, 2, {{"fZai", 5000.0}, {"fZGen", 4000.0}, {"fRitsu1", 2}});
        setLine(w->Name(), 0, 3, {{"fZai", 999.0}, {"fZGen", 999.0}, {"fRitsu1", 50}, {"fMasTan", 1000.0},
                                  {"fMasGen", 600.0}});
        // Without this the window would still show the lines as open created them, without the
        // materials and rates.
        reshow(w);
        return w;
    }
};

TEST_F(PriceCommands, MiscMaterialRateGoesIntoThePriceWithItsTaxInclusiveTwinOrIntoTheCostAlone) {
    TFrmMis* w = openMaterials();
    ASSERT_TRUE(w);
    // The selected column decides the target. On fMTan the command writes the price, its twin and
    // the amount; on fMGen it writes the cost only.
    standOn(w, 3, "fMTan");
    w->clickMenuItem("MnZai1");
    EXPECT_EQ(w->TblMei.State(), db::DataSetState::Edit);
    EXPECT_EQ(field(w, "fMTan"), "400");  // 10000 × 3 % + 5000 × 2 %
    // 440 is 400 × 1.1, the tax-inclusive twin of the new price.
    EXPECT_EQ(field(w, "fSouTan"), "440");
    EXPECT_EQ(field(w, "fKin"), "400");  // the amount follows through validation
    w->DsrMei.Cancel();

    standOn(w, 3, "fMGen");
    // The twin is read first so that the next check can show a cost write leaves it unchanged.
    const QString souTan = field(w, "fSouTan");
    w->clickMenuItem("MnZai1");
    EXPECT_EQ(field(w, "fMGen"), "320");  // 8000 × 3 % + 4000 × 2 %
    EXPECT_EQ(field(w, "fSouTan"), souTan);
    w->DsrMei.Cancel();

    // The code column never takes a computed value.
    test::MessageRecorder boxes;
    standOn(w, 3, "fHinCD");
    // Writing into the code column returns false, opens no edit, leaves 1003 in place and beeps
    // once.
    EXPECT_FALSE(WriteComputedValue(*w, 400));
    EXPECT_EQ(w->TblMei.State(), db::DataSetState::Browse);
    EXPECT_EQ(field(w, "fHinCD"), "1003");
    EXPECT_EQ(boxes.beeps, 1);
}

// A name, remark, unit or part number never takes a figure: every command
// that writes one, run as the tool bar's buttons run them whatever column
// is selected, refuses the column before it opens its calculator.
TEST_F(PriceCommands, TextColumnsTakeNoComputedValue) {
    TFrmMis* w = openMaterials();
    ASSERT_TRUE(w);
    // Accepts whatever calculator a command opens, so that a command that
    // should have refused the column shows what it would write.
    QTimer acceptor;
    // A repeating zero-interval timer accepts whatever modal dialog is active at each tick,
    // including one opened from inside another dialog. It runs only around each handler call.
    acceptor.setInterval(0);
    QObject::connect(&acceptor, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    for (const char* column : {"fMei", "fBikou", "fTani", "fHinban"}) {
        // Each handler runs under the sender name of its tool-bar button or menu item. MnKinPClick
        // runs twice, once as MnKinP and once as MnTanP.
        const std::pair<const char*, const char*> commands[] = {
            {"MnZai1Click", "MnZai1"}, {"MnKeiClick", "SpBtn22"}, {"MnHaniPClick", "SpBtn23"},
            {"MnRoumClick", "SpBtn21"}, {"MnKinPClick", "MnKinP"}, {"MnKinPClick", "MnTanP"}};
        for (const auto& [handler, sender] : commands) {
            SCOPED_TRACE(std::string(column) + " " + handler + " " + sender);
            standOn(w, 3, column);
            const QString before = field(w, column);
            // A fresh recorder for each command, so each command must produce exactly one
            // kMsgNoNumberColumn message and one beep.
            test::MessageRecorder boxes;
            acceptor.start();
            w->runHandler(handler, sender);
            acceptor.stop();
            EXPECT_EQ(field(w, column), before);
            EXPECT_EQ(w->TblMei.State(), db::DataSetState::Browse);
            EXPECT_EQ(boxes.texts(), QStringList{kMsgNoNumberColumn});
            EXPECT_EQ(boxes.beeps, 1);
            // Cancels only when a command left an edit open, so one failing case does not carry
            // its edit into the next.
            if (w->TblMei.State() != db::DataSetState::Browse) w->DsrMei.Cancel();
        }
        EXPECT_FALSE(WriteComputedValue(*w, 400));
        EXPECT_EQ(w->TblMei.State(), db::DataSetState::Browse);
    }
    // Every column that holds a number takes one: a quantity kept as text,
    // a labour factor.
    for (const char* column : {"fMSu", "fKake"}) {
        standOn(w, 3, column);
        // A numeric column accepts the direct write and shows the value as "40".
        EXPECT_TRUE(WriteComputedValue(*w, 40)) << column;
        EXPECT_EQ(field(w, column), "40") << column;
        w->DsrMei.Cancel();
    }
}

TEST_F(PriceCommands, PriceAsTextAndBackAtTheCustomerRate) {
    TFrmMis* w = openMaterials();
    ASSERT_TRUE(w);
    // Captions set in the settings. Switching a line to price-as-text copies them into its fTanStr
    // and fKinStr.
    setDrv("fTanStr", "見積");
    setDrv("fKinStr", "別途");
    // The header's rate of 80 % is what switching back applies to the master price.
    setHeader(w->Name(), {{"fTRitsu", 80}});
    reshow(w);
    standOn(w, 3, "fMTan");
    QAction* item = w->menuItem("MnTMoji");
    ASSERT_TRUE(item);

    w->clickMenuItem("MnTMoji");
    // Switching to text sets fGyoKu to 7, copies the captions, zeroes the price, checks the menu
    // item and sends hint 39 to the main window.
    EXPECT_EQ(w->TblMei.FieldByName("fGyoKu").AsInteger(), 7);
    EXPECT_EQ(field(w, "fTanStr"), "見積");
    EXPECT_EQ(field(w, "fKinStr"), "別途");
    EXPECT_EQ(field(w, "fMTan"), "0");
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(main.hints.back(), 39);
    // Posts the text line so that switching back starts from a stored price-as-text line.
    w->DsrMei.Post();

    // Running MnTanClick leaves the price-as-text item checked.
    w->runHandler("MnTanClick", "MnTan");
    EXPECT_TRUE(item->isChecked());
    w->clickMenuItem("MnTMoji");
    EXPECT_EQ(w->TblMei.FieldByName("fGyoKu").AsInteger(), 0);
    EXPECT_EQ(field(w, "fMTan"), "800");  // master 1000 at 80 %
    // 880 is 800 × 1.1. Switching back also restores the master cost of 600 and the amount of 800.
    EXPECT_EQ(field(w, "fSouTan"), "880");
    EXPECT_EQ(field(w, "fMGen"), "600");
    EXPECT_EQ(field(w, "fKin"), "800");
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(main.hints.back(), 32);
    w->DsrMei.Cancel();

    // Without a master price the price and its twin become 0.
    standOn(w, 4, "fMTan");
    w->clickMenuItem("MnTMoji");
    w->DsrMei.Post();
    w->clickMenuItem("MnTMoji");
    EXPECT_EQ(field(w, "fMTan"), "0");
    EXPECT_EQ(w->TblMei.FieldByName("fSouTan").AsFloat(), 0);
}

TEST_F(PriceCommands, CalculatorResultIsWrittenOnOkAndNothingOnCancel) {
    TFrmMis* w = openMaterials();
    ASSERT_TRUE(w);
    // 合計×％ on line 4: 10 % of the other lines, 1000 + 2000 + 3000.
    standOn(w, 4, "fMTan");
    // Button1 accepts the calculator's result and Button2 rejects it, as the next case shows.
    whenShown<TFrmKei2>([](TFrmKei2& d) {
        d.Edit3->setText("10");
        d.Button1->click();
    });
    w->clickMenuItem("MnKei");
    // 600 is 10 % of 6000, and its twin is 660.
    EXPECT_EQ(field(w, "fMTan"), "600");
    EXPECT_EQ(field(w, "fSouTan"), "660");
    EXPECT_EQ(field(w, "fKin"), "600");
    w->DsrMei.Cancel();

    // A snapshot of the stored lines. After Button2 the rows must be identical and the table must
    // be back in Browse.
    const std::string before = rowsOf(w->Name());
    whenShown<TFrmKei2>([](TFrmKei2& d) {
        d.Edit3->setText("10");
        d.Button2->click();
    });
    w->clickMenuItem("MnKei");
    EXPECT_EQ(w->TblMei.State(), db::DataSetState::Browse);
    EXPECT_EQ(rowsOf(w->Name()), before);

    // 範囲×％ over lines 2-3 into the cost of line 1: the range dialog, then
    // the calculator.
    standOn(w, 1, "fMGen");
    // The calculator's answer is armed from inside the range dialog, so it is waiting when Button1
    // moves on to the calculator.
    whenShown<TFrmHani1>([](TFrmHani1& range) {
        range.Edit1->setText("2");
        range.Edit2->setText("3");
        whenShown<TFrmKei1>([](TFrmKei1& d) {
            EXPECT_EQ(d.LStrGyo->text(), "2");
            EXPECT_EQ(d.LEndGyo->text(), "3");
            d.Edit3->setText("50");
            d.Button1->click();
        });
        range.Button1->click();
    });
    w->clickMenuItem("MnHaniP");
    EXPECT_EQ(field(w, "fMGen"), "2500");
    w->DsrMei.Cancel();
}

TEST_F(PriceCommands, QuantityTotalOfTheLinesAbove) {
    TFrmMis* w = openMaterials();
    ASSERT_TRUE(w);
    setLine(w->Name(), 0, 2, {{"fMSu", "2.5"}});
    reshow(w);
    standOn(w, 4, "fMSu");
    w->DsrMei.Edit();
    whenShown<TFrmHani5>([](TFrmHani5& d) {
        EXPECT_EQ(d.Edit1->text(), "1");
        EXPECT_EQ(d.Edit2->text(), "3");
        d.Button1->click();
    });
    w->clickMenuItem("MnSuSum");
    EXPECT_EQ(field(w, "fMSu"), "4.5");
    EXPECT_EQ(field(w, "fKin"), "18000");  // 4.5 × 4000
    w->DsrMei.Cancel();
}

TEST_F(PriceCommands, RangeSelectionSelectsExactlyTheLinesOfTheRange) {
    TFrmMis* w = open("範囲.nm8",
                      {{0, 1, "1001", "a"}, {0, 2, "1002", "b"}, {0, 3, "1003", "c"}, {0, 4, "1004", "d"},
                       {0, 5, "1005", "e"}, {0, 6, "1006", "f"}},
                      {}, {});
    ASSERT_TRUE(w);
    // Precondition: no line is being edited, otherwise MnHani2Click would do nothing, as the end
    // of this test shows.
    ASSERT_EQ(w->state().wEditFLG, 0);
    select(w, {0, 5});
    whenShown<TFrmHani1>([](TFrmHani1& d) {
        EXPECT_EQ(d.Label1->text(), "選択範囲");
        EXPECT_TRUE(d.Rg1->isHidden());
        EXPECT_EQ(d.Edit1->text(), "1");
        EXPECT_EQ(d.Edit2->text(), "6");
        d.Edit1->setText("2");
        d.Edit2->setText("4");
        d.Button1->click();
    });
    MnHani2Click(*w);
    // Sorted because only which lines are selected is checked, not their order.
    std::vector<int> selected = SelectedGyoNos(*w);
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{2, 3, 4}));

    // Nothing while a line is being edited: no dialog, the selection stays.
    w->DsrMei.Edit();
    MnHani2Click(*w);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(w->DBGrd1->SelectedRows().size(), 3u);
    w->DsrMei.Cancel();
}

TEST_F(PriceCommands, ToolCommandsAreEnabledByTheirRules) {
    TFrmMis* w = openMaterials();
    ASSERT_TRUE(w);
    struct Case {
        const char* item;
        const char* column;
        bool enabled;
    };
    const Case cases[] = {
        {"MnZai1", "fMTan", true},     {"MnRoum", "fMGen", true},    {"MnKei", "fMTan", true},
        {"MnHaniP", "fMTan", true},    {"MnSelFuku", "fMTan", true}, {"MnKinP", "fMTan", true},
        {"MnKakeP", "fMGen", true},    {"MnTMoji", "fMTan", true},   {"MnTMoji", "fMGen", false},
        {"MnSuSum", "fMSu", true},     {"MnSuSum", "fMTan", false},  {"MnFuk", "fMTan", true},
        {"MnFuEdit", "fMTan", true},   {"MnKake", "fMTan", false},
        {"SMnSort1", "fMTan", true},   {"MnTanHen", "fMTan", true},  {"MnGenHen", "fMTan", true},
        {"MnSuHen", "fMTan", true},    {"MnMSuHen", "fMTan", true},  {"MnGSuHen", "fMTan", true},
        {"MnKakeHen", "fMTan", true},
        // Tools that are not there yet stay disabled.
        {"MnEdHat", "fMTan", false},  {"MnHinHen", "fMTan", false},
        {"MnEdTanStr", "fMTan", false}, {"MnKin", "fMTan", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " on " + c.column);
        standOn(w, 1, c.column);
        // K1Click re-evaluates which items are enabled for the selected column. For example,
        // MnTMoji is enabled on the price but not the cost, and MnSuSum only on the quantity.
        w->K1Click();
        QAction* a = w->menuItem(c.item);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->isEnabled(), c.enabled);
    }
}

TEST_F(PriceCommands, CompositeSwitchesTickTheirButtonsAndTitles) {
    TFrmMis* w = openMaterials();
    ASSERT_TRUE(w);
    // Finds a grid column's title by field name, without case, and returns an empty string when no
    // column matches.
    auto title = [w](const char* name) {
        for (const TColumn& c : w->DBGrd1->Columns())
            if (c.FieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return c.Title;
        return QString();
    };
    const QString plain = title("fMTan");
    // MnFuk toggles: it checks itself, holds SpFuku down and adds a suffix to the price title. A
    // second click undoes all three.
    w->clickMenuItem("MnFuk");
    EXPECT_TRUE(w->menuItem("MnFuk")->isChecked());
    EXPECT_TRUE(main.buttonDown("SpFuku"));
    EXPECT_EQ(title("fMTan"), plain + "（複合）");
    w->clickMenuItem("MnFuk");
    EXPECT_FALSE(main.buttonDown("SpFuku"));
    EXPECT_EQ(title("fMTan"), plain);

    // MnFuEdit switches the grid to pattern 4 and disables the pattern menus. Turning it off
    // restores pattern 1, but the menus come back only after K1Click.
    w->clickMenuItem("MnFuEdit");
    EXPECT_TRUE(w->menuItem("MnFuEdit")->isChecked());
    EXPECT_TRUE(main.buttonDown("SpFuEdit"));
    EXPECT_EQ(w->state().GridPattern, 4);
    EXPECT_FALSE(w->menu("MnMeiPat")->isEnabled());
    EXPECT_FALSE(w->menuItem("MnMeiPatIni")->isEnabled());
    w->clickMenuItem("MnFuEdit");
    EXPECT_EQ(w->state().GridPattern, 1);
    w->K1Click();
    EXPECT_TRUE(w->menu("MnMeiPat")->isEnabled());
    EXPECT_TRUE(w->menuItem("MnMeiPatIni")->isEnabled());
}

TEST_F(PriceCommands, BulkEditRestoresTheWindowAndMarksOnlyACompletedChange) {
    TFrmMis* w = openMaterials();
    ASSERT_TRUE(w);
    WindowBulkEdit host(*w);
    w->state().SaveFlg = false;
    main.undo = false;
    // While a BulkEdit lives, the data controls are disabled and the post handlers are detached. A
    // throw before commit still restores them and leaves SaveFlg false.
    EXPECT_THROW(
        {
            BulkEdit edit(host);
            EXPECT_TRUE(w->DsrMei.ControlsDisabled());
            EXPECT_FALSE(w->TblMei.BeforePost);
            EXPECT_FALSE(w->TblMei.AfterPost);
            throw Error("途中で失敗");
        },
        Error);
    EXPECT_FALSE(w->DsrMei.ControlsDisabled());
    EXPECT_TRUE(w->TblMei.BeforePost);
    EXPECT_TRUE(w->TblMei.AfterPost);
    EXPECT_FALSE(w->state().SaveFlg);

    {
        // After commit, leaving the scope restores the window and also sets SaveFlg and the main
        // window's undo flag.
        BulkEdit edit(host);
        edit.commit();
    }
    EXPECT_FALSE(w->DsrMei.ControlsDisabled());
    EXPECT_TRUE(w->TblMei.BeforePost);
    EXPECT_TRUE(w->state().SaveFlg);
    EXPECT_TRUE(main.undo);
}

}  // namespace
}  // namespace nm
