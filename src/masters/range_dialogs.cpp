// The range dialogs; see range_dialogs.h.
#include "masters/range_dialogs.h"

#include "app/data_module.h"
#include "app/masters/bulk/code_change.h"
#include "app/masters/bulk/field_clearing.h"
#include "editortools/common/dialog_parts.h"
#include "editortools/common/wait_cursor.h"
#include "masters/digit_edits.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

// The range row (label, start edit, "～", end edit) goes into body_ so derived dialogs can append
// their rows under it. The OK/Cancel row is added to the outer layout after body_, so it stays
// last.
TFrmHani2::TFrmHani2(TFrmDbm& dbm, QWidget* owner) : QDialog(owner), dbm_(dbm) {
    setObjectName(QStringLiteral("FrmHani2"));
    setWindowTitle(QStringLiteral("範囲指定"));
    eStrHin = new QLineEdit(this);
    eStrHin->setObjectName(QStringLiteral("eStrHin"));
    eEndHin = new QLineEdit(this);
    eEndHin->setObjectName(QStringLiteral("eEndHin"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("品ｺｰﾄﾞ"), this));
    // Both edits take digits only at a fixed 64-pixel width. Their length is limited only in
    // TFrmHani3, to five characters.
    for (QLineEdit* e : {eStrHin, eEndHin}) {
        e->setFixedWidth(64);
        AcceptOnlyDigits(e);
    }
    row->addWidget(eStrHin);
    row->addWidget(new QLabel(QStringLiteral("～"), this));
    row->addWidget(eEndHin);
    row->addStretch(1);
    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtnOk", "BtnCancel");
    BtnOk = buttons.ok;
    BtnCancel = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    body_->addLayout(row);
    layout->addLayout(body_);
    layout->addLayout(buttons.row);
    // OK runs the range check and then the derived work; Cancel rejects without touching range_.
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// NewCode maps to newCode_, which stays null here and in TFrmHani4, so a refusal naming it in
// those dialogs moves the focus nowhere.
QLineEdit* TFrmHani2::editOf(RangeEdit edit) {
    switch (edit) {
    case RangeEdit::Start: return eStrHin;
    case RangeEdit::End: return eEndHin;
    case RangeEdit::NewCode: return newCode_;
    default: return nullptr;
    }
}

// refusal.error picks the error box over the warning. The false answer lets afterRangeCheck return
// this call directly and keep the dialog open.
bool TFrmHani2::refuse(const RangeRefusal& refusal) {
    if (refusal.error) showError(refusal.message);
    else showWarning(refusal.message);
    if (QLineEdit* e = editOf(refusal.focus)) e->setFocus();
    return false;
}

QString TFrmHani2::workFolder() const { return dbm_.GetAliasPath(QStringLiteral("NMRAINI8")); }

// CheckCodeRange reads both texts against BunCD and fills range_. A refusal keeps the dialog open;
// otherwise the derived afterRangeCheck runs, and accept() follows only when it answers true.
void TFrmHani2::BtnOkClick() {
    if (const auto refused = CheckCodeRange(eStrHin->text(), eEndHin->text(), BunCD, range_)) {
        refuse(*refused);
        return;
    }
    if (afterRangeCheck()) accept();
}

TFrmHani3::TFrmHani3(TFrmDbm& dbm, QWidget* owner) : TFrmHani2(dbm, owner) {
    setObjectName(QStringLiteral("FrmHani3"));
    setWindowTitle(QStringLiteral("品名ｺｰﾄﾞ変更"));
    eNewHin = new QLineEdit(this);
    eNewHin->setObjectName(QStringLiteral("eNewHin"));
    eNewHin->setFixedWidth(64);
    AcceptOnlyDigits(eNewHin);
    // Setting newCode_ lets a refusal that names the new code focus eNewHin.
    newCode_ = eNewHin;
    for (QLineEdit* e : {eStrHin, eEndHin, eNewHin}) e->setMaxLength(5);
    cReNum = new QCheckBox(QStringLiteral("ｺｰﾄﾞを振り直す"), this);
    cReNum->setObjectName(QStringLiteral("cReNum"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("新ｺｰﾄﾞ"), this));
    row->addWidget(eNewHin);
    row->addWidget(cReNum);
    row->addStretch(1);
    body_->addLayout(row);
}

bool TFrmHani3::afterRangeCheck() {
    std::optional<RangeRefusal> refused;
    {
        // The wait cursor lives only in this block, so it is gone before any refusal box shows.
        WaitCursor wait;
        // lastCode_ is handed over by pointer and read afterwards through LastCode().
        refused = ChangeItemCodes(dbm_, workFolder(), range_, eNewHin->text(), cReNum->isChecked(), &lastCode_);
    }
    return refused ? refuse(*refused) : true;
}

TFrmHani4::TFrmHani4(TFrmDbm& dbm, QWidget* owner) : TFrmHani2(dbm, owner) {
    setObjectName(QStringLiteral("FrmHani4"));
    setWindowTitle(QStringLiteral("ﾃﾞｰﾀ削除"));
    GroupBox1 = new QGroupBox(QStringLiteral("削除項目"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    const auto& boxes = FieldClearingBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto* box = new QCheckBox(boxes[i].first, GroupBox1);
        box->setObjectName(QStringLiteral("cb") + boxes[i].second);
        // Four boxes per row: the sixth box (index 5) goes to row 1, column 1.
        grid->addWidget(box, int(i) / 4, int(i) % 4);
        Boxes.push_back(box);
    }
    body_->addWidget(GroupBox1);
}

bool TFrmHani4::afterRangeCheck() {
    QStringList fields;
    // Boxes were built in the order of FieldClearingBoxes(), so index i names the same field in
    // both. With nothing checked, an empty list reaches ClearItemFields.
    for (size_t i = 0; i < Boxes.size(); ++i)
        if (Boxes[i]->isChecked()) fields << FieldClearingBoxes()[i].second;
    std::optional<RangeRefusal> refused;
    {
        // The cursor is scoped as in TFrmHani3, so it ends before a refusal is shown.
        WaitCursor wait;
        refused = ClearItemFields(dbm_, workFolder(), range_, fields);
    }
    return refused ? refuse(*refused) : true;
}

}  // namespace nm
