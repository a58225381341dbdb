// Entering a column of a master grid; see column_hint.h.
#include "masters/column_hint.h"

#include "controls/nm_grid.h"

#include <QLabel>
#include <QLineEdit>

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
    if (QLineEdit* editor = grid.InplaceEditor()) {
        // Input-method hints stand in for the IME modes of the columns.
        const InputMode mode = rule ? rule->input : InputMode::Any;
        editor->setInputMethodHints(mode == InputMode::Alphanumeric ? Qt::ImhPreferLatin | Qt::ImhLatinOnly
                                                                    : Qt::ImhNone);
    }
}

}  // namespace nm
