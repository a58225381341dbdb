// The estimate window's Excel export command; see excel_wiring.h.
#include "shell/wiring/excel_wiring.h"

#include "app/data_module.h"
#include "app/exchange/estimate_export.h"
#include "editor/files/save_commands.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "excel/excel_export_dialog.h"
#include "platform/settings/registry_settings.h"
#include "shell/wiring/exchange_wiring.h"

namespace nm {

// Needs only the global data module and the window: its Name serves as the estimate number, its
// title as the caption, and M7expexl.dat in the work folder as the dialog's settings file.
ExcelExportSource excelSourceOf(TFrmMis& w) {
    ExcelExportSource source;
    source.dbm = FrmDbm;
    source.misNo = w.Name();
    source.caption = w.windowTitle();
    source.settingsPath = GetAliasPath(QStringLiteral("NMRAINI8")) + QStringLiteral("M7expexl.dat");
    source.hinUB = RegSettings::HinUBFlg();
    // The date is taken from what the cover boxes show (era, year, month, day), read by box name,
    // not from the header table's fields.
    const ShownHeaderTexts shown = shownHeaderTextsOf(w);
    source.date = {shown.era, shown.year, shown.month, shown.day};
    TFrmMis* window = &w;
    // The callback keeps a pointer to the window and refreshes the item table only while it is
    // open.
    source.itemsChanged = [window] {
        if (window->TblKbn.Active()) window->TblKbn.Refresh();
    };
    return source;
}

void N16Click(TFrmMis& w) {
    // Pending edits are posted first so the dialog reads what the window shows.
    postPendingEdits(w);
    TFrExpExl dialog(excelSourceOf(w), {}, {}, &w);
    dialog.exec();
}

void registerExcelCommands() {
    estimateCommands().add(QStringLiteral("N16Click"), [](TFrmMis& w, const QString&) { N16Click(w); });
}

}  // namespace nm
