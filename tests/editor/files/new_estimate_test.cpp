// New estimates: captions, the header's defaults, the root item, the grid
// columns and layout slots, and a new estimate that closes without a
// question.
#include "editor/files/new_estimate.h"
#include "editor/editor_fixture.h"
#include "platform/settings/ini_settings.h"

#include <QLabel>
#include <QTreeWidget>

namespace nm {
namespace {

class NewEstimate : public test::EditorFixture {};

// Captions number on from a counter that closing a window does not reset, while window names take
// the lowest free slot: closing "FrmMis" frees it for the third window, captioned 無題3.
TEST_F(NewEstimate, CaptionsCountOnAfterAWindowClosed) {
    TFrmMis* first = New1Click();
    TFrmMis* second = New1Click();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowTitle(), "無題1");
    EXPECT_EQ(second->windowTitle(), "無題2");
    EXPECT_EQ(first->Name(), "FrmMis");
    EXPECT_EQ(second->Name(), "FrmMis_1");
    EXPECT_EQ(FrmMis, second);
    EXPECT_TRUE(first->state().BackUpFName.startsWith("無題1 "));
    // Untouched: closing asks nothing and takes the rows away.
    ASSERT_GT(rowsOf("FrmMis"), 0);
    // The window is untouched, so close() returns true without a message box; after flush() only
    // the closed window's rows are gone, and the second's remain.
    EXPECT_TRUE(first->subWindow()->close());
    flush();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(rowsOf("FrmMis"), 0);
    EXPECT_GT(rowsOf("FrmMis_1"), 0);
    TFrmMis* third = New1Click();
    EXPECT_EQ(third->windowTitle(), "無題3");
    EXPECT_EQ(third->Name(), "FrmMis");  // the free name is taken again
}

TEST_F(NewEstimate, HeaderDefaults) {
    // A Null driver value for fRou3 still reaches the header as "0", while the string "1500" is
    // copied as it stands.
    setDrv("fRou1", "1500");
    setDrv("fRou3", QVariant());
    setDrv("fZRitsu", 8);
    // Only report slot 2 is named here, so slot 10 is expected to read back as an empty name.
    IniSettings::SetReportFile(2, "見積書A");
    TFrmMis* w = New1Click();
    ASSERT_TRUE(w);
    auto h = [&](const char* f) { return value("M10KENMEI.DB", {"FrmMis"}, QLatin1String(f)); };
    EXPECT_EQ(h("fRoumu1").toString(), "1500");
    EXPECT_EQ(h("fRoumu3").toString(), "0");
    EXPECT_EQ(h("fZRitsu").toInt(), 8);
    EXPECT_EQ(h("fKeisyo").toString(), "御中");
    EXPECT_EQ(h("fHyodai").toString(), "御見積書");
    EXPECT_EQ(h("fNengo2").toString(), "令和");
    EXPECT_EQ(h("fYY2").toInt(), QDate::currentDate().year());
    EXPECT_EQ(h("fJyo4").toString(), "備  考");
    EXPECT_EQ(h("fTRitsu").toInt(), 100);
    EXPECT_EQ(h("fBuKin").toDouble(), 0.0);  // numeric Nulls become 0
    EXPECT_TRUE(h("fPrtColor1").isNull());   // but the print colours
    // Key 0 is the root item the new estimate creates, flagged 1.
    EXPECT_EQ(value("M10KBN.DB", {"FrmMis", 0}, "fFLG").toInt(), 1);
    EXPECT_EQ(value("M10RepName.DB", {"FrmMis", 2}, "fName").toString(), "見積書A");
    EXPECT_EQ(value("M10RepName.DB", {"FrmMis", 10}, "fName").toString(), "");
    // The standard patterns were written and loaded.
    EXPECT_EQ(value("M7Grid.DB", {"FrmMis", 1, 3}, "fFldName").toString(), "fMei");
    EXPECT_EQ(value("M7Grid.DB", {"FrmMis", 2, 1}, "fFldName").toString(), "fGyoNo");
    // Fifteen columns come from the standard pattern the new window loads.
    EXPECT_EQ(w->DBGrd1->Columns().size(), 15u);
    EXPECT_EQ(w->Tree1->topLevelItem(0)->text(0), "無題1");
    EXPECT_EQ(w->coverEdits["EditTeiCD"]->text(), "");
    EXPECT_EQ(w->coverLabels["DBJyo1"]->text(), "工事名");
    EXPECT_FALSE(w->state().SaveFlg);
    // The header and condition-name tables are expected closed again once the window is built.
    EXPECT_FALSE(dbm->TblKen.Active());
    EXPECT_FALSE(dbm->TblJMe.Active());
}

TEST_F(NewEstimate, ConditionNamesWithoutMasterRow) {
    // Deleting condition-name master row 1 means no master row is found, so the six fJyo fields
    // must fall back to the fixed default names checked below.
    db::Table jme(dbm->DbTbl, "M6JYOMEI.DB");
    jme.Open();
    ASSERT_TRUE(jme.FindKey({1}));
    jme.Delete();
    jme.Close();
    New1Click();
    QStringList got;
    for (int i = 1; i <= 6; ++i) got << value("M10KENMEI.DB", {"FrmMis"}, QStringLiteral("fJyo%1").arg(i)).toString();
    EXPECT_EQ(got, defaultConditionNames());
    EXPECT_EQ(got, (QStringList{"工事名", "工事場所", "有効期限", "備  考", "概　要", "支払条件"}));
}

}  // namespace
}  // namespace nm
