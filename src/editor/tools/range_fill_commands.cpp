// The range inputs and name tools of the estimate window; see
// range_fill_commands.h.
#include "editor/tools/range_fill_commands.h"

#include "app/data_module.h"
#include "editor/lines/editor_undo.h"
#include "editor/tools/window_bulk_edit.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/tool_host.h"
#include "editortools/lines/name_replace_dialog.h"
#include "editortools/lines/name_search_dialog.h"
#include "editortools/lines/range_fill_dialogs.h"
#include "platform/errors.h"

#include <QLabel>
#include <QTreeWidget>

namespace nm {

namespace {

RangeToolTarget targetOf(ToolHost& w, WindowBulkEdit& host) {
    // The target bundles the database, the estimate, the shown item, its line count and the
    // bulk-edit host; the host is held by reference, so it must outlive the dialog.
    return RangeToolTarget{DataModule().DbIni, w.Name(), w.ShownItem(), w.DsrMei.RowCount(), host, [&w] {
                               // After the dialog changes lines, this callback reads them again,
                               // resyncs the grid and clears the row selection.
                               w.TblMei.Refresh();
                               w.DsrMei.Resync();
                               w.DBGrd1->ClearSelectedRows();
                           }};
}

class WindowNameSearch : public NameSearchHost {
public:
    explicit WindowNameSearch(ToolHost& w) : w_(w) {}

    LinePlace currentLine() override {
        if (w_.TblMei.IsEmpty()) return {w_.ShownItem(), 0};
        return {w_.ShownItem(), w_.TblMei.FieldByName("fGyoNo").AsInteger()};
    }
    void showLine(LinePlace line) override {
        if (line.kouNo != w_.ShownItem()) {
            // Selecting the node normally switches the shown item; SetMeisai runs only when it did
            // not.
            w_.Tree1->setCurrentItem(w_.nodeOfItem(line.kouNo));
            if (line.kouNo != w_.ShownItem()) w_.SetMeisai(line.kouNo);
        }
        // The grid is resynced only when the line is found; the selection is reset and the current
        // row selected either way.
        if (w_.TblMei.Locate(QStringLiteral("fMisNo;fKouNo;fGyoNo"), {w_.Name(), line.kouNo, line.gyoNo}))
            w_.DsrMei.Resync();
        w_.DBGrd1->ClearSelectedRows();
        w_.DBGrd1->SelectCurrentRow(true);
    }
    void clearSelectedRows() override { w_.DBGrd1->ClearSelectedRows(); }
    void setControlsEnabled(bool enabled) override {
        if (enabled)
            w_.DsrMei.EnableControls();
        else
            w_.DsrMei.DisableControls();
    }

private:
    ToolHost& w_;
};

}  // namespace

void MnEdHatClick(ToolHost& w) {
    // Declared before the dialog, so it is destroyed after it and the target's reference stays
    // valid while the dialog runs.
    WindowBulkEdit host(w);
    TFrEdHat dialog(w.hostWidget(), targetOf(w, host), DataModule());
    dialog.exec();
}

void MnEdTanStrClick(ToolHost& w) {
    WindowBulkEdit host(w);
    TFrEdTanStr dialog(w.hostWidget(), targetOf(w, host), DataModule());
    dialog.exec();
}

void MnHinHenClick(ToolHost& w) {
    WindowBulkEdit host(w);
    TFrHinHen1 dialog(w.hostWidget(), targetOf(w, host));
    dialog.exec();
}

void MnHinFndClick(ToolHost& w) {
    // As above, the search host outlives the dialog that holds it.
    WindowNameSearch host(w);
    TFrHinFnd dialog(w.hostWidget(), DataModule().DbIni, w.Name(), host);
    dialog.exec();
}

void registerRangeFillCommands() {
    EstimateCommands& c = estimateCommands();
    c.addOn<ToolHost>(QStringLiteral("MnEdHatClick"), [](ToolHost& w, const QString&) { MnEdHatClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnEdTanStrClick"), [](ToolHost& w, const QString&) { MnEdTanStrClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnHinHenClick"), [](ToolHost& w, const QString&) { MnHinHenClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnHinFndClick"), [](ToolHost& w, const QString&) { MnHinFndClick(w); });
}

}  // namespace nm
