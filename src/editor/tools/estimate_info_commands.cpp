// The amount summary and layout commands; see estimate_info_commands.h.
#include "editor/tools/estimate_info_commands.h"

#include "app/amounts/amount_summary.h"
#include "app/data_module.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/tool_host.h"
#include "editortools/header/amount_summary_dialog.h"
#include "editortools/header/layout_choice_dialog.h"

#include <QLabel>

namespace nm {

namespace {

// fBunMei1 .. fBunMei4 of the settings; empty when unset.
std::array<QString, 4> expenseClassNames() {
    // With no data module, or a settings table that is inactive or has no row, all four names stay
    // empty, so the summary still opens but shows no class names.
    std::array<QString, 4> names;
    if (!FrmDbm) return names;
    db::Table& drv = FrmDbm->TblDrv;
    if (!drv.Active() || drv.IsEmpty()) return names;
    for (int i = 0; i < 4; ++i)
        if (db::Field* f = drv.FindField(QStringLiteral("fBunMei%1").arg(i + 1))) names[static_cast<size_t>(i)] = f->AsString();
    return names;
}

}  // namespace

void K6Click(ToolHost& w) {
    // Without a header row there are no totals to summarise, so no dialog opens.
    if (!w.TblKen.Active() || w.TblKen.IsEmpty()) return;
    TFrmKinH dialog(AmountSummaryRows(ReadEstimateAmounts(w.TblKen), expenseClassNames(), w.state().mKinha), w.hostWidget());
    dialog.exec();
}

void MnLayoutClick(ToolHost& w) {
    // Needs the item label and a TblKbn row keyed by the estimate name and the shown item; FindKey
    // also leaves TblKbn positioned on that row, which is the table handed to TFrmLay.
    if (!w.LKouNo || !w.TblKbn.Active() || !w.TblKbn.FindKey({w.Name(), w.ShownItem()})) return;
    TFrmLay dialog(w.TblKbn, w.LKouName ? w.LKouName->text() : QString(), w.hostWidget());
    if (dialog.exec() != QDialog::Accepted) return;
    // The detail headings are rebuilt only after OK, so Cancel leaves the grid as it was.
    w.SetMeisaiHeader();
}

void registerEstimateInfoCommands() {
    EstimateCommands& c = estimateCommands();
    c.addOn<ToolHost>(QStringLiteral("K6Click"), [](ToolHost& w, const QString&) { K6Click(w); });
    c.addOn<ToolHost>(QStringLiteral("MnLayoutClick"), [](ToolHost& w, const QString&) { MnLayoutClick(w); });
}

}  // namespace nm
