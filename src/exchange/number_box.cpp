// The small input parts; see number_box.h.
#include "exchange/number_box.h"

#include "controls/sanumedit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace nm {

// The box is 70 pixels wide whatever the digit count. With no decimals, minus or commas, it takes
// only whole non-negative numbers.
TSaNumEdit* numberBox(QWidget* parent, const char* name, int digits) {
    auto* e = new TSaNumEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->SetIntegerLength(digits);
    e->SetDecimalLength(0);
    e->SetMinus(false);
    e->SetComma(false);
    e->setFixedWidth(70);
    return e;
}

QWidget* DigitsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* e = new QLineEdit(parent);
    // The pattern also accepts empty text, so a cell can be cleared. Any non-digit is refused
    // while typing.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

}  // namespace nm
