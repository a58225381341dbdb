// Field rules of the master forms; see field_rules.h.
#include "app/masters/field_rules.h"

#include "app/summary/summary_format.h"
#include "platform/errors.h"
#include "platform/messages.h"

namespace nm {

namespace {

// Shows the message first, then throws nm::Abort so that the entry or post that called it stops.
// The function never returns.
[[noreturn]] void refuse(const QString& message) {
    showError(message);
    throw Abort();
}

QString numberText(double v) { return PlainNumberText(v); }

}  // namespace

// Returns the first rule whose field matches, without regard to case. The pointer points into
// `rules` and stays valid only while that vector is unchanged.
const FieldRule* FindFieldRule(const FieldRules& rules, const QString& field) {
    for (const FieldRule& r : rules)
        if (r.field.compare(field, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

QString FormatBySections(const QString& format, double value) {
    const QStringList parts = format.split(QLatin1Char(';'));
    QString pattern = parts.value(0);
    // Picks the section. Zero uses the third section only when there are three. A negative value
    // uses a non-empty second section, with its sign dropped. With "0.0000;;#", 0 takes "#" and
    // gives an empty string. With the same format, -2 keeps "0.0000" and the value -2, because the
    // middle section is empty.
    if (value == 0 && parts.size() >= 3) {
        pattern = parts[2];
    } else if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty()) {
        pattern = parts[1];
        value = -value;
    }
    // "#" alone shows a whole number without grouping, and nothing for zero.
    if (pattern == QLatin1String("#")) return value == 0 ? QString() : FormatFloat(pattern, value);
    return FormatFloat(pattern, value);
}

QString RangeMessage(const FieldRule& rule, const QString& value) {
    return QStringLiteral("「%1」は項目「%2」の値として不正です。有効な範囲は %3 から %4 です。")
        .arg(value, rule.label, numberText(rule.low.value_or(0)), numberText(rule.high.value_or(0)));
}

void ApplyFieldRules(db::Table& table, const FieldRules& rules) {
    for (const FieldRule& rule : rules) {
        db::Field* field = table.FindField(rule.field);
        // Fields absent from the table and fields that are not numbers get neither the entry
        // handler nor the display format.
        if (!field || !db::IsNumericType(field->DataType())) continue;
        field->OnSetText = [rule](db::Field& f, const QString& typed) {
            // Blanks and thousands separators are removed first, so " 1,250 " is read as 1250.
            const QString text = typed.trimmed().remove(QLatin1Char(','));
            if (text.isEmpty()) {
                f.Clear();
                return;
            }
            bool ok = false;
            const double v = text.toDouble(&ok);
            // Short and Long fields refuse a fraction. "1.5" reads as 1.5, which differs from its
            // truncation 1, so the number message is shown.
            const bool whole = f.DataType() == db::FieldType::Short || f.DataType() == db::FieldType::Long;
            if (!ok || (whole && v != static_cast<double>(static_cast<qint64>(v))))
                refuse(QStringLiteral("「%1」は項目「%2」の数値として正しくありません。").arg(typed, rule.label));
            // Both refusals throw before SetAsFloat, so the field keeps its previous value.
            if ((rule.low && v < *rule.low) || (rule.high && v > *rule.high)) refuse(RangeMessage(rule, typed));
            f.SetAsFloat(v);
        };
        if (!rule.format.isEmpty()) {
            field->OnGetText = [format = rule.format](const db::Field& f) {
                return f.IsNull() ? QString() : FormatBySections(format, f.AsFloat());
            };
        }
    }
}

void CheckRequiredFields(db::Table& table, const FieldRules& rules) {
    for (const FieldRule& rule : rules) {
        if (!rule.required) continue;
        // Rules naming a field the table lacks are skipped. The first empty required field, in
        // rule order, stops the check.
        db::Field* field = table.FindField(rule.field);
        if (field && field->IsNull())
            refuse(QStringLiteral("フィールド '%1' には値が必要です。").arg(rule.label));
    }
}

}  // namespace nm
