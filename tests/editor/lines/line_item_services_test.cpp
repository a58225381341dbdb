// The estimate window's item-master services: a set typed into a line and
// undone again, the labour-rate choice with its default, the property
// dialogs chosen by the line's code, the automatic master switch and the
// overwrite protection switch.
#include "editor/lines/line_item_services.h"

#include "app/calc/calc_support.h"
#include "controls/bound/db_edit.h"
#include "editor/window/estimate_commands.h"
#include "editor/files/open_estimate.h"
#include "editor/editor_fixture.h"
#include "editortools/lines/labour_rate_dialog.h"
#include "editortools/lines/line_property_dialogs.h"
#include "estimatefile/undo_backup.h"
#include "platform/settings/registry_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace nm {
namespace {

// The main window that also keeps the default labour-rate column.
class KakeKuMainWindow : public test::FakeMainWindow {
public:
    // The override only records the column it is given; the labour-rate test reads it back to see
    // that choosing a default column reaches the main window.
    void setKakeKu(int column) override { kakeKu = column; }
    // Stays -1 until setKakeKu is called; after LabourRateChoiceAndDefault it must be 3, the
    // column made default in that test's first case.
    int kakeKu = -1;
};

class LineItemServicesTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The fake window is set as the port before the services are installed, and `port` records
        // the undo flag, hints, button states and default column that the tests check.
        setMainWindowPort(&port);
        installLineItemServices();
        // Code 5000 carries the set flag; codes 5001 to 5003 are its components, each with a name
        // and a unit that fillCodesFromMaster copies into a line.
        appendTo(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 5000}, {"fMei", QStringLiteral("セット")}, {"fSetFlg", "1"}});
        appendTo(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 5001}, {"fMei", QStringLiteral("配管")}, {"fTani", QStringLiteral("本")}});
        appendTo(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 5002}, {"fMei", QStringLiteral("継手")}, {"fTani", QStringLiteral("個")}});
        appendTo(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 5003}, {"fMei", QStringLiteral("支持金具")}, {"fTani", QStringLiteral("個")}});
        for (int g = 1; g <= 3; ++g)
            appendTo(dbm->DbHin, "M9HINSET.DB", {{"fCD", 5000}, {"fGyo", g}, {"fHinCD", 5000 + g}, {"fbai", 2.0}, {"fKu1", 0}});
        // Class 12 supplies the names of labour-rate columns 1 to 3; the chosen column's name is
        // expected in the line's fKaMei0.
        appendTo(dbm->DbTbl, "M7HINCD.DB",
                 {{"fCD", 12}, {"fMei", QStringLiteral("配管材")}, {"fKakeMei1", QStringLiteral("標準")},
                  {"fKakeMei2", QStringLiteral("改修")}, {"fKakeMei3", QStringLiteral("夜間")}});
    }
    void TearDown() override {
        // Removes the services and the handler names this suite uses from the shared command
        // registry, so that later tests start without them.
        setEntryServices(nullptr);
        for (const char* h : {"MnAutoClick", "MnTouClick", "MnURL1Click", "MnInHinClick", "MnMEditClick"})
            estimateCommands().remove(QLatin1String(h));
        EditorFixture::TearDown();
    }

    // Opens the table, appends one record, sets each field by name and posts it, so the row is on
    // disk before the window reads it.
    void appendTo(db::Database& database, const QString& file, const test::Values& values) {
        db::Table t(database, file);
        t.Open();
        t.Append();
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
        t.Post();
    }

    // Item 0 with five lines 1001-1005 and a call of item 4 as line 6.
    TFrmMis* openSample() {
        const QString file = writeEstimate("見積S.nm8",
                                           {{0, 1, "1001", "一"}, {0, 2, "1002", "二"}, {0, 3, "1003", "三"},
                                            {0, 4, "1004", "四"}, {0, 5, "1005", "五"}, {0, 6, "4", "外構"}},
                                           {{4, 0}}, {{"fTRitsu", 100}});
        // A failed open gives nullptr, which each test stops on with ASSERT_TRUE.
        TFrmMis* w = OpenMisFile(file, kOpenNormal);
        if (!w) return nullptr;
        w->showPage(kPageDetail);
        // Loads item 0's lines into TblMei, which is the table that the services and standOn work
        // on.
        w->SetMeisai(0);
        return w;
    }
    void standOn(TFrmMis* w, int gyoNo) {
        // Fails the test at once if line gyoNo is not in the loaded item; Resync then brings
        // DsrMei onto the record the table has moved to.
        ASSERT_TRUE(w->TblMei.Locate("fGyoNo", {gyoNo}));
        w->DsrMei.Resync();
    }
    // The code handler as far as a component needs it: name and unit from the master.
    void fillCodesFromMaster(TFrmMis* w) {
        // Replaces whatever validator fHinCD had; a code that is not in M9HINMEI.DB leaves the
        // line unchanged.
        w->TblMei.FieldByName("fHinCD").OnValidate = [this, w](db::Field& f) {
            db::Table hin(dbm->DbHin, "M9HINMEI.DB");
            hin.Open();
            if (!hin.FindKey({f.AsString().toInt()})) return;
            w->TblMei.FieldByName("fMei").SetAsString(hin.FieldByName("fMei").AsString());
            w->TblMei.FieldByName("fTani").SetAsString(hin.FieldByName("fTani").AsString());
        };
    }
    // The set code stands in the line (the window's own code handler, which
    // would ask for the count and expand, is left out), then component
    // codes fill their lines from the master.
    void typeSetCode(TFrmMis* w) {
        // The handler is cleared before the set code is written, so 5000 is stored without any
        // expansion. It is set again only afterwards, so the component lines written by
        // ExpandSetHin get their names and units from the master.
        w->TblMei.FieldByName("fHinCD").OnValidate = nullptr;
        w->TblMei.FieldByName("fHinCD").SetAsString("5000");
        fillCodesFromMaster(w);
    }
    // Reads the stored lines of item 0 straight from M9MEISAI.DB as "line:code" in key order, so
    // tests compare what was written rather than what the grid shows.
    QStringList codes(const QString& key) {
        QStringList out;
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        t.SetRange({key, 0}, {key, 0});
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("fGyoNo").AsString() + ":" + t.FieldByName("fHinCD").AsString();
        return out;
    }
    template <class Dialog>
    static void whenShown(std::function<void(Dialog&)> act) {
        // A zero-delay timer fires only once the event loop runs, and that happens inside the
        // modal dialog's own loop, so the active modal widget is then the dialog. The ASSERT
        // aborts only the lambda when a different widget is on top.
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
        });
    }

    KakeKuMainWindow port;
};

