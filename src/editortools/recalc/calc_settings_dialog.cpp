// The per-estimate calculation settings dialog; see calc_settings_dialog.h.
#include "editortools/recalc/calc_settings_dialog.h"

#include "editortools/common/dialog_parts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// An index with no button, such as -1, leaves the group's checked button unchanged.
void check(QButtonGroup* group, int index) {
    if (QAbstractButton* b = group->button(index)) b->setChecked(true);
}

}  // namespace

TFrMisDrv::TFrMisDrv(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FrMisDrv"));
    setWindowTitle(QStringLiteral("計算設定"));
    auto* layout = new QVBoxLayout(this);
    rKinHa = radioGroup(this, QStringLiteral("rKinHa"), QStringLiteral("金額端数処理"),
                        {"四捨五入", "切り捨て", "切り上げ"}, layout);
    rTaniPer = radioGroup(this, QStringLiteral("rTaniPer"), QStringLiteral("単位「％」の金額計算"),
                          {"数量×単価", "数量×単価÷100"}, layout);
    auto* note = new QLabel(QStringLiteral("設定を変更した場合、この見積書は自動的に再計算されます。"), this);
    note->setObjectName(QStringLiteral("StaticText1"));
    layout->addWidget(note);

    BtLoad = new QPushButton(QStringLiteral("初期設定読込"), this);
    BtLoad->setObjectName(QStringLiteral("BtLoad"));
    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtOK", "BtCancel");
    BtOK = buttons.ok;
    BtCancel = buttons.cancel;
    buttons.row->insertWidget(0, BtLoad);
    layout->addLayout(buttons.row);

    connect(BtLoad, &QPushButton::clicked, this, [this] {
        // defaultKinHa is a rounding mode counted from 1, so mode 1 checks index 0. defaultTaniPer
        // is already a 0/1 index.
        setKinHaIndex(defaultKinHa - 1);
        setTaniPerIndex(defaultTaniPer);
    });
    // OK only closes the dialog; the caller reads and stores the choices.
    connect(BtOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// checkedId gives -1 when no button in the group is checked.
int TFrMisDrv::kinHaIndex() const { return rKinHa->checkedId(); }
void TFrMisDrv::setKinHaIndex(int index) { check(rKinHa, index); }
int TFrMisDrv::taniPerIndex() const { return rTaniPer->checkedId(); }
void TFrMisDrv::setTaniPerIndex(int index) { check(rTaniPer, index); }

}  // namespace nm
