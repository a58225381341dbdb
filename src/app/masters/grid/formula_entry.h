// What the two formula masters accept in their formula columns and how their
// letter panels read: the calculation formulas (M9KIS.DB, "自動計算品番設定")
// and the composite price formulas (M9FUK.DB, "複合単価計算式設定").
//
// A formula is checked as a text before it is stored; the evaluation itself
// is app/calc/master_formula.h. The composite check takes the same letters
// as its key filter (A to M, Q to V): N, O and P mean nothing to the
// composite evaluator, and a pasted text must not bring them in.
#pragma once

#include "app/masters/field_rules.h"
#include "platform/db/table.h"

#include <QString>
#include <optional>
#include <vector>

namespace nm {

enum class FormulaMaster { Calculation, Composite };

// A letter that may stand in a formula of the master (upper case).
bool IsFormulaLetter(QChar c, FormulaMaster master);

// A key that the formula columns let through: the formula characters and the
// letters in either case (control keys are the grid's).
bool FormulaKeyAllowed(QChar c, FormulaMaster master);

// The syntax check of an upper-cased, non-empty formula; true when it passes.
// Only the characters, the count of parentheses, the first character, the
// pairs of neighbours and a division by a zero are looked at: a text that
// ends with an operator passes.
bool CheckMasterSiki(const QString& formula, FormulaMaster master);

// Installs the entry of fSiki1 and fSiki2: an empty entry clears the field;
// any other is upper-cased and checked, and a refused one beeps and shows
// "\r\n" + the field's label + "入力の誤り" (nm::Abort: the field keeps its
// value, the row stays in edit).
void ApplyFormulaEntry(db::Table& table, const FieldRules& rules, FormulaMaster master);

// One row of the letter panel "計算式記号".
struct FormulaLetterRow {
    QString letter;
    QString meaning;
};
// The rows under the header; the composite master's constants L and M read
// "定数＝ " + their value, or stay empty while the setting is empty.
std::vector<FormulaLetterRow> FormulaLetterRows(FormulaMaster master, const QString& constantL = {},
                                                const QString& constantM = {});

// The text of a constant of the settings row (fFLSu1, fFMSu1) on its panel
// row: "定数＝ 1.5", or "" when empty.
QString ConstantRowText(const db::Field& constant);

// Stores a typed constant into the settings row's field (edit and post).
// A text that is not a number beeps and shows "\r\n" + the conversion
// message and stores nothing; false then.
bool StoreFormulaConstant(db::Table& settings, const QString& field, const QString& typed);

}  // namespace nm
