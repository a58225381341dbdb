// The amount setting dialog; see amount_setting_dialog.h.
#include "editortools/amounts/amount_setting_dialog.h"

#include "app/data_module.h"
#include "common/format_float.h"
#include "editortools/amounts/amount_preview.h"
#include "editortools/amounts/amount_trial.h"
#include "editortools/common/calc_inputs.h"
#include "editortools/common/shown_errors.h"
#include "editortools/common/wait_cursor.h"
#include "platform/messages.h"
#include "platform/utf8_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// There is one row caption per price band, indexed like ComboT and KinSetSettings::bands.
constexpr const char* kBandLabels[kPriceBandCount] = {
    "1～99", "100～999", "1,000～9,999", "10,000～99,999", "100,000～999,999", "1,000,000～9,999,999",
};
// Band b offers only the first BandChoiceCount(b) of these choices; the stored setting is the
// index into this list.
constexpr const char* kBandChoices[] = {"初期設定", "整数", "10", "100", "1,000", "10,000", "100,000", "1,000,000"};

QLineEdit* amountDigitBox(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A maxLength of 0 leaves the box without a length limit.
    if (maxLength > 0) e->setMaxLength(maxLength);
    FilterNumberKeys(e, false, false, false);
    return e;
}

}  // namespace

// SetInitValue has to run before the dialog is used: it sets the estimate and scope that request,
// BtCalcClick and the total in Edit1 depend on.
TFrmKin::TFrmKin(QWidget* parent, TFrmDbm& dbm, const EstimateContext& ctx, const QString& workFolder, Host host)
    : QDialog(parent), dbm_(dbm), ctx_(ctx), workFolder_(workFolder), host_(std::move(host)) {
    setObjectName(QStringLiteral("FrmKin"));
    setWindowTitle(u("金額設定"));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Index 0 works on the estimate total and index 1 on the cost total, and request maps these
    // indexes to the same modes.
    Combo1->addItems({u("見積計"), u("原価計")});
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setAlignment(Qt::AlignRight);
    Edit1->setStyleSheet(QStringLiteral("color: blue"));
    Edit2 = amountDigitBox(this, QStringLiteral("Edit2"), 15);
    Edit2->setAlignment(Qt::AlignRight);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(u("変更する項目"), this), 0, 0);
    top->addWidget(Combo1, 0, 1);
    top->addWidget(new QLabel(u("現在の金額"), this), 1, 0);
    top->addWidget(Edit1, 1, 1);
    top->addWidget(new QLabel(u("設定金額"), this), 2, 0);
    top->addWidget(Edit2, 2, 1);

    auto* bands = new QGroupBox(u("単価端数処理"), this);
    auto* bandGrid = new QGridLayout(bands);
    bandGrid->addWidget(new QLabel(u("単価の値"), bands), 0, 0);
    bandGrid->addWidget(new QLabel(u("単価の位"), bands), 0, 1);
    for (int b = 0; b < kPriceBandCount; ++b) {
        ComboT[b] = new QComboBox(bands);
        ComboT[b]->setObjectName(QStringLiteral("ComboT%1").arg(b + 1));
        for (int i = 0; i < BandChoiceCount(b); ++i) ComboT[b]->addItem(QString::fromUtf8(kBandChoices[i]));
        bandGrid->addWidget(new QLabel(QString::fromUtf8(kBandLabels[b]), bands), b + 1, 0);
        bandGrid->addWidget(ComboT[b], b + 1, 1);
    }
    Button3 = new QPushButton(u("初期設定に戻す"), bands);
    Button3->setObjectName(QStringLiteral("Button3"));
    bandGrid->addWidget(Button3, kPriceBandCount + 1, 1);

    auto* exclusions = new QGroupBox(u("金額変更しない品種、品名"), this);
    auto* exGrid = new QGridLayout(exclusions);
    exGrid->addWidget(new QLabel(u("品種"), exclusions), 0, 1);
    exGrid->addWidget(new QLabel(u("品ｺｰﾄﾞ"), exclusions), 0, 2);
    for (int i = 0; i < kExclusionPairs; ++i) {
        // The kind box takes at most 4 characters and the code box at most 5. Either box of a pair
        // may be left empty.
        EdHsyCD[i] = amountDigitBox(exclusions, QStringLiteral("EdHsyCD%1").arg(i + 1), 4);
        EdHinCD[i] = amountDigitBox(exclusions, QStringLiteral("EdHinCD%1").arg(i + 1), 5);
        exGrid->addWidget(new QLabel(QStringLiteral("%1.").arg(i + 1), exclusions), i + 1, 0);
        exGrid->addWidget(EdHsyCD[i], i + 1, 1);
        exGrid->addWidget(EdHinCD[i], i + 1, 2);
    }
    exGrid->addWidget(new QLabel(u("品種のみ、品ｺｰﾄﾞのみ") + QLatin1Char('\n') + u("でも設定可能。"), exclusions),
                      kExclusionPairs + 1, 0, 1, 3);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(u("ｷｬﾝｾﾙ"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    BtCalc = new QPushButton(u("試算"), this);
    BtCalc->setObjectName(QStringLiteral("BtCalc"));
    BtNew = new QPushButton(u("新規見積書"), this);
    BtNew->setObjectName(QStringLiteral("BtNew"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtCalc);
    buttons->addWidget(BtNew);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* middle = new QHBoxLayout;
    middle->addWidget(bands);
    middle->addWidget(exclusions);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // Connected after addItems, so filling the combo does not fire a change with no totals loaded.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { runShowingErrors([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(BtCalc, &QPushButton::clicked, this, [this] { runShowingErrors([this] { BtCalcClick(BtCalc); }); });
    // Both buttons run the trial; the sender tells BtCalcClick whether to open a new estimate or
    // show the preview.
    connect(BtNew, &QPushButton::clicked, this, [this] { runShowingErrors([this] { BtCalcClick(BtNew); }); });

    // The choices of the last run, or the defaults of the settings.
    const KinSetSettings s = ReadKinSetFile(KinSetFileName(workFolder_), DefaultBands(dbm_));
    // Restores the last run's choices, or DefaultBands when there are none. An index the combo
    // cannot show leaves it unselected, and Settings reads that back as 0.
    for (int b = 0; b < kPriceBandCount; ++b) ComboT[b]->setCurrentIndex(s.bands[b]);
    for (int i = 0; i < kExclusionPairs; ++i) {
        EdHsyCD[i]->setText(s.kinds[i]);
        EdHinCD[i]->setText(s.codes[i]);
    }
}

void TFrmKin::SetInitValue(const QString& tMisNo, int tKouNo) {
    misNo_ = tMisNo;
    kouNo_ = tKouNo;
    // A tKouNo of 0 means the whole estimate, as it does in the preview's SelectItem.
    totals_ = ReadScopeTotals(dbm_, tMisNo, tKouNo);
    Combo1Change();
}

void TFrmKin::Combo1Change() {
    // Shows the total of the chosen mode, index 0 price or 1 cost, as a whole number with
    // thousands separators.
    Edit1->setText(FormatFloat(QStringLiteral("#,##0"), totals_.of(Combo1->currentIndex())));
}

void TFrmKin::Button3Click() {
    // Resets only the price bands; the exclusion boxes keep their text.
    const auto defaults = DefaultBands(dbm_);
    for (int b = 0; b < kPriceBandCount; ++b) ComboT[b]->setCurrentIndex(defaults[b]);
}

KinSetSettings TFrmKin::Settings() const {
    KinSetSettings s;
    // An unselected combo (index -1) is stored as choice 0.
    for (int b = 0; b < kPriceBandCount; ++b) s.bands[b] = std::max(0, ComboT[b]->currentIndex());
    for (int i = 0; i < kExclusionPairs; ++i) {
        s.kinds[i] = EdHsyCD[i]->text().trimmed();
        s.codes[i] = EdHinCD[i]->text().trimmed();
    }
    return s;
}

AmountRequest TFrmKin::request() const {
    AmountRequest r;
    r.mode = Combo1->currentIndex() == 1 ? kAmountCost : kAmountPrice;
    r.target = TargetAmount(Edit2->text());
    r.scope = kouNo_;
    r.settings = Settings();
    return r;
}

bool TFrmKin::checkInput() {
    // An empty target is turned into "0" before the check, so an empty box is checked as a target
    // of 0.
    if (Edit2->text().trimmed().isEmpty()) Edit2->setText(QStringLiteral("0"));
    const AmountInputError e = CheckAmountInput(Edit2->text(), Settings());
    if (e.message.isEmpty()) return true;
    showError(e.message);
    // The error's box index selects the widget: -1 is Edit2, 0 up to kExclusionPairs-1 is a kind
    // box, and anything higher is the code box of pair box - kExclusionPairs.
    QLineEdit* box = e.box < 0 ? Edit2 : e.box < kExclusionPairs ? EdHsyCD[e.box] : EdHinCD[e.box - kExclusionPairs];
    box->setFocus();
    return false;
}

void TFrmKin::Button1Click() {
    if (!checkInput()) return;
    // The choices are saved before applying, so they are kept even when the target cannot be
    // reached.
    WriteKinSetFile(KinSetFileName(workFolder_), Settings());
    AmountOutcome outcome = AmountOutcome::NothingToDo;
    {
        // The wait cursor is scoped to the apply alone, so the error message appears with the
        // normal cursor.
        WaitCursor wait;
        outcome = host_.apply(request(), adjustment_);
    }
    if (outcome == AmountOutcome::Unreachable) {
        showError(kMsgAmountUnreachable);
        return;
    }
    // NothingToDo leaves the dialog open, so the user can change the input.
    if (outcome == AmountOutcome::Changed) accept();
}

void TFrmKin::BtCalcClick(QPushButton* sender) {
    if (!checkInput()) return;
    WriteKinSetFile(KinSetFileName(workFolder_), Settings());
    const AmountRequest r = request();
    if (host_.beforeTrial) host_.beforeTrial();
    bool confirmed = false;
    {
        std::optional<WaitCursor> wait(std::in_place);
        // Everything from here to the end of the block happens while the trial scope object lives.
        // That includes opening a new estimate and the preview, both of which read the trial copy
        // under kTrialKey.
        TrialCopyScope trial(dbm_);
        MakeTrialCopy(dbm_, misNo_, workFolder_);
        // The scale rate is computed from the open estimate and then applied to the trial copy. A
        // copy of the context is passed, so ctx_ stays unchanged for the later real apply.
        const ScaleRate rate = CalcScaleRate(dbm_, ctx_, misNo_, r);
        EstimateContext ctx = ctx_;
        const AmountOutcome outcome = ApplyAmountSetting(dbm_, ctx, kTrialKey, r, rate, adjustment_);
        // The cursor is restored before any message, preview or new window appears.
        wait.reset();
        if (outcome == AmountOutcome::Unreachable) {
            showError(kMsgAmountUnreachable);
            return;
        }
        if (outcome == AmountOutcome::NothingToDo) return;
        if (sender == BtNew) {
            host_.openNew();
            accept();
            return;
        }
        if (host_.preview) {
            confirmed = host_.preview(r.mode, r.scope);
        } else {
            TFrSisan preview(this, dbm_, misNo_);
            preview.BuildTree();
            // The mode is used directly as the preview's view, so the cost mode must equal 1 to
            // show costs.
            preview.TankaSW = r.mode;
            preview.SetMeisaiGrid();
            preview.SelectItem(r.scope);
            confirmed = preview.exec() == QDialog::Accepted;
        }
    }
    // Runs after the trial scope has closed. Button1Click checks the input again, saves the
    // choices and then applies the same request to the open estimate through the host.
    if (confirmed) Button1Click();
}

}  // namespace nm
