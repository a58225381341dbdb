// Commands that open editing tools or act on the window; see tool_commands.h.
#include "editor/tools/tool_commands.h"

#include "app/calc/calc_support.h"
#include "app/calc/lines/line_amounts.h"
#include "app/calc/totals/range_totals.h"
#include "app/data_module.h"
#include "editor/lines/line_item_services.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/tool_host.h"
#include "editor/window/main_window_port.h"
#include "editor/window/window_estimate_context.h"
#include "editortools/lines/quantity_total_dialog.h"
#include "editortools/lines/range_dialog.h"
#include "platform/errors.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace nm {

namespace {

// A window without the named item reads as unticked, so callers need no null check of their own.
bool menuChecked(ToolHost& w, const char* item) {
    QAction* a = w.menuItem(QLatin1String(item));
    return a && a->isChecked();
}

// An empty line table gives 0 instead of reading a field of no row; the range and quantity dialogs
// take this as the current line.
int gyoNoOf(ToolHost& w) { return w.TblMei.IsEmpty() ? 0 : w.TblMei.FieldByName("fGyoNo").AsInteger(); }

// The grid follows the line table again when the scope ends, also after an
// error.
class GridHeld {
public:
    // Repainting of the grid is switched off for the guard's whole life, so the rows selected one
    // by one below are drawn once, when the guard ends.
    explicit GridHeld(ToolHost& w) : w_(w) { w_.DBGrd1->setUpdatesEnabled(false); }
    ~GridHeld() { w_.DBGrd1->setUpdatesEnabled(true); }
    // Not copyable: a copy's destructor would turn repainting back on while the original still
    // holds the grid.
    GridHeld(const GridHeld&) = delete;
    GridHeld& operator=(const GridHeld&) = delete;

private:
    ToolHost& w_;
};

}  // namespace

void MnHani2Click(ToolHost& w) {
    // Both checks return without a dialog: while a line is edited, or in entry mode where
    // applyGridMode leaves dgRowSelect off, the menu does nothing.
    if (w.TblMei.State() != db::DataSetState::Browse) return;
    if (!(w.DBGrd1->Options() & dgRowSelect)) return;
    TDataSource& lines = w.DsrMei;
    const int count = lines.RowCount();
    TFrmHani1 dialog(w.hostWidget(), gyoNoOf(w), count);
    dialog.Label1->setText(QStringLiteral("選択範囲"));
    dialog.SetMaxGyo(count);
    dialog.Edit1->setText(QStringLiteral("1"));
    dialog.Edit2->setText(QString::number(count));
    if (dialog.exec() != QDialog::Accepted) return;
    // Text that is not a number reads as 0; a "from" of 0 selects from the first line, a "to" of 0
    // selects none.
    const int from = dialog.Edit1->text().trimmed().toInt();
    const int to = dialog.Edit2->text().trimmed().toInt();
    // Clearing before the loop leaves only the lines of the new range selected, not the old
    // selection as well.
    w.DBGrd1->ClearSelectedRows();
    GridHeld held(w);
    for (int row = 0; row < count; ++row) {
        const int gyoNo = lines.FieldValue(row, QStringLiteral("fGyoNo")).toInt();
        if (gyoNo > to) break;
        if (gyoNo < from) continue;
        // Each line in the range becomes the current row before it is selected, so the cursor ends
        // on the last line of the range.
        lines.MoveTo(row);
        w.DBGrd1->SelectCurrentRow(true);
    }
}

void MnSuSumClick(ToolHost& w) {
    const bool editing = w.TblMei.State() == db::DataSetState::Edit;
    // While a line is edited, the range ends before that line; otherwise it ends before the insert
    // position InsGyoNo.
    const int current = editing ? gyoNoOf(w) : w.state().InsGyoNo;
    TFrmHani0::SetMaxGyo(w.DsrMei.RowCount());
    const ItemLines item{DataModule().DbIni, w.Name(), w.ShownItem()};
    // The dialog hands its total back through this callback: a browsing table is put into edit
    // first, so the total can be written into fMSu of the current line, and the grid is told of
    // the change.
    TFrmHani5 dialog(w.hostWidget(), item, gyoNoOf(w), [&w](double total) {
        if (w.TblMei.State() == db::DataSetState::Browse) w.DsrMei.Edit();
        SetNum(w.TblMei, "fMSu", total);
        w.DsrMei.RecordChanged();
    });
    dialog.Edit1->setText(QStringLiteral("1"));
    dialog.Edit2->setText(QString::number(current - 1));
    dialog.exec();
}

void MnFukClick(ToolHost& w) {
    QAction* item = w.menuItem(QStringLiteral("MnFuk"));
    if (!item) return;
    // The tick is turned over first, because SetFukuGridTitle below reads MnFuk to choose the
    // titles.
    item->setChecked(!item->isChecked());
    mainWindowPort().setButtonDown(QStringLiteral("SpFuku"), item->isChecked());
    w.SetFukuGridTitle();
}

void MnKakeClick(ToolHost& w) {
    // The row is put into edit before the choice, so the chosen column can be written into the
    // current line.
    if (w.TblMei.State() == db::DataSetState::Browse) w.DsrMei.Edit();
    // A result of 0 from the choice stops here, and nothing else in the line is changed.
    if (SelectKakeKuInWindow(w) == 0) return;
    if (!menuChecked(w, "MnFuEdit") || w.TblMei.FieldByName("fGyoKu").AsInteger() != kKindComposite) return;
    FukuTanSet(DataModule(), estimateContextOf(w), w.Name(), w.TblMei, 0);
    // Tells the grid that the current line changed after its composite prices were set again.
    w.DsrMei.RecordChanged();
}

void registerToolCommands() {
    EstimateCommands& c = estimateCommands();
    // addOn hands each handler the window's ToolHost face; the sender name is not used by these
    // four commands.
    c.addOn<ToolHost>(QStringLiteral("MnHani2Click"), [](ToolHost& w, const QString&) { MnHani2Click(w); });
    c.addOn<ToolHost>(QStringLiteral("MnSuSumClick"), [](ToolHost& w, const QString&) { MnSuSumClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnFukClick"), [](ToolHost& w, const QString&) { MnFukClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnKakeClick"), [](ToolHost& w, const QString&) { MnKakeClick(w); });
}

}  // namespace nm
