// The code range boxes of the list print dialogs.
#include "print/lists/range_boxes.h"

#include "platform/messages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace nm {

// The validator screens pasted text, setMaxLength caps the digits, and typed keys first reach
// `filter`.
QLineEdit* RangeBox(const char* name, int length, QObject* filter) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(length);
    // Pasted text passes only as digits.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->installEventFilter(filter);
    return edit;
}

bool RefusedRangeKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const QString text = key->text();
    // Keys without text, such as arrows, pass, as do the editing keys and one ASCII digit. A
    // full-width "５" is refused because only '0' to '9' match.
    const bool passes = text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                        key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape ||
                        (text.size() == 1 && text[0] >= '0' && text[0] <= '9');
    if (passes) return false;
    // The beep comes before the key is swallowed.
    messages().beep();
    return true;
}

}  // namespace nm
