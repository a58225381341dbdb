// The main window's "原価明細表(&G)" and "発注書(&L)" and the material
// summary page's "発注書印刷...": the print dialog of the cost breakdown
// (with its labour choice) after the totals check, and of the purchase
// order, on the active estimate window.
#include "editor/editor_fixture.h"
#include "editor/files/new_estimate.h"
#include "editor/summary/material_summary_page.h"
#include "editor/window/estimate_commands.h"
#include "print/dialog/print_dialog.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"
#include "shell/printing/report_print.h"

#include <QApplication>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace nm::test {
namespace {

class ReportPrint : public EditorFixture {
protected:
    void TearDown() override {
        estimateCommands().remove(QStringLiteral("BtPrtHatClick"));
        EditorFixture::TearDown();
    }
    // Runs `action`; the print dialog that shows is cancelled. Returns its
    // title with "+" when the labour choice shows; empty when none came.
    QString dialogOf(const std::function<void()>& action) {
        QString seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* dialog = dynamic_cast<TFrmPg1*>(QApplication::activeModalWidget())) {
                seen = dialog->windowTitle() + (dialog->RbBukake1->isHidden() ? "" : "+");
                dialog->BtnCancel->click();
            }
        });
        watch.start(20);
        action();
        return seen;
    }
};

TEST_F(ReportPrint, TheReportCommandsOpenTheirDialogsOnTheActiveEstimate) {
    CommandRegister commands;
    registerReportPrintCommands(commands);
    MainWindowServices services;
    services.commands = &commands;
    TFrmMain main(services);
    TFrmMis* w = New1Click();
    ASSERT_NE(w, nullptr);
    main.mdiArea()->setActiveSubWindow(main.mdiArea()->addSubWindow(w));
    const auto run = [&](const char* handler) {
        return dialogOf([&] { commands.find(QString::fromLatin1(handler))({&main, {}}); });
    };
    EXPECT_EQ(run("MnLstGenClick"), QStringLiteral("原価明細表 印刷+"));
    EXPECT_EQ(run("MnLstHatClick"), QStringLiteral("発注書 印刷"));
    w->SummaryPage->BtPrtHat->setEnabled(true);
    EXPECT_EQ(dialogOf([&] { w->SummaryPage->BtPrtHat->click(); }), QStringLiteral("発注書 印刷"));

    // Stored totals that the lines do not add up to: the cost breakdown is
    // refused with the totals message.
    storeHeaderTotal(w->Name(), 5000);
    boxes.clear();
    EXPECT_EQ(run("MnLstGenClick"), QString());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().startsWith(QStringLiteral("総合計と明細の合計が違います。")));
    main.mdiArea()->removeSubWindow(w);
}

}  // namespace
}  // namespace nm::test
