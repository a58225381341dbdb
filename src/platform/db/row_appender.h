// Appending many new rows to a table in one pass (reading a file into a
// work table), as Append, setting the fields and Post would for each row.
//
// Each value goes straight to the row's stored form and the INSERT is bound
// from it, without the current record of the cursor per row. Values convert
// and are checked as Field::SetValue (and SetAsString) convert them; a row
// that cannot be written raises as Post does (KeyViolation, nm::Error) and is
// not written. Other cursors see each row as they would see a posted one.
// Finish() leaves the cursor on the last row appended, where a Post of that
// row would have left it.
//
// A table with dataset events (BeforePost, AfterPost, AfterInsert), field
// validation (OnValidate) or a master to follow has every row go through
// Append and Post, so that they run (as does a closed table, which then
// raises as Append does). The table must stay open while the appender is used.
#pragma once

#include "platform/db/cursor/record.h"

#include <QString>
#include <QVariant>

namespace nm::db {

class Field;
class Table;

class RowAppender {
public:
    // Posts or cancels a record being edited in `table`, as Append does.
    explicit RowAppender(Table& table);
    RowAppender(const RowAppender&) = delete;
    RowAppender& operator=(const RowAppender&) = delete;

    // The next row's values; fields left unset stay NULL. `field` is one of
    // the table's own fields.
    void SetValue(const Field& field, const QVariant& value);
    void SetAsString(const Field& field, const QString& value);  // "" stays "" in text fields
    // Typed forms for callers that decode rows themselves: each stores what
    // SetValue stores for the same value, without a QVariant per value.
    void SetInteger(const Field& field, int value);
    void SetFloat(const Field& field, double value);
    // `length` bytes of ASCII text (no byte above 0x7F; "" stays ""), as
    // SetValue(QString::fromLatin1(...)) stores them.
    void SetAsciiText(const Field& field, const char* text, qsizetype length);
    // `length` bytes of UTF-8 text (a text field's stored cell, as
    // Field::StoredCell gives it), as SetValue(QString::fromUtf8(...))
    // stores them: copied as they stand when they are well-formed and fit
    // the field without a cut.
    void SetUtf8Text(const Field& field, const char* text, qsizetype length);
    // Writes the row and starts the next one.
    void Post();
    // The cursor stands on the last row posted (nothing happens when none was).
    void Finish();

private:
    void begin();
    // Stores the bytes as the field's text as they stand.
    void setTextBytes(const Field& field, const char* text, qsizetype length);

    Table& table_;
    bool direct_;          // rows are inserted without the current record
    bool inRow_ = false;   // fallback: Append was called for the next row
    detail::Row row_, last_;
};

}  // namespace nm::db
