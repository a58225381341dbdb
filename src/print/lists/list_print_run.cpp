/*
 * Runs one print or preview of a list dialog inside a progress window. RunListPrint copies the
 * program's printer, shows TFrmPMsg2 over the dialog and publishes it through the global FrmPMsg2,
 * disables the dialog's enabled direct child widgets and raises the caller's running flag. It then
 * builds and prints the form in a block that catches Error. Afterwards the program page range is
 * cleared, the global and the window dropped, the flag lowered and the widgets it disabled enabled
 * again.
 */
#include "print/lists/list_print_run.h"

#include "device/device_mode.h"
#include "platform/errors.h"
#include "print/dialog/printer_box.h"
#include "print/print_form.h"
#include "print/progress_window.h"

#include <QDialog>
#include <QLabel>
#include <QList>

#include <algorithm>

namespace nm {

ListPrintResult RunListPrint(QDialog& dialog, bool& running, const ListPrintRun& run,
                             const std::function<std::unique_ptr<TFrmQr0>()>& build,
                             const std::function<void(TFrmQr0&)>& print) {
    const DeviceMode printer = ProgramDeviceMode();
    auto progress = std::make_unique<TFrmPMsg2>(printer.printerName, &dialog);
    progress->setWindowTitle(run.preview ? QStringLiteral("ﾌﾟﾚﾋﾞｭｰ準備中...") : QStringLiteral("印刷中..."));
    progress->PrtForm = nullptr;
    progress->LName->setText(run.progressName);

    // The dialog stays on screen under the progress window (hiding a modal
    // dialog would end it); its controls take no input during the run.
    QList<QWidget*> paused;
    // Only widgets enabled now are paused, so ones already disabled stay disabled afterwards.
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isEnabled()) paused << w;
    for (QWidget* w : paused) w->setEnabled(false);
    running = true;
    FrmPMsg2 = progress.get();
    progress->show();
    progress->repaint();

    ListPrintResult result{kRunActive, {}};
    {
        // The form is destroyed at the end of this block, before the progress window is.
        std::unique_ptr<TFrmQr0> form;
        try {
            form = build();
            progress->PrtForm = form.get();
            const PrintPageRange pages = ProgramPageRange();
            form->Qr0_PrinterSettings_FirstPage = pages.fromPage;
            form->Qr0_PrinterSettings_LastPage = pages.toPage;
            // A copies count of 0 or less prints once.
            form->Copies = std::max(1, pages.copies);
            form->PrevFlg = run.preview;
            form->JobTitle = run.jobTitle;
            form->PrinterName = printer.printerName;
            form->PdfFileName = run.pdfFile;
            print(*form);
            result.tag = form->Tag;
        } catch (const Error& e) {
            result.error = e.message();
        }
    }
    // The page range is cleared after every run, failed ones included.
    ProgramPageRange() = {};
    FrmPMsg2 = nullptr;
    progress.reset();
    running = false;
    for (QWidget* w : paused) w->setEnabled(true);
    return result;
}

}  // namespace nm
