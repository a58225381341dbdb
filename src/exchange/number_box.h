// The small input parts of the exchange dialogs: a
// numeric edit of whole numbers and a grid cell editor that takes digits.
#pragma once

#include <QStyledItemDelegate>

namespace nm {

class TSaNumEdit;

// A numeric edit of at most `digits` digits, no sign, point or commas.
TSaNumEdit* numberBox(QWidget* parent, const char* name, int digits);

class DigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
};

}  // namespace nm
