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

namespace nm {

QString FormatFloat(const QString& pattern, double value);

}  // namespace nm
