// TFrDelMei "明細行削除": the conditions of the command that deletes the
// detail lines whose estimate quantity or unit price is 0 and then
// recalculates the estimate.
#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QPushButton;

namespace nm {

// The conditions chosen.
struct DeleteConditions {
    bool zeroQuantity = false;  // "見積数量=0"
    bool zeroPrice = false;     // "見積単価=0"
};

class TFrDelMei : public QDialog {
    Q_OBJECT
public:
    explicit TFrDelMei(QWidget* owner = nullptr);

    DeleteConditions conditions() const;

    QCheckBox* CbSu = nullptr;
    QCheckBox* CbTan = nullptr;
    QPushButton* BtDel = nullptr;
    QPushButton* BtCancel = nullptr;

private:
    void CbClick();
};

// Shows the dialog modally; the conditions on 削除, nothing on Cancel.
std::optional<DeleteConditions> AskDeleteConditions(QWidget* owner);

}  // namespace nm
