// TFrmChr "グラフ表示": the composition of the estimate's amount from its
// material summary: a pie of the major kinds and expense categories
// (Chart1) and below it one stacked bar of material cost against expenses
// with their shares (Chart2). The values come from SummaryChartOf; the
// charts are filled once when the dialog is made.
//
// The tool buttons switch the pie between 3D and 2D, the title, the
// legend's place and the legend, and the pie's marks, each renaming itself;
// "印刷(&P)..." prints the pie over one whole page of the chosen printer,
// "ｺﾋﾟｰ(&B)" puts its picture on the clipboard.
#pragma once

#include "app/summary/summary_chart.h"
#include "device/printer_device.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;

class QChart;
class QChartView;
class QPieSeries;
class QBarSet;

namespace nm {

class TFrmChr : public QDialog {
    Q_OBJECT
public:
    TFrmChr(QWidget* owner, const SummaryChart& chart);

    // The printer chosen for "印刷(&P)...": all pages, range 0 to 0, one
    // copy; nullopt when the choice was cancelled. Set to the system's print
    // dialog; tests answer it themselves.
    std::function<std::optional<PrintJobSetup>()> AskPrinter;

    QChartView* Chart1 = nullptr;
    QChartView* Chart2 = nullptr;
    QPieSeries* Series1 = nullptr;
    QBarSet* Series2 = nullptr;  // material, red
    QBarSet* Series3 = nullptr;  // expenses, green
    QPushButton* Bt3D = nullptr;       // "2D(&D)" / "3D(&D)"
    QPushButton* BtTitle = nullptr;    // "ﾀｲﾄﾙ無し(&T)" / "ﾀｲﾄﾙ有り(&T)"
    QPushButton* BtLegendPos = nullptr;  // "凡例位置(&I)"
    QPushButton* BtLegend = nullptr;   // "凡例無し(&H)" / "凡例有り(&H)"
    QPushButton* BtMarks = nullptr;    // "ﾏｰｶｰ無し(&M)" / "ﾏｰｶｰ有り(&M)"
    QPushButton* BtPrint = nullptr;    // "印刷(&P)..."
    QPushButton* BtCopy = nullptr;     // "ｺﾋﾟｰ(&B)"
    QPushButton* BtClose = nullptr;    // "閉じる(&C)"

    bool threeD() const { return threeD_; }
    // 0 left, 1 right, 2 top, 3 bottom.
    int legendPlace() const { return legendPlace_; }

    void Toggle3D();
    void ToggleTitle();
    void NextLegendPlace();
    void ToggleLegend();
    void ToggleMarks();
    void PrintClick();
    void CopyClick();

    // Draws the pie over the whole printable page of `device`.
    void PrintChart(PrinterDevice& device);

private:
    void build3D();

    bool threeD_ = true;
    int legendPlace_ = 0;
};

}  // namespace nm
