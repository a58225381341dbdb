// The recalculation options dialog; see recalc_dialog.h.
#include "editortools/recalc/recalc_dialog.h"

#include "editortools/common/dialog_parts.h"
#include "editortools/recalc/recalc_choices.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nm {

// Builds the label, the composite group (check box, radio label, three radio buttons) and the
// OK/Cancel row, then wires them.
TFrSai1::TFrSai1(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrSai1"));
    setWindowTitle(QStringLiteral("再計算"));

    auto* text = new QLabel(QStringLiteral("見積書の明細金額を初期設定（端数処理など）に従い、全て再計算します。"), this);
    text->setObjectName(QStringLiteral("Label1"));

    auto* group = new QGroupBox(QStringLiteral("複合単価ｵﾌﾟｼｮﾝ"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    CbFuku1 = new QCheckBox(QStringLiteral("複合単価を再計算する"), group);
    CbFuku1->setObjectName(QStringLiteral("CbFuku1"));
    radioLabel_ = new QLabel(QStringLiteral("複合値計算で使用する単価、原価、歩掛"), group);
    radioLabel_->setObjectName(QStringLiteral("Label2"));
    RbFuk1 = new QRadioButton(QStringLiteral("ﾏｽﾀ値"), group);
    RbFuk1->setObjectName(QStringLiteral("RbFuk1"));
    RbFuk2 = new QRadioButton(QStringLiteral("ﾏｽﾀ値または入力値（ﾏｽﾀ値が0なら入力値を使用）"), group);
    RbFuk2->setObjectName(QStringLiteral("RbFuk2"));
    RbFuk3 = new QRadioButton(QStringLiteral("入力値（見積書の入力値を使用）"), group);
    RbFuk3->setObjectName(QStringLiteral("RbFuk3"));
    // Master values are the default; the three radio buttons share the group box as parent and
    // exclude each other.
    RbFuk1->setChecked(true);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(CbFuku1);
    groupLayout->addWidget(radioLabel_);
    for (QRadioButton* rb : {RbFuk1, RbFuk2, RbFuk3}) groupLayout->addWidget(rb);

    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtOK", "BtCancel");
    BtOK = buttons.ok;
    BtCancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(group);
    layout->addLayout(buttons.row);

    // OK goes through BtOKClick so that myFukuSW is stored before accept; Cancel rejects directly
    // and leaves it 0.
    connect(CbFuku1, &QCheckBox::toggled, this, [this] { CbFuku1Click(); });
    connect(BtOK, &QPushButton::clicked, this, [this] { BtOKClick(); });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
    // CbFuku1 starts unchecked and no toggle has fired, so this call disables the radio label and
    // buttons from the start.
    CbFuku1Click();
}

// The radio buttons take part only while composite prices are recomputed.
void TFrSai1::CbFuku1Click() {
    // Disabled radio buttons keep their checked state, so checking the box again restores the
    // earlier choice.
    const bool on = CbFuku1->isChecked();
    radioLabel_->setEnabled(on);
    for (QRadioButton* rb : {RbFuk1, RbFuk2, RbFuk3}) rb->setEnabled(on);
}

// At most one radio button is checked; RbFuk3 is tested first, then RbFuk2, and 1 is the fallback.
int TFrSai1::chosenRadio() const {
    if (RbFuk3->isChecked()) return 3;
    if (RbFuk2->isChecked()) return 2;
    return 1;
}

void TFrSai1::BtOKClick() {
    // For example, box off with RbFuk3 checked gives 0; box on with RbFuk3 checked gives 3.
    myFukuSW = FukuChoice(CbFuku1->isChecked(), chosenRadio());
    accept();
}

std::optional<int> AskRecalcOptions(QWidget* owner) {
    // The beep sounds before the dialog opens, on every call.
    messages().beep();
    TFrSai1 dialog(owner);
    // myFukuSW is read only after acceptance; any other result gives nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.myFukuSW;
}

}  // namespace nm
