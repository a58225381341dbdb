// The range check; see range_check.h.
#include "app/masters/bulk/range_check.h"

#include "app/masters/item_codes.h"

namespace nm {

std::optional<RangeRefusal> ParseCode(const QString& text, RangeEdit edit, int& value) {
    bool ok = false;
    const QString trimmed = text.trimmed();
    bool digits = !trimmed.isEmpty();
    // Only ASCII digits pass, so a sign, a space inside the text or an empty text is refused;
    // toInt still fails on a number too large for int.
    for (QChar c : trimmed) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    value = digits ? trimmed.toInt(&ok) : 0;
    if (ok) return std::nullopt;
    // The refusal of text that is not a number is marked as an error, while the range refusals
    // below are warnings.
    return RangeRefusal{QStringLiteral("\r\n'%1' は整数ではありません").arg(text), true, edit};
}

std::optional<RangeRefusal> CheckCodeRange(const QString& start, const QString& end, int bunCD, CodeRange& range) {
    const CodeLimits limits = ClassCodeLimits(bunCD);
    const QString allowed = QStringLiteral(" から %1 までの値が許されます").arg(limits.high);
    // The start is parsed and range-checked before the end is read, so a bad end is reported only
    // once the start is good.
    if (auto refused = ParseCode(start, RangeEdit::Start, range.start)) return refused;
    if (range.start < limits.low || range.start > limits.high)
        return RangeRefusal{QStringLiteral("\r\n開始品ｺｰﾄﾞは %1").arg(limits.low) + allowed, false, RangeEdit::Start};
    if (auto refused = ParseCode(end, RangeEdit::End, range.end)) return refused;
    if (range.end < limits.low || range.end > limits.high)
        return RangeRefusal{QStringLiteral("\r\n終了品ｺｰﾄﾞは %1").arg(limits.low) + allowed, false, RangeEdit::End};
    // Equal start and end are accepted as a range of one code.
    if (range.start > range.end)
        return RangeRefusal{QStringLiteral("\r\n開始品ｺｰﾄﾞが終了品ｺｰﾄﾞより大きい"), false, RangeEdit::Start};
    return std::nullopt;
}

std::vector<db::Bookmark> RowsInRange(db::Table& items, CodeRange range) {
    std::vector<db::Bookmark> rows;
    // FindNearest starts at the first code not below start; the walk stops at the first code above
    // end.
    for (items.FindNearest({range.start}); !items.Eof(); items.Next()) {
        const int code = items.FieldByName("fCD").AsInteger();
        if (code > range.end) break;
        if (code >= range.start) rows.push_back(items.GetBookmark());
    }
    return rows;
}

}  // namespace nm
