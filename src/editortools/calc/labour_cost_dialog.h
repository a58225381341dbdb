// TFrmRoum1 "労務費 計算": a labour-factor total of the construction item
// (with or without composite-priced lines, on the estimate or the cost
// quantity) times one of the estimate's five labour unit prices. Both boxes
// can be overwritten; the result stays in RetKin and the labour unit price
// used in Edit2, which the estimate window writes into the current line.
#pragma once

#include "app/calc/totals/range_totals.h"
#include "editortools/calc/range_calculators.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrmRoum1 : public QDialog {
    Q_OBJECT
public:
    TFrmRoum1(QWidget* owner, ResultRounding rounding);

    // Fills the price choice from the header's fRoumu1-5, totals the item's
    // labour factors and shows the chosen total and price.
    void RoumKeisan(db::Table& header, const ItemLines& item);

    double Total(int index) const { return totals_[size_t(index)]; }

    QComboBox* Combo1 = nullptr;  // which total
    QLineEdit* Edit1 = nullptr;   // the total
    QComboBox* Combo2 = nullptr;  // which labour unit price
    QLineEdit* Edit2 = nullptr;   // the labour unit price
    QLabel* LKin = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    double RetKin = 0;

private:
    void recompute();

    ResultRounding rounding_;
    LabourTotals totals_{};
    std::array<double, 5> prices_{};
};

}  // namespace nm
