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
#include <QPushButton>
#include <QTimer>

namespace nm::test {
namespace {

class EstimatePrint : public EditorFixture {
protected:
    void TearDown() override {
        estimateCommands().remove(QStringLiteral("PrintSetup1Click"));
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
    {
        db::Table ken(dbm->DbIni, "M10KENMEI.DB");
        ken.Open();
        ASSERT_TRUE(ken.FindKey({w->Name()}));
        ken.Edit();
        ken.FieldByName("fKin").SetAsInteger(5000);
        ken.Post();
    }
    w->TblKen.Refresh();
    boxes.clear();
    EXPECT_EQ(print(*w), QStringList());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().startsWith(QStringLiteral("総合計と明細の合計が違います。")));
}

}  // namespace
}  // namespace nm::test
