// "発注書テキスト出力(&H)..." and "材料集計表テキスト出力(&Z)..." of the
// estimate window, and the material summary page's "テキスト出力...": the
// export dialogs over the window's summary grid, the latter only on the
// material summary page.
#include "editor/editor_fixture.h"
#include "editor/files/new_estimate.h"
#include "editor/summary/material_summary_page.h"
#include "editor/window/estimate_commands.h"
#include "exchange/order_export_dialog.h"
#include "exchange/summary_export_dialog.h"
#include "platform/app_paths.h"
#include "shell/wiring/summary_export_wiring.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace nm::test {
namespace {

// Fixture that registers the two summary export handlers before each test and removes them
// afterwards, so the shared estimate command table never carries them from one test into another.
class SummaryExportCommands : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // Registering before any window opens means every estimate window a test opens finds
        // MnExp2Click and MnExp3Click in estimateCommands().
        registerSummaryExportCommands();
    }
    void TearDown() override {
        // estimateCommands() outlives the fixture, so without these removals a later test could
        // reach these handlers without registering them.
        estimateCommands().remove(QStringLiteral("MnExp2Click"));
        estimateCommands().remove(QStringLiteral("MnExp3Click"));
        EditorFixture::TearDown();
    }
    // Opens a new estimate and gives it three detail lines in M9MEISAI.DB under its number, item
    // codes 1001 to 1003, each of quantity 1 at price 100 and amount 100, so the summary grid has
    // rows to export; returns null when New1Click opens no window.
    TFrmMis* openWithLines() {
        TFrmMis* w = New1Click();
        if (!w) return nullptr;
        for (int g = 1; g <= 3; ++g)
            append("M9MEISAI.DB", {{"fMisNo", w->Name()}, {"fKouNo", 0}, {"fGyoNo", g}, {"fGyoKu", 0},
                                   {"fHinsyu", 100}, {"fHinCD", QString::number(1000 + g)}, {"fMei", "品"},
                                   {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "100"}, {"fKin", "100"}});
        return w;
    }
    // Runs `action` and returns the title of the modal dialog it showed
    // (closed at once), empty when none showed.
    static QString dialogShownBy(const std::function<void()>& action) {
        QString title;
        // The zero-delay timer fires only once an event loop runs, which the modal dialog's own
        // loop does; it records the title and closes the dialog so that action() returns.
        QTimer::singleShot(0, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                title = d->windowTitle();
                d->close();
            }
        });
        action();
        // When action() showed nothing modal, the pending timer fires here, finds no modal widget
        // and leaves the title empty, instead of lingering into a later call.
        QApplication::processEvents();
        return title;
    }
};

TEST_F(SummaryExportCommands, SummaryExportOnlyOnTheSummaryPage) {
    TFrmMis* w = openWithLines();
    ASSERT_NE(w, nullptr);
    // On the detail page MnExp3 must show no dialog.
    w->showPage(kPageDetail);
    EXPECT_EQ(dialogShownBy([&] { w->runHandler("MnExp3Click", "MnExp3"); }), "");

    w->showPage(kPageSummary);
    EXPECT_EQ(dialogShownBy([&] { w->runHandler("MnExp3Click", "MnExp3"); }), "材料集計表テキスト出力");
    EXPECT_EQ(dialogShownBy([&] { w->SummaryPage->BtnTxt1->click(); }), "材料集計表テキスト出力")
        << "the page's button runs the same command";
}

TEST_F(SummaryExportCommands, PurchaseOrderOnAnyPage) {
    TFrmMis* w = openWithLines();
    ASSERT_NE(w, nullptr);
    // Unlike MnExp3, the purchase order export is expected to open from the detail page too.
    w->showPage(kPageDetail);
    EXPECT_EQ(dialogShownBy([&] { w->runHandler("MnExp2Click", "MnExp2"); }), "発注書ﾃｷｽﾄ出力");
}

TEST_F(SummaryExportCommands, TheSourceIsTheWindowsGridAndCover) {
    TFrmMis* w = openWithLines();
    ASSERT_NE(w, nullptr);
    w->showPage(kPageSummary);
    // A width set on the live grid's column 1 must come back in the source's page widths, showing
    // they are read from the grid at the time of the call.
    w->SummaryPage->StrGrd1->setColumnWidth(1, 123);
    const SummaryExportSource s = summaryExportSourceOf(*w, ProgramDir() + "ExpHat30.dat");
    EXPECT_EQ(s.misNo, w->Name());
    EXPECT_EQ(s.grid, &w->SummaryPage->grid());
    // The three lines alone must give more than three grid rows.
    EXPECT_GT(s.grid->RowCount(), 3);
    ASSERT_GE(s.page.columnWidths.size(), 21u);
    EXPECT_EQ(s.page.columnWidths[1], 123);
    EXPECT_EQ(s.page.kouNo, w->LKouNo->text());
    EXPECT_EQ(s.page.kouName, w->LKouName->text());
    // The settings path given to summaryExportSourceOf is carried through unchanged.
    EXPECT_EQ(s.settingsPath, ProgramDir() + "ExpHat30.dat");
}

}  // namespace
}  // namespace nm::test
