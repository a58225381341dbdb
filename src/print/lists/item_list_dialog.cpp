// The item master list's print dialog.
#include "print/lists/item_list_dialog.h"

#include "platform/messages.h"
#include "print/lists/item_list_form.h"
#include "print/lists/range_boxes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nm {

TFrmPg2::TFrmPg2(TFrmDbm& dbm, QWidget* parent)
    : LayoutListDialog(4, QStringLiteral("プリンタの設定..."), parent), dbm_(dbm) {
    setObjectName(QStringLiteral("FrmPg2"));
    setWindowTitle(QStringLiteral("品名ﾏｽﾀ 印刷"));
    GroupBox2 = new QGroupBox(QStringLiteral("範囲指定（品コード）"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Edit1 = RangeBox("Edit1", 5, this);
    Edit2 = RangeBox("Edit2", 5, this);
    auto* range = new QHBoxLayout(GroupBox2);
    range->addWidget(Edit1);
    range->addWidget(new QLabel(QStringLiteral("～")));
    range->addWidget(Edit2);
    InputArea()->addWidget(GroupBox2);
    FileListSet();
}

bool TFrmPg2::eventFilter(QObject* watched, QEvent* event) {
    // For the two range boxes, keys that RefusedRangeKey turns down are swallowed; every other
    // event goes to the base dialog.
    if ((watched == Edit1 || watched == Edit2) && RefusedRangeKey(event)) return true;
    return LayoutListDialog::eventFilter(watched, event);
}

bool TFrmPg2::CheckInput() {
    // Empty boxes read as 0, so an empty end passes here and later stands for the last code; only
    // an end below the start is refused, and CheckInput then returns false.
    if (Edit2->text().toInt() < Edit1->text().toInt()) {
        showWarning(QStringLiteral("\r\n行範囲指定の誤り"));
        return false;
    }
    return true;
}

std::unique_ptr<TFrmQr0> TFrmPg2::CreateForm() { return std::make_unique<TFrmQr4>(dbm_, this); }

void TFrmPg2::RunForm(TFrmQr0& form) {
    // The cast holds because CreateForm makes only a TFrmQr4.
    auto& list = static_cast<TFrmQr4&>(form);
    // The range must be set before printing, because the report starts from the range's first
    // item.
    list.HaniSet(Edit1->text().toInt(), Edit2->text().toInt());
    list.PrintMyReport();
}

}  // namespace nm
