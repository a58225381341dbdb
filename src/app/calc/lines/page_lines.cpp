// The lines of one construction item in memory; see page_lines.h.
#include "app/calc/lines/page_lines.h"

#include "app/calc/calc_support.h"
#include "app/calc/totals/totals_vector.h"

#include <algorithm>

namespace nm {

namespace {

// Entry field - kBlockSize names PageField field, so the order must follow PageField from
// kPfSouKin to kPfHinsyu.
constexpr std::array<const char*, kPageFieldCount - kBlockSize> kFurtherPageFields = {
    "fSouKin", "fTeiKin", "fBuKin", "fBuGen", "fMKake1", "fMasTan", "fMasGen", "fMKake4", "fMKake5", "fTanStr",
    "fMSu",    "fGSu",    "fKake",  "fHinsyu",
};

}  // namespace

// There is no range check, so field must be between 0 and kPageFieldCount - 1.
const char* PageFieldName(int field) {
    return field < kBlockSize ? kLineBlockFields[size_t(field)] : kFurtherPageFields[size_t(field - kBlockSize)];
}

PageLine::Fields PageLine::LookUp(db::Table& line) {
    Fields fields{};
    for (int i = 0; i < kPageFieldCount; ++i) fields[size_t(i)] = &Fld(line, PageFieldName(i));
    // The three slots after the values hold the number, kind and code fields, which Read takes
    // apart from the summed values.
    fields[kPageFieldCount] = &Fld(line, "fGyoNo");
    fields[kPageFieldCount + 1] = &Fld(line, "fGyoKu");
    fields[kPageFieldCount + 2] = &Fld(line, "fHinCD");
    return fields;
}

PageLine PageLine::Read(db::Table& line, const Fields& fields) {
    PageLine p;
    // The rowid is what Refresh matches against the table's lists of written rows.
    p.rowid = line.GetBookmark().rowid;
    p.gyoNo = fields[kPageFieldCount]->AsInteger();
    p.kind = fields[kPageFieldCount + 1]->AsInteger();
    p.code = LineCode(*fields[kPageFieldCount + 2]);
    for (int i = 0; i < kPageFieldCount; ++i) {
        // A field that fails leaves its value at 0 and records the exception with its index. The
        // rest of the line is still read, and value() rethrows the exception only for that field.
        try {
            p.values[size_t(i)] = NumValue(*fields[size_t(i)]);
        } catch (...) {
            p.errors.emplace_back(i, std::current_exception());
        }
    }
    return p;
}

void PageLine::rethrowError(int field) const {
    for (const auto& [f, error] : errors)
        if (f == field) std::rethrow_exception(error);
}

const PageLine::Fields& PageLines::fieldsOf(db::Table& table) {
    // The tables are matched by address, so each table object has its fields looked up at most
    // once.
    for (const auto& [t, fields] : fields_)
        if (t == &table) return fields;
    return fields_.emplace_back(&table, PageLine::LookUp(table)).second;
}

void PageLines::ReadRange(db::Table& mei) {
    lines_.clear();
    for (; !mei.Eof(); mei.Next()) Append(mei);
}

void PageLines::Update(db::Table& line) {
    PageLine read = PageLine::Read(line, fieldsOf(line));
    // The binary search relies on lines_ being in line-number order. A number that is not held is
    // ignored, not inserted.
    auto it = std::lower_bound(lines_.begin(), lines_.end(), read.gyoNo,
                               [](const PageLine& l, int n) { return l.gyoNo < n; });
    if (it != lines_.end() && it->gyoNo == read.gyoNo) *it = std::move(read);
}

// Only the table's change mark is taken; no line is read.
void PageLines::MarkCurrent(db::Table& mei) { mark_ = mei.RowChangesSince(mark_).now; }

void PageLines::Refresh(db::Table& mei, const QString& misNo, int kouNo) {
    const db::RowChanges changes = mei.RowChangesSince(mark_);
    mark_ = changes.now;
    // When nothing has been written since the mark, the range is left as it was and nothing is
    // read.
    if (!changes.all && changes.rowids.empty()) return;
    mei.SetRange({misNo, kouNo}, {misNo, kouNo});
    if (changes.all) {
        ReadRange(mei);
        return;
    }
    // Sorting and removing duplicates means a row written several times is read only once.
    std::vector<qint64> written = changes.rowids;
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    for (qint64 rowid : written) {
        auto held = std::find_if(lines_.begin(), lines_.end(), [&](const PageLine& l) { return l.rowid == rowid; });
        // A row of another item is no concern; a line that left the item or
        // came into it changes which lines the item has: it is read again.
        const bool inItem = mei.BookmarkValid({rowid});
        if (held == lines_.end() && !inItem) continue;
        // A written row that is held but no longer in the item, or in the item but not held,
        // changes the set of lines, so the whole item is read again.
        if (held == lines_.end() || !inItem) {
            ReadRange(mei);
            return;
        }
        mei.GotoBookmark({rowid});
        PageLine read = PageLine::Read(mei, fieldsOf(mei));
        if (read.gyoNo != held->gyoNo) {  // renumbered: the order is read again
            ReadRange(mei);
            return;
        }
        *held = std::move(read);
    }
}

}  // namespace nm
