// TDBNavigator: the row of buttons under a master grid (first, prior, next,
// last, insert, delete, edit, post, cancel) bound to a data source. Delete
// asks "レコードを削除しますか？" unless the confirmation is off; a form may
// take over Delete itself. The row is never narrower than its buttons: a
// form too narrow for it widens, rather than fold buttons behind "››".
#pragma once

#include "controls/data_source.h"

#include <QToolBar>
#include <functional>

class QAction;

namespace nm {

class TDBNavigator : public QToolBar {
    Q_OBJECT
public:
    enum Button { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbCount };

    explicit TDBNavigator(QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return source_; }
    bool ConfirmDelete = true;
    // Shows only first, prior, next and last (true) or all nine buttons.
    void SetMoveButtonsOnly(bool on);
    QAction* ButtonAction(Button b) const { return actions_[b]; }
    // Replaces the plain delete of the table.
    std::function<void()> OnDelete;
    // Runs before a button's action (the grid's last key is forgotten).
    std::function<void(Button)> BeforeAction;

    QSize minimumSizeHint() const override;

private:
    void run(Button b);

    TDataSource* source_ = nullptr;
    QAction* actions_[nbCount] = {};
};

}  // namespace nm
