// Line-number boxes; see line_number_box.h.
#include "editortools/common/line_number_box.h"

#include "platform/messages.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace nm {

namespace {

class LineNumberKeys : public QObject {
public:
    LineNumberKeys(QLineEdit* box, std::function<QString()> whenLeftEmpty)
        : QObject(box), box_(box), whenLeftEmpty_(std::move(whenLeftEmpty)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box with the focus loses it in QWidget's destructor, when it is a
        // QLineEdit no longer: there is nothing to fill in then.
        if (!qobject_cast<QLineEdit*>(watched)) return false;
        if (event->type() == QEvent::FocusOut && box_->text().isEmpty() && whenLeftEmpty_)
            box_->setText(whenLeftEmpty_());
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys without a character (cursor, Tab, Delete) move nothing in the
        // number and pass; backspace, Enter and Escape are control characters.
        if (text.isEmpty() || text.at(0) < QLatin1Char(' ')) return false;
        if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 0x80) return false;
        messages().beep();
        return true;
    }

private:
    QLineEdit* box_;
    std::function<QString()> whenLeftEmpty_;
};

}  // namespace

QLineEdit* makeLineNumberBox(QWidget* parent, const char* name, std::function<QString()> whenLeftEmpty) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(3);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setFixedWidth(48);
    box->installEventFilter(new LineNumberKeys(box, std::move(whenLeftEmpty)));
    return box;
}

std::optional<int> lineNumberOf(const QLineEdit* box) {
    bool ok = false;
    const int n = box->text().trimmed().toInt(&ok);
    if (ok) return n;
    showError(QStringLiteral("\r\n'%1' は整数ではありません").arg(box->text()));
    return std::nullopt;
}

}  // namespace nm
