// Handlers of the hidden diagnostic items.
#include "shell/tableviewer/diagnostic_commands.h"

#include "app/data_module.h"
#include "app/maintenance/diagnostic_links.h"
#include "app/startup_checks.h"
#include "platform/messages.h"
#include "shell/tableviewer/table_viewer.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <memory>

namespace nm {

namespace {

// Finds the estimate window behind the MDI area's active sub-window. It answers null when there is
// no main window, no active sub-window, or a widget that is not an EstimateDiagnostics, and each
// handler below then does nothing.
EstimateDiagnostics* activeEstimateDiagnostics(TFrmMain* main) {
    if (!main) return nullptr;
    QMdiSubWindow* sub = main->mdiArea()->currentSubWindow();
    return sub ? dynamic_cast<EstimateDiagnostics*>(sub->widget()) : nullptr;
}

// Nothing happens before the data module exists. The viewer runs modally through exec() and is
// freed on return, and its destructor closes both tables. A twin item names the same table for the
// lower grid; otherwise the lower grid stays closed.
void showTables(TFrmMain* main, const DiagnosticTableItem& item) {
    if (!FrmDbm) return;
    auto viewer = std::make_unique<TFrDbMei>(FrmDbm->DbIni, main);
    const QString table = QString::fromLatin1(item.table);
    viewer->OpenTables(table, item.twin ? table : QString());
    viewer->exec();
}

}  // namespace

// Built once, on the first call. Each component gives the handler name "<component>Click", so
// "KBN1" becomes "KBN1Click", which shows M10KBN.DB in both grids.
const std::vector<DiagnosticTableItem>& diagnosticTableItems() {
    static const std::vector<DiagnosticTableItem> items = {
        {"KEN1", "M10KENMEI.DB", false},  {"KBN1", "M10KBN.DB", true},      {"MEI1", "M9MEISAI.DB", true},
        {"MeiLog1", "M10MisLog.DB", false}, {"WKen1", "M10WKEN.DB", false}, {"WMEI1", "M9WMEI.DB", false},
        {"GRD1", "M7grid.DB", false},     {"Mem1", "M9Memo.DB", false},    {"REP1", "M10RepName.DB", false},
        {"PMei1", "M10PrtMei.DB", false}, {"KMei1", "P3MEISAI.DB", false}, {"WGtoN1", "M10WGtoN.DB", false},
    };
    return items;
}

QStringList currentPrinterLines() {
    const QStringList printers = availablePrinters();
    QString current = QPrinterInfo::defaultPrinter().printerName();
    // The last entry of availablePrinters() is taken without a check, so that list must not be
    // empty here.
    if (current.isEmpty() || !printers.contains(current)) current = printers.last();  // the built-in PDF printer
    // The index is sent as decimal text; the second printer of the list gives "1".
    return {current, QString::number(printers.indexOf(current))};
}

void registerDiagnosticCommands(CommandRegister& commands) {
    // Each item is captured by value, so every lambda keeps its own table item after the loop
    // ends.
    for (const DiagnosticTableItem& item : diagnosticTableItems())
        commands.add(QString::fromLatin1(item.component) + QStringLiteral("Click"),
                     [item](const CommandContext& c) { showTables(c.main, item); });
    // The four handlers below act only when activeEstimateDiagnostics finds an estimate window,
    // except N21, which depends only on the material guide being present.
    commands.add(QStringLiteral("N19Click"), [](const CommandContext& c) {
        if (EstimateDiagnostics* mis = activeEstimateDiagnostics(c.main)) mis->hideSummaryColumns(hiddenSummaryColumns());
    });
    commands.add(QStringLiteral("N21Click"), [](const CommandContext&) {
        if (MaterialGuideDiagnostics* guide = materialGuideDiagnostics()) guide->fitCodeLabels();
    });
    commands.add(QStringLiteral("N22Click"), [](const CommandContext& c) {
        if (EstimateDiagnostics* mis = activeEstimateDiagnostics(c.main)) mis->appendHeaderMemoLines(currentPrinterLines());
    });
    commands.add(QStringLiteral("N26Click"), [](const CommandContext& c) {
        if (EstimateDiagnostics* mis = activeEstimateDiagnostics(c.main))
            showMessage(mis->editMeiFlg() ? QStringLiteral("修正") : QStringLiteral("未修正"));
    });
}

}  // namespace nm
