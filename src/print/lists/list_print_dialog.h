// The master list print dialog TFrmPg3: the code range, the columns side
// by side, for the customer and item kind lists the paper kind (A4 with the
// usual columns or B4 landscape with every column), and the printer's
// paper. Prints or previews the list form of its kind and stays open for
// the next print.
#pragma once

#include "print/lists/list_forms.h"

#include <QDialog>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace nm {

class PrinterBox;
struct PrinterSetupChoice;
class TFrmDbm;
class TFrmQrList;

class TFrmPg3 : public QDialog {
public:
    // `repKind` the list, 5 to 19. The caption is the opener's.
    TFrmPg3(TFrmDbm& dbm, int repKind, QWidget* parent = nullptr);

    int RepKind;
    PrinterBox* GroupBox3;  // "プリンタ"
    QLabel* LPrtName;
    QComboBox* cPName;
    QGroupBox *GroupBox1, *GroupBox2, *RgPaper1;
    QLineEdit *Edit1, *Edit2;
    QSpinBox* Edit3;  // with its spin button: 1 to 9
    QRadioButton *RbA4, *RbB4;
    QPushButton *BtnPrt, *BtnPre, *BtnSet, *Button2;

    void FillPrinterInfo();
    void cPNameChange();
    void BtnSetClick();
    // Print (false) or preview (true) the list.
    void BtnPreClick(bool preview);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does not close the dialog while a list prints.
    void reject() override;
    // The output file of the built-in PDF printer; empty: cancelled. Tests
    // replace it.
    virtual QString AskPdfFile(const QString& proposed);
    // The printer set-up; false: cancelled. Tests replace it.
    virtual bool EditPrinterSetup(PrinterSetupChoice& choice);
    // The list form of a run; tests replace it to watch the run.
    virtual std::unique_ptr<TFrmQrList> CreateListForm(ListForm form);

private:
    TFrmDbm& dbm_;
    bool running_ = false;
};

}  // namespace nm
