// Entering a column of a master grid; see column_hint.h.
#include "masters/column_hint.h"

#include "controls/nm_grid.h"

#include <QLabel>

namespace nm {

void ShowColumnRule(TNMGrid& grid, const FieldRules& rules, QLabel* hintPanel) {
    db::Field* field = grid.SelectedField();
    const FieldRule* rule = field ? FindFieldRule(rules, field->FieldName()) : nullptr;
    if (hintPanel) hintPanel->setText(rule ? rule->hint : QString());
    TGridOptions options = grid.Options();
    if (!(options & dgRowSelect)) {
        options.setFlag(dgAlwaysShowEditor, rule && rule->keepEditor);
        grid.SetOptions(options);
    }
    // The rule's input mode becomes the column's: the grid asks the desktop's
    // input method for it and takes full-width digits as half-width.
    const InputMode mode = rule ? rule->input : InputMode::Any;
    grid.SetColumnImeMode(grid.SelectedIndex(), mode == InputMode::Alphanumeric ? imSAlpha
                                                : mode == InputMode::Hiragana   ? imHira
                                                                                : imDontCare);
}

}  // namespace nm
