// The price commands on the current line; see price_commands.h.
#include "editor/tools/price_commands.h"

#include "app/calc/calc_support.h"
#include "app/calc/totals/range_totals.h"
#include "app/data_module.h"
#include "common/rounding.h"
#include "editor/tools/line_write_back.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/faces/tool_host.h"
#include "editor/window/main_window_port.h"
#include "editor/window/window_estimate_context.h"
#include "editortools/calc/composite_change_dialog.h"
#include "editortools/calc/labour_cost_dialog.h"
#include "editortools/calc/line_value_calculator.h"
#include "editortools/calc/range_calculators.h"
#include "editortools/common/calc_inputs.h"
#include "editortools/lines/range_dialog.h"
#include "platform/errors.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace nm {

namespace {

// Status hints of the unit price column: a price shown as text, a price.
constexpr int kHintPriceText = 39;
constexpr int kHintPrice = 32;

// The fMTan check decides price-side against cost-side fields below: fZai or fZGen, fRouTan or
// fRouGen.
bool priceColumn(ToolHost& w) { return db::SameFieldName(w.selectedGridField(), "fMTan"); }

ItemLines shownItemLines(ToolHost& w) { return {DataModule().DbIni, w.Name(), w.ShownItem()}; }

// An empty line table gives 0 rather than reading fGyoNo from no record.
int currentGyoNo(ToolHost& w) { return w.TblMei.IsEmpty() ? 0 : w.TblMei.FieldByName("fGyoNo").AsInteger(); }

// The number of the line being edited; a line being inserted takes the
// number it will get.
int editedGyoNo(ToolHost& w) {
    // A line in Insert state has no stored fGyoNo yet, so the window's InsGyoNo is used instead.
    return w.TblMei.State() == db::DataSetState::Insert ? w.state().InsGyoNo : currentGyoNo(w);
}

// Only the amount rounding (hasu) and the unit price decimals (tanSyo) of the estimate context are
// passed to the calculators.
ResultRounding roundingOf(ToolHost& w) {
    const EstimateContext ctx = estimateContextOf(w);
    return {ctx.hasu, ctx.tanSyo};
}

}  // namespace

void MnZai1Click(ToolHost& w, const QString& sender) {
    if (!ComputedValueColumnSelected(w)) return;
    const bool price = priceColumn(w);
    // Any sender other than MnZai2, MnZai1 included, uses rate 1.
    const char* rate = sender == QLatin1String("MnZai2") ? "fRitsu2" : "fRitsu1";
    // The sum is taken over the shown item's lines relative to the current line number, reading
    // fZai in the price column and fZGen in any other.
    const double sum = MiscMaterialOf(shownItemLines(w), currentGyoNo(w), price ? "fZai" : "fZGen", rate);
    const EstimateContext ctx = estimateContextOf(w);
    // The rounded sum goes into the column, while the unrounded sum is passed as the tax base, so
    // for fMTan the tax-inclusive price fSouTan is computed from the value before rounding.
    WriteComputedValue(w, HasuCalc(ctx.hasu, ctx.tanSyo, Cur(sum)), sum);
}

void MnRoumClick(ToolHost& w) {
    if (!ComputedValueColumnSelected(w)) return;
    TFrmRoum1 dialog(w.hostWidget(), roundingOf(w));
    // The labour cost is computed from the header and the item's lines before the dialog is shown,
    // so it opens with its figures filled in.
    dialog.RoumKeisan(w.TblKen, shownItemLines(w));
    if (dialog.exec() != QDialog::Accepted) return;
    // The column is read before the write so the labour field matches the column the price went
    // into.
    const bool price = priceColumn(w);
    // When the write is refused, the labour fields are left untouched too.
    if (!WriteComputedValue(w, dialog.RetKin)) return;
    // The line is already in edit state from WriteComputedValue; the labour unit price is parsed
    // from the dialog's Edit2 text.
    w.TblMei.FieldByName(price ? "fRouTan" : "fRouGen").SetAsCurrency(LabourPriceOf(dialog.Edit2->text()));
    // A second RecordChanged is needed so the grid shows the labour field set after the first one.
    w.DsrMei.RecordChanged();
}

