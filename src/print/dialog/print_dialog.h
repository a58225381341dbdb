// The print dialog "印刷" (TFrmPg1): the open estimate's ten report slots,
// the print options, page range and copies, and the buttons that print,
// preview or write an image file through the print pipeline. Slot and
// option changes reach the estimate only through OK; what a completed run
// records (slot, print date) stays also after Cancel.
#pragma once

#include "device/device_mode.h"
#include "print/dialog/printer_box.h"
#include "print/dialog/report_slots.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace nm {

class SummaryGrid;
class TFrmDbm;

// What the dialog needs of the estimate window that opened it.
struct PrintDialogHost {
    QString misNo;
    QString caption;                    // the window's caption
    bool summaryPageActive = false;     // the material summary page is shown
    // The report kind the opener asks for ('3' cost breakdown, '5' purchase
    // order); null: '2' on the material summary page, else '1'.
    QChar repKind;
    const SummaryGrid* grid = nullptr;  // the material summary's rows
    QString hatText;                    // the purchase order's destination as CbHat shows it
    QString summarisedItems;            // print item 169
    // A completed print (not a preview): the window's changed and printed
    // flags and the layout's file name.
    std::function<void(QChar kind, const QString& layoutFile)> printed;
    // The estimate printed on the printer: the date text for the status bar.
    std::function<void(const QString&)> printDateShown;
    // "印刷で枠に入りきらない項目を編集": the window opens the
    // print-overflow editor once the dialog has closed.
    std::function<void()> requestOverflowEditor;
};

// The printer set-up of the print dialog, opened on its own ("プリンタ設定
// (&U)..."): the program's printer, all pages, pages 0 to 0; what the user
// chooses there becomes the program's printer and the next run's pages.
void ProgramPrinterSetup(QWidget* parent);

class TFrmPg1 : public QDialog {
public:
    TFrmPg1(TFrmDbm& dbm, PrintDialogHost host, QWidget* parent = nullptr);

    QChar RepKind;                    // '1', '2', '3' or '5', set at creation
    std::array<bool, kReportSlotCount> myPatS1{};  // slots saved with the estimate

    QListWidget* ListBox1;
    QLabel *LbKami, *LbKind, *LPrtName;
    QComboBox* cPName;  // the papers of the printer
    QPushButton* Button1;  // "プリンタの設定(&T)..."

    QPushButton *Button6, *BtnDel, *BtInit, *Button2, *BtnPrt, *BtnPre, *BtnOk, *BtnCancel, *BtOver1;
    QCheckBox *cbDefault, *cbOut, *CbDate, *CbGroup, *CbFu1, *CbRemColor, *CbRemColor2, *CbHin1,
        *CbSoukatu, *CbSouBold;
    QRadioButton *RbFu1, *RbFu2, *RbRemAll, *RbRemSu, *RgKou0, *RgKou1, *RbAll1, *RbHani1;
    QPushButton *shFu1, *ShRemColor;
    // "工事項目の歩掛合計", shown for the cost breakdown only: the labour
    // totals of construction-item lines without or with the composite-priced lines.
    QGroupBox* RbBukake1;
    QRadioButton *RbBukakeOff, *RbBukakeOn;
    QLineEdit *EdFromPage, *EdToPage, *EdIndent;
    QSpinBox* EdCopies1;

    void FormShow();
    void ListBox1Click();
    void Button6Click();
    void BtnDelClick();
    void BtInitClick();
    void BtnOkClick();
    void BtOver1Click();
    void BtnPreClick(bool preview);
    void Button1Click();
    void cPNameChange();
    // The printer of the runs as the set-up left it.
    DeviceMode RunPrinter() const;
    const ReportSlots& Slots() const { return slots_; }

protected:
    // Escape does not close the dialog while a run is going on.
    void reject() override;
    // The file dialogs and the colour dialog; tests replace them. Empty: cancelled.
    virtual QString AskLayoutFile(const QString& folder);
    virtual QString AskImageFile(const QString& proposed);
    virtual QString AskPdfFile(const QString& proposed);
    virtual QColor AskColor(const QColor& current);
    // The printer of the runs until the printer set-up chose one; empty:
    // the built-in PDF printer.
    virtual QString CurrentPrinter() const;
    // The printer set-up dialog; tests replace it. False: cancelled.
    virtual bool EditPrinterSetup(PrinterSetupChoice& choice);

private:
    void FillList();
    void ListPaperNames();
    void CbOptionsChanged();
    int Selected() const;  // 0-9, -1 none
    void SaveOptions();
    PrintOptions OptionsFromControls() const;

    TFrmDbm& dbm_;
    PrintDialogHost host_;
    ReportSlots slots_;
    QString folder_;
    bool running_ = false;
    DeviceMode printer_;
    bool printerChosen_ = false;  // the set-up chose the printer
    PrinterBox* printerBox_ = nullptr;
};

}  // namespace nm
