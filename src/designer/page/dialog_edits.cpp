// Key filters and text limits of the designer's edit boxes.
#include "designer/page/dialog_edits.h"

#include "controls/bound/field_text_entry.h"
#include "controls/exception_handler.h"
#include "platform/cp932.h"
#include "platform/messages.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

namespace nm::designer {

namespace {

class KeyFilterObject : public QObject {
public:
    KeyFilterObject(QLineEdit* edit, KeyFilter filter) : QObject(edit), filter_(filter) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (QChar c : text) {
            const char16_t u = c.unicode();
            const bool control = u < 0x20 || u == 0x7F;
            const bool digit = u >= '0' && u <= '9';
            const bool point = u == '.' && filter_ == KeyFilter::DigitsAndPoint;
            if (!control && !digit && !point) {
                messages().beep();
                return true;
            }
        }
        return false;
    }

private:
    KeyFilter filter_;
};

// A change of the text is taken or refused whole; the edit keeps its text
// when refused.
class TextLimit : public QValidator {
public:
    TextLimit(QObject* parent, int bytes) : QValidator(parent), bytes_(bytes) {}

    State validate(QString& text, int&) const override {
        const QString bad = cp932::firstUnstorable(text);
        if (!bad.isEmpty()) {
            // Told once the key is done with, as a typed key's error is.
            QTimer::singleShot(0, this, [text] { runHandled([&] { CheckTypedText(text); }); });
            return Invalid;
        }
        if (cp932::byteLength(text) <= bytes_) return Acceptable;
        messages().beep();
        return Invalid;
    }

private:
    int bytes_;
};

}  // namespace

void FilterKeys(QLineEdit* edit, KeyFilter filter) {
    edit->installEventFilter(new KeyFilterObject(edit, filter));
    // Typed characters come as keys only, so the filter sees each of them.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void LimitText(QLineEdit* edit, int bytes) { edit->setValidator(new TextLimit(edit, bytes)); }

}  // namespace nm::designer
