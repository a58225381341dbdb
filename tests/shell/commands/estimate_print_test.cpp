// The estimate window's "印刷(&P)...": refused with the totals message when
// the stored totals differ from the lines; otherwise the print dialog, and
// its overflow button opens the print-overflow editor once it has closed.
#include "editor/editor_fixture.h"
#include "editor/files/new_estimate.h"
#include "editor/window/estimate_commands.h"
#include "editortools/print_overflow/print_overflow_dialog.h"
#include "print/dialog/print_dialog.h"
#include "shell/printing/estimate_print.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace nm::test {
namespace {

class EstimatePrint : public EditorFixture {
protected:
    void TearDown() override {
        estimateCommands().remove(QStringLiteral("PrintSetup1Click"));
        estimateCommands().remove(QStringLiteral("Print1Click"));
        EditorFixture::TearDown();
    }
    // Runs the command; answers the print dialog with its overflow button
    // and closes the overflow editor. Returns the modal windows seen in order.
    QStringList print(TFrmMis& w) {
        QStringList seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = dynamic_cast<TFrmPg1*>(modal)) {
                seen << "print";
                dialog->BtOver1->setEnabled(true);
                dialog->BtOver1->click();
            } else if (auto* overflow = dynamic_cast<TFrPrtOver*>(modal)) {
                seen << "overflow";
                overflow->reject();
            }
        });
        watch.start(20);
        w.runHandler("PrintSetup1Click", "PrintSetup1");
        return seen;
    }
};

TEST_F(EstimatePrint, TheTotalsCheckGatesTheDialogWhoseOverflowButtonOpensTheEditor) {
    registerEstimatePrintCommand();
    TFrmMis* w = New1Click();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->menuItem("PrintSetup1")->isEnabled());
    EXPECT_EQ(print(*w), (QStringList{"print", "overflow"}));

    // Stored totals that the lines do not add up to.
    storeHeaderTotal(w->Name(), 5000);
    w->TblKen.Refresh();
    boxes.clear();
    EXPECT_EQ(print(*w), QStringList());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().startsWith(QStringLiteral("総合計と明細の合計が違います。")));
}

// "プリンタ設定(&U)...": enabled, it opens the printer set-up on all pages,
// pages 0 to 0.
TEST_F(EstimatePrint, PrinterSetupIsEnabledAndOpensThePlatformsPrintDialog) {
    registerEstimatePrintCommand();
    TFrmMis* w = New1Click();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->menuItem("Print1"), nullptr);
    EXPECT_TRUE(w->menuItem("Print1")->isEnabled());
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->printer()->printRange(), QPrinter::AllPages);
        EXPECT_EQ(dialog->printer()->fromPage(), 0);
        EXPECT_EQ(dialog->printer()->toPage(), 0);
        dialog->reject();
    });
    w->menuItem("Print1")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace nm::test
