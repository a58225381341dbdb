// The formula columns and letter panels of the formula masters; see
// formula_entry.h.
#include "app/masters/grid/formula_entry.h"

#include "app/summary/summary_format.h"
#include "common/formula_scheme.h"
#include "platform/errors.h"
#include "platform/messages.h"

namespace nm {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isOperatorChar(QChar c) { return QStringLiteral("+-*/").contains(c); }
bool in(QChar c, const char* set) { return QLatin1String(set).contains(c); }

}  // namespace

// Only capital letters count. The calculation master takes A to T, the other master takes A to M
// and Q to U, and both take V.
bool IsFormulaLetter(QChar c, FormulaMaster master) {
    if (c == u'V') return true;
    if (master == FormulaMaster::Calculation) return c >= u'A' && c <= u'T';
    return (c >= u'A' && c <= u'M') || (c >= u'Q' && c <= u'U');
}

bool FormulaKeyAllowed(QChar c, FormulaMaster master) {
    // The letter is uppercased here, so a lowercase key is allowed wherever its capital is.
    return isDigit(c) || in(c, "()*+-./") || IsFormulaLetter(c.toUpper(), master);
}

// Expects uppercase text, as ApplyFormulaEntry passes it. An empty string is refused.
bool CheckMasterSiki(const QString& s, FormulaMaster master) {
    if (s.isEmpty()) return false;
    auto letter = [master](QChar c) { return IsFormulaLetter(c, master); };
    for (QChar c : s)
        if (!isDigit(c) && !in(c, "().") && !isOperatorChar(c) && !letter(c)) return false;
    // Only the counts of "(" and ")" are compared, not their nesting.
    if (s.count(u'(') != s.count(u')')) return false;
    // A formula may start only with a digit, a letter or "(", so "-A" is refused.
    if (in(s[0], ")*+-./")) return false;
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        const QChar x = s[i];
        const QChar y = s[i + 1];
        if (x == u'(' && in(y, ")*+./")) return false;
        if ((x == u')' || letter(x)) && (y == u'(' || y == u'.' || isDigit(y) || letter(y))) return false;
        if ((x == u'*' || x == u'/') && in(y, ")*/")) return false;
        if ((x == u'+' || x == u'-') && in(y, ")*+-./")) return false;
        if (x == u'.' && !isDigit(y)) return false;
        if (isDigit(x) && (y == u'(' || letter(y))) return false;
    }
    // A division by a plain zero: some digit 1-9 must follow its "0".
    if (const qsizetype at = s.indexOf(QStringLiteral("/0")); at >= 0) {
        bool nonZero = false;
        for (qsizetype i = at + 1; i < s.size() && !nonZero; ++i) nonZero = s[i] >= u'1' && s[i] <= u'9';
        if (!nonZero) return false;
    }
    return true;
}

void ApplyFormulaEntry(db::Table& table, const FieldRules& rules, FormulaMaster master) {
    for (const char* name : {"fSiki1", "fSiki2"}) {
        const FieldRule* rule = FindFieldRule(rules, QString::fromLatin1(name));
        // Without a rule, the field name itself labels the error.
        const QString label = rule ? rule->label : QString::fromLatin1(name);
        // The handler is assigned, not wrapped, so it replaces any entry handler set on these
        // fields before.
        table.FieldByName(name).OnSetText = [label, master](db::Field& f, const QString& typed) {
            if (typed.isEmpty()) {
                f.Clear();
                return;
            }
            // The text is checked and stored in uppercase, so "a+b" is kept as "A+B".
            const QString upper = typed.toUpper();
            if (!CheckMasterSiki(upper, master)) {
                showError(QStringLiteral("\r\n") + label + QStringLiteral("入力の誤り"));
                throw Abort();
            }
            f.SetAsString(upper);
        };
    }
}

std::vector<FormulaLetterRow> FormulaLetterRows(FormulaMaster master, const QString& constantL,
                                                const QString& constantM) {
    auto row = [](const char* letter, const char* meaning) {
        return FormulaLetterRow{QString::fromUtf8(letter), QString::fromUtf8(meaning)};
    };
    if (master == FormulaMaster::Calculation) {
        // In the calculation list the "-" row is a separator, not a letter.
        return {row("A", "マスター単価"),   row("B", "マスター原価"),     row("V", "マスター定価"),
                row("C", "マスター歩掛１"), row("D", "マスター歩掛２"),   row("Q", "マスター歩掛３"),
                row("R", "マスター歩掛４"), row("S", "マスター歩掛５"),   row("T", "選択歩掛"),
                row("E", "労務単価 Ａ"),    row("F", "労務単価 Ｂ"),      row("G", "労務単価 Ｃ"),
                row("H", "労務単価 Ｄ"),    row("I", "労務単価 Ｅ"),      row("J", "単 価 率"),
                row("-", "以下設定範囲内"), row("K", "見積金額計"),       row("L", "見積原価計"),
                row("M", "歩掛計（見積数）"), row("N", "歩掛計（原価数）"), row("O", "数量計（見積数）"),
                row("P", "数量計（原価数）")};
    }
    return {row("A", "単価"),        row("B", "原価"),        row("V", "定価"),        row("C", "歩掛１"),
            row("D", "歩掛２"),      row("Q", "歩掛３"),      row("R", "歩掛４"),      row("S", "歩掛５"),
            row("T", "選択歩掛"),    row("E", "労務単価 Ａ"), row("F", "労務単価 Ｂ"), row("G", "労務単価 Ｃ"),
            row("H", "労務単価 Ｄ"), row("I", "労務単価 Ｅ"), row("J", "雑材率１"),    row("K", "雑材率２"),
            row("U", "補給率"),      {QStringLiteral("L"), constantL}, {QStringLiteral("M"), constantM}};
}

QString ConstantRowText(const db::Field& constant) {
    // An empty constant gives an empty text rather than a number.
    if (constant.IsNull()) return {};
    return QStringLiteral("定数＝ ") + PlainNumberText(constant.AsFloat());
}

bool StoreFormulaConstant(db::Table& settings, const QString& field, const QString& typed) {
    double value = 0;
    // A text that does not parse shows the error and returns false before Edit, so the settings
    // row is not touched.
    if (!formula::ParseNumber(typed, &value)) {
        showError(QStringLiteral("\r\n'") + typed + QStringLiteral("' は浮動小数点数として正しくありません。"));
        return false;
    }
    // Edit, set and Post form one change, so the value is saved at once.
    settings.Edit();
    settings.FieldByName(field).SetAsFloat(value);
    settings.Post();
    return true;
}

}  // namespace nm
