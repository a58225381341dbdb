// Field readers of the formula, composite-price and expense-split
// calculations; see calc_fields.h.
#include "app/calc/calc_fields.h"

#include "app/data_module.h"
#include "platform/db/field.h"
#include "platform/db/table.h"

#include <cmath>

namespace nm::calc {

QString Numbered(const char* prefix, int n) { return QString::fromLatin1(prefix) + QString::number(n); }

bool IsBlank(const db::Field& f) {
    // A stored text that starts with a printable ASCII character is not
    // blank: answered from its bytes, without making the text.
    db::Cell c;
    const char* bytes = nullptr;
    if (f.DataType() == db::FieldType::Alpha && f.StoredCell(c, bytes) && c.kind == db::Cell::Text &&
        c.bytes.length > 0) {
        const auto first = static_cast<unsigned char>(bytes[c.bytes.offset]);
        if (first > 0x20 && first < 0x7F) return false;
    }
    if (f.IsNull()) return true;
    return f.DataType() == db::FieldType::Alpha && f.AsString().trimmed().isEmpty();
}

CodeRange::CodeRange(db::Table& row, const QString& firstField, const QString& lastField)
    : CodeRange(row.FieldByName(firstField), row.FieldByName(lastField)) {}

CodeRange::CodeRange(const db::Field& first, const db::Field& last) {
    used_ = !first.IsNull() && !last.IsNull();
    if (used_) {
        first_ = first.AsInteger();
        last_ = last.AsInteger();
    }
}

db::Table& SettingsRow(TFrmDbm& dbm) {
    if (!dbm.TblDrv.Active()) dbm.TblDrv.Open();
    return dbm.TblDrv;
}

QString WholeNumberText(double value) {
    if (!(std::fabs(value) < 1e15) || value != std::trunc(value)) return {};
    return QString::number(static_cast<qint64>(value));
}

FieldNumber::FieldNumber(db::Field& field, double value) : field_(&field), value_(value) {
    if (field.DataType() == db::FieldType::Alpha) digits_ = WholeNumberText(value);
}

bool FieldNumber::Fits() const {
    // Digits and a sign are one byte each.
    return digits_.isEmpty() ? field_->Holds(value_) : digits_.size() <= field_->Size();
}

void FieldNumber::Store() const {
    if (digits_.isEmpty())
        field_->SetAsFloat(value_);
    else
        field_->SetAsString(digits_);
}

}  // namespace nm::calc
