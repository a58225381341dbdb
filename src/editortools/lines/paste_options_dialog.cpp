// The paste-options dialog; see paste_options_dialog.h.
#include "editortools/lines/paste_options_dialog.h"

#include "platform/messages.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace nm {

// Button1 is the default button, so Enter picks "after the last line".
TFrmPst::TFrmPst(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrmPst"));
    setWindowTitle(QStringLiteral("貼り付けｵﾌﾟｼｮﾝ"));
    Button1 = new QPushButton(QStringLiteral("行末に貼り付ける(&L)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("選択行の前に貼り付ける(&M)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Button1);
    layout->addWidget(Button2);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The beep sounds while the dialog is being built, before it is shown.
    messages().beep();
}

// Any close other than Button1 ends the loop as Rejected, including Button2, Escape and the
// window's close button, so it yields false.
bool AskPasteAtEnd(QWidget* owner) {
    TFrmPst dialog(owner);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nm
