// The estimate window's print command.
#include "shell/printing/estimate_print.h"

#include "app/calc/totals/koji_check.h"
#include "app/data_module.h"
#include "editor/files/save_commands.h"
#include "editor/lines/print_overflow_command.h"
#include "editor/summary/material_summary_page.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "print/dialog/print_dialog.h"
#include "print/print_items.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStatusBar>

namespace nm {

bool OpenPrintDialog(TFrmMis& w, bool checkTotals, QChar kind) {
    // The print reads the tables: an edit still open in the window (the
    // header, or a detail line confirmed cell by cell with Enter and not yet
    // left) is posted first, so that the pages show what the window shows.
    postPendingEdits(w);
    bool overflowRequested = false;
    if (checkTotals && CheckKoujiGoukei(*FrmDbm, w.Name())) return false;

    PrintDialogHost host;
    host.misNo = w.Name();
    host.caption = w.windowTitle();
    host.summaryPageActive = w.activePageName() == QLatin1String("Tbs4") && w.SummaryPage;
    host.repKind = kind;
    if (host.summaryPageActive) {
        host.grid = &w.SummaryPage->grid();
        host.hatText = w.SummaryPage->CbHat->currentText();
        db::Table lines(FrmDbm->DbIni, QStringLiteral("M9MEISAI.DB"));
        lines.Open();
        host.summarisedItems = SummarisedItemsText(w.state().summary.ZaiKNos, [&](const QString& item) {
            return lines.Locate(QStringLiteral("fMisNo;fHinCD"), {w.Name(), item})
                       ? lines.FieldByName("fMei").AsString()
                       : QString();
        });
    }
    host.printed = [&w](QChar kind, const QString& layoutFile) {
        w.state().SaveFlg = true;
        if (kind == '1') {
            w.state().PrtMisFlg = true;
            w.state().PrtRepName = layoutFile;
        } else {
            w.state().PrtTaName = layoutFile;
        }
    };
    host.printDateShown = [&w](const QString& text) {
        if (auto* panel = w.StBar5->findChild<QLabel*>(QStringLiteral("Panel2"))) panel->setText(text);
    };
    host.requestOverflowEditor = [&overflowRequested] { overflowRequested = true; };

    const QString folder = QDir::currentPath();
    {
        TFrmPg1 dialog(*FrmDbm, host, &w);
        dialog.exec();
    }
    QDir::setCurrent(folder);
    // The window's header shows what the dialog and the runs wrote.
    w.TblKen.Refresh();
    if (overflowRequested) MnPrtOverClick(w);
    return true;
}

void registerEstimatePrintCommand() {
    estimateCommands().add(QStringLiteral("PrintSetup1Click"),
                           [](TFrmMis& window, const QString&) { OpenPrintDialog(window); });
    estimateCommands().add(QStringLiteral("Print1Click"),
                           [](TFrmMis& window, const QString&) { ProgramPrinterSetup(&window); });
}

}  // namespace nm
