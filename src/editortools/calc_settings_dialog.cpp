// The per-estimate calculation settings dialog; see calc_settings_dialog.h.
#include "editortools/calc_settings_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// Each item becomes one radio button in a titled box, with ids following the items from 0. In
// rKinHa, 四捨五入 is 0, 切り捨て is 1 and 切り上げ is 2.
QButtonGroup* radioGroup(QWidget* parent, const QString& name, const QString& title,
                         std::initializer_list<const char*> items, QVBoxLayout* into) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (const char* text : items) {
        auto* rb = new QRadioButton(QString::fromUtf8(text), box);
        group->addButton(rb, id++);
        layout->addWidget(rb);
    }
    into->addWidget(box);
    return group;
}

// An index with no button, such as -1 or one past the last item, checks nothing and leaves the
// current choice. The group is exclusive, so checking one button clears the one checked before.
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
    BtOK = new QPushButton(QStringLiteral("OK"), this);
    BtOK->setObjectName(QStringLiteral("BtOK"));
    // Enter in the dialog presses OK.
    BtOK->setDefault(true);
    BtCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtLoad);
    buttons->addStretch(1);
    buttons->addWidget(BtOK);
    buttons->addWidget(BtCancel);
    layout->addLayout(buttons);

    // 初期設定読込 only moves the radio buttons, and nothing is kept unless the dialog is accepted.
    // defaultKinHa is lowered by one to reach the zero-based ids, while defaultTaniPer is used as
    // an id as it stands.
    connect(BtLoad, &QPushButton::clicked, this, [this] {
        setKinHaIndex(defaultKinHa - 1);
        setTaniPerIndex(defaultTaniPer);
    });
    connect(BtOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// checkedId is -1 while no button of the group is checked.
int TFrMisDrv::kinHaIndex() const { return rKinHa->checkedId(); }
void TFrMisDrv::setKinHaIndex(int index) { check(rKinHa, index); }
int TFrMisDrv::taniPerIndex() const { return rTaniPer->checkedId(); }
void TFrMisDrv::setTaniPerIndex(int index) { check(rTaniPer, index); }

}  // namespace nm
