// The bulk change dialogs; see bulk_change_dialogs.h.
#include "masters/bulk_change_dialogs.h"

#include "app/data_module.h"
#include "app/masters/bulk/price_change.h"
#include "app/masters/bulk/text_replace.h"
#include "controls/bound/field_text_entry.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/wait_cursor.h"
#include "masters/digit_edits.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// The order matches kPriceNames: index 0 is 単価, 1 is 原価 and 2 is 定価. TFrmTan5 indexes it with
// target_ for the field it sets and with the source combo's index for the field it reads.
const char* const kPriceFields[] = {"fTanka", "fGenka", "fTeika"};
const QStringList kPriceNames = {"単価", "原価", "定価"};
// The labour rate choices of TFrmKake1's combos: entry i stands for the field fKake(i+1).
const QStringList kRateNames = {"歩掛１", "歩掛２", "歩掛３", "歩掛４", "歩掛５"};

// The folder handed to the bulk change functions, taken from the data module's NMRAINI8 alias.
QString workFolder(TFrmDbm& dbm) { return dbm.GetAliasPath(QStringLiteral("NMRAINI8")); }

}  // namespace

// Builds the price form with rates false, then names the target. target indexes kPriceNames, so it
// must be 0 to 2; for example, 1 gives the title "原価一括変更" and the label "原価＝".
TFrmTan5::TFrmTan5(TFrmDbm& dbm, std::vector<int> codes, int target, QWidget* owner)
    : TFrmTan5(dbm, std::move(codes), owner, false) {
    target_ = target;
    setWindowTitle(kPriceNames[target] + QStringLiteral("一括変更"));
    Label2->setText(kPriceNames[target] + QStringLiteral("＝"));
}

