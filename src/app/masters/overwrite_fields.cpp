// Overwrite-protected detail fields; see overwrite_fields.h.
#include "app/masters/overwrite_fields.h"

#include "common/comma_text.h"

#include <algorithm>

namespace nm {

// The table is built once, on the first call. Its order is the order selectAll gives and the index
// that select takes.
const std::vector<OverwriteItem>& overwriteItems() {
    static const std::vector<OverwriteItem> items = {
        {"品番", "fHinban"},       {"品名", "fMei"},     {"数量", "fMSu,fGSu"}, {"単位", "fTani"},
        {"単価", "fMTan,fSouTan"}, {"原価", "fMGen"},    {"定価", "fTeika"},    {"歩掛", "fKake1"},
        {"品種", "fHinsyu"},       {"雑材率1", "fRi1"},  {"雑材率2", "fRi2"},   {"補給率", "fHokyu"},
        {"URL", "fURL"},           {"画像", "fImage"},   {"地域名", "fTiiki"},  {"外部コード1", "fExpCD1"},
        {"外部コード2", "fExpCD2"},
    };
    return items;
}

void OverwriteChoice::load(const QString& offHin) {
    // The function starts from the one-empty-row state, so stored text with no known element loads
    // as nothing chosen.
    rows_.assign(1, Row{});
    std::vector<Row> chosen;
    // Matching is exact against the whole field text. For example, `"fMSu,fGSu",fMei` gives the
    // rows 数量 and 品名. A repeated element gives two rows, because load does not check for
    // duplicates the way select does.
    for (const QString& element : ParseCommaText(offHin))
        for (const OverwriteItem& item : overwriteItems())
            if (element == QString::fromUtf8(item.fields)) {
                chosen.push_back({QString::fromUtf8(item.caption), element});
                break;
            }
    if (!chosen.empty()) rows_ = std::move(chosen);
}

QString OverwriteChoice::offHin() const {
    QStringList fields;
    // The empty placeholder row is skipped, so nothing chosen gives "".
    for (const Row& row : rows_)
        if (!row.fields.isEmpty()) fields << row.fields;
    return CommaText(fields);
}

void OverwriteChoice::select(int item) {
    // An index outside the table is ignored.
    if (item < 0 || item >= int(overwriteItems().size())) return;
    const Row row{QString::fromUtf8(overwriteItems()[size_t(item)].caption),
                  QString::fromUtf8(overwriteItems()[size_t(item)].fields)};
    for (const Row& r : rows_)
        if (r.fields == row.fields) return;
    // The placeholder row is replaced rather than followed by the new row.
    if (empty())
        rows_[0] = row;
    else
        rows_.push_back(row);
}

void OverwriteChoice::deselect(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    // The last row is emptied instead of erased, so rows_ always keeps at least one row.
    if (rows_.size() == 1)
        rows_[0] = Row{};
    else
        rows_.erase(rows_.begin() + row);
}

void OverwriteChoice::selectAll() {
    rows_.clear();
    for (const OverwriteItem& item : overwriteItems())
        rows_.push_back({QString::fromUtf8(item.caption), QString::fromUtf8(item.fields)});
}

void OverwriteChoice::clear() { rows_.assign(1, Row{}); }

}  // namespace nm
