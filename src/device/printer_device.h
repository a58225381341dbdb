// The printer as a drawing device: a printer of the system's print service,
// or the built-in PDF printer (a PDF file) where none is installed or none
// is chosen. The device reports the printer's real resolution and the
// physical offset of its printable area; positions drawn are measured from
// that area, as on a printer's canvas.
#pragma once

#include "device/painter_device.h"
#include "device/paper_sizes.h"

#include <QPainter>
#include <QPrinter>
#include <QString>

#include <memory>

namespace nm {

struct PrintJobSetup {
    QString printerName;  // empty: the built-in PDF printer
    QString pdfFile;      // output of the PDF printer
    int paperNumber = kPaperA4;
    int paperWidth = 0;   // 0.1 mm, a user size only
    int paperLength = 0;  // 0.1 mm, a user size only
    bool landscape = false;
    int resolution = 600;  // pixels per inch of the PDF printer
    int copies = 1;
    QString documentName;
};

class PrinterDevice : public PainterDevice {
public:
    // Opens a job; on failure returns null and sets `error` to the message
    // for the user. An unknown paper number keeps the printer's own paper
    // (logged); a user size that is not positive is refused.
    static std::unique_ptr<PrinterDevice> Begin(const PrintJobSetup& setup, QString* error);
    ~PrinterDevice() override;

    void NewPage();
    // Ends the job; false when the printer reported a failure.
    bool End();
    void Abort();
    QPrinter& Printer() { return printer_; }
    // True when the printer itself makes the copies asked for; otherwise
    // (the PDF printer) the pages are to be drawn once per copy.
    bool MakesCopies() const;
    // The painter of the job, for drawings that paint themselves (a chart).
    QPainter& Painter() { return painter_; }

private:
    PrinterDevice() : printer_(QPrinter::HighResolution) {}
    QPrinter printer_;
    QPainter painter_;
};

// The printers of the print service; the built-in PDF printer is always
// there besides them.
QStringList InstalledPrinterNames();

}  // namespace nm
