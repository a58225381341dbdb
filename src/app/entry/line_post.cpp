// The table work of posting a detail line; see line_post.h.
#include "app/entry/line_post.h"

#include "app/calc/calc_fields.h"
#include "app/calc/calc_support.h"
#include "app/calc/estimate_context.h"
#include "app/calc/lines/formula_lines.h"
#include "app/calc/totals/kou_totals.h"
#include "app/calc/lines/subtotal_lines.h"
#include "app/calc/lines/subtotal_ranges.h"
#include "app/data_module.h"
#include "app/entry/code_check.h"

namespace nm {

namespace {

// Sets every numeric field of the current record that is NULL to 0, so a posted row never stores
// NULL numbers. Text fields, including texts that hold numbers, are left as they are.
void zeroNulls(db::Table& t) {
    for (db::Field* field : t.Fields())
        if (db::IsNumericType(field->DataType()) && field->IsNull()) field->SetAsInteger(0);
}

}  // namespace

// zeroNulls covers only numeric field types. The loop below then gives the five quantity, price
// and amount fields the text "0" when they are still NULL.
void CompleteLineForPost(db::Table& line, const QString& misNo, int kouNo) {
    line.FieldByName("fKouNo").SetAsInteger(kouNo);
    line.FieldByName("fMisNo").SetAsString(misNo);
    zeroNulls(line);
    for (const char* name : {"fMSu", "fGSu", "fMTan", "fMGen", "fKin"}) {
        db::Field& f = line.FieldByName(QLatin1String(name));
        if (f.IsNull()) f.SetAsString(QStringLiteral("0"));
    }
    // fSHin keeps the code column's value as a number, derived by LineCode from the fHinCD field.
    line.FieldByName("fSHin").SetAsInteger(LineCode(line.FieldByName("fHinCD")));
}

bool LineHasEntries(db::Table& line) {
    for (const char* name : {"fMei", "fHinban", "fTani", "fBikou", "fBikou2"}) {
        db::Field* f = line.FindField(QLatin1String(name));
        if (f && !f->AsString().trimmed().isEmpty()) return true;
    }
    for (const char* name : {"fMSu", "fGSu", "fMTan", "fMGen", "fKin"}) {
        db::Field* f = line.FindField(QLatin1String(name));
        if (!f) continue;
        const QString text = f->AsString().trimmed();
        if (!text.isEmpty() && text.toDouble() != 0) return true;
    }
    return false;
}

// Opens its own table on M9MEISAI.DB, so the caller's edited record is not read. A blank stored
// code answers 0 instead of going through LineCode.
int StoredLineCode(TFrmDbm& dbm, const QString& misNo, int kouNo, int gyoNo) {
    db::Table lines(dbm.DbIni, QStringLiteral("M9MEISAI.DB"));
    lines.Open();
    if (!lines.FindKey({misNo, kouNo, gyoNo})) return 0;
    const db::Field& code = lines.FieldByName("fHinCD");
    return code.AsString().trimmed().isEmpty() ? 0 : LineCode(code);
}

// Equal codes return the defaults (treeChanged false, flagItem -1). The detach step runs before
// the attach step. When both codes call existing items, flagItem ends as newCode with flag 1. A
// newly created item leaves flagItem and flag as the detach step set them.
CallCodeChange FollowCallCode(TFrmDbm& dbm, const QString& misNo, int kouNo, int oldCode, int newCode) {
    CallCodeChange change;
    if (oldCode == newCode) return change;
    bool& treeChanged = change.treeChanged;
    int& passItem = change.flagItem;
    int& passFlag = change.flag;
    {
        db::Table items(dbm.DbIni, QStringLiteral("M10KBN.DB"));
        items.Open();
        if (IsCallCode(oldCode)) {
            if (items.FindKey({misNo, oldCode})) {
                items.Edit();
                items.FieldByName("fFLG").SetAsInteger(0);
                items.FieldByName("fOKouNo").SetAsInteger(1000);
                items.Post();
                passItem = oldCode, passFlag = 0;
            }
            // Set whenever the old code was a call code, whether or not its item row was found.
            treeChanged = true;
        }
        if (IsCallCode(newCode)) {
            if (items.FindKey({misNo, newCode})) {
                items.Edit();
                items.FieldByName("fFLG").SetAsInteger(1);
                items.FieldByName("fOKouNo").SetAsInteger(kouNo);
                items.Post();
                passItem = newCode, passFlag = 1;
            } else {
                items.Append();
                items.FieldByName("fMisNo").SetAsString(misNo);
                items.FieldByName("fKouNo").SetAsInteger(newCode);
                items.FieldByName("fFLG").SetAsInteger(1);
                items.FieldByName("fOKouNo").SetAsInteger(kouNo);
                // Only the key, flag and parent are set on the appended row; every other numeric
                // column is posted as 0.
                zeroNulls(items);
                items.Post();
            }
        }
    }
    return change;
}

int NumberNewLine(TFrmDbm& dbm, const QString& misNo, int kouNo, int insGyoNo) {
    SyouGyoNoAdd(dbm, misNo, kouNo, insGyoNo, 1);
    db::Table lines(dbm.DbIni, QStringLiteral("M9MEISAI.DB"));
    lines.Open();
    db::Database::Transaction tr(dbm.DbIni);
    // The lines from insGyoNo on move down by one, in one pass of the
    // table layer that still tells each moved row to other readers.
    lines.SetRange({misNo, kouNo}, {misNo, kouNo});
    lines.ShiftField(QStringLiteral("fGyoNo"), insGyoNo, 1);
    if (lines.FindKey({misNo, kouNo, 0})) {
        lines.Edit();
        lines.FieldByName("fGyoNo").SetAsInteger(insGyoNo);
        lines.Post();
    }
    tr.Commit();
    return insGyoNo;
}

void RecalcItemAfterPost(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo, int gyoNo) {
    KeiSikiPageCalc(dbm, ctx, misNo, kouNo, gyoNo, 0);
    SyoukeiPageCalc(dbm, ctx, misNo, kouNo, gyoNo, false);
    KouKinCalc(dbm, ctx, misNo, kouNo);
}

bool FollowChildHeading(TFrmDbm& dbm, const QString& misNo, int child, const QString& name) {
    const QString kouRen = calc::SettingsRow(dbm).FieldByName("fKouRen").AsString().trimmed();
    if (kouRen == QStringLiteral("2")) return false;
    db::Table lines(dbm.DbIni, QStringLiteral("M9MEISAI.DB"));
    lines.Open();
    if (lines.FindKey({misNo, child, 1})) {
        if (kouRen == QStringLiteral("0") && lines.FieldByName("fHinCD").AsString().trimmed() ==
                                                 QString::number(kCodeHeading)) {
            lines.Edit();
            lines.FieldByName("fMei").SetAsString(name);
            lines.Post();
        }
        return true;
    }
    lines.Append();
    lines.FieldByName("fMisNo").SetAsString(misNo);
    lines.FieldByName("fKouNo").SetAsInteger(child);
    lines.FieldByName("fGyoNo").SetAsInteger(1);
    lines.FieldByName("fHinCD").SetAsString(QString::number(kCodeHeading));
    lines.FieldByName("fMei").SetAsString(name);
    for (const char* f : {"fMSu", "fGSu", "fMTan", "fMGen", "fKin"})
        lines.FieldByName(QLatin1String(f)).SetAsString(QStringLiteral("0"));
    // The new heading takes the heading kind and the settings row's fHikCD. zeroNulls fills the
    // remaining numeric columns before Post.
    lines.FieldByName("fGyoKu").SetAsInteger(kKindHeading);
    lines.FieldByName("fHikCD").SetValue(calc::SettingsRow(dbm).FieldByName("fHikCD").Value());
    zeroNulls(lines);
    lines.Post();
    return true;
}

}  // namespace nm
