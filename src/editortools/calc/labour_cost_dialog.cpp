// The labour cost calculator TFrmRoum1; see labour_cost_dialog.h.
#include "editortools/calc/labour_cost_dialog.h"

#include "common/format_float.h"
#include "editortools/common/calc_inputs.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "platform/utf8_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

TFrmRoum1::TFrmRoum1(QWidget* owner, ResultRounding rounding) : QDialog(owner), rounding_(rounding) {
    setObjectName(QStringLiteral("FrmRoum1"));
    setWindowTitle(u("労務費 計算"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The order of these four items is the index into totals_ used by the slots and by RoumKeisan.
    for (const char* item : {"見積数（複合含む）", "見積数（複合除く）", "原価数（複合含む）", "原価数（複合除く）"})
        Combo1->addItem(u(item));
    Edit1 = NumberBox(this, "Edit1");
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Edit2 = NumberBox(this, "Edit2");
    LKin = new QLabel(this);
    LKin->setObjectName(QStringLiteral("LKin"));

    auto* grid = new QGridLayout;
    grid->addWidget(Combo1, 0, 0);
    grid->addWidget(Combo2, 0, 2);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(new QLabel(u("×"), this), 1, 1);
    grid->addWidget(Edit2, 1, 2);
    grid->addWidget(new QLabel(u("労務費"), this), 2, 0);
    grid->addWidget(LKin, 2, 2);
    // Button1 and Button2 are assigned by this call, so the connects below must come after it.
    stackOverOkCancel(this, {grid}, "Button1", Button1, "Button2", Button2);

    connect(Combo1, &QComboBox::activated, this, [this] {
        // max(0, …) turns a -1 index (no current item) into 0 before it is used as an array index.
        Edit1->setText(FormatFloat(QStringLiteral("0.0000"), totals_[size_t(std::max(0, Combo1->currentIndex()))]));
    });
    connect(Combo2, &QComboBox::activated, this,
            [this] { Edit2->setText(PlainNumber(prices_[size_t(std::max(0, Combo2->currentIndex()))])); });
    for (QLineEdit* e : {Edit1, Edit2})
        connect(e, &QLineEdit::textChanged, this, [this] { runShowingErrors([this] { recompute(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmRoum1::RoumKeisan(db::Table& header, const ItemLines& item) {
    Combo2->clear();
    for (int n = 1; n <= 5; ++n) {
        // With no header row every price text is empty; the combo then shows "0" for it.
        const QString text = header.Active() && !header.IsEmpty()
                                 ? header.FieldByName(QStringLiteral("fRoumu%1").arg(n)).AsString().trimmed()
                                 : QString();
        prices_[size_t(n - 1)] = LabourPriceOf(text);
        // For example, fRoumu2 "15000" is listed as "単価 2 ： 15000", and prices_[1] holds its
        // parsed value.
        Combo2->addItem(u("単価 ") + QString::number(n) + u(" ： ") + (text.isEmpty() ? QStringLiteral("0") : text));
    }
    Combo2->setCurrentIndex(0);
    totals_ = LabourTotalsOf(item);
    // Edit1 follows the current Combo1 choice, while Edit2 returns to price 1 because Combo2 was
    // reset to index 0.
    Edit1->setText(FormatFloat(QStringLiteral("0.0000"), totals_[size_t(std::max(0, Combo1->currentIndex()))]));
    Edit2->setText(PlainNumber(prices_[0]));
}

void TFrmRoum1::recompute() {
    const BoxNumber a = ReadBox(Edit1);
    const BoxNumber b = ReadBox(Edit2);
    // An empty box clears the shown result, but RetKin keeps its last value.
    if (a.kind == BoxNumber::Empty || b.kind == BoxNumber::Empty) {
        LKin->clear();
        return;
    }
    // A lone "-" is treated as a number still being typed, so the shown result is left as it is.
    if (a.kind == BoxNumber::Minus || b.kind == BoxNumber::Minus) return;
    for (const QLineEdit* e : {Edit1, Edit2})
        if (ReadBox(e).kind == BoxNumber::Invalid) throw Error(ConversionErrorText(e));
    // For example, 12.5 × 15000 = 187500, then rounded by the estimate's rounding kind and decimal
    // places.
    RetKin = RoundedResult(rounding_.hasu, rounding_.tanSyo, a.value * b.value);
    LKin->setText(FormatFloat(QStringLiteral("#,##0.####"), RetKin));
}

}  // namespace nm
