// The layout choice of a construction item; see layout_choice_dialog.h.
#include "editortools/header/layout_choice_dialog.h"

#include "controls/control_errors.h"
#include "editortools/common/dialog_parts.h"
#include "platform/db/table.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// Combo index 0 means "no layout"; index i from 1 upward stands for layout i - 1 + kFirstLayout.
constexpr int kFirstLayout = 3;
constexpr int kLastLayout = 7;

}  // namespace

TFrmLay::TFrmLay(db::Table& item, const QString& itemName, QWidget* owner) : QDialog(owner), item_(item) {
    setObjectName(QStringLiteral("FrmLay"));
    setWindowTitle(QStringLiteral("印刷レイアウト選択"));
    auto* layout = new QVBoxLayout(this);
    LbKouName = new QLabel(itemName, this);
    LbKouName->setObjectName(QStringLiteral("LbKouName"));
    layout->addWidget(LbKouName);
    CbLayout = new QComboBox(this);
    CbLayout->setObjectName(QStringLiteral("CbLayout"));
    CbLayout->addItem(QStringLiteral("使用しない"));
    for (int n = kFirstLayout; n <= kLastLayout; ++n) CbLayout->addItem(QString::number(n));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("レイアウト番号"), CbLayout);
    layout->addLayout(form);

    const int stored = item_.FieldByName("fLayout").AsInteger();
    // For example, fLayout 5 preselects index 3 ("5"), while 0, 2, 8 or any other out-of-range
    // value preselects index 0.
    CbLayout->setCurrentIndex(stored >= kFirstLayout && stored <= kLastLayout ? stored - kFirstLayout + 1 : 0);

    const OkCancelButtons buttons = makeOkCancelButtons(this, "BtOK", "BtCancel");
    BtOK = buttons.ok;
    BtCancel = buttons.cancel;
    layout->addLayout(buttons.row);
    connect(BtOK, &QPushButton::clicked, this, [this] {
        // The dialog closes only if store completed; a failure leaves it open for another choice
        // or Cancel.
        if (RunReported([this] { store(); })) accept();
    });
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmLay::store() {
    const int index = CbLayout->currentIndex();
    if (item_.State() == db::DataSetState::Browse) item_.Edit();
    try {
        // Index 0 (or -1 with nothing selected) stores 0; index 3 stores 3 - 1 + 3 = 5. The Post
        // below commits the row immediately.
        item_.FieldByName("fLayout").SetAsInteger(index <= 0 ? 0 : index - 1 + kFirstLayout);
        item_.Post();
    } catch (...) {
        item_.Cancel();  // a refused row keeps its stored layout
        throw;
    }
}

}  // namespace nm
