// The messages of the controls while the program runs: a duplicate code
// posted from a master grid (moving on to the next row) or from its
// navigator reads as the program says it, with a beep, not as the table
// layer's own text.
#include "editor/editor_fixture.h"
#include "masters/db_navigator.h"
#include "masters/grid/master_editor_opener.h"
#include "masters/grid/master_grid_form.h"
#include "shell/startup.h"
#include "support/scratch.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace nm {
namespace {

class ControlMessages : public test::EditorFixture {};

TEST_F(ControlMessages, ADuplicateCodeFromAGridOrItsNavigatorShowsTheProgramsMessage) {
    test::AppendRow(dbm->DbTbl, QStringLiteral("M6TANI.DB"), {{"fCode", 7}, {"fMei", QStringLiteral("m")}});
    struct Case {
        const char* way;
        std::function<void(TFrmMasterGrid&)> post;
    };
    const Case cases[] = {
        {"grid, Down", [](TFrmMasterGrid& f) { QTest::keyClick(f.DBGrd1->InplaceEditor(), Qt::Key_Down); }},
        {"navigator, post",
         [](TFrmMasterGrid& f) { f.DBNav1->ButtonAction(TDBNavigator::nbPost)->trigger(); }},
    };
    StartupPlan plan;
    plan.dataModule.create = [] { return 0; };
    plan.messageLoop = [&](TFrmMain&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.way);
            test::MessageRecorder messages;
            std::unique_ptr<TFrmMasterGrid> form = CreateMasterForm(*dbm, QStringLiteral("TFrmTani"), nullptr);
            form->show();
            form->Dsr->Append();
            form->Tbl.FieldByName("fCode").SetAsInteger(7);
            form->Tbl.FieldByName("fMei").SetAsString(QStringLiteral("kg"));
            form->Dsr->RecordChanged();
            form->DBGrd1->SetSelectedIndex(1);
            c.post(*form);
            EXPECT_EQ(messages.texts(), QStringList({QStringLiteral("\r\nｺｰﾄﾞ番号が重複しています")}));
            EXPECT_EQ(messages.beeps, 1);
            // The row stays for the user to correct.
            EXPECT_EQ(form->Tbl.State(), db::DataSetState::Insert);
            form->Dsr->Cancel();
        }
        return 0;
    };
    runNm101(plan);
}

}  // namespace
}  // namespace nm
