/*
 * Builds the "ｸﾞﾘｯﾄﾞの設定" dialog: one box of at most two digits, filled with the current grid size
 * and labelled in mm, with OK and ｷｬﾝｾﾙ. OK runs Button1Click, which accepts only a whole number
 * from 1 to 10. Any other input shows a message, puts the focus back in the box and keeps the
 * dialog open. AskGridSize returns the size only after that check has passed.
 */
#include "designer/dialogs/grid_size_dialog.h"

#include "designer/page/dialog_edits.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nm::designer {

TFrmGrd::TFrmGrd(QWidget* parent, int gridSize) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmGrd"));
    setWindowTitle(QStringLiteral("ｸﾞﾘｯﾄﾞの設定"));
    eGrd1 = new QLineEdit(QString::number(gridSize), this);
    eGrd1->setObjectName(QStringLiteral("eGrd1"));
    // Two characters and digits only still allow an empty box, "0" or "11", so Button1Click checks
    // the value again.
    eGrd1->setMaxLength(2);
    FilterKeys(eGrd1, KeyFilter::Digits);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ｸﾞﾘｯﾄﾞの大きさ"), this), 0, 0);
    layout->addWidget(eGrd1, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("mm"), this), 0, 2);
    layout->addWidget(Button1, 1, 1);
    layout->addWidget(Button2, 1, 2);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Read only after Button1Click has accepted, so the text is a whole number from 1 to 10.
int TFrmGrd::GridSize() const { return eGrd1->text().toInt(); }

void TFrmGrd::Button1Click() {
    const QString text = eGrd1->text();
    bool number = false;
    const int value = text.toInt(&number);
    // An empty box does not parse and gets the error message.
    if (!number) {
        showError(QStringLiteral("\r\n'%1' は有効な整数ではありません。").arg(text));
        eGrd1->setFocus();
        return;
    }
    // For example, "0" or "11" parses but is out of range and gets the warning.
    if (value < 1 || value > 10) {
        showWarning(QStringLiteral("\r\nｸﾞﾘｯﾄﾞの大きさは 1 から 10 の範囲で入力してください"));
        eGrd1->setFocus();
        return;
    }
    accept();
}

std::optional<int> AskGridSize(QWidget* parent, int gridSize) {
    TFrmGrd dialog(parent, gridSize);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.GridSize();
}

}  // namespace nm::designer
