// The print-overflow editor opened on the estimate window.
#include "editor/lines/print_overflow_command.h"

#include "app/data_module.h"
#include "controls/nm_grid.h"
#include "editor/window/faces/line_host.h"
#include "editortools/print_overflow/print_overflow_dialog.h"

#include <QLabel>
#include <QTreeWidget>

namespace nm {

void ShowLineInWindow(LineHost& w, int kouNo, int gyoNo) {
    if (kouNo != w.ShownItem()) w.Tree1->setCurrentItem(w.nodeOfItem(kouNo));
    if (w.TblMei.Locate(QStringLiteral("fMisNo;fKouNo;fGyoNo"), {w.Name(), kouNo, gyoNo}))
        w.DsrMei.Resync();
    w.DBGrd1->ClearSelectedRows();
    w.DBGrd1->SelectCurrentRow(true);
}

void MnPrtOverClick(LineHost& w) {
    TFrPrtOver dialog(*FrmDbm, w.hostWidget());
    dialog.SetEditKoumoku(w.Name());
    dialog.OnShowLine = [&w](int kouNo, int gyoNo) { ShowLineInWindow(w, kouNo, gyoNo); };
    // A line written back is a change of the estimate: its rows are read
    // again (the source's kept rows would show the old text) and closing
    // asks to save.
    dialog.OnLineWritten = [&w] {
        w.TblMei.Refresh();
        w.DsrMei.DataSetChanged();
        w.state().EditMeiFlg = true;
        w.state().SaveFlg = true;
    };
    dialog.exec();
}

}  // namespace nm
