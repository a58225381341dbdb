// The range and total calculators TFrmKei1 and TFrmKei2; see
// range_calculators.h.
#include "editortools/calc/range_calculators.h"

#include "common/format_float.h"
#include "editortools/common/calc_inputs.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/shown_errors.h"
#include "editortools/lines/range_dialog.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "platform/utf8_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {


// The order is the index into totals_. Items 0, 3 and 6 (estimate, cost and list price amounts)
// are percent items; the quantities and factor totals are multiplied by a labour price.
const char* const kKei1Items[] = {"見積計", "見積数", "歩掛計(見積 )", "原価計", "原価数", "歩掛計(原価 )", "定価金額計"};

// total × the box's value (÷ 100 for a percent), rounded into RetKin and
// shown in `out`. An empty box clears `out`, "-" alone leaves it; a text
// that is no number is refused with the conversion error.
void showResult(const QLineEdit* box, double total, bool percent, ResultRounding rounding, QLabel* outLabel,
                QLineEdit* outEdit, const char* pattern, double& RetKin) {
    // Writes into whichever outputs are given; both callers pass only a label.
    auto show = [&](const QString& text) {
        if (outLabel) outLabel->setText(text);
        if (outEdit) outEdit->setText(text);
    };
    const BoxNumber v = ReadBox(box);
    switch (v.kind) {
    case BoxNumber::Empty: show(QString()); return;
    // A lone "-" leaves both the shown text and RetKin unchanged.
    case BoxNumber::Minus: return;
    case BoxNumber::Invalid: throw Error(ConversionErrorText(box));
    case BoxNumber::Value: break;
    }
    // For example, a total of 120000 at 15 % gives 18000; a factor total of 3.5 times 15000 gives
    // 52500.
    const double r = percent ? total * v.value / 100 : total * v.value;
    RetKin = RoundedResult(rounding.hasu, rounding.tanSyo, r);
    show(FormatFloat(QString::fromLatin1(pattern), RetKin));
}

