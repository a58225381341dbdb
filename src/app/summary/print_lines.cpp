// The print lines of the material summary (M10PrtMei.DB, key = the
// window's name + "z"): one row per counted detail line with the line's
// fields, fOverP1 = the grid row it was counted into and fSouTan = its
// master unit price; see summary_lines.h.
#include "app/summary/summary_lines.h"

#include "platform/db/table.h"

namespace nm {

SummaryPrintLines::SummaryPrintLines(db::Table& printLines, QString key)
    : table_(printLines), key_(std::move(key)) {
    if (!table_.Active()) table_.Open();
}

void SummaryPrintLines::Append(const SummaryLine& line, int gridRow) {
    table_.Append();
    table_.FieldByName("fMisNo").SetAsString(key_);
    for (size_t i = 0; i < kPrintLineCopies.size(); ++i)
        table_.FieldByName(kPrintLineCopies[i]).SetValue(line.copies[i]);
    table_.FieldByName("fOverP1").SetAsInteger(gridRow);
    table_.FieldByName("fSouTan").SetValue(line.masTanStored);
    table_.Post();
}

}  // namespace nm
