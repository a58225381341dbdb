// The report kind dialog of New.
#include "designer/window/new_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nm::designer {

// The six radio buttons get the ids 0 to 5 in the order of kinds, so the group's checkedId is the
// position of the checked kind and ItemIndex can return it as it stands.
TFrmNew::TFrmNew(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmNew"));
    setWindowTitle(QStringLiteral("新規作成"));
    auto* box = new QGroupBox(QStringLiteral("ﾚﾎﾟｰﾄ ﾌｧｲﾙ の種類"), this);
    box->setObjectName(QStringLiteral("RGrpNew"));
    RGrpNew = new QButtonGroup(this);
    auto* items = new QVBoxLayout(box);
    const char* const kinds[] = {"見積書", "材料集計表", "原価明細書", "品名ﾏｽﾀ", "発注書", "件名一覧表"};
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(kinds[i]), box);
        RGrpNew->addButton(radio, i);
        items->addWidget(radio);
    }
    // The group is exclusive, as a QButtonGroup is by default, so once the first kind is checked
    // some button stays checked, and checkedId does not return -1 after OK.
    RGrpNew->button(0)->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("BtCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
}

int TFrmNew::ItemIndex() const { return RGrpNew->checkedId(); }

std::optional<int> AskNewReportKind(QWidget* parent) {
    TFrmNew dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The result counts from 1. Choosing "材料集計表" (id 1) returns 2, while Cancel or closing the
    // dialog returns nullopt.
    return dialog.ItemIndex() + 1;
}

}  // namespace nm::designer
