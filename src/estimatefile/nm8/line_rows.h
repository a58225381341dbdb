// Appending the line records of a parsed .nm8 file to the line table.
//
// A file of tens of thousands of lines is read in one pass: each record goes
// straight into the appender's row. Plain numbers and ASCII texts are taken
// from the record's bytes as they lie; every other value (CP932 texts,
// numbers kept as text, dates, codes) is decoded by the layout codec as
// decodeField decodes it. The row stored is the one that decoding the record
// into RecordValues and writing them through ColumnBinding would store.
#pragma once

#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/records/column_binding.h"
#include "platform/db/row_appender.h"
#include "platform/db/table.h"

#include <vector>

namespace nm::nm8 {

class LineRowWriter {
public:
    // `lines` is the open line table that `rows` appends to.
    LineRowWriter(db::Table& lines, db::RowAppender& rows);

    // Sets the line's values in the appender's next row (fMisNo, the
    // sort code, fURL and fImage are the caller's).
    // Returns the sort code (fSHin): the item code as a number.
    int write(const RecordBuffer& record);

private:
    enum class Route : quint8 { Skip, Integer, Float, Text, Generic };
    struct Column {
        const SlotField* slot = nullptr;
        const db::Field* field = nullptr;
        Route route = Route::Skip;
        bool taxCost = false;  // read as 0 on a tax line
    };

    void writeGeneric(const Column& c, const RecordBuffer& record);

    db::RowAppender& rows_;
    std::vector<Column> columns_;
    int kindOffset_;   // fGyoKu
    size_t hinCD_;     // index of fHinCD in columns_
};

}  // namespace nm::nm8
