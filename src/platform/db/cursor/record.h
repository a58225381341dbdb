// Record storage and value conversions of the table layer.
//
// A Row holds one record as SQLite returned it: a small cell per field, with
// the bytes of texts and blobs in one arena, so reading a row copies bytes and
// converts a field only when it is asked for. Values cross the layer in three
// forms: the caller's QVariant, the field's canonical QVariant (the type
// Field::Value() returns, a text already cut to the field's width), and the
// stored form bound to SQLite (dates and times as ISO texts, logicals as 0/1).
#pragma once

#include "platform/db/cell.h"
#include "platform/db/table_def.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstring>
#include <vector>

struct sqlite3_stmt;

namespace nm::db::detail {

using db::Cell;

// One record: its cells, then the bytes of its texts and blobs, in one
// implicitly shared buffer, so copying a row costs a reference count and
// changing a copy copies it. The buffer holds each cell's kind in a byte
// (padded to 8 bytes), then each cell's 8-byte value (the number, or the
// offset and length of its bytes), then the bytes: a row of 20 fields takes
// about half the memory of whole cells, which a long walk writes and reads
// for every row.
class Row {
public:
    qint64 rowid = 0;

    void reset(int cells);  // every cell NULL
    int size() const { return count_; }
    // Inline: a walk reads and writes cells of every row many times.
    Cell cell(int i) const {
        Cell c;
        const char* d = data_.constData();
        c.kind = static_cast<Cell::Kind>(d[i]);
        std::memcpy(static_cast<void*>(&c), d + kindBytes(count_) + i * kValueBytes, kValueBytes);
        return c;
    }
    void setCell(int i, const Cell& c) {
        char* d = data_.data();
        d[i] = static_cast<char>(c.kind);
        std::memcpy(d + kindBytes(count_) + i * kValueBytes, static_cast<const void*>(&c), kValueBytes);
    }
    const char* bytes() const { return data_.constData() + headerBytes(count_); }
    // Appends bytes to the byte area; returns their offset.
    qint32 appendBytes(const char* p, qint32 n);
    // Appends the UTF-8 bytes of `text`; returns their offset and sets
    // `length` to their count.
    qint32 appendUtf8(const QString& text, qint32& length);
    // True when no copy shares the row's buffer: reading another record
    // into it then reuses the buffer without allocating.
    bool ownsBuffer() const { return data_.capacity() > 0 && data_.isDetached(); }

private:
    friend void readCells(sqlite3_stmt*, bool, int, const std::vector<int>*, Row&);
    static constexpr qsizetype kValueBytes = 8;
    static qsizetype kindBytes(int cells) { return (qsizetype(cells) + 7) & ~qsizetype(7); }
    static qsizetype headerBytes(int cells) { return kindBytes(cells) + cells * kValueBytes; }
    QByteArray data_;
    int count_ = 0;
};

// Fills `row` from the current result row: when `withRowid`, column 0 is the
// rowid and the fields follow, else the fields start at column 0.
void readRow(sqlite3_stmt* stmt, bool withRowid, int fieldCount, Row& row);
// Fills `row` of `fieldCount` fields from a result row of the rowid and then
// the fields `read` (ascending); every other field is Cell::Unread.
void readRowFields(sqlite3_stmt* stmt, const std::vector<int>& read, int fieldCount, Row& row);
// Copies field `field` of `from` into `to`.
void copyCell(Row& to, int field, const Row& from);

// The canonical value of a stored cell (null QVariant for NULL).
QVariant cellValue(const Row& row, int field, FieldType type);
bool cellIsNull(const Row& row, int field);
// True when field `field` holds the same stored value in both rows (same
// kind, same bits, same bytes); a field one of them has not read is not.
bool sameCell(const Row& a, const Row& b, int field);

// True when setCell(copy, field, canonical, type) would leave a copy of
// `row` with sameCell(copy, row, field): the row holds that value already.
// Answered in place for numbers, NULL and ASCII texts; false (not known)
// for any other value.
bool holdsValue(const Row& row, int field, const QVariant& canonical, FieldType type);

// Stores a canonical value into the row's cell.
void setCell(Row& row, int field, const QVariant& canonical, FieldType type);

// setCell(row, field, toCanonical(value, def, true), def.type) for the values
// that need no conversion (a double for a real field, an int within an
// integer field's range), without the canonical QVariant in between; false
// (the cell untouched) for any other value.
bool setPlainCell(Row& row, int field, const QVariant& value, const FieldDef& def);

// The caller's value as the field's canonical value; `cut` cuts an Alpha text
// to the field's width (assignments), search values are left whole. Raises
// nm::Error naming the field when the value does not fit the type.
QVariant toCanonical(const QVariant& value, const FieldDef& field, bool cut);

// The canonical value in the form bound to SQLite.
QVariant toStored(const QVariant& canonical, FieldType type);

// Text forms of values, as AsString gives them.
QString formatFloat(double v);
QString formatValue(const QVariant& canonical, FieldType type);

// Stored text forms of dates and times.
QString storedDate(const QDate& d);
QString storedTime(const QTime& t);
QString storedDateTime(const QDateTime& dt);

}  // namespace nm::db::detail
