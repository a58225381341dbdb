// The rules of the estimate's cover sheet that need no table: the names of
// its one-digit codes, the honorifics, remark codes, labour-price entry, the
// year shown in an era, the order states each print kind allows and the cut
// of a memo tab title.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace nm::cover {

// The name shown beside a code field of the header: fHasu and fZHasu
// (rounding), fZSyori (tax processing), fJyuKu (order status), fTanKu (price
// basis), fPHyo (print kind). Empty for a code the field does not name (the
// caller then leaves the name box as it is).
QString CodeName(const QString& field, int code);

// A one-character code text is refused when it sorts below `low` or above
// `high` as a string ("" sorts below "1"; "12" sorts above "1" but below "2").
bool OutsideCodeRange(const QString& text, const QString& low, const QString& high);

// The honorific of codes 1-3 ("御中", "様", "殿"); nothing for code 4, whose
// honorific is typed freely.
std::optional<QString> HonorificFor(int code);

// A condition text of one to three digits names a remark of the remarks
// master.
bool IsRemarkCode(const QString& text);

// A typed labour unit price against the stored one: nothing when the text
// fails the formula syntax check; a text that begins with "*", "+", "-" or
// "/" continues the stored value; any other is a formula of its own. An
// evaluation error has been shown and raises nm::Abort.
std::optional<double> LabourPriceEntry(const QString& stored, const QString& typed);

// The display of a stored labour unit price: nothing for "" or "0", else
// "#,##0.###".
QString LabourPriceDisplay(const QString& stored);

// The year shown for the stored fYY2 and era offset fWa2: empty for a null
// or 0 year and when the year in the era is 0.
QString YearDisplay(const QVariant& yy2, int wa2);

// Order states: 1-3 for estimates (kind 1), 4-5 for invoices (kind 2), 1-5
// for kind 3, any for other kinds. An empty status counts as 1.
bool StatusAllowed(int printKind, int status);
// The order status after the print kind changed: an estimate's status
// above 3 becomes 1, an invoice's below 4 becomes 4; others stay.
int StatusForKind(int printKind, int status);

// A memo tab title shortened from the end to at most 16 CP932 bytes.
QString CutMemoTitle(const QString& title);

// How many characters a numeric or code edit of the cover sheet takes (its
// display width); 0 for a field without a limit of its own.
int EntryWidth(const QString& field, int alphaSize);

}  // namespace nm::cover
