// TFrSeikyu "請求書　詳細": the running account of an invoice. The user
// types the amount billed last time and, in payment mode 1, the payment;
// sales and tax follow from the header's totals, the amount billed now and
// the balance carried over are computed whenever a typed box is left. The
// caller calls InitMod with the estimate's header data source, shows the
// dialog modally and frees it; the edits change the header directly.
#pragma once

#include "app/amounts/amount_summary.h"

#include <QDialog>
#include <QVariant>

#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace nm {

class TDataSource;
class TDBEdit;

class TFrSeikyu : public QDialog {
    Q_OBJECT
public:
    explicit TFrSeikyu(QWidget* owner = nullptr);
    ~TFrSeikyu() override;

    // Binds 前月請求額 (fZenSei) and 当月入金額 (fNyukin) to the header, sets
    // 入金入力区分 from fNyuKu, remembers the two amounts for Cancel and
    // shows the figures.
    void InitMod(TDataSource& header);

    // Whether the estimate holds a payment line; asked before mode 1 is
    // taken. Without it no payment line is assumed.
    std::function<bool()> PaymentLinesExist;

    // SeikyuKeisan: 当月請求額 and 前月繰越額 from the header's current values.
    void SeikyuKeisan();

    QButtonGroup* RbKubun = nullptr;  // 0 明細行に入金行を入力する, 1 当月入金額を入力する
    TDBEdit* DbZenSei = nullptr;
    TDBEdit* DbNyukin = nullptr;   // shown in mode 1
    QLineEdit* EdNyukin = nullptr;  // shown in mode 0, read-only
    QLineEdit* EdKin = nullptr;     // 当月売上額
    QLineEdit* EdZei = nullptr;     // 消費税
    QLineEdit* EdSei = nullptr;     // 当月請求額
    QLineEdit* EdKuri = nullptr;    // 前月繰越額
    QPushButton* BtOK = nullptr;
    QPushButton* BtCancel = nullptr;

private:
    void RbKubunClick(int mode);
    void showPaymentBox();
    void setDisplayFormats(bool on);
    void done(int result) override;
    double headerValue(const char* field) const;

    TDataSource* header_ = nullptr;
    QVariant zenSei_, nyukin_;  // myZenSei, myNyukin: as the dialog found them
    SalesAndTax salesTax_;      // myUri, myZei
    bool formatted_ = false;
};

}  // namespace nm
