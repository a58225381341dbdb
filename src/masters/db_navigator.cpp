// The navigator of the master forms; see db_navigator.h.
#include "masters/db_navigator.h"

#include "controls/control_errors.h"
#include "platform/messages.h"

#include <QAction>

namespace nm {

TDBNavigator::TDBNavigator(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("DBNav1"));
    // Both tables follow the order of `Button`, so index `b` gives the caption and tooltip of
    // button `b`.
    const char* const captions[nbCount] = {"|◀", "◀", "▶", "▶|", "＋", "－", "▲", "✓", "✕"};
    const char* const hints[nbCount] = {"先頭レコード", "前のレコード", "次のレコード", "最終レコード", "挿入",
                                        "削除", "編集", "登録", "キャンセル"};
    for (int b = 0; b < nbCount; ++b) {
        actions_[b] = addAction(QString::fromUtf8(captions[b]));
        actions_[b]->setToolTip(QString::fromUtf8(hints[b]));
        connect(actions_[b], &QAction::triggered, this, [this, b] { run(Button(b)); });
    }
}

void TDBNavigator::SetDataSource(TDataSource* source) { source_ = source; }

void TDBNavigator::SetMoveButtonsOnly(bool on) {
    // The buttons from `nbInsert` to the end (insert, delete, edit, post, cancel) are hidden or
    // shown. The four move buttons stay visible always.
    for (int b = nbInsert; b < nbCount; ++b) actions_[b]->setVisible(!on);
}

// The minimum size is the full size hint, so the toolbar never shrinks enough to fold buttons
// away.
QSize TDBNavigator::minimumSizeHint() const { return sizeHint(); }

void TDBNavigator::run(Button b) {
    // `BeforeAction` runs even when there is no data source or it is closed.
    if (BeforeAction) BeforeAction(b);
    if (!source_ || !source_->Active()) return;
    RunReported([&] {
        switch (b) {
        case nbFirst: source_->First(); break;
        case nbPrior: source_->Prior(); break;
        case nbNext: source_->Next(); break;
        case nbLast: source_->Last(); break;
        case nbInsert: source_->Insert(); break;
        case nbDelete:
            // A form's `OnDelete` replaces the empty-table check and the confirmation as well as
            // the delete itself.
            if (OnDelete) {
                OnDelete();
                break;
            }
            // An empty table deletes nothing and asks nothing.
            if (source_->RowCount() == 0) break;
            if (ConfirmDelete && showMessage(QStringLiteral("レコードを削除しますか？"), MsgIcon::Question,
                                             MsgButtons::OkCancel) != MsgResult::Ok)
                break;
            source_->Delete();
            break;
        case nbEdit: source_->Edit(); break;
        case nbPost: source_->Post(); break;
        case nbCancel: source_->Cancel(); break;
        default: break;
        }
    });
}

}  // namespace nm
