// TFrChgFuku "複合単価に変更": computes for the current detail line the
// composite unit price (unit price column) or composite cost (any other
// column) from the composite formula of the line's item kind, from the
// master values or from the values entered on the line. A formula with the
// selected labour rate "T" asks which rate when the line has more than one;
// cancelling that question keeps this dialog open. A kind without a formula
// gives 0. The estimate window writes RetKin into the line after OK.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/calc/lines/formula_lines.h"

#include <QDialog>

class QButtonGroup;
class QPushButton;

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

class TFrChgFuku : public QDialog {
    Q_OBJECT
public:
    // header: the estimate's header row; line: the current line; priceColumn:
    // the grid's selected column is the unit price fMTan. Without a chooser
    // the labour-rate selection dialog asks.
    TFrChgFuku(QWidget* owner, TFrmDbm& dbm, const EstimateContext& ctx, db::Table& header, db::Table& line,
               bool priceColumn, LabourRateChooser chooser = {});

    // OK: computes RetKin and closes with OK, unless the labour-rate choice
    // was cancelled.
    void OkClick();

    QButtonGroup* RgTan = nullptr;  // 0 master prices, 1 entered prices
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    double RetKin = 0;

private:
    bool compute();

    TFrmDbm& dbm_;
    EstimateContext ctx_;
    db::Table& header_;
    db::Table& line_;
    bool priceColumn_;
    LabourRateChooser chooser_;
};

}  // namespace nm
