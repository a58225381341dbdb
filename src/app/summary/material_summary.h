// The material summary of an open estimate (BtnMeisaiClick of the estimate
// window, without the window): the estimate's detail lines merged into one
// row per item code and price, grouped by item kind, with subtotals per
// kind, per major kind, for the materials, per expense category and for the
// whole estimate, written into the grid content SummaryGrid; and one print
// line (M10PrtMei.DB, key = the window's name + "z") per detail line
// counted, whose fOverP1 is the grid row it was counted into.
//
// Quantities multiply up the chain of construction items a line sits in
// (ZairyoSuCalc): a line in an item called three times counts three times
// its quantities, and its amount is recomputed from the multiplied
// quantity. A row of several lines recomputes its amount from the summed
// quantity, so the summary is no plain sum of the lines.
//
// The build works on the data module's tables and leaves TblMei (index and
// range cleared), TblMei4 (back on "MeiIX4"), TblKen, TblKbn and TblPMei
// closed; TblHat and TblHsy stay open. It runs on the UI thread only. Its
// writes to the print lines are one transaction: when the build fails (a
// damaged line, an amount beyond the fixed-point range, a damaged item
// tree) the print lines and the grid stay as they were and the error
// propagates.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/summary/summary_grid.h"

#include <QString>
#include <QStringList>

namespace nm {

class TFrmDbm;

// The conditions of the summary, set by the conditions dialog and kept by
// the estimate window; all 0 and empty when the window opens.
struct SummaryConditions {
    int Zai1FLG = 0;     // man-hours on: 0 the estimate quantity, 1 the cost quantity
    int Zai2FLG = 0;     // composite-priced lines: 0 at their own price, 1 at the master price
    int ZaiMFlg = 0;     // lines of one code with different names: 0 merged, 1 kept apart
    int ZaiCD1 = 0;      // item code whose lines are never merged; 0 none
    QStringList ZaiKNos; // construction items that take part (numbers as text); empty = all
};

// The labels of the page's top panel Panel55.
struct SummaryLabels {
    QString LKouNo2 = QStringLiteral("0");  // construction item number
    QString LKouName2;                      // its name
    QString LKin2;                          // grand amount, "#,##0"
    QString LGen2;                          // grand cost amount, "#,##0"
};

// What one build needs besides the tables.
struct SummaryRequest {
    QString name;           // the window's name: the estimate key fMisNo
    SummaryConditions conditions;
    int mode = kSummaryDetails;
    int hatCD = 0;          // only lines of this order destination; 0 all
};

// The print-line key of a window's summary: its name followed by "z".
QString SummaryPrintKey(const QString& name);

// Builds the summary of estimate request.name into `grid` and `labels`.
// ctx gives the amount rounding kinHa, the per-cent unit switch taniPer and
// the cost quantity mode gSyori. Returns false when no line takes part:
// the grid keeps its row count with its data rows emptied, the labels keep
// their values, the total lists are reset and the print lines are deleted.
bool BuildMaterialSummary(TFrmDbm& dbm, const EstimateContext& ctx,
                          const SummaryRequest& request, SummaryGrid& grid,
                          SummaryLabels& labels);

}  // namespace nm
