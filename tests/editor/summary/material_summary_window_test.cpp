// The material summary page inside the estimate window: the page becomes
// active and builds the summary of the window's estimate with the window's
// conditions; its print lines go with the window.
#include "editor/window/estimate_commands.h"
#include "editor/summary/material_summary_page.h"
#include "editor/files/new_estimate.h"
#include "editor/editor_fixture.h"

#include <QComboBox>
#include <QTableView>

namespace nm::test {
namespace {

class MaterialSummaryWindow : public EditorFixture {
protected:
    void line(const QString& misNo, int gyoNo, const QString& code, const QString& price) {
        append("M9MEISAI.DB", {{"fMisNo", misNo}, {"fKouNo", 0}, {"fGyoNo", gyoNo}, {"fGyoKu", 0},
                               {"fHinsyu", 100}, {"fHinCD", code}, {"fMei", "品"}, {"fMSu", "1"},
                               {"fGSu", "1"}, {"fTani", "個"}, {"fMTan", price}, {"fMGen", "0"},
                               {"fKin", price}, {"fGen", 0.0}, {"fHatCD", 1}});
    }
    int printLines(const QString& key) {
        db::Table t(dbm->DbIni, "M10PrtMei.DB");
        t.Open();
        t.SetRange({key}, {key});
        return t.RecordCount();
    }
};

TEST_F(MaterialSummaryWindow, ThePageBuildsTheWindowsEstimate) {
    TFrmMis* w = New1Click();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->SummaryPage, nullptr);
    EXPECT_EQ(w->StrGrd1, w->SummaryPage->StrGrd1);
    {
        db::Table hat(dbm->DbTbl, "M6HAT.db");
        hat.Open();
        hat.Append();
        hat.FieldByName("fCD").SetAsInteger(1);
        hat.FieldByName("fMei").SetAsString("A電材");
        hat.Post();
    }
    for (int g = 1; g <= 3; ++g) line(w->Name(), g, "1001", "100");
    w->state().summary.ZaiCD1 = 1001;  // the window's conditions reach the build

    w->showPage(kPageSummary);
    const SummaryGrid& grid = w->SummaryPage->grid();
    QStringList codes;
    for (int r = 1; r < grid.RowCount(); ++r)
        if (!grid.Cell(2, r).isEmpty()) codes << grid.Cell(0, r);
    EXPECT_EQ(codes, (QStringList{"1001", "1001", "1001"}));
    EXPECT_EQ(w->SummaryPage->CbHat->count(), 2);
    EXPECT_EQ(printLines(w->Name() + "z"), 3);

    const QString name = w->Name();
    closeAll();
    EXPECT_EQ(printLines(name + "z"), 0);
}

}  // namespace
}  // namespace nm::test
