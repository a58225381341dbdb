// The range of item codes that the range dialog "範囲指定" reads, and the
// refusals of the dialogs built on it, which name the edit that gets the
// focus.
#pragma once

#include "platform/db/table.h"

#include <QString>
#include <optional>
#include <vector>

namespace nm {

struct CodeRange {
    int start = 0;
    int end = 0;
};

enum class RangeEdit { Start, End, NewCode, None };

struct RangeRefusal {
    QString message;
    bool error = false;  // an error box; otherwise a warning
    RangeEdit focus = RangeEdit::None;
};

// A whole number typed into a code edit; the refusal of a text that is not
// one ("'12a' は整数ではありません").
std::optional<RangeRefusal> ParseCode(const QString& text, RangeEdit edit, int& value);

// The range check: start and end whole numbers within the codes of class
// `bunCD` (all item codes for 0), start not above end.
std::optional<RangeRefusal> CheckCodeRange(const QString& start, const QString& end, int bunCD, CodeRange& range);

// The rows of `items` (a cursor on the primary index, within its own range)
// whose codes lie in the range, in code order. The cursor's range is kept.
std::vector<db::Bookmark> RowsInRange(db::Table& items, CodeRange range);

}  // namespace nm
