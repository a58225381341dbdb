// What the price calculators share: the key filter of their number boxes,
// reading a box as a number, and rounding and showing a result.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace nm {

// Lets backspace, Enter, Escape, "-", "." and the digits reach the box and
// refuses every other typed character with a beep; with singlePoint a
// second "." is refused too; without minus or point those keys are refused
// as well (digits = FilterNumberKeys(edit, false, false, false)).
void FilterNumberKeys(QLineEdit* edit, bool singlePoint = false, bool minus = true, bool point = true);

// A right-aligned number box named `name` that takes the number keys only.
QLineEdit* NumberBox(QWidget* parent, const char* name);

// A box read as a number.
struct BoxNumber {
    enum Kind { Empty, Minus, Value, Invalid } kind = Empty;
    double value = 0;
};
// Empty for an empty or blank text, Minus for "-" alone, Invalid for a text
// that is no number (such as "1-2"), else the number (grouping commas
// allowed, as the calculators show their totals).
BoxNumber ReadBox(const QLineEdit* edit);

// The conversion error of a box whose text is no number.
QString ConversionErrorText(const QLineEdit* edit);

// A calculator's result: r rounded by the estimate's rounding mode of unit
// prices (header fHasu) at the unit-price decimals. A value out of the
// amount range raises nm::Error.
double RoundedResult(int hasu, int tanSyo, double r);

// A value in its shortest decimal form ("1500", "0.25"), as a box shows it.
QString PlainNumber(double value);

// The labour unit price of a header text field (fRoumu1-5); empty or not a
// number counts as 0.
double LabourPriceOf(const QString& text);

}  // namespace nm
