// Moves the values of a record layout between a table's current record and
// a RecordValues: the fields are looked up once, by the layout's column
// names, so walking thousands of rows costs no name lookups.
#pragma once

#include "estimatefile/records/record_layout.h"
#include "platform/db/row_appender.h"
#include "platform/db/table.h"

#include <vector>

namespace nm {

class ColumnBinding {
public:
    // Binds the layout's column fields that the table has (extras and
    // columns the table lacks stay unbound). The table must be open and must
    // stay open while the binding is used.
    ColumnBinding(const RecordLayout& layout, db::Table& table);

    // The current record's values; unbound fields give a null QVariant.
    RecordValues read() const;
    void readInto(RecordValues& values) const;
    // Sets every bound field whose value is not null (null means "leave the
    // column as it is"). The table must be in Edit or Insert state.
    void write(const RecordValues& values) const;
    // The same values as the next row of `rows` (an appender on the table).
    void write(const RecordValues& values, db::RowAppender& rows) const;

    db::Field* field(int index) const { return fields_[static_cast<size_t>(index)]; }

    // The numeric fields (short, long, number, money) of `table` that the
    // binding leaves alone: the columns a record of an older version lacks.
    std::vector<const db::Field*> numbersOutside(const db::Table& table) const;

private:
    std::vector<db::Field*> fields_;
};

// Appends one row per values to `table` under the estimate key; with
// `zeroNumbersOutside`, the numeric columns the layout does not carry are
// written as 0 rather than left null.
void appendEstimateRows(const RecordLayout& layout, const std::vector<RecordValues>& rows, const QString& key,
                        db::Table& table, bool zeroNumbersOutside = false);

}  // namespace nm
