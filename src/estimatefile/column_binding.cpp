// Layout values to and from table fields.
#include "estimatefile/column_binding.h"

namespace nm {

// Holds one slot per layout field, in layout order, so that value index i always matches field i.
// Fields whose source is not a column get a null slot. A column name the table lacks gets whatever
// FindField returns.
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

// The resize makes the caller's vector exactly one entry per field. Null slots read as an invalid
// QVariant.
void ColumnBinding::readInto(RecordValues& values) const {
    values.resize(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i)
        values[i] = fields_[i] ? fields_[i]->Value() : QVariant();
}

// Stops at the shorter of the two sizes. Unbound slots and null values are skipped, so those
// fields keep their current content.
void ColumnBinding::write(const RecordValues& values) const {
    for (size_t i = 0; i < fields_.size() && i < values.size(); ++i)
        if (fields_[i] && !values[i].isNull()) fields_[i]->SetValue(values[i]);
}

// Follows the same skipping rule, but the values go into the appender's row rather than the
// table's current record.
void ColumnBinding::write(const RecordValues& values, db::RowAppender& rows) const {
    for (size_t i = 0; i < fields_.size() && i < values.size(); ++i)
        if (fields_[i] && !values[i].isNull()) rows.SetValue(*fields_[i], values[i]);
}

}  // namespace nm
