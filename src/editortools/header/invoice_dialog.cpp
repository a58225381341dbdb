// The invoice details dialog; see invoice_dialog.h.
#include "editortools/header/invoice_dialog.h"

#include "controls/control_errors.h"
#include "controls/db_edit.h"
#include "editortools/common/dialog_parts.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

TFrSeikyu::TFrSeikyu(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrSeikyu"));
    setWindowTitle(QStringLiteral("請求書　詳細"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    DbZenSei = new TDBEdit(this);
    DbZenSei->setObjectName(QStringLiteral("DbZenSei"));
    DbZenSei->SetDataField(QStringLiteral("fZenSei"));
    DbNyukin = new TDBEdit(this);
    DbNyukin->setObjectName(QStringLiteral("DbNyukin"));
    DbNyukin->SetDataField(QStringLiteral("fNyukin"));
    form->addRow(QStringLiteral("前月請求額"), DbZenSei);
    form->addRow(QStringLiteral("当月入金額"), DbNyukin);
    layout->addLayout(form);

    RbKubun = radioGroup(this, QStringLiteral("RbKubun"), QStringLiteral("入金入力区分"),
                         {"明細行に入金行を入力する", "当月入金額を入力する"}, layout);

    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtOK", "BtCancel");
    BtOK = buttons.ok;
    BtCancel = buttons.cancel;
    layout->addLayout(buttons.row);
    connect(BtOK, &QPushButton::clicked, this, [this] {
        BtOK->setFocus(Qt::OtherFocusReason);
        closeWith(true);
    });
    connect(BtCancel, &QPushButton::clicked, this, [this] { closeWith(false); });
}

void TFrSeikyu::InitMod(TDataSource& header) {
    header_ = &header;
    DbZenSei->SetDataSource(&header);
    DbNyukin->SetDataSource(&header);
    db::Table* ken = header.DataSet();
    if (!ken || !ken->Active() || ken->IsEmpty()) return;
    zenSei_ = ken->FieldByName("fZenSei").Value();
    nyukin_ = ken->FieldByName("fNyukin").Value();
    const int kind = ken->FieldByName("fNyuKu").AsInteger();
    if (QAbstractButton* b = RbKubun->button(kind == 1 ? 1 : 0)) b->setChecked(true);
}

// OK stores the payment entry kind; Cancel puts back the two amounts as the
// dialog found them. The header stays in edit state for the window.
void TFrSeikyu::closeWith(bool ok) {
    db::Table* ken = header_ ? header_->DataSet() : nullptr;
    const bool ran = !ken || ken->IsEmpty() || RunReported([&] {
        auto field = [&](const char* name) -> db::Field& { return ken->FieldByName(QLatin1String(name)); };
        if (ok) {
            if (ken->State() == db::DataSetState::Browse) ken->Edit();
            field("fNyuKu").SetAsInteger(RbKubun->checkedId() == 1 ? 1 : 0);
        } else if (field("fZenSei").Value() != zenSei_ || field("fNyukin").Value() != nyukin_) {
            if (ken->State() == db::DataSetState::Browse) ken->Edit();
            field("fZenSei").SetValue(zenSei_);
            field("fNyukin").SetValue(nyukin_);
        }
        header_->RecordChanged();
    });
    if (!ran) return;
    ok ? accept() : reject();
}

}  // namespace nm
