// Layout values to and from table fields.
#include "estimatefile/records/column_binding.h"

#include <algorithm>

namespace nm {

// fields_ holds one entry per layout field, in layout order, so entry i lines up with value i of a
// RecordValues; a field that is not a column gets nullptr.
ColumnBinding::ColumnBinding(const RecordLayout& layout, db::Table& table) {
    fields_.reserve(layout.fields.size());
    for (const SlotField& f : layout.fields)
        fields_.push_back(f.source == ValueSource::Column ? table.FindField(QLatin1String(f.name))
                                                          : nullptr);
}

RecordValues ColumnBinding::read() const {
    RecordValues values(fields_.size());
    readInto(values);
    return values;
}

void ColumnBinding::readInto(RecordValues& values) const {
    // The resize lets a caller reuse one vector across rows, whatever its earlier length.
    values.resize(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i)
        values[i] = fields_[i] ? fields_[i]->Value() : QVariant();
}

void ColumnBinding::write(const RecordValues& values) const {
    // Stops at the shorter of the two, so fields beyond a short values vector keep their column
    // values.
    for (size_t i = 0; i < fields_.size() && i < values.size(); ++i)
        if (fields_[i] && !values[i].isNull()) fields_[i]->SetValue(values[i]);
}

void ColumnBinding::write(const RecordValues& values, db::RowAppender& rows) const {
    for (size_t i = 0; i < fields_.size() && i < values.size(); ++i)
        if (fields_[i] && !values[i].isNull()) rows.SetValue(*fields_[i], values[i]);
}

std::vector<const db::Field*> ColumnBinding::numbersOutside(const db::Table& table) const {
    std::vector<const db::Field*> out;
    // A table field counts as bound only if the same field pointer is among fields_; nullptr
    // entries never match.
    for (const db::Field* f : table.Fields())
        if (db::IsNumericType(f->DataType()) && std::find(fields_.begin(), fields_.end(), f) == fields_.end())
            out.push_back(f);
    return out;
}

void appendEstimateRows(const RecordLayout& layout, const std::vector<RecordValues>& rows, const QString& key,
                        db::Table& table, bool zeroNumbersOutside) {
    if (rows.empty()) return;
    const ColumnBinding binding(layout, table);
    const db::Field& misNo = table.FieldByName(QStringLiteral("fMisNo"));
    const std::vector<const db::Field*> zeros =
        zeroNumbersOutside ? binding.numbersOutside(table) : std::vector<const db::Field*>{};
    db::RowAppender appender(table);
    // The key is set first, so a bound fMisNo column with a non-null value would replace it; the
    // zeroed fields are never bound, so the binding cannot overwrite them.
    for (const RecordValues& v : rows) {
        appender.SetAsString(misNo, key);
        for (const db::Field* f : zeros) appender.SetInteger(*f, 0);
        binding.write(v, appender);
        appender.Post();
    }
    // An empty rows vector returns before any appender is created.
    appender.Finish();
}

}  // namespace nm
