// Numbers as text by a format pattern, as reports and labels format them.
//
// A pattern has up to three sections separated by ";": for positive values,
// for negative values (drawn without a minus sign of its own) and for zero.
// In a section "0" is a digit that is always shown, "#" a digit shown only
// when it is significant, the first "." the decimal point, and a "," among
// the digits before the point asks for thousands separators. Text in double
// or single quotes and every other character is copied as it stands. The
// value is rounded half away from zero to the decimals the section holds;
// "#" decimals drop trailing zeros. The result never depends on the locale.
#pragma once

#include <QString>

#include <optional>

namespace nm {

QString FormatFloat(const QString& pattern, double value);

// A pattern parsed once, for formatting many values with it: Format(v) is
// FormatFloat(pattern, v).
class NumberFormat {
public:
    explicit NumberFormat(const QString& pattern);
    QString Format(double value) const;

    // One section of the pattern.
    struct Section {
        QString prefix;  // literals before the first digit
        QString suffix;  // literals after the digits
        int minInteger = 0;
        int minDecimals = 0;
        int maxDecimals = 0;
        bool thousands = false;
        bool hasDigits = false;
    };

private:
    Section positive_;
    std::optional<Section> negative_;  // a second section that is not empty
    std::optional<Section> zero_;      // a third section that is not empty
};

}  // namespace nm
