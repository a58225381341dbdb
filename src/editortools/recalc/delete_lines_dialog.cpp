// The zero-line deletion dialog; see delete_lines_dialog.h.
#include "editortools/recalc/delete_lines_dialog.h"

#include "editortools/common/dialog_parts.h"
#include "editortools/recalc/recalc_choices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

// Builds the explanation label, a group holding the two condition boxes, and the 削除/cancel row
// from makeOkCancelButtons, then wires them so 削除 closes the dialog as accepted.
TFrDelMei::TFrDelMei(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrDelMei"));
    setWindowTitle(QStringLiteral("明細行削除"));

    auto* text = new QLabel(QStringLiteral("明細行を削除した後、見積書を再計算します。"), this);
    text->setObjectName(QStringLiteral("Label1"));

    auto* group = new QGroupBox(QStringLiteral("削除条件"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    CbSu = new QCheckBox(QStringLiteral("見積数量=0"), group);
    CbSu->setObjectName(QStringLiteral("CbSu"));
    // Quantity starts checked, so a freshly opened dialog can be confirmed at once.
    CbSu->setChecked(true);
    CbTan = new QCheckBox(QStringLiteral("見積単価=0"), group);
    CbTan->setObjectName(QStringLiteral("CbTan"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(CbSu);
    groupLayout->addWidget(CbTan);

    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtDel", "BtCancel", QStringLiteral("削除"),
                                                        QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    BtDel = buttons.ok;
    BtCancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(group);
    layout->addLayout(buttons.row);

    // Each toggle of either box recomputes 削除's state, so unchecking both disables it until one is
    // checked again.
    for (QCheckBox* cb : {CbSu, CbTan}) connect(cb, &QCheckBox::toggled, this, [this] { CbClick(); });
    connect(BtDel, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Needed once by hand: setChecked above ran before these connections existed, so no toggled
    // signal has reached CbClick yet.
    CbClick();
}

// 削除 needs at least one condition.
void TFrDelMei::CbClick() { BtDel->setEnabled(CanDeleteLines(CbSu->isChecked(), CbTan->isChecked())); }

// Reads the boxes directly; AskDeleteConditions calls it after exec returns, while the dialog
// still exists on its stack.
DeleteConditions TFrDelMei::conditions() const { return {CbSu->isChecked(), CbTan->isChecked()}; }

std::optional<DeleteConditions> AskDeleteConditions(QWidget* owner) {
    TFrDelMei dialog(owner);
    // Any result other than Accepted gives nullopt, including cancel, Escape and closing the
    // window.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.conditions();
}

}  // namespace nm
