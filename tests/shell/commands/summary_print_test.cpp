// The material summary page's "印刷...": the print dialog on the material
// summary, whose slots offer only material summary layouts; its preview
// shows the summary's rows.
#include "editor/editor_fixture.h"
#include "editor/files/new_estimate.h"
#include "editor/summary/material_summary_page.h"
#include "editor/window/estimate_commands.h"
#include "layoutfile/layout_fixture.h"
#include "platform/settings/ini_settings.h"
#include "print/dialog/print_dialog.h"
#include "print/preview_window.h"
#include "shell/printing/summary_print.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace nm::test {
namespace {

class SummaryPrint : public EditorFixture {
protected:
    void TearDown() override {
        estimateCommands().remove(QStringLiteral("BtnPrt1Click"));
        EditorFixture::TearDown();
    }
    // Presses the page's print button; in the print dialog reads the
    // slots from the ini file (初期値読込), chooses slot `slot` and previews
    // it when it can. Returns the pages the preview shows (-1 when no
    // preview came).
    int print(TFrmMis& w, int slot) {
        int pages = -1;
        bool chosen = false;
        // The print run lets events through, so the preview is looked for
        // until it shows.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* preview = dynamic_cast<TFrmPrv2*>(modal)) {
                pages = preview->MetaPos.size();
                preview->reject();
            } else if (auto* dialog = dynamic_cast<TFrmPg1*>(modal)) {
                if (chosen) {
                    if (dialog->BtnCancel->isEnabled()) dialog->BtnCancel->click();  // not during the run
                    return;
                }
                chosen = true;
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("材料集計表 印刷"));
                dialog->BtInit->click();
                dialog->ListBox1->setCurrentRow(slot - 1);
                // Pressed once this watch has returned, so that it can see the preview.
                if (dialog->BtnPre->isEnabled()) QTimer::singleShot(0, dialog->BtnPre, &QPushButton::click);
            }
        });
        watch.start(20);
        w.SummaryPage->BtnPrt1->click();
        return pages;
    }
};

TEST_F(SummaryPrint, TheSummaryIsPreviewedOnTheLayoutOfASummarySlot) {
    registerSummaryPrintCommand();
    TFrmMis* w = New1Click();
    ASSERT_NE(w, nullptr);
    for (int g = 1; g <= 25; ++g)
        append("M9MEISAI.DB", {{"fMisNo", w->Name()}, {"fKouNo", 0}, {"fGyoNo", g}, {"fGyoKu", 0},
                               {"fHinsyu", 100}, {"fHinCD", QString::number(1000 + g)}, {"fMei", "品"},
                               {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "100"}, {"fKin", "100"}});
    w->showPage(kPageSummary);

    EXPECT_EQ(print(*w, 3), -1);

    // Slot 1 holds an estimate layout, slot 3 the summary's (20 rows a page).
    const QString folder = scratch.file("rep");
    QDir().mkpath(folder);
    IniSettings::SetRepDir(folder);
    Rec items(7);
    Item(items, 0, 2, 1, 26, 0, 0, 400, 50);
    QFile estimate(folder + "/見積.rp8"), summary(folder + "/集計.rp8");
    ASSERT_TRUE(estimate.open(QIODevice::WriteOnly) && summary.open(QIODevice::WriteOnly));
    estimate.write(Join({Header(800, '1'), items}));
    summary.write(Join({Header(800, '2'), items}));
    estimate.close();
    summary.close();
    IniSettings::SetReportFile(1, QStringLiteral("見積"));
    IniSettings::SetReportFile(3, QStringLiteral("集計"));
    // The summary's rows (25 materials and its total rows) on pages of 20
    // rows, then 30.
    const int rows = w->SummaryPage->grid().RowCount() - 1;
    ASSERT_GT(rows, 20);
    // The estimate layout of slot 1 cannot be previewed here.
    EXPECT_EQ(print(*w, 1), -1);
    EXPECT_EQ(print(*w, 3), 1 + (rows - 20 + 29) / 30);
}

}  // namespace
}  // namespace nm::test
