// Entry of the non-code fields of a detail line (M9MEISAI.DB): what a typed
// text becomes in quantities, prices, costs, the labour rate, the item kind,
// the unit, the name, the order destination and the plain text fields; the
// recalculation a changed value starts; what each numeric cell shows; and the
// rules of the detail grid about which columns a line lets the cursor enter
// and which fields table-form input lets the user change.
//
// The routines work on the current record of the caller's line table, held
// in edit or insert state, and never post. A refused value shows its message
// (beep and box) and answers Held (the grid keeps the cursor in the column)
// or Abandoned (the entry is dropped); a formula that cannot be evaluated
// throws nm::Abort after its own message; a text that is no number where a
// number is required raises nm::Error with the conversion's message.
#pragma once

#include "app/calc/estimate_context.h"

#include <QString>
#include <functional>

namespace nm {

class TFrmDbm;

namespace db {
class Field;
class Table;
}  // namespace db

// What a set-text routine did with the typed text.
enum class EntryResult {
    Stored,     // the field (and what follows from it) was written
    Ignored,    // the line does not let this field change; nothing written
    Held,       // refused with a message; the cursor stays in the column
    Abandoned,  // refused with a message; the entry is dropped
};

// What the field routines need to know of the estimate and its window.
struct FieldEntryContext {
    TFrmDbm* dbm = nullptr;  // masters and the line calculations; nullptr: none
    EstimateContext calc;    // tax rate, tax rounding, gTanSyo, amount rounding, per-cent switch
    QString misNo;           // the estimate key
    bool tableForm = false;  // "表形式で入力(&N)" (MnDEdit)
    int kouFLG = 1;          // code-column mode: 0 a construction-item call line
    bool compositeEdit = false;  // composite-price bulk edit mode (MnFuEdit)
    int souTanSyo = 1;       // gSouTanSyo: decimals of a typed tax-inclusive price
    bool gsuVisible = true;  // the cost-quantity column fGSu is shown in the grid
    // The display label of a field ("数量"); the field name when not set.
    std::function<QString(const QString& field)> label;
    // SetAutoHinCD: a line without a code gets the default code; not set: nothing.
    std::function<void(db::Table& line)> setAutoHinCD;
};

// ---- Rules of the detail grid ------------------------------------------------------------

// CheckMeiEdit: whether `field` may be changed on a line of kind `kind` with
// line code `code` (LineCode of fHinCD). Outside table-form input always.
bool CheckMeiEdit(bool tableForm, int kind, int code, const QString& field);

// Whether the cursor passes over column `field` of a line of kind `kind`
// (column read-only or the line number; call-line columns in code mode 0;
// all but code, name, quantity and remarks on subtotal and tax lines; cost
// and list price on price-as-text lines; the amount except on kind 7).
bool PassesOverColumn(const QString& field, bool readOnly, bool tableForm, int kouFLG, int kind);

// The range of a subtotal or tax line as the range dialog returned it, fitted
// around the line itself (number p): a range that runs past the line ends at
// it; a range that starts at the line starts after it.
struct LineRange {
    int first = 0;
    int last = 0;
};
LineRange FitRangeAroundLine(int first, int last, int p);

// ---- Set-text routines (the text-entry handlers of the fields) ----------------------

// fMSu, fGSu: a formula, -999999.999 to 999999.999, kept to 3 decimals.
EntryResult SetQuantityText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);
// fMTan, fMGen, fKin, fTeiTan: a formula, ±9999999999.9, kept to 1 decimal;
// on price-as-text lines the text itself (at most 12 bytes). fMTan takes
// the tax-inclusive price fSouTan along.
EntryResult SetPriceText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);
// fKake: a formula kept to 4 decimals; empty is 0.
EntryResult SetKakeText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);
// fKake1: the labour-rate column 1-5; fKake takes that column's rate.
EntryResult SetKake1Text(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);
// fSouTan: a tax-inclusive unit price; fMTan follows without the tax.
EntryResult SetSouTanText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);
// fHinsyu: item kind 100-9999 (0 on special lines); rates from M7HINCD.DB.
EntryResult SetHinsyuText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);
// fTani: a unit code of M6TANI.DB gives its name; other text as typed.
EntryResult SetTaniText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);
// fMei: on a call line (code mode 0) up to three digits name the item from
// M6KOM.DB; other text as typed.
EntryResult SetMeiText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);
// fHatCD: an order destination 0-999 that M6HAT.db knows.
EntryResult SetHatCDText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);
// fHinban, fKaMei0-5, fMasTan, fMasGen, fMKake1-5, fRitsu1, fRitsu2, fHokyu,
// fDate: stored as typed where the line allows; master values of a
// composite-priced line in bulk edit mode recompute its composite prices.
EntryResult SetPlainText(db::Table& line, db::Field& field, const QString& text, const FieldEntryContext& ctx);

// The set-text routine of a field by its name; nullptr for fields whose
// text is stored as typed by the table (remarks, URL, region, ...).
using SetTextRoutine = EntryResult (*)(db::Table&, db::Field&, const QString&, const FieldEntryContext&);
SetTextRoutine SetTextRoutineFor(const QString& field);

// ---- Validate routines --------------------------------------------------------------------

// Quantities, unit price, unit cost, list price: the line's amounts and
// labour quantities.
void ValidateAmounts(db::Table& line, const FieldEntryContext& ctx);
// fKake: the labour quantities.
void ValidateKake(db::Table& line);
// fTani: a per-cent unit on a call line is warned about; the amounts follow.
void ValidateTani(db::Table& line, const FieldEntryContext& ctx);

// ---- Display ------------------------------------------------------------------------------

// "#,##0" with at most `decimals` decimals, trailing zeros dropped.
QString GroupedNumber(double value, int decimals);
// The text a cell of the detail grid shows for the numeric fields of the
// line `record` (fMSu, fGSu, fMTan, fMGen, fKin, fTeiTan, fMasTan, fMasGen,
// fMKake1-5, fImage); other fields show their stored text.
QString LineFieldDisplay(db::Table& record, const db::Field& field);

}  // namespace nm