TEST_F(LineItemServicesTest, SetOverAnExistingLineExpandsAndUndoRestores) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    const QStringList before = codes(w->Name());
    standOn(w, 4);
    w->DsrMei.Edit();
    typeSetCode(w);

    entryServices().ExpandSetHin(*w, 1.5);

    EXPECT_EQ(codes(w->Name()), (QStringList{"1:1001", "2:1002", "3:1003", "4:5001", "5:5002", "6:5003", "7:1005", "8:4"}));
    EXPECT_EQ(value("M9MEISAI.DB", {w->Name(), 0, 5}, "fMSu").toString(), QStringLiteral("3"));
    // The cursor ends on the last component and the table is back in Browse, with the pending
    // insert position reset to 0.
    EXPECT_EQ(w->TblMei.FieldByName("fGyoNo").AsInteger(), 6);
    EXPECT_EQ(w->TblMei.State(), db::DataSetState::Browse);
    EXPECT_TRUE(port.undo);
    EXPECT_TRUE(port.hints.contains(kHintAfterSetExpansion));
    EXPECT_EQ(w->state().InsGyoNo, 0);

    const QString folder = dbm->GetAliasPath("NMRAINI8");
    // The expansion saved undo file 2; loading it must bring back the codes as they were before
    // the set was typed.
    EXPECT_TRUE(QFile::exists(nm8::undoFileName(folder, 2)));
    nm8::LoadUndoFile(folder, w->Name(), dbm->TblKen, dbm->TblMei, dbm->TblKbn);
    EXPECT_EQ(codes(w->Name()), before);
}

TEST_F(LineItemServicesTest, SetInANewLineInsertsBeforeTheFollowingLines) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    w->state().InsGyoNo = 4;
    w->TblMei.Append();
    w->TblMei.FieldByName("fMisNo").SetAsString(w->Name());
    w->TblMei.FieldByName("fKouNo").SetAsInteger(0);
    typeSetCode(w);

    entryServices().ExpandSetHin(*w, 1);

    EXPECT_EQ(codes(w->Name()), (QStringList{"1:1001", "2:1002", "3:1003", "4:5001", "5:5002", "6:5003", "7:1004",
                                             "8:1005", "9:4"}));
}

TEST_F(LineItemServicesTest, LabourRateChoiceAndDefault) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        ASSERT_TRUE(t.FindKey({w->Name(), 0, 2}));
        t.Edit();
        t.FieldByName("fHinsyu").SetAsInteger(12);
        t.FieldByName("fMKake1").SetAsFloat(1.0);
        t.FieldByName("fMKake3").SetAsFloat(0.75);
        t.Post();
    }
    // Reloads item 0 so that TblMei sees the rates written behind the window's back.
    w->SetMeisai(0);
    // Default column 0 in the registry, so the first case's 3 can only come from ticking CkDef.
    RegSettings::SetKakeKu(0);
    const struct {
        const char* what;
        int row;
        bool makeDefault, cancel;
        int result;
        double kake;
        int kake1;
        const char* name;
        int registry;
    } cases[] = {
        {"column 3 as default", 3, true, false, 3, 0.75, 3, "夜間", 3},
        {"column 1 only for the line", 1, false, false, 1, 1.0, 1, "標準", 3},
        // A rate read from a file is 0, not empty: it can be chosen.
        {"rate 0", 2, false, false, 2, 0, 2, "改修", 3},
        {"cancelled", 3, false, true, 0, 0, 2, "改修", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        standOn(w, 2);
        whenShown<TFrSelKake>([c](TFrSelKake& d) {
            // Row 3, column 2 shows rate 3 with four decimals: 0.75 is shown as "0.7500".
            EXPECT_EQ(d.cellText(3, 2), QStringLiteral("0.7500"));
            d.selectRow(c.row);
            d.CkDef->setChecked(c.makeDefault);
            if (c.cancel)
                d.reject();
            else
                d.BtnOkClick();
        });
        EXPECT_EQ(entryServices().SelectKakeKu(*w), c.result);
        EXPECT_DOUBLE_EQ(w->TblMei.FieldByName("fKake").AsFloat(), c.kake);
        EXPECT_EQ(w->TblMei.FieldByName("fKake1").AsInteger(), c.kake1);
        EXPECT_EQ(w->TblMei.FieldByName("fKaMei0").AsString(), QString::fromUtf8(c.name));
        EXPECT_EQ(RegSettings::KakeKu(), c.registry);
    }
    EXPECT_EQ(port.kakeKu, 3);
    if (w->TblMei.State() != db::DataSetState::Browse) w->DsrMei.Cancel();
}

