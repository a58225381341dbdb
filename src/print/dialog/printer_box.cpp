// The printer box and the printer set-up.
#include "print/dialog/printer_box.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>

namespace nm {

PrinterBox::PrinterBox(bool captions, QWidget* parent) : QGroupBox(QStringLiteral("プリンタ"), parent) {
    setObjectName(QStringLiteral("GroupBox3"));
    LPrtName = new QLabel;
    LPrtName->setObjectName(QStringLiteral("LPrtName"));
    cPName = new QComboBox;
    cPName->setObjectName(QStringLiteral("cPName"));
    cPName->setEditable(false);
    auto* grid = new QGridLayout(this);
    if (captions) {
        auto* label7 = new QLabel(QStringLiteral("プリンタ名"));
        label7->setObjectName(QStringLiteral("Label7"));
        auto* label2 = new QLabel(QStringLiteral("用紙サイズ"));
        label2->setObjectName(QStringLiteral("Label2"));
        grid->addWidget(label7, 0, 0);
        grid->addWidget(LPrtName, 0, 1);
        grid->addWidget(label2, 1, 0);
        grid->addWidget(cPName, 1, 1);
        grid->setColumnStretch(1, 1);
    } else {
        grid->addWidget(LPrtName, 0, 0);
        grid->addWidget(cPName, 1, 0);
    }
}

void PrinterBox::FillPrinterInfo(const DeviceMode& mode) {
    // An empty printer name means the built-in PDF printer, so the label shows "PDF".
    LPrtName->setText(mode.printerName.isEmpty() ? QStringLiteral("PDF") : mode.printerName);
    // The blocker keeps clear, addItem and setCurrentIndex from firing the combo's change signals
    // while the list is rebuilt.
    const QSignalBlocker quiet(cPName);
    cPName->clear();
    for (const PrinterPaper& paper : PrinterPapers(mode.printerName)) cPName->addItem(paper.name, paper.number);
    // findData gives -1 when the printer lacks the mode's paper, and that leaves nothing selected.
    cPName->setCurrentIndex(cPName->findData(mode.paperNumber));
}

int PrinterBox::SelectedPaper() const {
    // With no selection, currentData would be invalid, so 0 is returned instead.
    return cPName->currentIndex() >= 0 ? cPName->currentData().toInt() : 0;
}

// The choice is copied into a QPrinter first, so the dialog opens on the current printer, range
// and pages. It is written back only after Accept.
bool RunPrinterSetup(QWidget* parent, PrinterSetupChoice& choice) {
    QPrinter printer(QPrinter::HighResolution);
    ApplyDeviceMode(printer, choice.printer);
    printer.setPrintRange(choice.allPages ? QPrinter::AllPages : QPrinter::PageRange);
    printer.setFromTo(choice.fromPage, choice.toPage);
    QPrintDialog dialog(&printer, parent);
    // Page numbers from 0 to 9999 are accepted, and the page-range option is switched on so the
    // user can enter one.
    dialog.setMinMax(0, 9999);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted) return false;
    choice.printer = DeviceModeOf(printer, choice.printer);
    // Any range other than a page range, such as the current page or a selection, counts as all
    // pages.
    choice.allPages = printer.printRange() != QPrinter::PageRange;
    choice.fromPage = printer.fromPage();
    choice.toPage = printer.toPage();
    return true;
}

bool EditProgramPrinter(const std::function<bool(PrinterSetupChoice&)>& edit) {
    // The program's page range is reset before the set-up is shown, so it stays reset even when
    // the user cancels.
    ProgramPageRange() = {};
    PrinterSetupChoice choice{ProgramDeviceMode(), true, 0, 0};
    choice.printer.copies = 1;
    if (!edit(choice)) return false;
    ProgramDeviceMode() = choice.printer;
    // All pages is stored as 0 to 0. Copies are at least 1; for example, pages 3 to 5 with 2
    // copies are stored as {3, 5, 2}.
    ProgramPageRange() = {choice.allPages ? 0 : choice.fromPage, choice.allPages ? 0 : choice.toPage,
                          std::max(1, choice.printer.copies)};
    return true;
}

}  // namespace nm
