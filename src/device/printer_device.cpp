// Print jobs through QPrinter.
#include "device/printer_device.h"

#include "device/device_fonts.h"

#include <QPageLayout>
#include <QPrinterInfo>

namespace nm {

QStringList InstalledPrinterNames() {
    return QPrinterInfo::availablePrinterNames();
}

std::unique_ptr<PrinterDevice> PrinterDevice::Begin(const PrintJobSetup& setup, QString* error) {
    std::unique_ptr<PrinterDevice> device(new PrinterDevice);
    QPrinter& printer = device->printer_;
    // An empty name, or a name the print service does not list, sends the job to a PDF file
    // instead of failing.
    const bool toPdf = setup.printerName.isEmpty() ||
                       !InstalledPrinterNames().contains(setup.printerName);
    if (toPdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setup.pdfFile);
        // A resolution of zero or less falls back to 600 dpi. Full-page mode measures positions
        // from the paper's corner.
        printer.setResolution(setup.resolution > 0 ? setup.resolution : 600);
        printer.setFullPage(true);
    } else {
        printer.setPrinterName(setup.printerName);
    }
    // This check runs before PageSizeForPaper. That function returns none for such a size, which
    // would let the job go on with the printer's own paper instead of refusing it.
    if (setup.paperNumber == kPaperUser && (setup.paperWidth <= 0 || setup.paperLength <= 0)) {
        if (error) *error = QStringLiteral("用紙サイズが正しくありません。");
        return nullptr;
    }
    if (const auto size = PageSizeForPaper(setup.paperNumber, setup.paperWidth, setup.paperLength)) {
        printer.setPageSize(*size);
    } else {
        qCInfo(lcDevice) << "paper number" << setup.paperNumber
                         << "is unknown; printing on the printer's own paper";
    }
    printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!toPdf) printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(setup.documentName);
    // A copy count below one is raised to one.
    printer.setCopyCount(std::max(1, setup.copies));
    if (!device->painter_.begin(&printer)) {
        if (error) *error = QStringLiteral("印刷を開始できません。");
        return nullptr;
    }
    const QPageLayout layout = printer.pageLayout();
    const int dpi = printer.resolution();
    // The offset is the paint rectangle's corner minus the paper's corner. It is zero for the
    // full-page PDF printer. A printable area starting 50 pixels in from the left edge gives an
    // offsetX of 50.
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = printer.fullPage() ? full : layout.paintRectPixels(dpi);
    device->SetPainter(&device->painter_, DeviceCaps{printer.logicalDpiX(), printer.logicalDpiY(),
                                                     paint.left() - full.left(),
                                                     paint.top() - full.top()});
    return device;
}

bool PrinterDevice::MakesCopies() const {
    // Only a native print job can make copies itself, so PDF output always reports false here.
    return printer_.outputFormat() == QPrinter::NativeFormat && printer_.supportsMultipleCopies();
}

PrinterDevice::~PrinterDevice() {
    // A job that was neither ended nor aborted is ended here, so the painter is never destroyed
    // while it is still active.
    if (painter_.isActive()) painter_.end();
}

void PrinterDevice::NewPage() {
    printer_.newPage();
}

bool PrinterDevice::End() {
    return painter_.end();
}

void PrinterDevice::Abort() {
    printer_.abort();
    // The painter is ended only if the abort left it active, so it is never ended twice.
    if (painter_.isActive()) painter_.end();
}

}  // namespace nm
