// The field rules of a master form as one table: for each field its column
// label, display format, allowed range, whether it is required, its status
// hint, whether the cell editor stays open in its column and its input mode.
// The forms build their grids from it and ApplyFieldRules installs the
// entry and display handlers on their tables, so each rule is written once.
#pragma once

#include "platform/db/table.h"

#include <QString>
#include <optional>
#include <vector>

namespace nm {

// The input method a column asks for (the IME modes of the forms).
enum class InputMode { Any, Alphanumeric, Hiragana };

struct FieldRule {
    QString field;
    QString label;
    QString format{};               // "0.0000;;#": positive;negative;zero; "" plain
    std::optional<double> low{};    // allowed range of a number
    std::optional<double> high{};
    bool required = false;
    QString hint{};                 // status-bar hint on entering the column
    bool keepEditor = false;        // the cell editor stays open in the column
    InputMode input = InputMode::Any;
    int width = 0;                  // grid column width in pixels, the least shown; 0: the default
};

using FieldRules = std::vector<FieldRule>;

// The rule of a field (names compared without regard to case); null when none.
const FieldRule* FindFieldRule(const FieldRules& rules, const QString& field);

// A number by a display format of up to three sections, "positive;negative;
// zero": an empty negative section takes the positive one; a zero section
// is used for zero ("#" shows nothing).
QString FormatBySections(const QString& format, double value);

// Installs on each field of the table that has a rule: for numbers a text
// entry that takes "" as empty, refuses what is not a number with
// "「12a」は項目「単価」の数値として正しくありません。" and a value outside the
// range with the range message (an error box, then nm::Abort: the field
// keeps its value and the row stays in edit); and the display format.
void ApplyFieldRules(db::Table& table, const FieldRules& rules);

// The range message for a value outside its rule.
QString RangeMessage(const FieldRule& rule, const QString& value);

// Before a post: a required field that is empty gives an error box and
// nm::Abort.
void CheckRequiredFields(db::Table& table, const FieldRules& rules);

}  // namespace nm
