// The line-number boxes of the range dialogs: at most three characters,
// input method off, only the digits, backspace, Enter and Escape typed (any
// other character beeps and is dropped), and a box left empty takes the
// value its dialog gives (the first line "1", the last the line count).
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace nm {

QLineEdit* makeLineNumberBox(QWidget* parent, const char* name, std::function<QString()> whenLeftEmpty);

// The box's text as a whole number; otherwise a beep and the conversion
// error ("'x' は整数ではありません") and nullopt.
std::optional<int> lineNumberOf(const QLineEdit* box);

}  // namespace nm
