// TFrSeikyu "請求書　詳細": the invoice's previous-month amount and payment
// with the payment entry kind. The caller calls InitMod with the estimate's
// header data source, shows the dialog modally and frees it; the edits
// change the header directly.
#pragma once

#include <QDialog>
#include <QVariant>

class QButtonGroup;
class QPushButton;

namespace nm {

class TDataSource;
class TDBEdit;

class TFrSeikyu : public QDialog {
    Q_OBJECT
public:
    explicit TFrSeikyu(QWidget* owner = nullptr);

    // Binds 前月請求額 (fZenSei) and 当月入金額 (fNyukin) to the header and
    // sets 入金入力区分 from fNyuKu.
    void InitMod(TDataSource& header);

    QButtonGroup* RbKubun = nullptr;  // 0 明細行に入金行を入力する, 1 当月入金額を入力する
    TDBEdit* DbZenSei = nullptr;
    TDBEdit* DbNyukin = nullptr;
    QPushButton* BtOK = nullptr;
    QPushButton* BtCancel = nullptr;

private:
    void closeWith(bool ok);

    TDataSource* header_ = nullptr;
    QVariant zenSei_, nyukin_;  // as the dialog found them
};

}  // namespace nm
