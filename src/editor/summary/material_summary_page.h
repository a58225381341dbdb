// The material summary page of the estimate window (the tab "材料集計"):
// the summary grid StrGrd1 over the content that BuildMaterialSummary
// builds, the top panel with the item and the totals, and the buttons that
// choose the mode (明細, 品種, 品種大分類), the order-destination combo and
// the outputs of the summary.
//
// The page computes nothing itself: every build goes through
// BuildMaterialSummary with the estimate's name, conditions and
// calculation context, which the page asks of its window each time. The
// outputs that belong to other parts of the program (the conditions dialog,
// the prints, the text exports, the chart, the detail view of a row and the
// name and price change) are handlers that the window sets; a button whose
// handler is not set does nothing.
//
// Embedding: the window creates the page as its third tab, sets `estimate`
// (and the output handlers it has), and calls pageActivated() from its
// page-change handler when the page becomes active.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/summary/material_summary.h"
#include "app/summary/summary_selection.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace nm {

class TFrmDbm;
class SummaryGridModel;

class MaterialSummaryPage : public QWidget {
    Q_OBJECT
public:
    // What the page reads of its estimate window for a build.
    struct Estimate {
        QString name;                  // the window's name, the estimate key
        SummaryConditions conditions;  // Zai1FLG .. ZaiKNos
        EstimateContext context;       // kinHa (mKinha), taniPer (mTaniPer), gSyori
    };

    explicit MaterialSummaryPage(TFrmDbm& dbm, QWidget* parent = nullptr);
    ~MaterialSummaryPage() override;

    // Set by the window.
    std::function<Estimate()> estimate;
    // The conditions dialog; false when it was cancelled. Without it a
    // build starts at once with the window's conditions.
    std::function<bool()> OnConditions;
    std::function<void()> OnPrint;        // "印刷..."
    std::function<void()> OnPrintOrder;   // "発注書印刷..."
    std::function<void()> OnChart;        // "ｸﾞﾗﾌ...", when the summary has rows
    std::function<void()> OnTextExport;   // "テキスト出力..."
    std::function<void(const SummaryRowDetail&)> OnShowLines;  // "集計明細表示"
    std::function<void(int row)> OnChangePrices;               // "品名・単価変更..."

    // The summary as last built; prints, exports and the chart read it.
    const SummaryGrid& grid() const { return grid_; }
    const SummaryLabels& labels() const { return labels_; }
    // The grid row of the current cell (1 the first data row); 0 when none.
    int selectedRow() const;
    // The order destination chosen in CbHat; 0 for "指定無し".
    int hatCode() const;

    // ---- Handlers.
    // "集計開始": the conditions dialog, then a build in the details mode.
    void BtnSyukeiClick();
    // The build in mode 0 (details), 1 (kinds) or 2 (major kinds), for the
    // order destination chosen in CbHat.
    void BtnMeisaiClick(int mode);
    // Fills CbHat with "指定無し" and the destinations the estimate uses,
    // and selects "指定無し".
    void SetHatComboBox();
    // The page became active: the combo anew, then the conditions dialog
    // when nothing was built yet, else the summary again (a major-kind
    // summary comes back as a kind summary).
    void pageActivated();
    // The buttons that follow the selected row.
    void StrGrd1Click();
    void StrGrd1DblClick();
    // "ｸﾞﾗﾌ...": a warning when the summary has no rows, else the chart.
    void Button1Click();
    void BtMeisaiClick();

    // ---- Controls, named as in the window.
    QLabel* LKouNo2 = nullptr;
    QLabel* LKouName2 = nullptr;
    QLabel* LKin2 = nullptr;
    QLabel* LGen2 = nullptr;
    QTableView* StrGrd1 = nullptr;
    QPushButton* BtnSyukei = nullptr;
    QPushButton* BtnMeisai = nullptr;
    QPushButton* BtnHinsyu = nullptr;
    QPushButton* BtnHinDai = nullptr;
    QPushButton* BtnPrt1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnTan1 = nullptr;
    QPushButton* BtMeisai = nullptr;
    QPushButton* BtnTxt1 = nullptr;
    QComboBox* CbHat = nullptr;
    QPushButton* BtPrtHat = nullptr;

private:
    QWidget* buildTopPanel();
    QWidget* buildGrid();
    QWidget* buildButtonPanel();
    void showLabels();
    bool hasRows() const;

    TFrmDbm& dbm_;
    SummaryGrid grid_;
    SummaryLabels labels_;
    SummaryGridModel* model_ = nullptr;
};

}  // namespace nm
