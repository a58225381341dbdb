// The chosen field list; see chosen_fields.h.
#include "app/exchange/chosen_fields.h"

#include <algorithm>

namespace nm {

ChosenFields::ChosenFields(std::vector<FieldRow> rows) { assign(std::move(rows)); }

void ChosenFields::assign(std::vector<FieldRow> rows) {
    rows_ = std::move(rows);
    // An empty vector becomes one empty row, so rows_ never drops below one row.
    if (rows_.empty()) rows_.resize(1);
}

bool ChosenFields::add(const FieldRow& row) {
    if (row.field.isEmpty()) return false;
    // Duplicates are judged by field name alone, so the same field under another label is refused
    // too.
    if (std::any_of(rows_.begin(), rows_.end(), [&](const FieldRow& r) { return r.field == row.field; }))
        return false;
    // The single empty row stands for the empty list, so the first row added replaces it instead
    // of following it.
    if (rows_.size() == 1 && rows_.front().field.isEmpty())
        rows_.front() = row;
    else
        rows_.push_back(row);
    return true;
}

void ChosenFields::remove(int index) {
    if (index < 0 || index >= size()) return;
    // Erasing the only row would leave no rows, so it is cleared instead.
    if (rows_.size() == 1)
        rows_.front() = FieldRow{};
    else
        rows_.erase(rows_.begin() + index);
}

void ChosenFields::move(int from, int to) {
    if (from < 0 || from >= size() || to < 0 || to >= size() || from == to) return;
    FieldRow row = rows_[from];
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(row));
}

}  // namespace nm
