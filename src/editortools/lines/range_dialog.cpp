// The range dialog TFrmHani1; see range_dialog.h.
#include "editortools/lines/range_dialog.h"

#include "editortools/common/dialog_parts.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <optional>

namespace nm {

namespace {


// The box's text as a whole number; a text that is none is reported as the
// platform's conversion error.
std::optional<int> integerOf(const QLineEdit* edit) {
    bool ok = false;
    // The text is trimmed before conversion, but the error quotes it as typed.
    const int n = edit->text().trimmed().toInt(&ok);
    if (ok) return n;
    showError(QLatin1Char('\'') + edit->text() + u("' は整数ではありません"));
    return std::nullopt;
}

}  // namespace

// Both boxes start empty and enabled, with choice 0 "範囲を入力" selected.
TFrmHani1::TFrmHani1(QWidget* owner, int curGyoNo, int maxGyo)
    : QDialog(owner), maxGyo_(maxGyo), myCurGyoNo_(curGyoNo) {
    setObjectName(QStringLiteral("FrmHani1"));
    setWindowTitle(u("範囲入力"));

    Label1 = new QLabel(u("計算範囲"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* e : {Edit1, Edit2}) e->setFixedWidth(56);
    auto* range = new QHBoxLayout;
    range->addWidget(Label1);
    range->addWidget(Edit1);
    range->addWidget(new QLabel(u("～"), this));
    range->addWidget(Edit2);
    range->addWidget(new QLabel(u("行"), this));
    range->addStretch(1);

    Rg1 = new QGroupBox(u("計算範囲の指定"), this);
    Rg1->setObjectName(QStringLiteral("Rg1"));
    choices_ = new QButtonGroup(this);
    auto* rgLayout = new QVBoxLayout(Rg1);
    const char* items[] = {"範囲を入力", "入力行より上の全行を選択", "全行を選択"};
    // The button ids 0 to 2 are the values Rg1ItemIndex returns.
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(u(items[i]), Rg1);
        choices_->addButton(rb, i);
        rgLayout->addWidget(rb);
    }
    choices_->button(0)->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(Rg1);
    addOkCancelRow(this, layout, "Button1", Button1, "Button2", Button2);

    // idClicked fires only on a user click, not on setChecked, so SetRg1ItemIndex calls Rg1Click
    // itself.
    connect(choices_, &QButtonGroup::idClicked, this, [this] { Rg1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmHani1::SetMaxGyo(int GyoNo) {
    maxGyo_ = GyoNo;
    // The group is only hidden, so Rg1ItemIndex still reports the current choice.
    Rg1->hide();
    // screen() can be null before the dialog is shown, in which case 96 dpi is assumed. At 144 dpi
    // the 86-pixel height becomes 129.
    const qreal dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    // The layout is invalidated so minimumSizeHint no longer counts the hidden group. The result
    // keeps the height from dropping below the hint.
    layout()->invalidate();
    setFixedHeight(std::max(qRound(86 * dpi / 96.0), minimumSizeHint().height()));
}

int TFrmHani1::Rg1ItemIndex() const { return choices_->checkedId(); }

void TFrmHani1::SetRg1ItemIndex(int index) {
    // An index with no button leaves the choice unchanged, but Rg1Click still applies the current
    // choice.
    if (QAbstractButton* b = choices_->button(index)) b->setChecked(true);
    Rg1Click();
}

void TFrmHani1::Rg1Click() {
    const int index = Rg1ItemIndex();
    if (index == 1) {
        Edit1->setText(QStringLiteral("1"));
        Edit2->setText(QString::number(myCurGyoNo_ - 1));
    } else if (index == 2) {
        Edit1->setText(QStringLiteral("1"));
        Edit2->setText(QStringLiteral("999"));
    }
    // Only choice 0 lets the user type. The other choices lock the boxes with the filled values.
    Edit1->setEnabled(index == 0);
    Edit2->setEnabled(index == 0);
    if (index == 0) Edit1->setFocus();
}

void TFrmHani1::Button1Click() {
    // Edit1 is checked first, and a bad start line stops before Edit2 is read, so only one error
    // is shown.
    const std::optional<int> a = integerOf(Edit1);
    if (!a) return;
    std::optional<int> b = integerOf(Edit2);
    if (!b) return;
    // The substitution applies only to the check. The box keeps 999, and callers read the boxes
    // after OK.
    if (*b > 998) b = maxGyo_;
    if (*a == 0 || *b == 0) {
        showError(u("行に 0 は指定できません。"));
        return;
    }
    // For example, with 42 lines, an end line of 50 is refused.
    if (maxGyo_ < *a || maxGyo_ < *b) {
        showWarning(u("指定範囲が明細の最大行を超えています。"));
        return;
    }
    if (*b < *a) {
        showWarning(u("開始行が終了行より大きい。"));
        return;
    }
    // Every refusal above returns without closing, so only a range that passes all checks leaves
    // the dialog with OK.
    accept();
}

}  // namespace nm
