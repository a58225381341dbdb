// The printer's device mode over QPrinter and the print service.
#include "device/device_mode.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace nm {

namespace {

// These are the papers offered when the printer named is not installed.
constexpr int kBuiltInPapers[] = {kPaperA3, kPaperA4, kPaperB4, kPaperB5};

// An empty name counts as not installed, and that is the case that sends output to a PDF.
bool IsInstalled(const QString& printerName) {
    return !printerName.isEmpty() && QPrinterInfo::availablePrinterNames().contains(printerName);
}

}  // namespace

// An empty or unknown printer gives a default-constructed mode. For an installed printer, its
// default page's Windows paper number replaces paperNumber only when that number is positive.
DeviceMode DefaultDeviceMode(const QString& printerName) {
    DeviceMode mode;
    if (!IsInstalled(printerName)) return mode;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    mode.printerName = printerName;
    const int number = info.defaultPageSize().windowsId();
    if (number > 0) mode.paperNumber = number;
    return mode;
}

// The mode is built once, on the first call, from the first available printer. Every caller gets
// the same object, so changes to it last for the rest of the program.
DeviceMode& ProgramDeviceMode() {
    static DeviceMode mode = [] {
        const QStringList printers = QPrinterInfo::availablePrinterNames();
        return DefaultDeviceMode(printers.isEmpty() ? QString() : printers.first());
    }();
    return mode;
}

PrintPageRange& ProgramPageRange() {
    static PrintPageRange range;
    return range;
}

std::vector<PrinterPaper> PrinterPapers(const QString& printerName) {
    std::vector<PrinterPaper> papers;
    if (!IsInstalled(printerName)) {
        for (int number : kBuiltInPapers) papers.push_back({PageSizeForPaper(number)->name(), number});
        return papers;
    }
    for (const QPageSize& size : QPrinterInfo::printerInfo(printerName).supportedPageSizes())
        if (size.windowsId() > 0) papers.push_back({size.name(), size.windowsId()});
    return papers;
}

// An unknown paper number falls back to 210 × 297 mm. Landscape swaps the sides, so A4 in
// landscape gives 297 × 210.
QSizeF ReportedPage(const DeviceMode& mode) {
    const auto size = PageSizeForPaper(mode.paperNumber);
    QSizeF mm = size ? size->size(QPageSize::Millimeter) : QSizeF(210, 297);
    if (mode.landscape) mm.transpose();
    return mm;
}

// Landscape is dropped when the printer's reported page already runs against it. This only ever
// sets printer.landscape to true. For example, a landscape layout with followPrinter false on a
// portrait A4 printer (210 × 297) hits neither case, so it returns true and sets the printer to
// landscape.
bool ForceOrientation(bool layoutLandscape, bool followPrinter, DeviceMode& printer) {
    bool landscape = followPrinter ? printer.landscape : layoutLandscape;
    const QSizeF page = ReportedPage(printer);
    if (printer.landscape && page.width() < page.height())
        landscape = false;
    else if (!printer.landscape && page.width() > page.height() && landscape)
        landscape = false;
    if (landscape) printer.landscape = true;
    return landscape;
}

void ApplyDeviceMode(QPrinter& printer, const DeviceMode& mode) {
    if (IsInstalled(mode.printerName)) {
        printer.setPrinterName(mode.printerName);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // An empty name would turn the printer back to the native format.
        if (!mode.pdfFile.isEmpty()) printer.setOutputFileName(mode.pdfFile);
    }
    if (const auto size = PageSizeForPaper(mode.paperNumber)) printer.setPageSize(*size);
    printer.setPageOrientation(mode.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A copy count below 1 is printed as 1.
    printer.setCopyCount(std::max(1, mode.copies));
}

// Starts from `before`, so a page size with no Windows paper number keeps the earlier paperNumber.
// PDF output clears the printer name and keeps the file; a native printer clears the file.
DeviceMode DeviceModeOf(const QPrinter& printer, const DeviceMode& before) {
    DeviceMode mode = before;
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    mode.printerName = pdf ? QString() : printer.printerName();
    mode.pdfFile = pdf ? printer.outputFileName() : QString();
    const int number = printer.pageLayout().pageSize().windowsId();
    if (number > 0) mode.paperNumber = number;
    mode.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    mode.copies = std::max(1, printer.copyCount());
    return mode;
}

}  // namespace nm
