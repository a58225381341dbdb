// The number boxes and results of the price calculators; see calc_inputs.h.
#include "editortools/common/calc_inputs.h"

#include "app/calc/calc_support.h"
#include "common/rounding.h"
#include "platform/messages.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace nm {

namespace {

// Watches one box's key presses: an allowed character goes on to the box, and any other typed
// character is swallowed after a beep.
class NumberKeys : public QObject {
public:
    // The filter is a child of the edit, so it is deleted with it.
    NumberKeys(QLineEdit* edit, bool singlePoint, bool minus, bool point)
        : QObject(edit), edit_(edit), singlePoint_(singlePoint), minus_(minus), point_(point) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.isEmpty()) return false;  // cursor and function keys
        const QChar c = text.at(0);
        // With singlePoint, a "." is refused once the box's text holds one anywhere, so "1.5"
        // takes no second point.
        const bool point = point_ && c == QLatin1Char('.') && !(singlePoint_ && edit_->text().contains(QLatin1Char('.')));
        // Characters 8, 13 and 27 are backspace, carriage return and Escape.
        const bool allowed = c == QChar(8) || c == QChar(13) || c == QChar(27) || (minus_ && c == QLatin1Char('-')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || point;
        if (allowed) return false;
        messages().beep();
        return true;
    }

private:
    QLineEdit* edit_;
    bool singlePoint_;
    bool minus_;
    bool point_;
};

}  // namespace

void FilterNumberKeys(QLineEdit* edit, bool singlePoint, bool minus, bool point) {
    edit->installEventFilter(new NumberKeys(edit, singlePoint, minus, point));
}

// The text is trimmed first, so "  " is Empty and " - " is Minus. Commas are removed only after
// the Minus check, so "1,500" reads as 1500.
BoxNumber ReadBox(const QLineEdit* edit) {
    QString text = edit->text().trimmed();
    if (text.isEmpty()) return {};
    if (text == QLatin1String("-")) return {BoxNumber::Minus, 0};
    text.remove(QLatin1Char(','));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) return {BoxNumber::Invalid, 0};
    return {BoxNumber::Value, v};
}

QString ConversionErrorText(const QLineEdit* edit) {
    return QStringLiteral("'%1' は浮動小数点数ではありません").arg(edit->text());
}

double RoundedResult(int hasu, int tanSyo, double r) { return HasuCalc(hasu, tanSyo, Cur(r)); }

// At most 15 significant digits in 'g' form drop the trailing noise, so 0.1 + 0.2 shows as "0.3".
QString PlainNumber(double value) { return QString::number(value, 'g', 15); }

// Only a parsed value goes through Cur4: " 2500 " is trimmed and read as 2500, while "abc" gives 0
// at once.
double LabourPriceOf(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? Cur4(v) : 0;
}

// The default filter lets the minus and point keys through and allows more than one point.
QLineEdit* NumberBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight);
    FilterNumberKeys(e);
    return e;
}

}  // namespace nm
