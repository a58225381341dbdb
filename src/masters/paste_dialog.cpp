// The paste dialog; see paste_dialog.h.
#include "masters/paste_dialog.h"

#include "app/data_module.h"
#include "app/masters/bulk/item_paste.h"
#include "app/masters/bulk/range_check.h"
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

// Builds one checked box per PasteFieldBoxes() entry, with the caption from first and the object
// name "cb" plus second, four to a row: entry 5 lands in row 1, column 1. Boxes keeps that order,
// which BtnOkClick relies on to map a checked box back to its field name.
TFrmHpt::TFrmHpt(TFrmDbm& dbm, QWidget* owner) : QDialog(owner), dbm_(dbm) {
    setObjectName(QStringLiteral("FrmHpt"));
    setWindowTitle(QStringLiteral("複写設定"));
    eStrHin = new QLineEdit(this);
    eStrHin->setObjectName(QStringLiteral("eStrHin"));
    eStrHin->setMaxLength(5);
    eStrHin->setFixedWidth(64);
    AcceptOnlyDigits(eStrHin);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("複写先品ｺｰﾄﾞ"), this));
    row->addWidget(eStrHin);
    row->addStretch(1);
    GroupBox1 = new QGroupBox(QStringLiteral("複写項目"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    const auto& boxes = PasteFieldBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto* box = new QCheckBox(boxes[i].first, GroupBox1);
        box->setObjectName(QStringLiteral("cb") + boxes[i].second);
        box->setChecked(true);
        grid->addWidget(box, int(i) / 4, int(i) % 4);
        Boxes.push_back(box);
    }
    CGyoSave = new QCheckBox(QStringLiteral("複写元の行間隔を維持する"), this);
    CGyoSave->setObjectName(QStringLiteral("CGyoSave"));
    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtnOk", "BtnCancel");
    BtnOk = buttons.ok;
    BtnCancel = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(GroupBox1);
    layout->addWidget(CGyoSave);
    layout->addLayout(buttons.row);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The steps run in a fixed order: parse the code, check the destination, plan against the NMRAINI8
// work table, ask on overflow, then paste. ParseCode fills dest_, which every later step reads.
void TFrmHpt::BtnOkClick() {
    if (const auto refused = ParseCode(eStrHin->text(), RangeEdit::Start, dest_)) {
        showError(refused->message);
        return;
    }
    if (const QString warning = CheckPasteDestination(dbm_, dest_); !warning.isEmpty()) {
        showWarning(warning);
        return;
    }
    const QString work = dbm_.GetAliasPath(QStringLiteral("NMRAINI8"));
    // The same CGyoSave value goes to planning and to pasting, so the overflow question describes
    // the paste that follows.
    const PastePlan plan = PlanPaste(work, dest_, CGyoSave->isChecked());
    if (plan.overflows()) {
        messages().beep();
        // Only an OK answer to the overflow question goes on to the paste.
        if (showMessage(PasteOverflowQuestion(plan), MsgIcon::Warning, MsgButtons::OkCancel) != MsgResult::Ok) return;
    }
    QStringList fields;
    for (size_t i = 0; i < Boxes.size(); ++i)
        if (Boxes[i]->isChecked()) fields << PasteFieldBoxes()[i].second;
    {
        // The wait cursor lives only for this block, so it is restored before accept() closes the
        // dialog.
        WaitCursor wait;
        // The returned code stays readable through LastCode() after the dialog closes.
        lastCode_ = PasteItemRows(dbm_, work, dest_, fields, CGyoSave->isChecked());
    }
    accept();
}

}  // namespace nm
