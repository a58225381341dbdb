// The progress window (see progress_window.h).
#include "print/progress_window.h"

#include "print/print_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

// The open cancel-enabled progress window. It is set by the TFrmPMsg2 constructor, and QPointer
// clears it when that window is destroyed.
QPointer<TFrmPMsg2> FrmPMsg2;

TFrmPMsg::TFrmPMsg(const QString& printerName, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("印刷中..."));
    // A title bar without window buttons. Together with the ignored closeEvent, this means the
    // window closes only from code.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    LName = new QLabel(this);
    LPrt = new QLabel(this);
    LMsg1 = new QLabel(this);
    Button1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    // Return and Enter do not click Cancel. TFrmPMsg2::keyPressEvent decides what they do.
    Button1->setAutoDefault(false);
    layout->addWidget(LName);
    layout->addWidget(LPrt);
    layout->addWidget(LMsg1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    // An empty printer name means the built-in PDF printer, shown with port "FILE:".
    const bool pdf = printerName.isEmpty();
    LPrt->setText((pdf ? QStringLiteral("PDF") : printerName) + QStringLiteral(" （ﾎﾟｰﾄ ") +
                  (pdf ? QStringLiteral("FILE:") : printerName) + QStringLiteral("）"));
    SetPrintingPage(1);
}

void TFrmPMsg::SetPrintingPage(int page) {
    LMsg1->setText(QStringLiteral("現在 %1 ﾍﾟｰｼﾞを処理中です。").arg(page));
}

void TFrmPMsg::closeEvent(QCloseEvent* event) { event->ignore(); }

TFrmPMsg2::TFrmPMsg2(const QString& printerName, QWidget* parent) : TFrmPMsg(printerName, parent) {
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    FrmPMsg2 = this;
}

TFrmPMsg2::~TFrmPMsg2() {
    // The global is cleared only if it still points at this window, since a newer window may have
    // replaced it.
    if (FrmPMsg2 == this) FrmPMsg2 = nullptr;
}

void TFrmPMsg2::Button1Click() {
    if (PrtForm) PrtForm->CancelRun();
    // Lets pending events run right away so the cancelled state takes effect before control
    // returns.
    QCoreApplication::processEvents();
}

void TFrmPMsg2::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool confirm = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Enter and Space cancel while pages are recorded; a printer run stops
    // only by the button.
    if (confirm && PrtForm && PrtForm->PrevFlg) {
        // Unlike the button, this sets the cancelled state directly without calling CancelRun.
        // PollRow then ends the page-file run.
        PrtForm->Tag = kRunCancelled;
        return;
    }
    TFrmPMsg::keyPressEvent(event);
}

}  // namespace nm