// Construction shared with TFrmKake1: rates chooses the labour rate names and RatePlaces over the
// price names and PricePlaces. changeRow_ is kept so the subclass can put its target combo at the
// front of the row.
TFrmTan5::TFrmTan5(TFrmDbm& dbm, std::vector<int> codes, QWidget* owner, bool rates)
    : QDialog(owner), dbm_(dbm), codes_(std::move(codes)), rates_(rates) {
    setObjectName(QStringLiteral("FrmTan5"));
    auto* group = new QGroupBox(QStringLiteral("変更内容"), this);
    Label2 = new QLabel(group);
    Label2->setObjectName(QStringLiteral("Label2"));
    cTan = new QComboBox(group);
    cTan->setObjectName(QStringLiteral("cTan"));
    cTan->addItems(rates ? kRateNames : kPriceNames);
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The percentage holds at most three characters, made of digits and the "-" passed to
    // AcceptOnlyDigits.
    Edit1->setMaxLength(3);
    Edit1->setFixedWidth(48);
    AcceptOnlyDigits(Edit1, QStringLiteral("-"));
    cKeta = new QComboBox(group);
    cKeta->setObjectName(QStringLiteral("cKeta"));
    cKeta->addItems(rates ? RatePlaces() : PricePlaces());
    changeRow_ = new QHBoxLayout;
    changeRow_->addWidget(Label2);
    changeRow_->addWidget(cTan);
    changeRow_->addWidget(new QLabel(QStringLiteral("×"), group));
    changeRow_->addWidget(Edit1);
    changeRow_->addWidget(new QLabel(QStringLiteral("％"), group));
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(new QLabel(QStringLiteral("有効桁"), group));
    placeRow->addWidget(cKeta);
    placeRow->addStretch(1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(changeRow_);
    groupLayout->addLayout(placeRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    rGrp1 = radioGroup(this, QStringLiteral("rGrp1"), QStringLiteral("端数処理"), {"四捨五入", "切り捨て", "切り上げ"},
                       layout);
    // The first rounding choice, 四捨五入, starts checked.
    rGrp1->button(0)->setChecked(true);
    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtnOk", "BtnCancel");
    BtnOk = buttons.ok;
    BtnCancel = buttons.cancel;
    layout->addLayout(buttons.row);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrmTan5::targetField() const { return QString::fromLatin1(kPriceFields[target_]); }
QString TFrmTan5::sourceField() const { return QString::fromLatin1(kPriceFields[cTan->currentIndex()]); }

// Checks the percentage, then runs one ChangeItemValues over every chosen code. The fields it
// writes and reads come from the virtual targetField and sourceField, so the same handler serves
// prices and labour rates.
void TFrmTan5::BtnOkClick() {
    // A percentage that is no number is refused before any row changes.
    if (const auto refused = CheckPercent(Edit1->text())) {
        showError(*refused);
        Edit1->setFocus();
        return;
    }
    // The change takes the place combo's index and the checked rounding button's id plus one.
    const BulkChange change{sourceField(), targetField(), Edit1->text(), cKeta->currentIndex(),
                            rGrp1->checkedId() + 1, rates_};
    {
        WaitCursor wait;
        ChangeItemValues(dbm_, workFolder(dbm_), codes_, change);
    }
    accept();
}

// Built with rates true, so both combos list labour rates. The label shows only "＝" because
// CKake0, put before it, names the target.
TFrmKake1::TFrmKake1(TFrmDbm& dbm, std::vector<int> codes, QWidget* owner)
    : TFrmTan5(dbm, std::move(codes), owner, true) {
    setObjectName(QStringLiteral("FrmKake1"));
    setWindowTitle(QStringLiteral("歩掛１一括変更"));
    Label2->setText(QStringLiteral("＝"));
    CKake0 = new QComboBox(this);
    CKake0->setObjectName(QStringLiteral("CKake0"));
    CKake0->addItems(kRateNames);
    // Index 0 puts the target first, so the row reads, for example, "歩掛２ ＝ 歩掛１ × 10 ％".
    changeRow_->insertWidget(0, CKake0);
}

// A combo index of 0 gives fKake1, so choosing 歩掛３ gives fKake3.
QString TFrmKake1::targetField() const { return QStringLiteral("fKake%1").arg(CKake0->currentIndex() + 1); }
QString TFrmKake1::sourceField() const { return QStringLiteral("fKake%1").arg(cTan->currentIndex() + 1); }

// Each of the three field boxes starts checked, so by default the replacement covers name, number
// and unit.
TFrmRpl::TFrmRpl(TFrmDbm& dbm, std::vector<int> codes, QWidget* owner)
    : QDialog(owner), dbm_(dbm), codes_(std::move(codes)) {
    setObjectName(QStringLiteral("FrmRpl"));
    setWindowTitle(QStringLiteral("置換"));
    eOldMoji = new QLineEdit(this);
    eOldMoji->setObjectName(QStringLiteral("eOldMoji"));
    eNewMoji = new QLineEdit(this);
    eNewMoji->setObjectName(QStringLiteral("eNewMoji"));
    auto* oldLabel = new QLabel(QStringLiteral("置換前の文字列(&N)"), this);
    oldLabel->setBuddy(eOldMoji);
    auto* newLabel = new QLabel(QStringLiteral("置換後の文字列(&P)"), this);
    newLabel->setBuddy(eNewMoji);
    cMoji = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&C)"), this);
    cMoji->setObjectName(QStringLiteral("cMoji"));
    auto* group = new QGroupBox(QStringLiteral("置換する項目"), this);
    auto* groupLayout = new QHBoxLayout(group);
    auto box = [&](const char* name, const char* caption) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), group);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(true);
        groupLayout->addWidget(b);
        return b;
    };
    cHinmei = box("cHinmei", "品名");
    cHinban = box("cHinban", "品番");
    cTani = box("cTani", "単位");
    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtnOk", "BtnCancel");
    BtnOk = buttons.ok;
    BtnCancel = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(oldLabel);
    layout->addWidget(eOldMoji);
    layout->addWidget(newLabel);
    layout->addWidget(eNewMoji);
    layout->addWidget(cMoji);
    layout->addWidget(group);
    layout->addLayout(buttons.row);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Collects the checked fields, has CheckReplace and CheckTypedText refuse bad input with the focus
// on the edit at fault, and only then replaces the text on all chosen codes.
void TFrmRpl::BtnOkClick() {
    // The field list starts empty and grows with each checked box. For example, only 品番 checked
    // gives {"fHinban"}.
    ReplaceRequest request{eOldMoji->text(), eNewMoji->text(), cMoji->isChecked(), {}};
    if (cHinmei->isChecked()) request.fields << QStringLiteral("fMei");
    if (cHinban->isChecked()) request.fields << QStringLiteral("fHinban");
    if (cTani->isChecked()) request.fields << QStringLiteral("fTani");
    if (const auto refused = CheckReplace(request)) {
        showWarning(refused->message);
        (refused->focus == 0 ? eOldMoji : eNewMoji)->setFocus();
        return;
    }
    // CheckTypedText reports text it refuses by throwing Error. The message is shown and no row is
    // touched.
    try {
        CheckTypedText(request.to);  // the fields keep CP932 text only
    } catch (const Error& e) {
        showError(e.message());
        eNewMoji->setFocus();
        return;
    }
    {
        WaitCursor wait;
        ReplaceItemTexts(dbm_, workFolder(dbm_), codes_, request);
    }
    accept();
}

}  // namespace nm
