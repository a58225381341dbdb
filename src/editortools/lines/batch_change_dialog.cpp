// The batch change dialogs; see batch_change_dialog.h.
#include "editortools/lines/batch_change_dialog.h"

#include "editortools/common/calc_inputs.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/wait_cursor.h"
#include "platform/messages.h"
#include "platform/settings/registry_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace nm {

namespace {

// Narrow number box with the input method turned off, so typing goes in as plain keys instead of
// composed text.
QLineEdit* rateBox(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setFixedWidth(56);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}

// A locked box is read-only, out of the focus chain and painted with the button background;
// Button2Click passes an empty digit when Edit4 is locked.
void setRateEditable(QLineEdit* e, bool editable) {
    e->setReadOnly(!editable);
    e->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    e->setBackgroundRole(editable ? QPalette::Base : QPalette::Button);
    e->setAutoFillBackground(!editable);
}

}  // namespace

TFrmTan::TFrmTan(QWidget* owner, const QString& caption, BatchTarget target, const BatchDialogSetup& setup,
                 BatchRun run)
    : QDialog(owner), setup_(setup), target_(target), run_(std::move(run)) {
    setWindowTitle(caption);
    // Three characters allow line numbers up to 999, the value 全行選択 uses.
    Edit1 = rateBox(this, "Edit1", 3);
    Edit2 = rateBox(this, "Edit2", 3);
    CkAll = new QCheckBox(QStringLiteral("全行選択"), this);
    CkAll->setObjectName(QStringLiteral("CkAll"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Edit3 = rateBox(this, "Edit3", 5);
    Edit3->setText(QStringLiteral("100"));
    Edit4 = rateBox(this, "Edit4", 1);
    Label6 = new QLabel(QStringLiteral("端数処理桁"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    for (QLineEdit* e : {Edit1, Edit2, Edit4}) FilterNumberKeys(e, false, false, false);
    FilterNumberKeys(Edit3, true, target != BatchTarget::LabourFactor);
    // A selection in the grid prefills the line range.
    if (setup.selected) {
        Edit1->setText(QString::number(setup.selected->first));
        Edit2->setText(QString::number(setup.selected->second));
    }

    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("計算範囲"), this));
    range->addWidget(Edit1);
    range->addWidget(new QLabel(QStringLiteral("～"), this));
    range->addWidget(Edit2);
    range->addWidget(new QLabel(QStringLiteral("行"), this));
    range->addWidget(CkAll);
    range->addStretch(1);
    auto* value = new QHBoxLayout;
    value->addWidget(Combo1);
    value->addWidget(new QLabel(QStringLiteral("×"), this));
    value->addWidget(Edit3);
    value->addWidget(new QLabel(QStringLiteral("％"), this));
    value->addWidget(Label6);
    value->addWidget(Edit4);
    value->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addLayout(value);
    // Kept so the kinds can insert their rows: index 2 falls after the value row, ahead of the
    // button row added next.
    body_ = layout;
    addOkCancelRow(this, layout, "Button2", Button2, "Button1", Button1);

    // Acts on every click, checking or unchecking; OK then trims 999 to the line count, e.g. to 42
    // for a 42-line item.
    connect(CkAll, &QCheckBox::clicked, this, [this] {
        Edit1->setText(QStringLiteral("1"));
        Edit2->setText(QStringLiteral("999"));
    });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        if (Edit1->text().isEmpty()) Edit1->setText(QStringLiteral("1"));
    });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] {
        if (Edit2->text().isEmpty()) Edit2->setText(QString::number(setup_.lineCount));
    });
    // Combo1Change is empty in the base class, and a virtual call made while the base is being
    // constructed reaches only the base, so each kind calls its own version at the end of its
    // constructor.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1Change(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmTan::addItems(std::initializer_list<const char*> items) {
    // Signals are blocked so Combo1Change does not run before CbOption1 and RgFukuBox exist, since
    // TFrmTan1's version uses both.
    QSignalBlocker quiet(Combo1);
    for (const char* item : items) Combo1->addItem(QString::fromUtf8(item));
    Combo1->setCurrentIndex(0);
}

