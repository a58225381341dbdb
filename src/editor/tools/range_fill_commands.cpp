// The range inputs and name tools of the estimate window; see
// range_fill_commands.h.
#include "editor/tools/range_fill_commands.h"

#include "app/data_module.h"
#include "editor/lines/editor_undo.h"
#include "editor/tools/window_bulk_edit.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "editortools/lines/name_replace_dialog.h"
#include "editortools/lines/name_search_dialog.h"
#include "editortools/lines/range_fill_dialogs.h"
#include "platform/errors.h"

#include <QLabel>
#include <QTreeWidget>

namespace nm {

namespace {

RangeToolTarget targetOf(TFrmMis& w, WindowBulkEdit& host) {
    return RangeToolTarget{DataModule().DbIni, w.Name(), w.ShownItem(), w.DsrMei.RowCount(), host, [&w] {
                               w.TblMei.Refresh();
                               w.DsrMei.Resync();
                               w.DBGrd1->ClearSelectedRows();
                           }};
}

class WindowNameSearch : public NameSearchHost {
public:
    explicit WindowNameSearch(TFrmMis& w) : w_(w) {}

    LinePlace currentLine() override {
        if (w_.TblMei.IsEmpty()) return {w_.ShownItem(), 0};
        return {w_.ShownItem(), w_.TblMei.FieldByName("fGyoNo").AsInteger()};
    }
    void showLine(LinePlace line) override {
        if (line.kouNo != w_.ShownItem()) {
            w_.Tree1->setCurrentItem(w_.nodeOfItem(line.kouNo));
            if (line.kouNo != w_.ShownItem()) w_.SetMeisai(line.kouNo);
        }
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
    TFrmMis& w_;
};

}  // namespace

void MnEdHatClick(TFrmMis& w) {
    WindowBulkEdit host(w);
    TFrEdHat dialog(&w, targetOf(w, host), DataModule());
    dialog.exec();
}

void MnEdTanStrClick(TFrmMis& w) {
    WindowBulkEdit host(w);
    TFrEdTanStr dialog(&w, targetOf(w, host), DataModule());
    dialog.exec();
}

void MnHinHenClick(TFrmMis& w) {
    WindowBulkEdit host(w);
    TFrHinHen1 dialog(&w, targetOf(w, host));
    dialog.exec();
}

void MnHinFndClick(TFrmMis& w) {
    WindowNameSearch host(w);
    TFrHinFnd dialog(&w, DataModule().DbIni, w.Name(), host);
    dialog.exec();
}

void registerRangeFillCommands() {
    EstimateCommands& c = estimateCommands();
    c.add(QStringLiteral("MnEdHatClick"), [](TFrmMis& w, const QString&) { MnEdHatClick(w); });
    c.add(QStringLiteral("MnEdTanStrClick"), [](TFrmMis& w, const QString&) { MnEdTanStrClick(w); });
    c.add(QStringLiteral("MnHinHenClick"), [](TFrmMis& w, const QString&) { MnHinHenClick(w); });
    c.add(QStringLiteral("MnHinFndClick"), [](TFrmMis& w, const QString&) { MnHinFndClick(w); });
}

}  // namespace nm
