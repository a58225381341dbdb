// Confirmed options reach an open estimate window at once, and the hidden
// diagnostic commands find the window through its diagnostics interface.
#include "editor/files/new_estimate.h"
#include "editor/editor_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <algorithm>

namespace nm {
namespace {

using EstimateWindowLinks = test::EditorFixture;

TEST_F(EstimateWindowLinks, ConfirmedOptionsChangeTheOpenWindow) {
    // Listeners present before the window opens are recorded so that only the ones the new window
    // added are compared.
    const std::vector<OptionsListener*> before = optionsListeners();
    TFrmMis* w = New1Click();
    ASSERT_TRUE(w);
    std::vector<OptionsListener*> added;
    for (OptionsListener* l : optionsListeners())
        if (std::find(before.begin(), before.end(), l) == before.end()) added.push_back(l);
    EXPECT_FALSE(added.empty());
    AppliedOptions o;
    o.expenseCaptions = {"運搬費", "その他２", "その他３", "その他４"};
    o.expenseCostCaptions = {"運搬費原価", "その他２原価", "その他３原価", "その他４原価"};
    o.gridFont = w->DBGrd1->font().family();
    o.gridFontSize = 11;
    o.coverFont = w->Tbs1->font().family();
    o.coverFontSize = 12;
    o.patternCaptions = {"見積用(&1)", "(&2)", "(&3)", "(&4)", "(&5)"};
    o.lineNumberText = Qt::red;

    // Delivered through the listener list while the window is open, so each check below reads a
    // change applied at once.
    notifyOptionsApplied(o);

    EXPECT_EQ(w->fieldLabel("fEKei1"), "運搬費");
    EXPECT_EQ(w->fieldLabel("fEGen2"), "その他２原価");
    EXPECT_EQ(w->DBGrd1->font().pointSize(), 11);
    EXPECT_EQ(w->Tbs1->font().pointSize(), 12);
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(w->StBar5->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i))->width(), 147);
    EXPECT_EQ(w->menuItem("MnPat1")->text(), "見積用(&1)");

    // A closed window hears nothing more.
    closeAll();
    // After closeAll, none of the window's listeners may remain registered; the final notify then
    // runs with the window gone.
    for (OptionsListener* l : optionsListeners())
        EXPECT_EQ(std::find(added.begin(), added.end(), l), added.end());
    notifyOptionsApplied(o);
}

TEST_F(EstimateWindowLinks, DiagnosticsReachTheWindow) {
    TFrmMis* w = New1Click();
    ASSERT_TRUE(w);
    // The window is reached as a plain QWidget and cast across to EstimateDiagnostics, as a
    // command that knows only the widget would do.
    auto* diagnostics = dynamic_cast<EstimateDiagnostics*>(static_cast<QWidget*>(w));
    ASSERT_TRUE(diagnostics);
    EXPECT_FALSE(diagnostics->editMeiFlg());
    // The interface reads the window's live state, not a copy taken earlier.
    w->state().EditMeiFlg = true;
    EXPECT_TRUE(diagnostics->editMeiFlg());
    diagnostics->appendHeaderMemoLines({"Printer A", "0"});
    EXPECT_TRUE(w->DBMemo1->toPlainText().endsWith("Printer A\n0"));
    // Appending the memo lines leaves TblKen out of Browse state.
    EXPECT_NE(w->TblKen.State(), db::DataSetState::Browse);
}

}  // namespace
}  // namespace nm
