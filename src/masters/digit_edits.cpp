// Digit-only edit boxes; see digit_edits.h.
#include "masters/digit_edits.h"

#include "platform/messages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace nm {

namespace {

class DigitFilter : public QObject {
public:
    DigitFilter(QLineEdit* edit, QString also) : QObject(edit), also_(std::move(also)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const QChar c = text[0];
        if (text.size() == 1 && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || also_.contains(c) ||
                                 c == QLatin1Char('\b') || c == QLatin1Char('\r') || c == QLatin1Char('\x1b') ||
                                 c == QLatin1Char('\t')))
            return false;
        messages().beep();
        return true;
    }

private:
    QString also_;
};

}  // namespace

void AcceptOnlyDigits(QLineEdit* edit, const QString& alsoAllowed) {
    edit->installEventFilter(new DigitFilter(edit, alsoAllowed));
}

}  // namespace nm
