// The invoice details dialog; see invoice_dialog.h.
#include "editortools/header/invoice_dialog.h"

#include "common/format_float.h"
#include "controls/control_errors.h"
#include "controls/bound/db_edit.h"
#include "editortools/common/dialog_parts.h"
#include "platform/messages.h"

#include <QHBoxLayout>

#include <QButtonGroup>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// Stored fNyuKu value for payment lines. InitMod reads any stored value other than kModeTyped as
// this mode, and done writes back only 0 or 1.
constexpr int kModeLines = 0;    // payments come from payment lines of the detail
constexpr int kModeTyped = 1;    // the payment is typed here

// The ",0" pattern gives the thousands-separated amounts used by every figure box and by
// moneyText.
QString money(double value) { return FormatFloat(QStringLiteral(",0"), value); }

// Computed figures are shown in unbound read-only boxes, so the dialog sets their text itself
// after each calculation.
QLineEdit* shownValue(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The edit is bound to a header field here, but it gets its data source only in InitMod.
TDBEdit* boundValue(QWidget* parent, const char* name, const char* field) {
    auto* e = new TDBEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetDataField(QLatin1String(field));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The amount fields shown with thousands separators while the dialog is open.
QString moneyText(const db::Field& f) { return f.IsNull() ? QString() : money(f.AsFloat()); }

}  // namespace

TFrSeikyu::TFrSeikyu(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrSeikyu"));
    setWindowTitle(QStringLiteral("請求書　詳細"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    DbZenSei = boundValue(this, "DbZenSei", "fZenSei");
    DbNyukin = boundValue(this, "DbNyukin", "fNyukin");
    EdNyukin = shownValue(this, "EdNyukin");
    // DbNyukin and EdNyukin share one form row; showPaymentBox keeps exactly one of them visible,
    // depending on the payment mode.
    auto* payment = new QWidget(this);
    auto* paymentRow = new QHBoxLayout(payment);
    paymentRow->setContentsMargins(0, 0, 0, 0);
    paymentRow->addWidget(DbNyukin);
    paymentRow->addWidget(EdNyukin);
    EdKin = shownValue(this, "EdKin");
    EdZei = shownValue(this, "EdZei");
    EdSei = shownValue(this, "EdSei");
    EdKuri = shownValue(this, "EdKuri");
    form->addRow(QStringLiteral("前月請求額"), DbZenSei);
    form->addRow(QStringLiteral("当月入金額"), payment);
    form->addRow(QStringLiteral("当月売上額"), EdKin);
    form->addRow(QStringLiteral("消費税"), EdZei);
    form->addRow(QStringLiteral("当月請求額"), EdSei);
    form->addRow(QStringLiteral("前月繰越額"), EdKuri);
    layout->addLayout(form);

    RbKubun = radioGroup(this, QStringLiteral("RbKubun"), QStringLiteral("入金入力区分"),
                         {"明細行に入金行を入力する", "当月入金額を入力する"}, layout);
    // idClicked is emitted for user clicks only, so the setChecked in InitMod and in RbKubunClick
    // does not re-enter this handler.
    connect(RbKubun, &QButtonGroup::idClicked, this, [this](int id) { RunReported([&] { RbKubunClick(id); }); });

    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtOK", "BtCancel");
    BtOK = buttons.ok;
    BtCancel = buttons.cancel;
    layout->addLayout(buttons.row);
    connect(BtOK, &QPushButton::clicked, this, [this] {
        // Focus leaves any bound box being typed in before done() reads and writes the header.
        BtOK->setFocus(Qt::OtherFocusReason);
        accept();
    });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Both typed amounts recompute on exit, and the calculation reads the header fields rather
    // than the box texts.
    DbZenSei->OnExit = [this] { SeikyuKeisan(); };
    DbNyukin->OnExit = [this] { SeikyuKeisan(); };
    // No mode is checked yet, so checkedId is -1 and the read-only EdNyukin shows until InitMod
    // sets a mode.
    showPaymentBox();
}

// Drops the OnGetText handlers if the dialog is destroyed while they are still set; if done
// already removed them, formatted_ makes this a no-op.
TFrSeikyu::~TFrSeikyu() { setDisplayFormats(false); }

void TFrSeikyu::InitMod(TDataSource& header) {
    header_ = &header;
    db::Table* ken = header.DataSet();
    const bool hasRow = ken && ken->Active() && !ken->IsEmpty();
    if (hasRow) setDisplayFormats(true);  // before binding, so the boxes show the formatted amounts
    DbZenSei->SetDataSource(&header);
    DbNyukin->SetDataSource(&header);
    // Without a row the boxes are bound but no snapshot is taken: zenSei_ and nyukin_ stay null
    // and salesTax_ keeps its defaults.
    if (!hasRow) return;
    zenSei_ = ken->FieldByName("fZenSei").Value();
    nyukin_ = ken->FieldByName("fNyukin").Value();
    const int mode = ken->FieldByName("fNyuKu").AsInteger() == kModeTyped ? kModeTyped : kModeLines;
    if (QAbstractButton* b = RbKubun->button(mode)) b->setChecked(true);  // no click handling
    // Sales and tax are computed once here from the header's totals and reused by every later
    // SeikyuKeisan call.
    salesTax_ = InvoiceSalesAndTax(ReadEstimateAmounts(*ken));
    EdKin->setText(money(salesTax_.sales));
    EdZei->setText(money(salesTax_.tax));
    EdNyukin->setText(money(nyukin_.toDouble()));
    showPaymentBox();
    SeikyuKeisan();
}

// Returns 0 when there is no source or the table is inactive or empty, so SeikyuKeisan before
// InitMod computes with zeros.
double TFrSeikyu::headerValue(const char* field) const {
    db::Table* ken = header_ ? header_->DataSet() : nullptr;
    return ken && ken->Active() && !ken->IsEmpty() ? ken->FieldByName(QLatin1String(field)).AsFloat() : 0.0;
}

void TFrSeikyu::SeikyuKeisan() {
    const InvoiceAccount account = nm::SeikyuKeisan(headerValue("fZenSei"), headerValue("fNyukin"), salesTax_);
    EdSei->setText(money(account.billed));
    EdKuri->setText(money(account.carried));
}

// Mode 1 is refused while the detail holds payment lines: those would be
// counted beside a typed payment. Mode 0 clears the typed payment.
void TFrSeikyu::RbKubunClick(int mode) {
    if (mode == kModeTyped) {
        // A missing PaymentLinesExist callback counts as no payment lines, so mode 1 is then
        // accepted without a check.
        if (PaymentLinesExist && PaymentLinesExist()) {
            showWarning(QStringLiteral("明細に入金行が存在します。入金行を削除した後、入金区分を変更してください。"));
            DbZenSei->setFocus(Qt::OtherFocusReason);
            // The refusal puts the choice back on mode 0 without clearing fNyukin; the
            // showPaymentBox call below then shows the read-only box again.
            if (QAbstractButton* b = RbKubun->button(kModeLines)) b->setChecked(true);
        }
    } else if (db::Table* ken = header_ ? header_->DataSet() : nullptr; ken && ken->Active() && !ken->IsEmpty()) {
        // Edit is called only from Browse, so a record already in edit or insert state keeps that
        // state.
        if (ken->State() == db::DataSetState::Browse) ken->Edit();
        ken->FieldByName("fNyukin").SetAsCurrency(0);
        header_->RecordChanged();
        // For example, if 5,000 was typed in mode 1 and the user switches to mode 0, fNyukin
        // becomes 0, the box shows "0" and the billed amount is recomputed without the payment.
        EdNyukin->setText(QStringLiteral("0"));
        SeikyuKeisan();
    }
    showPaymentBox();
}

void TFrSeikyu::showPaymentBox() {
    // With no button checked, checkedId is -1 and the payment is treated as coming from lines.
    const bool typed = RbKubun->checkedId() == kModeTyped;
    DbNyukin->setVisible(typed);
    EdNyukin->setVisible(!typed);
}

void TFrSeikyu::setDisplayFormats(bool on) {
    db::Table* ken = header_ ? header_->DataSet() : nullptr;
    // formatted_ keeps the handlers from being set or cleared twice; FindField lets a field
    // missing from the table be skipped.
    if (!ken || on == formatted_) return;
    for (const char* name : {"fZenSei", "fNyukin"}) {
        db::Field* f = ken->FindField(name);
        if (f) f->OnGetText = on ? std::function<QString(const db::Field&)>(moneyText) : nullptr;
    }
    formatted_ = on;
}

// OK stores the payment mode; any other close puts back the two amounts as
// the dialog found them. The header stays in edit state for the window.
void TFrSeikyu::done(int result) {
    const bool ok = result == QDialog::Accepted;
    db::Table* ken = header_ ? header_->DataSet() : nullptr;
    // When there is no usable row the dialog just closes; otherwise it closes only if RunReported
    // reports success, so a failed write keeps the dialog open with its formats still set.
    const bool ran = !ken || !ken->Active() || ken->IsEmpty() || RunReported([&] {
        auto field = [&](const char* name) -> db::Field& { return ken->FieldByName(QLatin1String(name)); };
        if (ok) {
            if (ken->State() == db::DataSetState::Browse) ken->Edit();
            // On OK only the mode is written here; the amounts already sit in the header through
            // the bound edits.
            field("fNyuKu").SetAsInteger(RbKubun->checkedId() == kModeTyped ? kModeTyped : kModeLines);
        } else if (field("fZenSei").Value() != zenSei_ || field("fNyukin").Value() != nyukin_) {
            if (ken->State() == db::DataSetState::Browse) ken->Edit();
            field("fZenSei").SetValue(zenSei_);
            field("fNyukin").SetValue(nyukin_);
        }
        header_->RecordChanged();
    });
    if (!ran) return;
    // The formats are removed before closing so the fields show plain text once the dialog is
    // gone.
    setDisplayFormats(false);
    QDialog::done(result);
}

}  // namespace nm
