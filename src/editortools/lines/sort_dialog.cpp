// The line sort TFrmSort1; see sort_dialog.h.
#include "editortools/lines/sort_dialog.h"

#include "editortools/common/dialog_parts.h"
#include "editortools/common/wait_cursor.h"
#include "editortools/lines/range_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace nm {

TFrmSort1::TFrmSort1(QWidget* owner, int maxGyo, SortRun run)
    : QDialog(owner), maxGyo_(maxGyo), run_(std::move(run)) {
    setObjectName(QStringLiteral("FrmSort1"));
    setWindowTitle(QStringLiteral("範囲指定でソート"));
    LStrGyo = new QLabel(this);
    LStrGyo->setObjectName(QStringLiteral("LStrGyo"));
    LEndGyo = new QLabel(this);
    LEndGyo->setObjectName(QStringLiteral("LEndGyo"));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("計算範囲"), this));
    range->addWidget(LStrGyo);
    range->addWidget(new QLabel(QStringLiteral("～"), this));
    range->addWidget(LEndGyo);
    range->addWidget(new QLabel(QStringLiteral("行"), this));
    range->addStretch(1);
    Button3 = new QPushButton(QStringLiteral("範囲変更"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    range->addWidget(Button3);

    CBox1 = new QCheckBox(QStringLiteral("数量を集計する"), this);
    CBox1->setObjectName(QStringLiteral("CBox1"));
    // Merging equal item lines is on by default.
    CBox1->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(CBox1);
    addOkCancelRow(this, layout, "Button1", Button1, "Button2", Button2);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TFrmSort1::SetRange(int first, int last) {
    LStrGyo->setText(QString::number(first));
    // Only the end is clamped: with 25 lines, SetRange(3, 40) shows 3..25. The labels keep the
    // range that Button1Click reads back.
    LEndGyo->setText(QString::number(std::min(last, maxGyo_)));
}

void TFrmSort1::Button1Click() {
    {
        // The inner scope restores the cursor before accept closes the dialog.
        WaitCursor wait;
        // The labels are read back as numbers; until SetRange is called they are empty, and toInt
        // gives 0.
        run_(LStrGyo->text().toInt(), LEndGyo->text().toInt(), CBox1->isChecked());
    }
    accept();
}

void TFrmSort1::Button3Click() {
    TFrmHani1 dialog(this, 0, maxGyo_);
    dialog.SetMaxGyo(maxGyo_);
    // On cancel the range shown stays as it was.
    if (dialog.exec() != QDialog::Accepted) return;
    // The edits are read trimmed; text that is not a number becomes 0 before SetRange clamps the
    // end.
    SetRange(dialog.Edit1->text().trimmed().toInt(), dialog.Edit2->text().trimmed().toInt());
}

}  // namespace nm
