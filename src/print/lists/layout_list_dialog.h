// The print dialogs of the lists printed on a report layout (the estimate
// list and the item master list): the printer box, the layouts of the
// list's report kind in the layout folder with their paper, the options to
// follow the printer's paper orientation and to read old layouts at the
// other screen resolution, and the buttons to print, preview, set up the
// printer and cancel. A derived dialog adds its own inputs and runs its
// print form on the chosen layout.
#pragma once

#include "print/lists/layout_list.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace nm {

class PrinterBox;
struct PrinterSetupChoice;
class TFrmQr0;

class LayoutListDialog : public QDialog {
public:
    // `setupCaption`: the printer set-up button's text.
    LayoutListDialog(int repKind, const QString& setupCaption, QWidget* parent = nullptr);
    ~LayoutListDialog() override;

    int RepKind;
    QString RepDir;  // the layout folder, with a trailing delimiter
    std::vector<ListedLayout> wList;  // one per entry of ListBox1

    PrinterBox* GroupBox3;  // "プリンタ"
    QLabel* LPrtName;
    QComboBox* cPName;
    QGroupBox* GroupBox1;  // "レポートファイル"
    QListWidget* ListBox1;
    QLabel* LbKami;
    QCheckBox* cbDefault;  // "プリンタの用紙設定に合わせて印刷する"
    QGroupBox* GroupBox4;  // "罫線（グリッド）オプション"
    QCheckBox* CbFPixel;
    QPushButton *BtnPrt, *BtnPre, *BtnSet, *Button2;

    // Lists the layouts of RepKind in RepDir; without any the print buttons
    // are disabled, else the first is selected.
    void FileListSet();
    void ListBox1Click();
    void cPNameChange();
    void Button1Click();
    // Prints (false) or previews (true) the list on the selected layout.
    void BtnPreClick(bool preview);

protected:
    // Where a derived dialog puts its inputs, above the printer box.
    QVBoxLayout* InputArea() const { return inputs_; }
    // The inputs are fine for a run; false after telling the user.
    virtual bool CheckInput() { return true; }
    // The job title ("件名一覧表") and the progress window's name line.
    virtual QString JobTitle() const = 0;
    virtual QString ProgressName() const { return JobTitle(); }
    // The print form of a run, made before the layout is loaded into it.
    virtual std::unique_ptr<TFrmQr0> CreateForm() = 0;
    // Runs the form with the layout loaded and the run fields set.
    virtual void RunForm(TFrmQr0& form) = 0;

    void showEvent(QShowEvent* event) override;
    // Escape does not close the dialog while a list prints.
    void reject() override;
    // The output file of the built-in PDF printer; empty: cancelled. Tests
    // replace it.
    virtual QString AskPdfFile(const QString& proposed);
    // The printer set-up; false: cancelled. Tests replace it.
    virtual bool EditPrinterSetup(PrinterSetupChoice& choice);
    // The screen's logical dots per inch; tests replace it.
    virtual int ScreenDpi() const;

private:
    void FillPrinterInfo();
    QVBoxLayout* inputs_;
    bool running_ = false;
};

}  // namespace nm
