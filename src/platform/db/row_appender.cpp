// RowAppender: new rows bound straight from their values (see row_appender.h).
#include "platform/db/row_appender.h"

#include "platform/db/cursor/cursor.h"
#include "platform/db/table.h"

#include <algorithm>
#include <utility>

namespace nm::db {

namespace {

// True when appending a row must run code of the table's owner: events,
// validation, or the values of a followed master.
bool runsOwnerCode(const Table& table) {
    if (table.BeforePost || table.AfterPost || table.AfterInsert || table.Master()) return true;
    for (const Field* f : table.Fields())
        if (f->OnValidate) return true;
    return false;
}

// True when the bytes are UTF-8 that QString::fromUtf8 decodes and toUtf8
// encodes back to the same bytes: well-formed sequences of characters that
// are neither surrogates nor noncharacters, with no byte order mark first.
bool plainUtf8(const char* text, qsizetype length) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + length;
    if (length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return false;
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int n;
        char32_t c;
        if (b >= 0xC2 && b <= 0xDF) n = 2, c = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF) n = 3, c = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4) n = 4, c = b & 0x07;
        else return false;
        if (end - p < n) return false;
        for (int k = 1; k < n; ++k) {
            if (!continuation(p[k])) return false;
            c = (c << 6) | (p[k] & 0x3F);
        }
        const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
        if (overlong || surrogate || nonCharacter || c > 0x10FFFF) return false;
        p += n;
    }
    return true;
}

}  // namespace

RowAppender::RowAppender(Table& table)
    : table_(table), direct_(table.Active() && !runsOwnerCode(table)) {
    if (table_.Editing()) {
        if (table_.Modified()) table_.Post();
        else table_.Cancel();
    }
    if (direct_) row_.reset(table_.cursor_->fieldCount());
}

void RowAppender::begin() {
    if (direct_ || inRow_) return;
    table_.Append();
    inRow_ = true;
}

void RowAppender::SetValue(const Field& field, const QVariant& value) {
    begin();
    if (!direct_) {
        table_.Fields()[static_cast<size_t>(field.Index())]->SetValue(value);
        return;
    }
    const FieldDef& def = table_.cursor_->fieldDef(field.Index());
    if (detail::setPlainCell(row_, field.Index(), value, def)) return;
    detail::setCell(row_, field.Index(), detail::toCanonical(value, def, true), def.type);
}

void RowAppender::SetAsString(const Field& field, const QString& value) {
    // A text field keeps "" apart from NULL, as Field::SetAsString does.
    if (value.isEmpty() && (field.DataType() == FieldType::Alpha || field.DataType() == FieldType::Memo))
        SetValue(field, QString(""));
    else
        SetValue(field, value);
}

void RowAppender::SetInteger(const Field& field, int value) {
    if (direct_) {
        const FieldDef& def = table_.cursor_->fieldDef(field.Index());
        const bool fits = def.type == FieldType::Long ||
                          (def.type == FieldType::Short && value >= -32768 && value <= 32767);
        if (fits) {
            detail::Cell c;
            c.kind = detail::Cell::Int;
            c.i = value;
            row_.setCell(field.Index(), c);
            return;
        }
    }
    SetValue(field, value);
}

void RowAppender::SetFloat(const Field& field, double value) {
    if (direct_) {
        const FieldType type = table_.cursor_->fieldDef(field.Index()).type;
        if (type == FieldType::Number || type == FieldType::Money) {
            detail::Cell c;
            c.kind = detail::Cell::Real;
            c.d = value;
            row_.setCell(field.Index(), c);
            return;
        }
    }
    SetValue(field, value);
}

void RowAppender::SetAsciiText(const Field& field, const char* text, qsizetype length) {
    if (direct_) {
        const FieldDef& def = table_.cursor_->fieldDef(field.Index());
        if (def.type == FieldType::Alpha || def.type == FieldType::Memo) {
            // An ASCII character is one byte in CP932 and in UTF-8: the
            // text cut to the field's width is its first bytes.
            setTextBytes(field, text, def.type == FieldType::Alpha ? std::min<qsizetype>(length, def.size) : length);
            return;
        }
    }
    SetValue(field, QString::fromLatin1(text, length));
}

void RowAppender::SetUtf8Text(const Field& field, const char* text, qsizetype length) {
    if (direct_) {
        const FieldDef& def = table_.cursor_->fieldDef(field.Index());
        // A character takes no more bytes in CP932 than in UTF-8, so a text
        // within the width in UTF-8 bytes needs no cut.
        const bool fits = def.type == FieldType::Memo || (def.type == FieldType::Alpha && length <= def.size);
        if (fits && plainUtf8(text, length)) {
            setTextBytes(field, text, length);
            return;
        }
    }
    SetValue(field, QString::fromUtf8(text, length));
}

void RowAppender::setTextBytes(const Field& field, const char* text, qsizetype length) {
    detail::Cell c;
    c.kind = detail::Cell::Text;
    c.bytes.length = static_cast<qint32>(length);
    c.bytes.offset = row_.appendBytes(text, c.bytes.length);
    row_.setCell(field.Index(), c);
}

void RowAppender::Post() {
    if (!direct_) {
        begin();
        inRow_ = false;
        table_.Post();
        return;
    }
    detail::Cursor& cursor = *table_.cursor_;
    try {
        cursor.insertRow(row_);
    } catch (...) {
        row_.reset(cursor.fieldCount());
        throw;
    }
    // The row written becomes the last one, its buffer the next row's.
    std::swap(row_, last_);
    row_.reset(cursor.fieldCount());
}

void RowAppender::Finish() {
    if (direct_ && last_.rowid != 0) table_.cursor_->standOnInserted(last_);
}

}  // namespace nm::db