QLineEdit* sevenDigitBox(QWidget* parent, const char* name) {
    QLineEdit* e = NumberBox(parent, name);
    // Limits the multiplier or percent to 7 characters.
    e->setMaxLength(7);
    return e;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

// ---- TFrmKei1 ---------------------------------------------------------------------------

TFrmKei1::TFrmKei1(QWidget* owner, db::Table& header, ResultRounding rounding)
    : QDialog(owner), header_(header), rounding_(rounding) {
    setObjectName(QStringLiteral("FrmKei1"));
    setWindowTitle(u("単価・原価計算（範囲×％）"));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (const char* item : kKei1Items) Combo1->addItem(u(item));
    LSu = label(this, "LSu");
    LSiki = label(this, "LSiki");
    LKin = label(this, "LKin");
    Edit3 = sevenDigitBox(this, "Edit3");
    LStrGyo = label(this, "LStrGyo");
    LEndGyo = label(this, "LEndGyo");
    CbRou1 = new QComboBox(this);
    CbRou1->setObjectName(QStringLiteral("CbRou1"));
    Button3 = new QPushButton(u("範囲変更"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Without this the button could become the default and open the range dialog when Enter is
    // pressed in Edit3.
    Button3->setAutoDefault(false);

    const char* letters[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) {
        // With no header row the text is empty, and LabourPriceOf decides the price shown for it.
        const QString text = header_.Active() && !header_.IsEmpty()
                                 ? header_.FieldByName(QStringLiteral("fRoumu%1").arg(i + 1)).AsString()
                                 : QString();
        // Index i of myRoum is letter A–E in CbRou1, so the combo index selects the price
        // directly.
        myRoum[size_t(i)] = LabourPriceOf(text);
        CbRou1->addItem(QLatin1String(letters[i]) + u("：") + FormatFloat(QStringLiteral("#,"), myRoum[size_t(i)]));
    }

    auto* grid = new QGridLayout;
    grid->addWidget(Combo1, 0, 0);
    grid->addWidget(new QLabel(u("×"), this), 0, 1);
    grid->addWidget(Edit3, 0, 2);
    grid->addWidget(LSiki, 0, 3);
    grid->addWidget(LKin, 0, 4);
    grid->addWidget(LSu, 1, 0);
    grid->addWidget(new QLabel(u("労務単価選択"), this), 1, 2);
    grid->addWidget(CbRou1, 1, 3, 1, 2);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(u("計算範囲"), this));
    range->addWidget(LStrGyo);
    range->addWidget(new QLabel(u("～"), this));
    range->addWidget(LEndGyo);
    range->addWidget(new QLabel(u("行"), this));
    range->addWidget(Button3);
    range->addStretch(1);
    stackOverOkCancel(this, {range, grid}, "Button1", Button1, "Button2", Button2);

    connect(Combo1, &QComboBox::activated, this, [this] { runShowingErrors([this] { Combo1Change(); }); });
    connect(CbRou1, &QComboBox::activated, this, [this] {
        // Choosing a price writes it into Edit3; its textChanged then recomputes the result.
        Edit3->setText(PlainNumber(myRoum[size_t(std::max(0, CbRou1->currentIndex()))]));
    });
    connect(Edit3, &QLineEdit::textChanged, this, [this] { runShowingErrors([this] { recompute(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { runShowingErrors([this] { Button3Click(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmKei1::SetMeiRange(const ItemLines& item) {
    // A copy is kept, so later range changes recompute from the same lines even after the caller's
    // object is gone.
    item_ = std::make_unique<ItemLines>(item);
}

void TFrmKei1::SetRangeDialogLines(int curGyoNo, int maxGyo) {
    // Both values are only passed on to the range dialog in Button3Click.
    curGyoNo_ = curGyoNo;
    maxGyo_ = maxGyo;
}

void TFrmKei1::HaniKeisan() {
    // Cleared first, so with no item set every total shows as 0.
    totals_ = {};
    if (!item_) return;
    // The range comes from the label texts; toInt gives 0 for a blank or non-numeric label.
    totals_ = RangeTotalsOf(*item_, LStrGyo->text().trimmed().toInt(), LEndGyo->text().trimmed().toInt());
}

bool TFrmKei1::percentItem() const {
    const int i = Combo1->currentIndex();
    return i == 0 || i == 3 || i == 6;
}

void TFrmKei1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the dialog appears, so the totals computed before exec are shown and the first
    // result is calculated.
    runShowingErrors([this] { Combo1Change(); });
}

void TFrmKei1::Combo1Change() {
    if (percentItem()) {
        LSiki->setText(u("％＝"));
        CbRou1->setEnabled(false);
    } else {
        LSiki->setText(u("＝"));
        CbRou1->setEnabled(true);
        // A quantity or factor item replaces whatever is in Edit3 with the selected labour price,
        // so a percent typed earlier is lost.
        Edit3->setText(PlainNumber(myRoum[size_t(std::max(0, CbRou1->currentIndex()))]));
    }
    LSu->setText(FormatFloat(QStringLiteral("#,##0.####"), totals_[size_t(std::max(0, Combo1->currentIndex()))]));
    recompute();
}

void TFrmKei1::recompute() {
    // percentItem decides whether the box is a percent (÷ 100) or a plain multiplier.
    showResult(Edit3, totals_[size_t(std::max(0, Combo1->currentIndex()))], percentItem(), rounding_, LKin,
               nullptr, "#,##0.####", RetKin);
}

void TFrmKei1::Button3Click() {
    // The range dialog starts from the current labels and the last chosen option in myIndex.
    TFrmHani1 range(this, curGyoNo_, maxGyo_);
    range.Edit1->setText(LStrGyo->text());
    range.Edit2->setText(LEndGyo->text());
    range.SetRg1ItemIndex(myIndex);
    // Cancel keeps the old range, totals and result.
    if (range.exec() != QDialog::Accepted) return;
    LStrGyo->setText(range.Edit1->text());
    LEndGyo->setText(range.Edit2->text());
    myIndex = range.Rg1ItemIndex();
    // The totals are recomputed for the new range before Combo1Change shows them and recalculates.
    HaniKeisan();
    Combo1Change();
}

// ---- TFrmKei2 ---------------------------------------------------------------------------

TFrmKei2::TFrmKei2(QWidget* owner, const QStringList& bunMei, ResultRounding rounding)
    : QDialog(owner), rounding_(rounding) {
    setObjectName(QStringLiteral("FrmKei2"));
    setWindowTitle(u("単価・原価計算（合計×％）"));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    for (const char* item : {"見積計", "材料計（見積）", "労務費（見積）", "諸経費（見積）", "原価計", "材料計（原価）",
                             "労務費（原価）", "諸経費（原価）"})
        Combo1->addItem(u(item));
    // Inserting at 4 + i puts the four division names before 原価計. The final indexes are 0–3
    // estimate totals, 4–7 division estimates, 8–11 cost totals, 12–15 division costs and 16 list
    // price, and the combo index is the index into totals_. A missing name becomes an empty
    // string.
    for (int i = 0; i < 4; ++i) Combo1->insertItem(4 + i, bunMei.value(i) + u("（見積）"));
    for (int i = 0; i < 4; ++i) Combo1->addItem(bunMei.value(i) + u("（原価）"));
    Combo1->addItem(u("定価金額計"));
    Combo1->setCurrentIndex(0);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    // Edit1 only shows the chosen total; the user edits just the percent in Edit3.
    Edit1->setAlignment(Qt::AlignRight);
    Edit3 = sevenDigitBox(this, "Edit3");
    LKin = label(this, "LKin");

    auto* grid = new QGridLayout;
    grid->addWidget(Combo1, 0, 0, 1, 5);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(new QLabel(u("×"), this), 1, 1);
    grid->addWidget(Edit3, 1, 2);
    grid->addWidget(new QLabel(u("％＝"), this), 1, 3);
    grid->addWidget(LKin, 1, 4);
    stackOverOkCancel(this, {grid}, "Button1", Button1, "Button2", Button2);

    connect(Combo1, &QComboBox::activated, this, [this] { runShowingErrors([this] { Combo1Change(); }); });
    connect(Edit3, &QLineEdit::textChanged, this, [this] { runShowingErrors([this] { recompute(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmKei2::SetActiveMei(const ItemLines& item, int currentGyoNo) {
    // The totals are taken once per call; Combo1Change then shows the selected one and recomputes.
    totals_ = ItemTotalsOf(item, currentGyoNo);
    Combo1Change();
}

void TFrmKei2::Combo1Change() {
    Edit1->setText(FormatFloat(QStringLiteral("#,##0.###"), totals_[size_t(std::max(0, Combo1->currentIndex()))]));
    recompute();
}

void TFrmKei2::recompute() {
    // Every item here is a percent of a total, so percent is always true.
    showResult(Edit3, totals_[size_t(std::max(0, Combo1->currentIndex()))], true, rounding_, LKin, nullptr,
               "#,##0.###", RetKin);
}

}  // namespace nm
