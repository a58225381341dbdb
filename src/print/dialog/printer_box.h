// The printer box of the print dialogs ("プリンタ": the printer's name and
// the papers it offers) and the printer set-up, both over a device mode.
// The print dialog of the estimate documents and the master list dialog
// share them.
#pragma once

#include "device/device_mode.h"

#include <QGroupBox>

#include <functional>

class QComboBox;
class QLabel;

namespace nm {

// What the printer set-up edits: the printer's device mode (printer,
// paper, orientation, copies) and the page range.
struct PrinterSetupChoice {
    DeviceMode printer;
    bool allPages = true;
    int fromPage = 0, toPage = 0;
};

class PrinterBox : public QGroupBox {
public:
    // `captions`: the labels "プリンタ名" and "用紙サイズ" before the name
    // and the paper list.
    explicit PrinterBox(bool captions, QWidget* parent = nullptr);

    QLabel* LPrtName;
    QComboBox* cPName;  // the printer's papers in its own order; no free text

    // Shows the printer of `mode` and its papers, the paper of `mode`
    // selected; nothing is selected when the printer offers no such paper.
    void FillPrinterInfo(const DeviceMode& mode);
    // The paper number at the selected position; 0 when none is selected.
    int SelectedPaper() const;
};

// Qt's print dialog over `choice`, page numbers allowed; false when the
// user cancelled (then `choice` is unchanged).
bool RunPrinterSetup(QWidget* parent, PrinterSetupChoice& choice);

// The printer set-up over the program's printer (all pages, one copy):
// what the user chooses becomes the program's printer, and its page range
// and copies the next run's. `edit` shows the set-up; false when cancelled.
bool EditProgramPrinter(const std::function<bool(PrinterSetupChoice&)>& edit);

}  // namespace nm
