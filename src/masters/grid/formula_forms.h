// The formula masters on the grid editor: TFrmKis2 "自動計算品番設定" (the
// calculation formulas M9KIS.DB) and TFrmFuk1 "複合単価計算式設定" (the
// composite price formulas M9FUK.DB). Both show their formula letters in the
// panel StrGrd1 "計算式記号", filter the keys of the formula columns and
// check each formula before it is stored (app/masters/grid/formula_entry.h).
#pragma once

#include "app/masters/grid/formula_entry.h"
#include "masters/grid/master_grid_form.h"

#include <functional>
#include <optional>

class QTableWidget;

namespace nm {

class TFrmFormulaGrid : public TFrmMasterGrid {
    Q_OBJECT
public:
    TFrmFormulaGrid(TFrmDbm& dbm, const QString& form, FormulaMaster master, QWidget* owner);

    QTableWidget* StrGrd1 = nullptr;  // the letter panel

protected:
    void fillLetters(const std::vector<FormulaLetterRow>& rows);
    // Each row of the panel takes an equal share of its height.
    void fitLetterRows();
    bool eventFilter(QObject* watched, QEvent* event) override;
    FormulaMaster master_;
};

class TFrmKis2 : public TFrmFormulaGrid {
    Q_OBJECT
public:
    explicit TFrmKis2(TFrmDbm& dbm, QWidget* owner = nullptr);

    // Opens or closes the range columns 4 to 9 for the current row.
    void UpdateRangeColumns();

private:
    int lastKey_ = 0;
    std::optional<bool> rangeOpen_;
};

class TFrmFuk1 : public TFrmFormulaGrid {
    Q_OBJECT
public:
    explicit TFrmFuk1(TFrmDbm& dbm, QWidget* owner = nullptr);

    QPushButton* fFLSu1 = nullptr;  // "定数 Ｌ"
    QPushButton* fFMSu1 = nullptr;  // "定数 Ｍ"

    // The input box of a constant: caption and prompt in, the text out, or
    // nullopt when cancelled (a QInputDialog unless replaced).
    std::function<std::optional<QString>(const QString& caption, const QString& prompt)> AskText;

    // The button of a constant was clicked.
    void ConstantClick(QPushButton* button);

private:
    void showConstants();
};

}  // namespace nm
