// Computed values written into the current line; see line_write_back.h.
#include "editor/tools/line_write_back.h"

#include "app/calc/calc_support.h"
#include "common/rounding.h"
#include "editor/window/faces/tool_host.h"
#include "editor/window/window_estimate_context.h"
#include "platform/messages.h"

namespace nm {

const QString kMsgNoNumberColumn = QStringLiteral("\r\n数値の項目を選択してください");

std::optional<QString> ComputedValueTarget(ToolHost& w) {
    const QString field = w.selectedGridField();
    const db::Field* column = field.isEmpty() ? nullptr : w.TblMei.FindField(field);
    // A name, unit, part number or remark would keep the figure as its text.
    if (!column || !HoldsNumber(*column)) return std::nullopt;
    for (const char* refused : {"fHinCD", "fGyoNo", "fGyoKu", "fMisNo", "fKouNo", "fSHin"})
        if (db::SameFieldName(field, refused)) return std::nullopt;
    return field;
}

bool ComputedValueColumnSelected(ToolHost& w) {
    if (ComputedValueTarget(w)) return true;
    showWarning(kMsgNoNumberColumn);
    return false;
}

bool WriteComputedValue(ToolHost& w, double value, std::optional<double> taxBase) {
    if (!ComputedValueColumnSelected(w)) return false;
    const std::optional<QString> target = ComputedValueTarget(w);
    if (w.TblMei.State() == db::DataSetState::Browse) w.DsrMei.Edit();
    db::Table& line = w.TblMei;
    if (db::SameFieldName(*target, "fMTan")) {
        const EstimateContext ctx = estimateContextOf(w);
        SetNum(line, "fSouTan", HasuCalcPer(ctx.zHasu, ctx.tanSyo, ctx.zRitsu, Cur(taxBase.value_or(value))));
    }
    db::Field& field = line.FieldByName(*target);
    // A figure cut to the width of its text column would be a wrong figure.
    if (!field.Holds(value)) throw Error(kMsgCalcOverflow);
    field.SetAsFloat(value);
    w.DsrMei.RecordChanged();
    return true;
}

}  // namespace nm