TEST_F(LineItemServicesTest, PropertiesOpenTheDialogOfTheLinesCode) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    // A call line: the construction-item dialog.
    standOn(w, 6);
    whenShown<TFrMeiEd2>([](TFrMeiEd2& d) {
        EXPECT_EQ(d.EdKuMei->text(), QStringLiteral("通常"));
        d.BtnCancelClick();
    });
    // A call line opens the construction-item dialog; cancelling it returns false and leaves no
    // edit open.
    EXPECT_FALSE(MnMEditClick(*w, "MnMEdit"));
    EXPECT_EQ(w->TblMei.State(), db::DataSetState::Browse);

    // An item line: the detail dialog, known as FrMeiEd1 while it is open.
    standOn(w, 2);
    bool seenGlobal = false;
    whenShown<TFrMeiEd1>([&seenGlobal, w](TFrMeiEd1& d) {
        // Records whether the global FrMeiEd1 points at this dialog while it is shown.
        seenGlobal = FrMeiEd1 == &d;
        EXPECT_EQ(d.EdKomMei->text(), w->LKouName->text());
        EXPECT_EQ(d.edit("fMei")->text(), QStringLiteral("二"));
        d.BtnOkClick();
    });
    EXPECT_TRUE(MnMEditClick(*w, "MnMEdit"));
    EXPECT_TRUE(seenGlobal);
    // Confirmed with OK, the call returns true, the global is cleared again, and the menu item's
    // Tag becomes 1.
    EXPECT_EQ(FrMeiEd1, nullptr);
    EXPECT_EQ(w->menuItem("MnMEdit")->property("Tag").toInt(), 1);
}

TEST_F(LineItemServicesTest, PropertiesOfAnEmptyItemDoNothing) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    w->SetMeisai(4);
    {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        // Deletes item 4's only line, and the second SetMeisai(4) reloads the item so the window
        // sees it empty. With no line to edit, the call returns false and opens no dialog.
        if (t.FindKey({w->Name(), 4, 1})) t.Delete();
    }
    w->SetMeisai(4);
    EXPECT_FALSE(MnMEditClick(*w, "MnMEdit"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LineItemServicesTest, AutoMasterAndProtectionSwitches) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->hasHandler("MnAutoClick"));
    // Each run toggles the switch: the first run checks it and the second unchecks it, and the
    // toolbar button SpAuto follows the menu item each time.
    for (bool expected : {true, false}) {
        w->runHandler("MnAutoClick", "MnAuto");
        EXPECT_EQ(w->menuItem("MnAuto")->isChecked(), expected);
        EXPECT_EQ(port.buttonDown("SpAuto"), expected);
    }
    QAction* popup = w->menuItem("MnInHin2");
    ASSERT_TRUE(popup);
    // The popup item is ticked by hand as the click itself would tick it; the handler then copies
    // that state to the main menu's MnInHin.
    popup->setChecked(true);  // the click's own tick
    w->runHandler("MnInHinClick", "MnInHin2");
    EXPECT_TRUE(w->menuItem("MnInHin")->isChecked());
}

TEST_F(LineItemServicesTest, AutoMasterWritesThePostedLine) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    standOn(w, 2);
    w->DsrMei.Edit();
    w->TblMei.FieldByName("fHikCD").SetAsInteger(1);
    w->TblMei.FieldByName("fMTan").SetAsString("250");
    // The master is written from the line's current values before Cancel discards the edit. Master
    // record 1002 then carries the line's name "二" and the unit price 250 typed into it.
    entryServices().AutoMasterMod(*w);
    w->DsrMei.Cancel();
    db::Table hin(dbm->DbHin, "M9HINMEI.DB");
    hin.Open();
    ASSERT_TRUE(hin.FindKey({1002}));
    EXPECT_EQ(hin.FieldByName("fMei").AsString(), QStringLiteral("二"));
    EXPECT_DOUBLE_EQ(hin.FieldByName("fTanka").AsFloat(), 250);
}

}  // namespace
}  // namespace nm
