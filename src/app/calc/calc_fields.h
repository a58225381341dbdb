// Small readers of the formula, composite-price and expense-split
// calculations, beside the shared ones of calc_support.h: blank fields,
// inclusive code ranges of the masters and settings, and the settings row.
#pragma once

#include <QString>
#include <optional>

namespace nm {
class TFrmDbm;
namespace db {
class Field;
class Table;
}  // namespace db
}  // namespace nm

namespace nm::calc {

// A field name with a number: Numbered("fMKake", 2) is "fMKake2".
QString Numbered(const char* prefix, int n);

// A field with no value: NULL, or an empty text (a Paradox table kept no
// empty texts, so older rows and new ones mean the same).
bool IsBlank(const db::Field& f);

// An inclusive range of codes read from two fields of a row. A range with an
// empty bound is not used: it holds nothing.
class CodeRange {
public:
    CodeRange() = default;
    CodeRange(db::Table& row, const QString& firstField, const QString& lastField);
    CodeRange(const db::Field& first, const db::Field& last);
    bool Holds(int code) const { return used_ && first_ <= code && code <= last_; }

private:
    bool used_ = false;
    int first_ = 0;
    int last_ = 0;
};

// A number to be stored into a field as Field::SetAsFloat stores it, checked
// against the width of a text field first. A whole number below 10^15 bound
// for a text field is written as its digits, which is the text the general
// number formatting gives it, without running that formatting (twice: once
// to check the width, once to store); the amounts of every line of a
// recalculation are such numbers.
class FieldNumber {
public:
    FieldNumber(db::Field& field, double value);
    // False when the field is a text field too short for the number.
    bool Fits() const;
    void Store() const;

private:
    db::Field* field_;
    double value_;
    QString digits_;  // empty: stored by SetAsFloat
};

// The digits of a whole number below 10^15 in size ("0" for zero); empty
// for any other number.
QString WholeNumberText(double value);

// The settings row dbm.TblDrv, which stays open for the program's lifetime;
// opened here when a caller (a test, a tool) has not opened it yet.
db::Table& SettingsRow(TFrmDbm& dbm);

}  // namespace nm::calc
