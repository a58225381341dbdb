// The small parts of the exchange dialogs; see exchange_dialog_parts.h.
#include "exchange/exchange_dialog_parts.h"

#include "controls/sanumedit.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace nm {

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
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

DisabledWhileRunning::DisabledWhileRunning(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) {
        widgets_.emplace_back(w);
        w->setEnabled(false);
    }
}

DisabledWhileRunning::~DisabledWhileRunning() {
    for (const QPointer<QWidget>& w : widgets_)
        if (w) w->setEnabled(true);
}

}  // namespace nm
