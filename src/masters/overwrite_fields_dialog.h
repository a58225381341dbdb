// TFrMIni3 "明細上書き項目の設定": chooses the detail fields that re-typing an
// entered item code must not overwrite from the item master. The left grid
// StrGrd1 lists the 17 items, the right grid StrGrd2 the chosen ones in the
// order chosen (captions shown, field-name texts in a hidden column).
#pragma once

#include "app/masters/overwrite_fields.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTableWidget;

namespace nm {

class TFrMIni3 : public QDialog {
    Q_OBJECT
public:
    explicit TFrMIni3(QWidget* owner = nullptr);

    // The chosen rows, filled by the caller before showing and read after OK.
    OverwriteChoice& choice() { return choice_; }
    void showChoice();

    // Handlers, public so that callers and tests run them as the controls do.
    void BtSelHinClick();
    void BtOffHinClick();
    void BtAllClick();
    void BtClearClick();

    QTableWidget *StrGrd1 = nullptr, *StrGrd2 = nullptr;
    QPushButton *BtSelHin = nullptr, *BtOffHin = nullptr, *BtAll = nullptr, *BtClear = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCan = nullptr;

private:
    OverwriteChoice choice_;
};

// The options dialog's "明細上書き項目の設定...": the dialog over the stored
// comma text; answers the new comma text on OK, nullopt on Cancel.
std::optional<QString> editOverwriteFields(QWidget* owner, const QString& offHin);

}  // namespace nm
