// TFrSelMail; see mail_choice_dialog.h.
#include "exchange/mail_choice_dialog.h"

#include "editortools/common/dialog_parts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

// Lays out the two choices above OK and Cancel, with item 0 checked; OK accepts and Cancel
// rejects. AskMailChoiceWithDialog runs it modally and turns the outcome into the chosen item or
// -1.
TFrSelMail::TFrSelMail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrSelMail"));
    setWindowTitle(QStringLiteral("ﾒｰﾙ送信"));
    auto* parts = new QVBoxLayout;
    RbMail = radioGroup(this, QStringLiteral("RbMail"), QStringLiteral("送信方法"),
                        {"メール本文に見積書の内容をテキストで挿入する", "メール本文に挿入しない"}, parts);
    RbMail->button(0)->setChecked(true);
    stackOverOkCancel(this, {parts}, "Button1", Button1, "Button2", Button2);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

int TFrSelMail::choice() const { return RbMail->checkedId() < 0 ? 0 : RbMail->checkedId(); }

int AskMailChoiceWithDialog(QWidget* owner, int selected) {
    TFrSelMail dialog(owner);
    // A `selected` with no button, such as -1, leaves item 0 checked.
    if (QAbstractButton* b = dialog.RbMail->button(selected)) b->setChecked(true);
    return dialog.exec() == QDialog::Accepted ? dialog.choice() : -1;
}

}  // namespace nm
