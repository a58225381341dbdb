// The customer and person information dialogs; see info_dialogs.h.
#include "editortools/header/info_dialogs.h"

#include "controls/bound/db_edit.h"
#include "controls/ime_mode.h"

#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// A box and how it takes its text: Japanese through the input method in
// hiragana, or half-width letters and digits with the input method closed.
struct InfoBox {
    const char* name;
    // The header field the edit shows once BindHeader gives it the data source.
    const char* field;
    const char* caption;
    // UTF-8 text passed to the hint callback when the edit is entered.
    const char* hint;
    TImeMode input;
};

// Makes the bound edit; entering it shows its hint through `hint`.
TDBEdit* boundEdit(QWidget* parent, const InfoBox& box, QFormLayout* form,
                   const std::function<void(const QString&)>& hint) {
    // The edit is at least 260 pixels wide and gets its input mode before it joins the form under
    // its caption.
    auto* e = new TDBEdit(parent);
    e->setObjectName(QLatin1String(box.name));
    e->SetDataField(QLatin1String(box.field));
    e->setMinimumWidth(260);
    SetImeMode(e, box.input);
    const QString text = QString::fromUtf8(box.hint);
    // The callback and the converted hint are copied into OnEnter, so they outlive this call.
    e->OnEnter = [hint, text] { hint(text); };
    form->addRow(QString::fromUtf8(box.caption), e);
    return e;
}

// The label is made empty and added below the previous one; nothing in this file sets its text.
QLabel* nameLabel(QWidget* parent, const char* name, QVBoxLayout* into) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    into->addWidget(l);
    return l;
}

// "OK" takes the focus first, so that the edit being typed in writes its
// text into the header before the dialog closes.
QPushButton* okRow(QDialog* dialog, QVBoxLayout* layout) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("BtOK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, ok] {
        ok->setFocus(Qt::OtherFocusReason);
        dialog->accept();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    return ok;
}

// The cover's font family is always taken. The size is taken only when the cover gives one in
// points other than 9: a 12-point cover makes the dialog 12 points, while 9 points or a
// pixel-sized font (pointSize -1) keeps the dialog's own size.
void takeFont(QWidget* dialog, const QFont& cover) {
    QFont font = dialog->font();
    font.setFamily(cover.family());
    if (cover.pointSize() > 0 && cover.pointSize() != 9) font.setPointSize(cover.pointSize());
    dialog->setFont(font);
}

}  // namespace

// The five edits get their field names here and their data source only in BindHeader.
TFrTisInfo::TFrTisInfo(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrTisInfo"));
    setWindowTitle(QStringLiteral("提出先　情報"));
    auto* layout = new QVBoxLayout(this);
    LbMei1 = nameLabel(this, "LbMei1", layout);
    LbMei2 = nameLabel(this, "LbMei2", layout);
    auto* form = new QFormLayout;
    // ShowHint is looked up on each entry, so it may be set after the dialog is made. While it is
    // empty, entering an edit shows no hint.
    const auto hint = [this](const QString& text) {
        if (ShowHint) ShowHint(text);
    };
    // The postal code and the phone numbers are typed with the input method closed, and the two
    // addresses in hiragana.
    DbYubin = boundEdit(this, {"DbYubin", "fTYubin", "郵便番号", "郵便番号　入力（８文字以内）", imClose},
                        form, hint);
    DbAdd1 = boundEdit(this, {"DbAdd1", "fTAdd1", "住所１", "住所１　入力（３２文字以内）", imHira}, form,
                       hint);
    DbAdd2 = boundEdit(this, {"DbAdd2", "fTAdd2", "住所２", "住所２　入力（３２文字以内）", imHira}, form,
                       hint);
    DbTel1 = boundEdit(this, {"DbTel1", "fTTel1", "電話１", "電話番号１　入力（１５文字以内）", imClose},
                       form, hint);
    DbTel2 = boundEdit(this, {"DbTel2", "fTTel2", "電話２", "電話番号２　入力（１５文字以内）", imClose},
                       form, hint);
    layout->addLayout(form);
    // The dialog has only the OK button, which accepts.
    BtOK = okRow(this, layout);
}

void TFrTisInfo::BindHeader(TDataSource* header) {
    for (TDBEdit* e : {DbYubin, DbAdd1, DbAdd2, DbTel1, DbTel2}) e->SetDataSource(header);
}

void TFrTisInfo::TakeFont(const QFont& cover) { takeFont(this, cover); }

TFrTntInfo::TFrTntInfo(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrTntInfo"));
    setWindowTitle(QStringLiteral("担当者　情報"));
    auto* layout = new QVBoxLayout(this);
    LbMei1 = nameLabel(this, "LbMei1", layout);
    auto* form = new QFormLayout;
    const auto hint = [this](const QString& text) {
        if (ShowHint) ShowHint(text);
    };
    // The phone number and mail address take half-width letters and digits.
    DbTel = boundEdit(this, {"DbTel", "fTTel", "電話番号", "電話番号　入力（１５文字以内）", imSAlpha}, form,
                      hint);
    DbMail = boundEdit(this,
                       {"DbMail", "fTMail", "メールアドレス", "メールアドレス　入力（３２文字以内）", imSAlpha},
                       form, hint);
    layout->addLayout(form);
    BtOK = okRow(this, layout);
}

// Only the two edits are bound; LbMei1 is not a bound control.
void TFrTntInfo::BindHeader(TDataSource* header) {
    for (TDBEdit* e : {DbTel, DbMail}) e->SetDataSource(header);
}

void TFrTntInfo::TakeFont(const QFont& cover) { takeFont(this, cover); }

}  // namespace nm
