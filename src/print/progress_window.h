// The progress window of a print run: the printer, the document title, the
// page being produced and a Cancel button (also Enter or Space while pages
// are recorded for the preview). One instance exists during a run, held in
// FrmPMsg2; the print form reports its pages to it.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace nm {

class TFrmQr0;

class TFrmPMsg : public QDialog {
public:
    // `printerName` empty: the built-in PDF printer.
    explicit TFrmPMsg(const QString& printerName, QWidget* parent = nullptr);

    // "現在 n ﾍﾟｰｼﾞを処理中です。"
    void SetPrintingPage(int page);

    QLabel* LMsg1;
    QLabel* LName;
    QLabel* LPrt;
    QPushButton* Button1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}  // Escape and the close box leave the run alone
};

class TFrmPMsg2 : public TFrmPMsg {
public:
    explicit TFrmPMsg2(const QString& printerName, QWidget* parent = nullptr);
    ~TFrmPMsg2() override;

    QPointer<TFrmQr0> PrtForm;  // the print form of the running document
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The progress window of the run, null when none is shown.
extern QPointer<TFrmPMsg2> FrmPMsg2;

}  // namespace nm
