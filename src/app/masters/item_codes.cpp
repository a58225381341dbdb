// Item codes of the item master editor; see item_codes.h.
#include "app/masters/item_codes.h"

#include "platform/cp932.h"

namespace nm {

// For example, class 5 gives 5001 to 5999 and class 90 gives 90001 to 90999. Class 0 returns the
// CodeLimits defaults kFirstItemCode..kLastItemCode.
CodeLimits ClassCodeLimits(int classCode) {
    if (classCode == 0) return {};
    return {classCode * 1000 + 1, classCode * 1000 + 999};
}

QStringList ClassListEntries(db::Table& classes) {
    QStringList out{QStringLiteral("0  全分類")};
    for (classes.First(); !classes.Eof(); classes.Next()) {
        // The code plus two blanks, cut to two characters: "5" becomes "5 ", so the entry reads "5
        // 配管"; "12" stays "12", giving "12 器具".
        const QString code = (classes.FieldByName("fCD").AsString() + QStringLiteral("  ")).left(2);
        out << code + QLatin1Char(' ') + classes.FieldByName("fMei").AsString();
    }
    return out;
}

// The inverse of ClassListEntries: "12 器具" gives 12 and "0  全分類" gives 0; toInt yields 0 for text
// that is not a number.
int ClassOfEntry(const QString& entry) { return entry.left(2).trimmed().toInt(); }

QString CheckItemCode(const QString& text, int selectedClass, db::Table& classes) {
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    if (!ok) return QStringLiteral("「%1」は項目「コード」の数値として正しくありません。").arg(text);
    const CodeLimits limits = ClassCodeLimits(selectedClass);
    if (selectedClass == 0) {
        const int cls = code / 1000;
        // For example, 5123 with class 0 is accepted only when class 5 has a row in `classes`.
        if (code >= limits.low && code <= limits.high && classes.FindKey({cls})) return {};
        if (code < limits.low || code > limits.high)
            return QStringLiteral("「%1」は項目「コード」の値として不正です。有効な範囲は %2 から %3 です。")
                .arg(text.trimmed())
                .arg(limits.low)
                .arg(limits.high);
        return QStringLiteral("このコードが属する分類 '%1' がありません。分類 '%1' を先に登録してください").arg(cls);
    }
    if (code < limits.low || code > limits.high)
        return QStringLiteral("「%1」は項目「コード」の値として不正です。有効な範囲は %2 から %3 です。")
            .arg(text.trimmed())
            .arg(limits.low)
            .arg(limits.high);
    return {};
}

int NextHinCD(db::Table& items, int a, bool classSelected) {
    if (!items.FindKey({a})) return 0;
    items.Prior();
    // Prior leaves the cursor on `a` only when `a` is the first row, so Bof with the same code
    // means there is no row before it. For example, with a = 5010 and 5007 before it, the
    // candidate is 5008.
    int candidate = items.Bof() && items.FieldByName("fCD").AsInteger() == a
                        ? a / 1000 * 1000 + 1
                        : items.FieldByName("fCD").AsInteger() + 1;
    if (candidate / 1000 != a / 1000 && classSelected) candidate = a / 1000 * 1000 + 1;
    if (candidate % 1000 == 0) ++candidate;
    // If the row before is a - 1 (for example 5009 before 5010), the candidate equals `a` and 0
    // reports that there is no gap.
    return candidate == a ? 0 : candidate;
}

int ProposedItemCode(db::Table& items, int insCD, bool startedByDown, bool classSelected) {
    if (insCD == 0 || startedByDown || insCD % 1000 == 1) return 0;
    return NextHinCD(items, insCD, classSelected);
}

std::optional<SearchTarget> FindSearchTarget(db::Table& byNumber, const QString& input) {
    bool digits = !input.isEmpty();
    for (QChar c : input)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) digits = false;
    // "00123" is taken as code 123; six or more digits, or any other character, go to the
    // item-number lookup.
    if (digits && input.size() <= 5 && input.toInt() <= 99999) return SearchTarget{true, input.toInt()};
    byNumber.FindNearest({input});
    if (byNumber.IsEmpty()) return std::nullopt;
    // With every number before the text, the last row is the nearest.
    return SearchTarget{false, byNumber.FieldByName("fCD").AsInteger()};
}

}  // namespace nm