void TFrmTan::addSkipOption(bool checked) {
    CbOption1 = new QCheckBox(this);
    CbOption1->setObjectName(QStringLiteral("CbOption1"));
    CbOption1->setChecked(checked);
    static_cast<QVBoxLayout*>(body_)->insertWidget(2, CbOption1);
}

void TFrmTan::Button2Click() {
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText(QStringLiteral("1"));
    // For example, with 20 lines a last line of "35" is cut to "20".
    if (Edit2->text().trimmed().isEmpty() || Edit2->text().toInt() > setup_.lineCount)
        Edit2->setText(QString::number(setup_.lineCount));
    // A locked digit box is passed as empty. TFrmTan4 only hides Edit4, so its text, empty by
    // default, is still passed.
    BatchInput in = ReadBatchInput(target_, Edit1->text(), Edit2->text(), Edit3->text(),
                                   Edit4->isReadOnly() ? QString() : Edit4->text(), setup_.lineCount,
                                   setup_.quantityDecimals);
    // A refused input beeps and keeps the dialog open; only percent errors move focus to the
    // percent box.
    if (!in.error.isEmpty()) {
        messages().beep();
        if (in.focusPercent) {
            showError(in.error);
            Edit3->setFocus();
        } else {
            showWarning(in.error);
        }
        return;
    }
    // Controls a kind lacks leave the BatchInput defaults, so skipZero is false without a
    // CbOption1.
    in.options.source = Combo1->currentIndex();
    in.options.skipZero = CbOption1 && CbOption1->isChecked();
    if (RgFuku) in.options.compositeMode = RgFuku->checkedId();
    // Combo2 indexes 0 to 2 become rounding 1 to 3.
    if (Combo2) in.options.factorRounding = Combo2->currentIndex() + 1;
    {
        // The wait cursor lasts only while run_ works on the lines.
        WaitCursor wait;
        run_(in);
    }
    // The option is stored and the dialog closed only after run_ returns; if run_ throws, neither
    // happens.
    storeOption();
    accept();
}

TFrmTan1::TFrmTan1(QWidget* owner, const QString& caption, const BatchDialogSetup& setup, BatchRun run)
    : TFrmTan(owner, caption, caption == QStringLiteral("単価一括変換") ? BatchTarget::Price : BatchTarget::Cost,
              setup, std::move(run)) {
    const bool price = target() == BatchTarget::Price;
    setObjectName(QStringLiteral("FrmTan1"));
    addItems({"単価", "原価", price ? "ﾏｽﾀｰ単価" : "ﾏｽﾀｰ原価", "複合値", "定価"});
    // The skip option goes in at index 2 before the 複合値 box goes in at index 3, so the box sits
    // below the option.
    addSkipOption(price ? RegSettings::TanHenOp1Tan() : RegSettings::TanHenOp1Gen());
    auto* box = new QVBoxLayout;
    RgFuku = radioGroup(this, QStringLiteral("RgFuku"), QStringLiteral("複合値計算で使用する単価、原価、歩掛"),
                        {"ﾏｽﾀ値", "ﾏｽﾀ値または入力値（ﾏｽﾀ値が0なら入力値を使用）", "入力値（見積書の入力値を使用）"}, box);
    RgFukuBox = qobject_cast<QGroupBox*>(RgFuku->parent());
    RgFuku->button(0)->setChecked(true);
    // The 複合値 choices stay disabled until that source is selected; Combo1Change then enables them.
    RgFukuBox->setEnabled(false);
    static_cast<QVBoxLayout*>(body_)->insertLayout(3, box);
    // Called directly because the signals were blocked while the items were added.
    Combo1Change();
}

