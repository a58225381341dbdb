// The customer and person information dialogs; see info_dialogs.h.
#include "editortools/header/info_dialogs.h"

#include "controls/db_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

TDBEdit* boundEdit(QWidget* parent, const char* name, const char* field, QFormLayout* form,
                   const QString& caption) {
    auto* e = new TDBEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetDataField(QLatin1String(field));
    e->setMinimumWidth(260);
    form->addRow(caption, e);
    return e;
}

QLabel* nameLabel(QWidget* parent, const char* name, QVBoxLayout* into) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    into->addWidget(l);
    return l;
}

// "OK" takes the focus first, so that the edit being typed in writes its
// text into the header before the dialog closes.
QPushButton* okButton(QDialog* dialog) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("BtOK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, ok] {
        ok->setFocus(Qt::OtherFocusReason);
        dialog->accept();
    });
    return ok;
}

}  // namespace

TFrTisInfo::TFrTisInfo(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrTisInfo"));
    setWindowTitle(QStringLiteral("提出先　情報"));
    auto* layout = new QVBoxLayout(this);
    LbMei1 = nameLabel(this, "LbMei1", layout);
    LbMei2 = nameLabel(this, "LbMei2", layout);
    auto* form = new QFormLayout;
    DbYubin = boundEdit(this, "DbYubin", "fTYubin", form, QStringLiteral("郵便番号"));
    DbAdd1 = boundEdit(this, "DbAdd1", "fTAdd1", form, QStringLiteral("住所１"));
    DbAdd2 = boundEdit(this, "DbAdd2", "fTAdd2", form, QStringLiteral("住所２"));
    DbTel1 = boundEdit(this, "DbTel1", "fTTel1", form, QStringLiteral("電話１"));
    DbTel2 = boundEdit(this, "DbTel2", "fTTel2", form, QStringLiteral("電話２"));
    layout->addLayout(form);
    BtOK = okButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtOK);
    layout->addLayout(buttons);
}

void TFrTisInfo::BindHeader(TDataSource* header) {
    for (TDBEdit* e : {DbYubin, DbAdd1, DbAdd2, DbTel1, DbTel2}) e->SetDataSource(header);
}

TFrTntInfo::TFrTntInfo(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrTntInfo"));
    setWindowTitle(QStringLiteral("担当者　情報"));
    auto* layout = new QVBoxLayout(this);
    LbMei1 = nameLabel(this, "LbMei1", layout);
    auto* form = new QFormLayout;
    DbTel = boundEdit(this, "DbTel", "fTTel", form, QStringLiteral("電話番号"));
    DbMail = boundEdit(this, "DbMail", "fTMail", form, QStringLiteral("メールアドレス"));
    layout->addLayout(form);
    BtOK = okButton(this);
    BtCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtOK);
    buttons->addWidget(BtCancel);
    layout->addLayout(buttons);
}

void TFrTntInfo::BindHeader(TDataSource* header) {
    for (TDBEdit* e : {DbTel, DbMail}) e->SetDataSource(header);
}

}  // namespace nm
