// The main window's preview and print: the layout written to the
// designer's own scratch file, read back by the print engine's reader in
// its designer mode and rendered by the designer's print form.
#include "designer/editing/surface_editor.h"
#include "designer/files/designer_folder.h"
#include "designer/files/file_dialogs.h"
#include "designer/page/page_dialog.h"
#include "designer/preview/designer_print_form.h"
#include "designer/window/main_window.h"
#include "designer/window/wait_cursor.h"
#include "layoutfile/layout_reader.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

namespace nm::designer {

void TForm1::ConnectPrintCommands() {
    ChoosePdfFile = [](QWidget* parent, const QString& proposed) {
        return QFileDialog::getSaveFileName(parent, QString(), proposed, QStringLiteral("PDF (*.pdf)"));
    };
    for (const char* name : {"Print1", "SpPre"}) actions_.value(QLatin1String(name))->setEnabled(true);
    connect(actions_.value(QStringLiteral("SpPre")), &QAction::triggered, this, [this] { SpPreClick(); });
    connect(actions_.value(QStringLiteral("Print1")), &QAction::triggered, this, [this] { Print1Click(); });
}

void TForm1::SpPreClick() { RunLayoutPrint(true); }

void TForm1::Print1Click() {
    DeviceMode mode = Printer;
    mode.copies = 1;
    // The print dialog asks for the PDF printer's file itself; the print
    // writes the file it shows.
    mode.pdfFile = PdfFileProposal();
    if (!FrmPage->EditPrinterSetup(this, mode)) return;
    Printer = mode;
    RunLayoutPrint(false, mode.printerName.isEmpty() ? mode.pdfFile : QString());
}

QString TForm1::PdfFileProposal() const {
    // LayoutFolder is the open file's folder once a file is named.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return ProposedPdfFile(CaptionName(), documents, LayoutFolder);
}

void TForm1::RunLayoutPrint(bool preview, QString pdfFile) {
    // The job's title: the caption from its tenth character on.
    const QString title = CaptionName();
    // A print to the PDF printer that no print dialog named a file for (the
    // preview's print button) asks for one.
    if (!preview && Printer.printerName.isEmpty() && pdfFile.isEmpty()) {
        pdfFile = ChoosePdfFile(this, PdfFileProposal());
        if (pdfFile.isEmpty()) return;
    }
    bool printAgain = false;
    {
        WaitCursor wait;
        HookPause pause(*editor_);
        const QString path = DesignerFile(kPreviewLayoutFile);
        // The scratch layout and the recorded pages go after every run, also
        // after an error.
        struct Remove {
            QStringList paths;
            ~Remove() {
                for (const QString& p : paths) QFile::remove(p);
            }
        } remove{{path, DesignerFile(kPreviewPagesFile)}};
        if (!WriteLayoutTo(path)) return;
        QCoreApplication::processEvents();
        TFrmQr2 form;
        form.JobTitle = title;
        form.PageFileName = DesignerFile(kPreviewPagesFile);
        form.PrevFlg = preview;
        form.PrinterName = Printer.printerName;
        form.PdfFileName = pdfFile;
        LayoutLoadContext context;
        context.designer = true;
        context.samples = SampleSettingsOf(Page, RepKind);
        QString error;
        try {
            if (!FileLoadPro(form, path, context, &error)) {
                showError(error);
                return;
            }
            form.PrintMyReport();
        } catch (const Error& e) {
            showError(e.message());
            return;
        }
        printAgain = form.Tag == kRunPrintAgain;
        QCoreApplication::processEvents();
    }
    if (printAgain) RunLayoutPrint(false);
}

}  // namespace nm::designer
