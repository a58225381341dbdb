// Digit-only edit boxes and grid columns; see digit_edits.h.
#include "masters/digit_edits.h"

#include "controls/nm_grid.h"
#include "platform/db/field.h"
#include "platform/messages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace nm {

namespace {

// A digit, one of `also`, or a key that edits or moves (backspace, Enter,
// Esc, Tab).
bool digitOrEditingKey(QChar c, const QString& also) {
    // Qt gives these texts for the Backspace, Enter/Return, Esc and Tab keys, so those keys pass
    // like digits.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || also.contains(c) || c == QLatin1Char('\b') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\x1b') || c == QLatin1Char('\t');
}

class DigitFilter : public QObject {
public:
    // The filter is parented to the edit box, so it is deleted together with it.
    DigitFilter(QLineEdit* edit, QString also) : QObject(edit), also_(std::move(also)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text (arrows, Delete, function keys) and Ctrl/Alt shortcuts pass
        // unfiltered.
        if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Text longer than one character, such as a composed input-method string, beeps and is
        // dropped.
        if (text.size() == 1 && digitOrEditingKey(text[0], also_)) return false;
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

void AcceptOnlyDigitsInColumns(TNMGrid& grid, const QStringList& fields) {
    // The grid's previous key handler is kept and called for keys that pass, so handlers installed
    // earlier still run. The grid is captured by reference and must outlive this handler.
    grid.OnKeyPress = [&grid, fields, before = grid.OnKeyPress](QChar& key) {
        const db::Field* field = grid.SelectedField();
        // Column fields are compared without regard to case. A refused key is replaced by a null
        // `QChar`, and the earlier handler never sees it.
        if (field && fields.contains(field->FieldName(), Qt::CaseInsensitive) && !digitOrEditingKey(key, {})) {
            messages().beep();
            key = QChar();
            return;
        }
        if (before) before(key);
    };
}

}  // namespace nm
