// The print lines of the material summary (M10PrtMei.DB, key = the
// window's name + "z"): one row per counted detail line with the line's
// fields, fOverP1 = the grid row it was counted into and fSouTan = its
// master unit price; see summary_lines.h. The rows go in through one
// RowAppender, without the table's current record per row.
#include "app/summary/summary_lines.h"

#include "platform/db/table.h"

namespace nm {

namespace {

db::Table& opened(db::Table& table) {
    if (!table.Active()) table.Open();
    return table;
}

}  // namespace

SummaryPrintLines::SummaryPrintLines(db::Table& printLines, QString key)
    : table_(opened(printLines)), appender_(table_), key_(key.toUtf8()),
      misNo_(table_.FieldByName("fMisNo")), overP1_(table_.FieldByName("fOverP1")) {
    for (size_t i = 0; i < kPrintLineCopies.size(); ++i) copies_[i] = &table_.FieldByName(kPrintLineCopies[i]);
    copies_[kCopiedMasTan] = &table_.FieldByName("fSouTan");
}

SummaryPrintLines::~SummaryPrintLines() = default;

void SummaryPrintLines::Append(const SummaryLine& line, int gridRow) {
    appender_.SetUtf8Text(misNo_, key_.constData(), key_.size());
    for (size_t i = 0; i < kCopySlots; ++i) {
        const db::detail::Cell& c = line.cells[i];
        switch (c.kind) {
        case db::detail::Cell::Null: break;  // left NULL
        case db::detail::Cell::Int: appender_.SetInteger(*copies_[i], static_cast<int>(c.i)); break;
        case db::detail::Cell::Real: appender_.SetFloat(*copies_[i], c.d); break;
        case db::detail::Cell::Text:
            appender_.SetUtf8Text(*copies_[i], line.texts.constData() + c.bytes.offset, c.bytes.length);
            break;
        default: appender_.SetValue(*copies_[i], line.others[size_t(c.bytes.offset)]); break;
        }
    }
    appender_.SetInteger(overP1_, gridRow);
    appender_.Post();
}

void SummaryPrintLines::Finish() { appender_.Finish(); }

}  // namespace nm
