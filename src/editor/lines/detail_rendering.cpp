// How the detail grid paints its lines: the colours and bold face of each
// line kind from the settings (fMCol, fMBold, fMBCol of M10drv.DB), call
// lines in the colours of kind 8, selected rows in row-selection mode; and
// the titles of the columns that the item-master recall may not overwrite.
#include "app/calc/calc_support.h"
#include "app/data_module.h"
#include "app/options/options_values.h"
#include "editor/lines/detail_grid.h"
#include "editor/window/faces/line_host.h"
#include "editor/window/main_window_port.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>

namespace nm {

namespace {

// The colours of one line kind from the settings row; invalid when unset.
struct KindLook {
    QColor font;
    QColor back;
    bool bold = false;
};

KindLook kindLook(int kind) {
    KindLook look;
    if (!FrmDbm || !FrmDbm->TblDrv.Active() || FrmDbm->TblDrv.IsEmpty()) return look;
    db::Table& drv = FrmDbm->TblDrv;
    if (db::Field* f = drv.FindField(QStringLiteral("fMCol%1").arg(kind)))
        if (auto c = fromTColor(f->Value())) look.font = *c;
    if (db::Field* f = drv.FindField(QStringLiteral("fMBCol%1").arg(kind)))
        if (auto c = fromTColor(f->Value())) look.back = *c;
    if (db::Field* f = drv.FindField(QStringLiteral("fMBold%1").arg(kind))) look.bold = !f->IsNull() && f->AsBoolean();
    return look;
}

void apply(const KindLook& look, TCellPaint& paint) {
    if (look.font.isValid()) paint.TextColor = look.font;
    if (look.back.isValid()) paint.Background = look.back;
    if (look.bold) paint.Font.setBold(true);
}

}  // namespace

void DBGrd1DrawColumnCell(LineHost& w, const TDrawCellArgs& args, TCellPaint& paint) {
    const bool editing = w.lineEditing();
    if (args.Focused && editing) w.state().mySelGyoNo = w.TblMei.FieldByName("fGyoNo").AsInteger();
    // Lines chosen for the editing commands.
    if (w.state().wEditFLG == 0 && !TableFormInput(w) && w.DBGrd1->RowSelected(args.Row)) {
        paint.Background = Qt::black;
        paint.TextColor = Qt::white;
        return;
    }
    if (args.Focused || args.Selected || db::SameFieldName(args.ColumnDef.FieldName, "fGyoNo")) return;
    if (w.DsrMei.RowCount() == 0) return;
    // The line's kind; the line being edited in code mode 0 and call lines
    // in the colours of kind 8.
    const int kind = w.DsrMei.FieldValue(args.Row, QStringLiteral("fGyoKu")).toInt();
    if (kind > 0) apply(kindLook(kind), paint);
    const bool current = args.Row == w.DsrMei.CurrentRow();
    if (w.state().KouFLG == 0 && editing && current &&
        w.DsrMei.FieldValue(args.Row, QStringLiteral("fGyoNo")).toInt() == w.state().mySelGyoNo) {
        const KindLook heading = kindLook(kKindHeading);
        if (heading.back.isValid()) paint.Background = heading.back;
    }
    const QString codeText = w.DsrMei.FieldValue(args.Row, QStringLiteral("fHinCD")).toString().trimmed();
    bool ok = false;
    const int code = codeText.toInt(&ok);
    if (ok && IsCallCode(code)) apply(kindLook(kKindHeading), paint);
}

void SetGridTitleColor(LineHost& w) {
    QAction* restrict = w.menuItem(QStringLiteral("MnInHin"));
    const bool on = restrict && restrict->isChecked();
    // The comma text of protected field names; a name counts when it occurs
    // in it, as the item-master recall asks (CheckJyogaiHin).
    const QString protectedList = mainWindowPort().settings().gOffHin;
    const auto& columns = w.DBGrd1->Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString& field = columns[i].FieldName;
        if (on && !field.isEmpty() && protectedList.contains(field))
            // Colour value 17919 (0x0045FF, blue-green-red) is RGB 255, 69, 0; the font is cream.
            w.DBGrd1->SetColumnTitleColors(int(i), QColor(255, 69, 0), QColor(255, 251, 240));
        else
            w.DBGrd1->SetColumnTitleColors(int(i), QColor(), QColor());
    }
    if (auto* panel = w.StBar5->findChild<QLabel*>(QStringLiteral("Panel4")))
        panel->setText(on ? QStringLiteral("品名マスターからの上書き項目制限中") : QString());
}

}  // namespace nm
