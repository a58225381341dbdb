// One field of the current record of a Table or Query.
//
// A field reads and writes the record buffer of its dataset with the
// accessors of the data-access layer (AsString, AsInteger, ...). NULL is kept apart
// from 0 and from "": IsNull() tells, Value() is a null QVariant, AsString()
// gives "" and AsInteger()/AsFloat() give 0. A text assigned to an Alpha field
// is cut to the field's width in CP932 bytes, never splitting a double-byte
// character. Writing needs the dataset in Edit or Insert state.
//
// Events: OnSetText replaces the plain assignment of SetText (the text-entry
// handler of the forms); OnGetText supplies Text(); OnValidate runs whenever
// a new value is stored and refuses it by throwing (the old value stays).
#pragma once

#include "platform/db/cell.h"
#include "platform/db/table_def.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace nm::db {

namespace detail {
class RecordOwner;
}

class Field {
public:
    Field(detail::RecordOwner& owner, const FieldDef& def, int index);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const QString& FieldName() const { return def_.name; }
    FieldType DataType() const { return def_.type; }
    int Size() const { return def_.size; }
    int Index() const { return index_; }  // position in the record, from 0

    bool IsNull() const;
    // Null QVariant for NULL; else QString (Alpha, Memo), int (Short, Long,
    // AutoInc), double (Number, Money), bool (Logical), QDate (Date), QTime
    // (Time), QDateTime (DateTime), QByteArray (Blob).
    QVariant Value() const;
    // Numbers as Delphi writes them ("12", "1.5"), dates "yyyy/MM/dd", times
    // "H:mm:ss", logicals "True"/"False"; "" for NULL.
    QString AsString() const;
    // 0 for NULL. A text that is not a whole number raises nm::Error; a real
    // is rounded to the nearest integer (ties to even).
    int AsInteger() const;
    // 0 for NULL. A text that is not a number raises nm::Error.
    double AsFloat() const;
    // The value as AsFloat reads it, when the field holds NULL (0), a number
    // or a text that is plainly one ("12", " -1.5"); false otherwise (an
    // empty or blank text, a date, a logical), `out` then unset. Never raises.
    bool NumberIfPlain(double& out) const;
    // AsFloat rounded to four decimals (ties to even), as a currency value.
    double AsCurrency() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    // The current record's stored cell and the record's byte area (texts as
    // UTF-8), for readers that convert values themselves; false when the
    // field holds an unposted change (Value() gives it then).
    bool StoredCell(Cell& cell, const char*& bytes) const;

    // The display text: OnGetText when set, else AsString().
    QString Text() const;
    // The text-entry path: OnSetText when set, else SetAsString().
    void SetText(const QString& text);

    // Assignments convert to the field's type; a value that does not fit
    // (text that is not a number for a numeric field, a Short outside
    // -32768..32767) raises nm::Error. A null QVariant stores NULL.
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value);  // "" stores "" (not NULL) in text fields
    void SetAsInteger(int value);
    void SetAsFloat(double value);
    void SetAsCurrency(double value);        // rounded to four decimals first
    void SetAsBoolean(bool value);
    void SetAsDateTime(const QDateTime& value);
    void SetAsBytes(const QByteArray& value);
    void Clear();                            // NULL
    // False when the value's stored form would be cut: text (a number's
    // text included) longer than an Alpha field's width in CP932 bytes.
    bool Holds(const QVariant& value) const;

    std::function<void(Field&, const QString&)> OnSetText;
    std::function<QString(const Field&)> OnGetText;
    std::function<void(Field&)> OnValidate;
    int Tag = 0;

private:
    bool storedNumber(double& out, bool& isText) const;

    detail::RecordOwner& owner_;
    FieldDef def_;
    int index_;
};

// A number as AsString gives it from a Number field ("12", "1.5", "1E20").
QString NumberText(double value);

// A number written as text (" -3.5 ", "+12", "1e3"), read as the fields read
// their texts: without locale, blanks around it ignored. False for a text
// that is empty, blank, not ASCII or no number (the caller decides then).
bool ParseNumberText(const QString& text, double& out);

// The field is named `name`, in any case.
inline bool SameFieldName(const Field& field, const char* name) {
    return SameFieldName(field.FieldName(), name);
}

}  // namespace nm::db
