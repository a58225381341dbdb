// The small parts of the exchange dialogs: a numeric edit of whole
// numbers, a grid cell editor that takes digits, and buttons disabled while
// a run lasts.
#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <initializer_list>
#include <vector>

namespace nm {

class TSaNumEdit;

// A numeric edit of at most `digits` digits, no sign, point or commas.
TSaNumEdit* numberBox(QWidget* parent, const char* name, int digits);

class DigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
};

// Disables the widgets for its lifetime and enables them again after.
class DisabledWhileRunning {
public:
    DisabledWhileRunning(std::initializer_list<QWidget*> widgets);
    ~DisabledWhileRunning();
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    std::vector<QPointer<QWidget>> widgets_;
};

}  // namespace nm