void MnKeiClick(ToolHost& w) {
    if (!ComputedValueColumnSelected(w)) return;
    QStringList names;
    db::Table& drv = DataModule().TblDrv;
    // The dialog always gets exactly four names, i = 1..4 reading fBunMei1..fBunMei4, all empty
    // when the settings table is inactive or has no row.
    for (int i = 1; i <= 4; ++i)
        names << (drv.Active() && !drv.IsEmpty() ? drv.FieldByName(QStringLiteral("fBunMei%1").arg(i)).AsString()
                                                  : QString());
    TFrmKei2 dialog(w.hostWidget(), names, roundingOf(w));
    dialog.SetActiveMei(shownItemLines(w), currentGyoNo(w));
    if (dialog.exec() != QDialog::Accepted) return;
    WriteComputedValue(w, dialog.RetKin);
}

void MnHaniPClick(ToolHost& w) {
    if (!ComputedValueColumnSelected(w)) return;
    // The grid's row count is the highest line number the range dialog offers.
    const int lines = w.DsrMei.RowCount();
    QString first, last;
    int choice = 0;
    {
        TFrmHani1 range(w.hostWidget(), editedGyoNo(w), lines);
        if (range.exec() != QDialog::Accepted) return;
        first = range.Edit1->text();
        last = range.Edit2->text();
        choice = range.Rg1ItemIndex();
    }
    TFrmKei1 dialog(w.hostWidget(), w.TblKen, roundingOf(w));
    dialog.LStrGyo->setText(first);
    dialog.LEndGyo->setText(last);
    dialog.SetMeiRange(shownItemLines(w));
    // The calculator gets both the edited line's number and the line count, as the range dialog
    // did.
    dialog.SetRangeDialogLines(editedGyoNo(w), lines);
    // The range is computed before the dialog is shown; the option chosen in the range dialog is
    // handed on through myIndex.
    dialog.HaniKeisan();
    dialog.myIndex = choice;
    if (dialog.exec() != QDialog::Accepted) return;
    WriteComputedValue(w, dialog.RetKin);
}

void MnSelFukuClick(ToolHost& w) {
    if (!ComputedValueColumnSelected(w)) return;
    // The price-column flag tells the composite dialog whether it works on prices or on costs.
    TFrChgFuku dialog(w.hostWidget(), DataModule(), estimateContextOf(w), w.TblKen, w.TblMei, priceColumn(w));
    if (dialog.exec() != QDialog::Accepted) return;
    WriteComputedValue(w, dialog.RetKin);
}

void MnKinPClick(ToolHost& w, const QString& sender) {
    if (!ComputedValueColumnSelected(w)) return;
    TFrmKei3 dialog(w.hostWidget(), roundingOf(w));
    // The sender (MnKinP, MnTanP, MnGenP, MnTeiP or MnKakeP) chooses the caption and which of the
    // line's own values the percent applies to.
    dialog.SetCaption(sender, w.TblMei);
    if (dialog.exec() != QDialog::Accepted) return;
    WriteComputedValue(w, dialog.RetKin);
}

void MnTanClick(ToolHost& w) {
    QAction* item = w.menuItem(QStringLiteral("MnTMoji"));
    // Without the menu item there is nothing to tick.
    if (!item) return;
    // An empty line table leaves the item unticked.
    item->setChecked(!w.TblMei.IsEmpty() && w.TblMei.FieldByName("fGyoKu").AsInteger() == kKindPriceText);
}

