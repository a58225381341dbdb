// Entry rules of single fields of the small masters, beyond range and
// required flag (field_rules.h): number fields chosen from a pick list, the
// customers' rate and group, and the calculation formulas' range kind,
// recalculation options and the checks before a formula row is posted.
#pragma once

#include "app/masters/field_rules.h"
#include "platform/db/table.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace nm {

// The pick list of a number field.
struct PickListField {
    QString field;
    QStringList texts;
};
// The customers' (fHasu) and the calculation formulas' (fSyuTai, fKeiKu,
// fKeiKu2) pick lists.
const std::vector<PickListField>& CustomerPickLists();
const std::vector<PickListField>& CalcFormulaPickLists();

// A number field chosen from a pick list: values 1 to n show as the list's
// texts, other values show empty; an entry equal to a text stores its
// position (from 1), an empty entry stores 1, any other text goes to the
// field's own entry (read as a number, range and message of its rule).
// Install after ApplyFieldRules.
void ApplyPickList(db::Table& table, const QString& field, const QStringList& texts);

// The customers (M8TIS.DB): fHasu from its pick list "１ 四捨五入" ..
// "３ 切り上げ"; fTRitsu starts at 100 on a new customer, and an empty entry
// stores 100.
void ApplyCustomerRules(db::Table& customers);
// Before a customer is posted: the required fields, then an empty fCD2
// becomes 0 (no group).
void CustomerBeforePost(db::Table& customers, const FieldRules& rules);

// The six range fields of a calculation formula (grid columns 4 to 9).
const QStringList& FormulaRangeFields();

// The calculation formulas (M9KIS.DB): the pick lists of fSyuTai, fKeiKu
// and fKeiKu2; range kind 2 to 4 empties the range fields; fKeiKu 3 with
// fKeiKu2 2 turns fKeiKu2 to 1 after a warning, and fKeiKu2 2 with fKeiKu 3
// is refused; a new row starts with fKeiKu2 1.
void ApplyCalcFormulaRules(db::Table& formulas);

// Whether the range columns are open for the row's range kind: kind 1 yes,
// 2 to 4 no, another value leaves them as they are (nullopt).
std::optional<bool> RangeColumnsOpen(const db::Table& formulas);

// The checks before a calculation formula row is posted, in order: for
// range kind 1 the three ranges and a second range without its start (an
// empty number counts as 0). A failure beeps, shows its message and gives
// the field the cursor goes to; nullopt when the row may be posted. The
// required fields are checked by CalcFormulaBeforePost afterwards.
std::optional<QString> CheckFormulaRanges(db::Table& formulas);

// The required fields of a calculation formula row, the four range fields
// fHSyuS, fHSyuE, fHinS1, fHinE1 included for range kind 1.
void CheckFormulaRequired(db::Table& formulas, const FieldRules& rules);

}  // namespace nm
