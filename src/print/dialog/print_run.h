// One run of the print dialog's pipeline: an estimate document (with or
// without the construction-item tree), the material summary, the cost
// breakdown or the purchase order, on the
// printer, into the preview or into an image file. The run prepares the
// work tables (item flags, print order, overflow rows), shows the progress
// window, loads the layout into the document's print form, lets it produce
// its pages and, for a run that completed, records the slot and print date
// in the estimate header.
#pragma once

#include "device/device_mode.h"
#include "print/dialog/report_slots.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace nm {

class SummaryGrid;
class TFrmDbm;

// The documents a run produces.
enum class ReportKind { Estimate, MaterialSummary, CostBreakdown, PurchaseOrder };

// The document of the report kind a layout's header and the print dialog's
// opener store as a character ('1' estimate, '2' material summary, '3' cost
// breakdown, '5' purchase order); nothing for a kind no run prints.
std::optional<ReportKind> ReportKindOf(QChar stored);

struct PrintRunRequest {
    QString misNo;
    QString caption;     // the estimate window's caption: job title, image file name
    ReportKind kind = ReportKind::Estimate;
    QString layoutPath;  // the slot's layout file
    int slot = 0;        // 1-10
    bool preview = false;
    PrintOptions options{};
    QColor fuColor = Qt::red, remColor = QColor(0, 0, 128);
    double indentMm = 0;
    QString outputFile;   // the image file (options[kOptOut])
    QString printerName;  // empty: the built-in PDF printer
    // The printer's device mode: its paper serves layouts that name none,
    // the layout forces its orientation on it.
    DeviceMode printer;
    QString pdfFile;      // its output file
    int fromPage = 0, toPage = 0;  // 0 open
    int copies = 1;
    const SummaryGrid* grid = nullptr;  // the material summary's rows (also of the purchase order)
    QString hatText;                    // the purchase order's destination as CbHat shows it
    QString summarisedItems;            // print item 169 of the summary
    QWidget* parent = nullptr;          // owner of the progress window
};

struct PrintRunResult {
    int tag = 0;            // the print form's run state (4: print again)
    bool completed = false;  // ran to its end, neither cancelled nor failed
    QString error;           // the message of a failed run
};

// Runs the document. Only a completed run writes the slot field (fPPatNo,
// fZPatNo, fGPatNo; the purchase order none) and, for an estimate on the
// printer, fPrDate; a cancelled or failed run writes nothing.
PrintRunResult RunPrintDocument(TFrmDbm& dbm, const PrintRunRequest& request);

// True when the estimate has print-overflow rows (M10PrtMei.DB).
bool HasOverflowRows(TFrmDbm& dbm, const QString& misNo);

}  // namespace nm
