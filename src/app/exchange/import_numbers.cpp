// Numbers of import files; see import_numbers.h.
#include "app/exchange/import_numbers.h"

#include "common/rounding.h"

#include <QRegularExpression>
#include <cmath>

namespace nm {

namespace {

const QString kNoNumber = QStringLiteral("は数値に変換できません。");
const QString kOutOfRange = QStringLiteral("は範囲外です。");

// The most the numeric edit of the import holds before its point.
constexpr double kEditLimit = 1e9;

}  // namespace

// A non-finite value is refused before the type is looked at. Short takes -32768 to 32767 and Long
// or AutoInc the 32-bit range, so 40000 is out of range for Short. Every other type goes to
// HasCurrencyForm.
QString NumberRefusal(double value, db::FieldType type) {
    if (!std::isfinite(value)) return kNoNumber;
    switch (type) {
    case db::FieldType::Short: return value >= -32768 && value <= 32767 ? QString() : kOutOfRange;
    case db::FieldType::Long:
    case db::FieldType::AutoInc: return value >= -2147483648.0 && value <= 2147483647.0 ? QString() : kOutOfRange;
    default: return HasCurrencyForm(value) ? QString() : kOutOfRange;
    }
}

// Commas are removed before matching, so "1,000e3" is judged as "1000e3". Only inf/nan spellings
// and exponent forms are refused. "2.5E3" is 2500, below the edit limit, and gives "no number";
// "1e300" gives "out of range". Plain "12.5" gives an empty text.
QString ForeignNumberRefusal(const QString& text) {
    static const QRegularExpression nonFinite(QStringLiteral("^[+-]?(inf|infinity|nan)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression exponent(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)[eE][+-]?[0-9]+$"));
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (nonFinite.match(t).hasMatch()) return kNoNumber;
    if (!exponent.match(t).hasMatch()) return {};
    const double value = t.toDouble();
    return std::isfinite(value) && std::fabs(value) < kEditLimit ? kNoNumber : kOutOfRange;
}

}  // namespace nm
