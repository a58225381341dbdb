// Text rules of the numeric edit: how an incoming text is cleaned into a
// value text (digits, at most one point, an optional leading minus), how
// leading zeros go, and how a value text is formatted for display (thousands
// commas, fixed decimals, a reserved integer field).
//
// Kept apart from the widget so that the rules read as plain string code; the
// widget holds one NumTextFormat and calls these.
#pragma once

#include <QString>

namespace nm::sanum {

struct NumTextFormat {
    int integerLength = 9;   // most integer digits, the minus not counted
    int decimalLength = 3;   // most decimals; 0 forbids the point
    bool minus = true;       // negative numbers allowed
    bool comma = true;       // thousands commas in the integer part
    bool decimalFixed = false;
    bool integerFixed = false;
};

// A value text taken apart: sign ("-" or empty), integer part, point ("." or
// empty) and decimals.
struct NumParts {
    QString sign;
    QString integer;
    QString point;
    QString decimals;
};

// Full-width digits, hyphen-minus and full stop become ASCII; the full-width
// comma is dropped. Other characters pass unchanged.
QString ToHalfWidth(const QString& s);

// Cleans an incoming text (typed by the program, pasted) into a value text:
// keeps the leading run of digits, commas (dropped), one point and a leading
// minus as far as the format allows, cuts surplus decimals and integer digits.
QString CheckNumText(const QString& s, const NumTextFormat& f);

// Removes the zeros at the start of the integer part: 007 -> 7, 000 -> 0,
// -00.5 -> -0.5, "." -> "0.".
QString DelLeadZero(const QString& s);

NumParts SplitNumText(const QString& s);
QString JoinNumText(const NumParts& p);

// 1234567 -> 1,234,567.
QString InsertComma(const QString& integerPart);

// The value text formatted for display, without marks.
QString FormatNumText(const QString& s, const NumTextFormat& f);

// The text whose width is the number field: as FormatNumText, but a fixed
// integer part reserves IntegerLength digits and the sign, fixed decimals are
// zeros.
QString GetFieldText(const QString& s, const NumTextFormat& f);

// The widest number the format allows.
QString GetMaxText(const NumTextFormat& f);

// Digits before the point, the minus not counted.
int IntegerDigitCount(const QString& s);

}  // namespace nm::sanum
