// TFrmKinH "金額表示": the totals of the open estimate in a two-column grid,
// captions in the fixed first column. The grid is filled once, when the
// dialog is made; the dialog changes nothing.
#pragma once

#include "app/amounts/amount_summary.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace nm {

class TFrmKinH : public QDialog {
    Q_OBJECT
public:
    TFrmKinH(const std::vector<SummaryRow>& rows, QWidget* owner = nullptr);

    QTableWidget* StrKinH = nullptr;
    QPushButton* BtClose = nullptr;  // "閉じる": closes with cancel
};

}  // namespace nm