void TFrmTan1::Combo1Change() {
    static const char* const kCaptions[] = {"単価＝0の行は処理しない", "原価＝0の行は処理しない",
                                            "ﾏｽﾀｰ単価＝0の行は処理しない", "計算された複合値＝0の行は処理しない",
                                            "定価＝0の行は処理しない"};
    // Clamped so an index of -1, with nothing selected, still picks a caption.
    const int i = std::clamp(Combo1->currentIndex(), 0, 4);
    CbOption1->setText(QString::fromUtf8(kCaptions[i]));
    RgFukuBox->setEnabled(i == kSrcComposite);
    // For kSrcMaster and kSrcComposite the percent is fixed to the header's fTRitsu (100 when
    // blank) and both boxes are locked.
    const bool fixedRate = i == kSrcMaster || i == kSrcComposite;
    if (fixedRate) {
        const QString rate = setup_.unitPriceRate.trimmed();
        Edit3->setText(rate.isEmpty() ? QStringLiteral("100") : rate);
    }
    setRateEditable(Edit3, !fixedRate);
    // The digit is cleared on every change of source, whether or not it stays editable.
    Edit4->clear();
    setRateEditable(Edit4, !fixedRate);
}

void TFrmTan1::storeOption() {
    // Each target keeps its own registry value.
    if (target() == BatchTarget::Price)
        RegSettings::SetTanHenOp1Tan(CbOption1->isChecked());
    else
        RegSettings::SetTanHenOp1Gen(CbOption1->isChecked());
}

// No skip option is added, so CbOption1 stays null and zero lines are never skipped.
TFrmTan2::TFrmTan2(QWidget* owner, const BatchDialogSetup& setup, BatchRun run)
    : TFrmTan(owner, QStringLiteral("数量一括変換"), BatchTarget::Quantities, setup, std::move(run)) {
    setObjectName(QStringLiteral("FrmTan2"));
    Label6->setText(QStringLiteral("小数点以下桁"));
    addItems({"数量"});
}

TFrmTan3::TFrmTan3(QWidget* owner, const QString& caption, const BatchDialogSetup& setup, BatchRun run)
    : TFrmTan(owner, caption,
              caption == QStringLiteral("原価数量一括変換") ? BatchTarget::CostQuantity : BatchTarget::EstimateQuantity,
              setup, std::move(run)) {
    setObjectName(QStringLiteral("FrmTan3"));
    Label6->setText(QStringLiteral("小数点以下桁"));
    addItems({"見積数", "原価数"});
    const bool cost = target() == BatchTarget::CostQuantity;
    addSkipOption(cost ? RegSettings::TanHenOp1GSu() : RegSettings::TanHenOp1MSu());
    // Combo1's signal is already connected here, so this change runs TFrmTan3::Combo1Change; the
    // explicit call below covers the case where the index stays 0.
    if (cost) Combo1->setCurrentIndex(1);
    Combo1Change();
}

void TFrmTan3::Combo1Change() {
    CbOption1->setText(Combo1->currentIndex() == 1 ? QStringLiteral("原価数＝0の行は処理しない")
                                                   : QStringLiteral("見積数＝0の行は処理しない"));
}

void TFrmTan3::storeOption() {
    if (target() == BatchTarget::CostQuantity)
        RegSettings::SetTanHenOp1GSu(CbOption1->isChecked());
    else
        RegSettings::SetTanHenOp1MSu(CbOption1->isChecked());
}

// The rounding digit is hidden and replaced by the Combo2 rounding rule inserted at index 2; there
// is no skip option.
TFrmTan4::TFrmTan4(QWidget* owner, const BatchDialogSetup& setup, BatchRun run)
    : TFrmTan(owner, QStringLiteral("歩掛一括変更"), BatchTarget::LabourFactor, setup, std::move(run)) {
    setObjectName(QStringLiteral("FrmTan4"));
    addItems({"歩掛"});
    Label6->hide();
    Edit4->hide();
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("切り上げ")});
    Combo2->setCurrentIndex(0);
    static_cast<QVBoxLayout*>(body_)->insertWidget(2, Combo2);
}

}  // namespace nm
