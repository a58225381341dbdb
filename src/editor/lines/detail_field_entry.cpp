// The display, set-text and validate handlers of the estimate window's line
// table TblMei: they hand the typed text to the field routines of
// app/entry/field_entry.h with the window's state, and turn a refusal into a
// held column (errIX) or an abandoned entry.
#include "app/calc/calc_support.h"
#include "app/calc/estimate_context.h"
#include "app/data_module.h"
#include "app/sets/auto_master.h"
#include "editor/lines/detail_grid.h"
#include "editor/window/faces/line_host.h"
#include "editor/window/main_window_port.h"
#include "platform/errors.h"

#include <QAction>

namespace nm {

namespace {

// The fields whose handler starts by clearing a pending refusal.
bool clearsPendingError(const QString& f) {
    // Typing into one of these fields drops a refusal held on another column; the handlers of
    // other fields leave errIX as it is.
    for (const char* n : {"fMSu", "fGSu", "fMTan", "fMGen", "fKin", "fTeiTan", "fKake"})
        if (db::SameFieldName(f, n)) return true;
    return false;
}

// Returns 999 when the grid does not show the field, the same value as "no refusal pending", so a
// refusal on a hidden column holds no column.
int columnOf(const LineHost& w, const QString& field) {
    const auto& columns = w.DBGrd1->Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (db::SameFieldName(columns[i].FieldName, field.toLatin1().constData())) return int(i);
    return 999;
}

// TblMeifGyoNoGetText: the number a line will have once the line being
// inserted is posted.
QString lineNumberText(LineHost& w, const db::Field& f) {
    db::Table& record = w.DsrMei.DisplayRecord();
    const bool inserting = w.TblMei.State() == db::DataSetState::Insert;
    if (inserting && &record == &w.TblMei) return QString::number(w.state().InsGyoNo);
    if (w.DsrMei.RowCount() == 0) return QStringLiteral("1");
    const int n = f.AsInteger();
    if (inserting && n >= w.state().InsGyoNo) return QString::number(n + 1);
    return f.AsString();
}

}  // namespace

bool CheckMeiEdit(LineHost& w, const QString& field) {
    db::Table& line = w.TblMei;
    // Passes the table-form switch, the line's kind (fGyoKu) and its code to the general
    // CheckMeiEdit.
    return CheckMeiEdit(TableFormInput(w), line.FieldByName("fGyoKu").AsInteger(),
                        LineCode(line.FieldByName("fHinCD")), field);
}

FieldEntryContext FieldContext(LineHost& w) {
    // The context is built afresh on each call; the header values are loaded only when TblKen is
    // open and has a record, otherwise ctx.calc keeps what a new context holds.
    FieldEntryContext ctx;
    ctx.dbm = FrmDbm;
    if (w.TblKen.Active() && !w.TblKen.IsEmpty()) LoadHeaderValues(ctx.calc, w.TblKen);
    const ProgramSettings settings = mainWindowPort().settings();
    ctx.calc.gSyori = settings.gGSyori;
    ctx.calc.tanSyo = settings.gTanSyo;
    ctx.calc.gKinHa = settings.gKinHa;
    ctx.calc.gTaniPer = settings.gTaniPer;
    ctx.misNo = w.Name();
    ctx.tableForm = TableFormInput(w);
    ctx.kouFLG = w.state().KouFLG;
    QAction* composite = w.menuItem(QStringLiteral("MnFuEdit"));
    ctx.compositeEdit = composite && composite->isChecked();
    ctx.gsuVisible = false;
    // gsuVisible is true when any column bound to fGSu is visible.
    for (const TColumn& c : w.DBGrd1->Columns())
        ctx.gsuVisible = ctx.gsuVisible || (db::SameFieldName(c.FieldName, "fGSu") && c.Visible);
    LineHost* window = &w;
    ctx.label = [window](const QString& field) { return window->fieldLabel(field); };
    ctx.setAutoHinCD = [](db::Table& line) {
        if (FrmDbm) SetAutoHinCD(*FrmDbm, line);
    };
    return ctx;
}

void attachFieldHandlers(LineHost& w) {
    // A set-text handler is installed only for fields that SetTextRoutineFor gives a routine.
    for (db::Field* f : w.TblMei.Fields()) {
        const QString name = f->FieldName();
        if (SetTextRoutine routine = SetTextRoutineFor(name)) {
            const bool clears = clearsPendingError(name);
            f->OnSetText = [&w, routine, clears](db::Field& field, const QString& text) {
                if (clears) w.state().errIX = 999;
                // Held stores the field's column in errIX so the cursor returns to it; both Held
                // and Abandoned throw Abort so the typed text is not kept, and only Held keeps the
                // cursor on the column.
                switch (routine(w.TblMei, field, text, FieldContext(w))) {
                case EntryResult::Held:
                    w.state().errIX = columnOf(w, field.FieldName());
                    throw Abort();
                case EntryResult::Abandoned: throw Abort();
                case EntryResult::Stored:
                case EntryResult::Ignored: break;
                }
            };
        }
        if (db::SameFieldName(name, "fMSu") || db::SameFieldName(name, "fGSu") || db::SameFieldName(name, "fMTan") || db::SameFieldName(name, "fMGen") || db::SameFieldName(name, "fTeiTan"))
            f->OnValidate = [&w](db::Field&) { ValidateAmounts(w.TblMei, FieldContext(w)); };
        else if (db::SameFieldName(name, "fKake"))
            f->OnValidate = [&w](db::Field&) { ValidateKake(w.TblMei); };
        else if (db::SameFieldName(name, "fTani"))
            f->OnValidate = [&w](db::Field&) { ValidateTani(w.TblMei, FieldContext(w)); };

        // Each field gets at most one display handler; the amount fields are formatted from the
        // painted row rather than the current record.
        if (db::SameFieldName(name, "fGyoNo")) {
            f->OnGetText = [&w](const db::Field& field) { return lineNumberText(w, field); };
        } else if (db::SameFieldName(name, "fMSu") || db::SameFieldName(name, "fGSu") || db::SameFieldName(name, "fMTan") || db::SameFieldName(name, "fMGen") ||
                   db::SameFieldName(name, "fKin") || db::SameFieldName(name, "fTeiTan") || db::SameFieldName(name, "fMasTan") || db::SameFieldName(name, "fMasGen") ||
                   db::SameFieldName(name, "fImage") || name.startsWith(QLatin1String("fMKake"), Qt::CaseInsensitive)) {
            f->OnGetText = [&w](const db::Field& field) { return LineFieldDisplay(w.DsrMei.DisplayRecord(), field); };
        } else if (db::SameFieldName(name, "fKake")) {
            f->OnGetText = [](const db::Field& field) {
                const double v = field.AsFloat();
                // A zero rate shows blank, and 1.5 shows as "1.5000".
                return v == 0 ? QString() : QString::number(v, 'f', 4);
            };
        } else if (db::SameFieldName(name, "fHatCD")) {
            f->OnGetText = [](const db::Field& field) {
                return field.IsNull() || field.AsInteger() == 0 ? QString() : field.AsString();
            };
        } else if (db::SameFieldName(name, "fSouTan")) {
            f->OnGetText = [](const db::Field& field) {
                return field.IsNull() || field.AsFloat() == 0 ? QString() : GroupedNumber(field.AsFloat(), 1);
            };
        }
    }
}

// Clears all three handlers on every field except fHinCD, whose handlers come from
// attachCodeEntry.
void detachFieldHandlers(LineHost& w) {
    for (db::Field* f : w.TblMei.Fields()) {
        if (db::SameFieldName(f->FieldName(), "fHinCD")) continue;  // the code column's own handlers
        f->OnSetText = nullptr;
        f->OnValidate = nullptr;
        f->OnGetText = nullptr;
    }
}

}  // namespace nm
