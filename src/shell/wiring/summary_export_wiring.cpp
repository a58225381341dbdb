// The material summary exports of the estimate window; see
// summary_export_wiring.h.
#include "shell/wiring/summary_export_wiring.h"

#include "app/data_module.h"
#include "editor/summary/material_summary_page.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "exchange/order_export_dialog.h"
#include "exchange/summary_export_dialog.h"
#include "platform/app_paths.h"
#include "shell/wiring/exchange_wiring.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace nm {

// The source keeps a pointer to the window's summary grid, so it is valid only while the window
// lives.
SummaryExportSource summaryExportSourceOf(TFrmMis& w, const QString& settingsPath) {
    SummaryExportSource source;
    source.dbm = FrmDbm;
    source.misNo = w.Name();
    // fMisNo2 is read only when TblKen is open and holds a row; otherwise misNo2 keeps its
    // default.
    if (w.TblKen.Active() && !w.TblKen.IsEmpty()) source.misNo2 = w.TblKen.FieldByName("fMisNo2").AsString();
    source.settingsPath = settingsPath;
    source.grid = &w.SummaryPage->grid();
    // Each label is optional; a missing label leaves its text empty.
    if (w.LKouNo) source.page.kouNo = w.LKouNo->text();
    if (w.LKouName) source.page.kouName = w.LKouName->text();
    const QHeaderView* columns = w.SummaryPage->StrGrd1->horizontalHeader();
    // One width per section of StrGrd1's horizontal header, in section order.
    for (int c = 0; c < columns->count(); ++c) source.page.columnWidths.push_back(columns->sectionSize(c));
    source.shown = shownHeaderTextsOf(w);
    return source;
}

void MnExp2Click(TFrmMis& w) {
    TFrmExp2 dialog(summaryExportSourceOf(w, ProgramDir() + QStringLiteral("ExpHat30.dat")), {}, &w);
    dialog.exec();
}

void MnExp3Click(TFrmMis& w) {
    // On any page other than Tbs4 the command is a no-op, though it stays registered.
    if (w.activePageName() != QLatin1String("Tbs4")) return;
    TFrmExp3 dialog(summaryExportSourceOf(w, GetAliasPath(QStringLiteral("NMRAINI8")) + QStringLiteral("ExpZai50.dat")),
                    {}, &w);
    dialog.exec();
}

void registerSummaryExportCommands() {
    // Both handlers ignore the command's string argument.
    estimateCommands().add(QStringLiteral("MnExp2Click"), [](TFrmMis& w, const QString&) { MnExp2Click(w); });
    estimateCommands().add(QStringLiteral("MnExp3Click"), [](TFrmMis& w, const QString&) { MnExp3Click(w); });
}

}  // namespace nm