void MnTMojiClick(ToolHost& w) {
    // With no line and nothing being inserted there is nothing to switch; an empty table in Insert
    // state goes on, so a new line can be switched.
    if (w.TblMei.IsEmpty() && w.TblMei.State() == db::DataSetState::Browse) return;
    db::Table& line = w.TblMei;
    if (line.State() == db::DataSetState::Browse) w.DsrMei.Edit();
    // The command toggles: any kind other than kind 7 becomes kind 7, and kind 7 becomes normal.
    const bool toText = line.FieldByName("fGyoKu").AsInteger() != kKindPriceText;
    QAction* item = w.menuItem(QStringLiteral("MnTMoji"));
    // The menu tick follows the new kind at once, before the fields are written.
    if (item) item->setChecked(toText);
    if (toText) {
        line.FieldByName("fGyoKu").SetAsInteger(kKindPriceText);
        db::Table& drv = DataModule().TblDrv;
        const bool settings = drv.Active() && !drv.IsEmpty();
        // SetText types the settings' default texts into price and amount as if entered by hand;
        // without settings both get empty text.
        line.FieldByName("fMTan").SetText(settings ? drv.FieldByName("fTanStr").AsString() : QString());
        line.FieldByName("fKin").SetText(settings ? drv.FieldByName("fKinStr").AsString() : QString());
    } else {
        // The kind goes first, so that the prices below are validated as
        // those of a normal line and its amounts follow them.
        line.FieldByName("fGyoKu").SetAsInteger(kKindNormal);
        const EstimateContext ctx = estimateContextOf(w);
        // The customer rate is a percent from the header's fTRitsu, 0 with no header, so such a
        // line gets price 0.
        const int customerRate = w.TblKen.IsEmpty() ? 0 : w.TblKen.FieldByName("fTRitsu").AsInteger();
        const db::Field& master = line.FieldByName("fMasTan");
        double price = 0;
        if (!master.IsNull())
            price = HasuCalc(ctx.hasu, ctx.tanSyo, Cur(customerRate / 100.0 * master.AsFloat()));
        // fSouTan is written before fMTan and is 0 when there is no master price.
        SetNum(line, "fSouTan", master.IsNull() ? 0 : HasuCalcPer(ctx.zHasu, ctx.tanSyo, ctx.zRitsu, Cur(price)));
        SetNum(line, "fMTan", price);
        const db::Field& masterCost = line.FieldByName("fMasGen");
        // The cost is copied from the master cost without rounding, and is 0 when there is none.
        SetNum(line, "fMGen", masterCost.IsNull() ? 0 : masterCost.AsFloat());
    }
    // The status hint changes only while the price column is selected, so it matches the new kind
    // of the selected cell.
    if (priceColumn(w)) mainWindowPort().SetStatusMsg(toText ? kHintPriceText : kHintPrice);
    w.DsrMei.RecordChanged();
}

void registerPriceCommands() {
    EstimateCommands& c = estimateCommands();
    // Only MnZai1Click and MnKinPClick use the sender, since each serves several menu items; the
    // other commands ignore it.
    c.addOn<ToolHost>(QStringLiteral("MnZai1Click"), [](ToolHost& w, const QString& s) { MnZai1Click(w, s); });
    c.addOn<ToolHost>(QStringLiteral("MnRoumClick"), [](ToolHost& w, const QString&) { MnRoumClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnKeiClick"), [](ToolHost& w, const QString&) { MnKeiClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnHaniPClick"), [](ToolHost& w, const QString&) { MnHaniPClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnSelFukuClick"), [](ToolHost& w, const QString&) { MnSelFukuClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnKinPClick"), [](ToolHost& w, const QString& s) { MnKinPClick(w, s); });
    c.addOn<ToolHost>(QStringLiteral("MnTMojiClick"), [](ToolHost& w, const QString&) { MnTMojiClick(w); });
    c.addOn<ToolHost>(QStringLiteral("MnTanClick"), [](ToolHost& w, const QString&) { MnTanClick(w); });
}

}  // namespace nm
