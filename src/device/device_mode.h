// The printer's device mode: the printer the prints go to, the paper it is
// set to, its orientation and the number of copies. The print dialog's
// printer set-up edits it, the layout readers force the orientation a
// layout asks for on it, and a print job is opened from it.
#pragma once

#include "device/paper_sizes.h"

#include <QSizeF>
#include <QString>

#include <vector>

class QPrinter;

namespace nm {

struct DeviceMode {
    QString printerName;         // empty: the built-in PDF printer
    int paperNumber = kPaperA4;  // the printer's paper
    bool landscape = false;
    int copies = 1;
    QString pdfFile;  // the built-in PDF printer's output file as the print dialog shows it
};

// A paper a printer offers, by the name it shows and its paper number.
struct PrinterPaper {
    QString name;
    int number = 0;
};

// The device mode of `printerName` as the print service sets it up: its
// default paper and orientation, one copy. An empty or unknown name gives
// the built-in PDF printer on A4 portrait.
DeviceMode DefaultDeviceMode(const QString& printerName);
// The papers the printer offers; the built-in PDF printer offers A3, A4,
// B4 and B5.
std::vector<PrinterPaper> PrinterPapers(const QString& printerName);
// The page the printer reports in its orientation, in millimetres (A4 for
// a paper without a size of its own).
QSizeF ReportedPage(const DeviceMode& mode);

// The orientation a layout prints in. `layoutLandscape` is the layout's
// own; `followPrinter` takes the printer's orientation instead. A printer
// in landscape whose page is narrower than high, or in portrait whose page
// is already wider than high, prints portrait. A landscape result is set on
// the printer's device mode.
bool ForceOrientation(bool layoutLandscape, bool followPrinter, DeviceMode& printer);

// The printer object of the running program: one device mode from the
// first print to the end of the program, read by every print dialog when it
// opens and changed by its paper box and printer set-up. Starts on the first
// installed printer's own set-up (the built-in PDF printer when none).
DeviceMode& ProgramDeviceMode();

// The page range and copies that the main window's printer set-up chose;
// they hold until the end of the next run, which sets them back to all
// pages and one copy.
struct PrintPageRange {
    int fromPage = 0, toPage = 0;  // 0 open
    int copies = 1;
};
PrintPageRange& ProgramPageRange();

// The device mode as a QPrinter holds it, and back (the printer set-up
// dialog edits a QPrinter, the PDF printer's output file included).
void ApplyDeviceMode(QPrinter& printer, const DeviceMode& mode);
DeviceMode DeviceModeOf(const QPrinter& printer, const DeviceMode& before);

}  // namespace nm
