// TFrZaiMei "材料集計　集計明細表示": the detail lines behind one material
// summary row, one list row each; "編集" (or a double click) opens the line
// properties of the selected line in the estimate window, and when they
// end with OK the list row shows the line as edited. The summary itself is
// not rebuilt.
#pragma once

#include "app/summary/summary_row_lines.h"

#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;

namespace nm {

class TFrmDbm;

class TFrZaiMei : public QDialog {
    Q_OBJECT
public:
    // edit(kouNo, gyoNo): the window shows the line and runs its line
    // properties; true when they ended with OK.
    using Edit = std::function<bool(int kouNo, int gyoNo)>;
    TFrZaiMei(QWidget* owner, TFrmDbm& dbm, Edit edit);

    // Lists the print lines of the row (SetZairyoMode).
    void SetZairyoMode(const SummaryRowQuery& query);

    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BtEdit = nullptr;   // 編集
    QPushButton* BtClose = nullptr;  // 閉じる

    const std::vector<SummaryLineRow>& rows() const { return rows_; }
    void BtEditClick();

private:
    void showRow(int r);

    TFrmDbm& dbm_;
    Edit edit_;
    QString misNo_;
    std::vector<SummaryLineRow> rows_;
};

}  // namespace nm
