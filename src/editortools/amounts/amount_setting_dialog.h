// The amount setting dialog TFrmKin "金額設定": the target amount of the
// estimate or of one construction item, the rounding of the six price bands
// and five exclusion pairs (kept in kinset.dat), OK on the open estimate, a
// trial with its preview, and the trial result as a new estimate.
#pragma once

#include "app/amounts/amount_setting.h"
#include "app/calc/estimate_context.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrmDbm;

class TFrmKin : public QDialog {
    Q_OBJECT

public:
    // What the dialog asks of the estimate window that opened it.
    struct Host {
        // OK: runs the request on the open estimate (undo snapshot, one
        // transaction, totals, backup copy, the window shown again).
        std::function<AmountOutcome(const AmountRequest&, AdjustmentLine&)> apply;
        // "新規見積書": opens the scaled trial copy (kTrialKey) as a new
        // untitled estimate.
        std::function<void()> openNew;
        // Runs before a trial copies the estimate (may be unset).
        std::function<void()> beforeTrial;
        // Shows the preview of the trial; true for "確定". Unset: the
        // preview TFrSisan modally.
        std::function<bool(int tankaSW, int scope)> preview;
    };

    // ctx: the calculation context of the open estimate; workFolder the
    // folder of kinset.dat and of the trial file.
    TFrmKin(QWidget* parent, TFrmDbm& dbm, const EstimateContext& ctx, const QString& workFolder, Host host);

    // The open estimate and the scope item (0 the whole estimate): the
    // current totals shown in Edit1.
    void SetInitValue(const QString& tMisNo, int tKouNo);

    void Combo1Change();
    void Button1Click();
    // "試算" (BtCalc) and "新規見積書" (BtNew).
    void BtCalcClick(QPushButton* sender);
    void Button3Click();

    // The band choices and exclusion boxes as the controls hold them.
    KinSetSettings Settings() const;
    const AdjustmentLine& Adjustment() const { return adjustment_; }

    QComboBox* Combo1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    std::array<QComboBox*, kPriceBandCount> ComboT{};
    std::array<QLineEdit*, kExclusionPairs> EdHsyCD{};
    std::array<QLineEdit*, kExclusionPairs> EdHinCD{};
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* BtCalc;
    QPushButton* BtNew;

private:
    // The input check; false after its message.
    bool checkInput();
    AmountRequest request() const;

    TFrmDbm& dbm_;
    EstimateContext ctx_;
    QString workFolder_;
    Host host_;
    QString misNo_;
    int kouNo_ = 0;
    ScopeTotals totals_;
    AdjustmentLine adjustment_;
};

}  // namespace nm
