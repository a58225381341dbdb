// Cover sheet rules without tables; see cover_rules.h.
#include "app/cover/cover_rules.h"

#include "common/formula.h"
#include "platform/cp932.h"
#include "platform/utf8_text.h"

#include <QRegularExpression>
#include <cmath>
#include <map>
#include <vector>

namespace nm::cover {

namespace {


// Keys are lower case and CodeName lowers the field before the lookup, so "fHasu" and "FHASU"
// match alike. Position i in a list names code i+1. The map is built once, on first use.
const std::map<QString, std::vector<const char*>>& codeNames() {
    static const std::map<QString, std::vector<const char*>> names = {
        {QStringLiteral("fhasu"), {"四捨五入", "切り捨て", "切り上げ"}},
        {QStringLiteral("fzhasu"), {"四捨五入", "切り捨て", "切り上げ"}},
        {QStringLiteral("fzsyori"), {"自動計算する", "自動計算しない", "消費税込み"}},
        {QStringLiteral("fjyuku"), {"未定", "受注", "失注", "請求前", "請求済"}},
        {QStringLiteral("ftanku"), {"単価", "原価", "定価"}},
        {QStringLiteral("fphyo"), {"見積書", "請求書", "その他"}},
    };
    return names;
}

// "#,##0": thousands separated by commas.
QString grouped(const QString& digits) {
    // Expects plain digits, with no sign or point. For "1234567" (n 7), a comma goes before i 1
    // and i 4, where 7-i is 6 and 3, giving "1,234,567"; "123" gets no comma.
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

}  // namespace

QString CodeName(const QString& field, int code) {
    const auto it = codeNames().find(field.toLower());
    // Codes below 1, or past the end of the list, give empty; for fJyuKu, code 5 names the last
    // state and code 6 gives empty.
    if (it == codeNames().end() || code < 1 || code > static_cast<int>(it->second.size())) return {};
    return u(it->second[static_cast<size_t>(code - 1)]);
}

bool OutsideCodeRange(const QString& text, const QString& low, const QString& high) {
    return QString::compare(text, low) < 0 || QString::compare(text, high) > 0;
}

std::optional<QString> HonorificFor(int code) {
    switch (code) {
    case 1: return u("御中");
    case 2: return u("様");
    case 3: return u("殿");
    default: return std::nullopt;
    }
}

bool IsRemarkCode(const QString& text) {
    // Anchored to one to three ASCII digits: "7" and "007" match, while "1000", " 12" and "" do
    // not.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    return digits.match(text).hasMatch();
}

std::optional<double> LabourPriceEntry(const QString& stored, const QString& typed) {
    // A nonzero CheckSiki result returns nothing before anything is evaluated.
    if (CheckSiki(typed) != 0) return std::nullopt;
    static const QString operators = QStringLiteral("*+-/");
    // Only the first character decides. With stored "1200", "+50" evaluates "1200+50", and "-5"
    // evaluates "1200-5" rather than minus five; an empty stored value becomes "0", so "*3"
    // evaluates "0*3".
    if (!typed.isEmpty() && operators.contains(typed[0])) {
        const QString base = stored.trimmed().isEmpty() ? QStringLiteral("0") : stored.trimmed();
        return CalcSiki(base + typed);
    }
    return CalcSiki(typed);
}

QString LabourPriceDisplay(const QString& stored) {
    const QString t = stored.trimmed();
    if (t.isEmpty() || t == QLatin1String("0")) return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A stored text that is not a number is shown trimmed, as it is.
    if (!ok) return t;
    // Three decimals, trailing zeros dropped, then the whole part grouped: "-1234.5000" gives
    // "1234.500", then "1234.5", then "1,234.5", and finally "-1,234.5". A value such as -0.0004
    // rounds to "0" and gets no minus sign.
    QString text = QString::number(std::fabs(v), 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot);
    const QString shown = grouped(whole) + fraction;
    return v < 0 && shown != QLatin1String("0") ? QLatin1Char('-') + shown : shown;
}

QString YearDisplay(const QVariant& yy2, int wa2) {
    if (yy2.isNull() || yy2.toInt() == 0) return {};
    // The era offset is subtracted from the stored year: 2024 with fWa2 2018 shows "6", while a
    // year equal to the offset shows nothing.
    const int shown = yy2.toInt() - wa2;
    return shown == 0 ? QString() : QString::number(shown);
}

bool StatusAllowed(int printKind, int status) {
    switch (printKind) {
    case 1: return status >= 1 && status <= 3;
    case 2: return status >= 4 && status <= 5;
    case 3: return status >= 1 && status <= 5;
    default: return true;
    }
}

int StatusForKind(int printKind, int status) {
    // Kind 3 and other kinds keep any status; for example, kind 2 with status 2 gives 4, and kind
    // 1 with status 3 stays 3.
    if (printKind == 1 && status > 3) return 1;
    if (printKind == 2 && status < 4) return 4;
    return status;
}

QString CutMemoTitle(const QString& title) {
    QString t = title;
    // One UTF-16 unit is dropped per pass until the CP932 length is 16 or less. When the dropped
    // unit was the low half of a surrogate pair, the high half now at the end goes too, so no half
    // character is left.
    while (cp932::byteLength(t) > 16) {
        t.chop(1);
        if (!t.isEmpty() && t.back().isHighSurrogate()) t.chop(1);
    }
    return t;
}

int EntryWidth(const QString& field, int alphaSize) {
    static const std::map<QString, int> widths = {
        {QStringLiteral("fyy2"), 4},  {QStringLiteral("fmm2"), 2},    {QStringLiteral("fdd2"), 2},
        {QStringLiteral("fgrpcd"), 3}, {QStringLiteral("ftritsu"), 3}, {QStringLiteral("fhasu"), 1},
        {QStringLiteral("fzritsu"), 3}, {QStringLiteral("fsyacd"), 3},
    };
    const auto it = widths.find(field.toLower());
    // A field missing from the table, after lower-casing, falls back to the caller's alphaSize.
    return it != widths.end() ? it->second : alphaSize;
}

}  // namespace nm::cover
