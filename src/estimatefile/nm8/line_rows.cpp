// Line records of a .nm8 file straight into the appender's row.
#include "estimatefile/nm8/line_rows.h"

#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/records/delphi_values.h"

#include <algorithm>

namespace nm::nm8 {

namespace {

// The four integer encodings that storedInt can read. Any other encoding, such as F64 or Text,
// never takes the Integer route.
bool isIntegerSlot(SlotEncoding e) {
    return e == SlotEncoding::U8 || e == SlotEncoding::I16 || e == SlotEncoding::U16 ||
           e == SlotEncoding::I32;
}

// True when every value the slot can hold fits the column's integer type.
bool integerFits(SlotEncoding e, db::FieldType column) {
    // A Long column takes any of the four integer slots. A Short column takes only U8 and I16, so
    // a U16 slot (up to 65535) or an I32 slot bound to a Short column goes the Generic route.
    if (column == db::FieldType::Long) return true;
    return column == db::FieldType::Short && (e == SlotEncoding::U8 || e == SlotEncoding::I16);
}

// Called only for Integer-route columns, whose encoding passed isIntegerSlot, so the default case
// is I32.
qint64 storedInt(const SlotField& f, const RecordBuffer& r) {
    switch (f.encoding) {
    case SlotEncoding::U8: return r.u8(f.offset);
    case SlotEncoding::I16: return r.i16(f.offset);
    case SlotEncoding::U16: return r.u16(f.offset);
    default: return r.i32(f.offset);
    }
}

}  // namespace

// Decides once per column how write will fill it, so the per-record loop does no lookups by name.
// columns_ is indexed like lineLayout().fields, which lets write use one index for both the slot
// and its field.
LineRowWriter::LineRowWriter(db::Table& lines, db::RowAppender& rows) : rows_(rows) {
    const RecordLayout& l = lineLayout();
    const ColumnBinding binding(l, lines);
    const QStringList& taxCosts = taxLineCostColumns();
    columns_.resize(l.fields.size());
    for (size_t i = 0; i < l.fields.size(); ++i) {
        const SlotField& f = l.fields[i];
        Column& c = columns_[i];
        c.slot = &f;
        // Null when the table has no such column. The column then keeps Route::Skip, and write
        // passes it over, except fHinCD.
        c.field = binding.field(static_cast<int>(i));
        c.taxCost = taxCosts.contains(QLatin1String(f.name));
        // A column with no table field or with ReadRule::Never keeps the default Route::Skip.
        if (!c.field || f.read == ReadRule::Never) continue;
        const db::FieldType type = c.field->DataType();
        // Values that decodeField hands on as they lie; the read rules other
        // than "a stored 0 reads as nothing" go through the codec.
        const bool plain = f.form == ColumnForm::Same && !f.zeroReadsAs &&
                           (f.read == ReadRule::Always || f.read == ReadRule::NonZero);
        // For example, an F64 slot bound to a Money column goes Float, while an F64 slot with
        // zeroReadsAs set is not plain and goes Generic.
        if (plain && isIntegerSlot(f.encoding) && integerFits(f.encoding, type))
            c.route = Route::Integer;
        else if (plain && f.encoding == SlotEncoding::F64 &&
                 (type == db::FieldType::Number || type == db::FieldType::Money))
            c.route = Route::Float;
        else if (plain && f.read == ReadRule::Always && f.encoding == SlotEncoding::Text &&
                 (type == db::FieldType::Alpha || type == db::FieldType::Memo))
            c.route = Route::Text;
        else
            c.route = Route::Generic;
    }
    // Byte offset of fGyoKu, read as a u8 for each record to tell a tax line.
    kindOffset_ = l.field(u"fGyoKu").offset;
    hinCD_ = static_cast<size_t>(l.indexOf("fHinCD"));
}

void LineRowWriter::writeGeneric(const Column& c, const RecordBuffer& record) {
    const QVariant v = decodeField(*c.slot, record);
    if (!v.isNull()) rows_.SetValue(*c.field, v);
}

// Walks the columns in layout order and sets each one in the appender's current row. Nothing is
// posted here.
int LineRowWriter::write(const RecordBuffer& record) {
    // A tax line carries no costs.
    const bool taxLine = record.u8(kindOffset_) == 4;
    int sortCode = 0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        // fHinCD is handled before the null-field check, so the sort code is returned even without
        // an fHinCD column. An item code "0123" gives 123, and a text that is no number gives 0.
        if (i == hinCD_) {
            const QVariant code = decodeField(*c.slot, record);
            sortCode = code.toString().toInt();
            if (c.field && !code.isNull()) rows_.SetValue(*c.field, code);
            continue;
        }
        if (!c.field) continue;
        // A cost column of a tax line is set to 0.0 whatever its bytes or route.
        if (taxLine && c.taxCost) {
            rows_.SetFloat(*c.field, 0.0);
            continue;
        }
        const SlotField& f = *c.slot;
        switch (c.route) {
        case Route::Integer: {
            const qint64 n = storedInt(f, record);
            // Under NonZero a stored 0 leaves the field unset; under Always the 0 is written.
            if (n != 0 || f.read != ReadRule::NonZero) rows_.SetInteger(*c.field, static_cast<int>(n));
            break;
        }
        case Route::Float: {
            const double d = finiteOrZero(record.f64(f.offset));
            // Same NonZero rule as the integers, applied to the value after finiteOrZero.
            if (d != 0.0 || f.read != ReadRule::NonZero) rows_.SetFloat(*c.field, d);
            break;
        }
        case Route::Text: {
            // The slot's bytes up to its NUL; a text with a byte above 0x7F
            // is CP932 and goes through the codec.
            const int limit = f.textLimit < 0 ? f.width - 1 : f.textLimit;
            // Checked before the raw pointer is taken, since the record may be shorter than the
            // slot's end.
            if (f.offset + f.width > record.size()) throw RecordRangeError();
            const char* p = record.bytes().constData() + f.offset;
            // Stops at the first NUL, or at the width when the slot has none.
            const auto n = static_cast<qsizetype>(qstrnlen(p, static_cast<uint>(f.width)));
            bool ascii = true;
            for (qsizetype k = 0; k < n && ascii; ++k) ascii = static_cast<unsigned char>(p[k]) < 0x80;
            // An all-ASCII text is written from the bytes, cut to the limit. One byte of 0x80 or
            // above sends the whole slot through decodeField.
            if (ascii) rows_.SetAsciiText(*c.field, p, std::min<qsizetype>(n, limit));
            else writeGeneric(c, record);
            break;
        }
        case Route::Generic: writeGeneric(c, record); break;
        // Skip columns are left unset in the row.
        case Route::Skip: break;
        }
    }
    return sortCode;
}

}  // namespace nm::nm8
