// TFrMisLog "見積書　保存履歴": the saves of one estimate, oldest first, in
// a read-only grid.
#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTableWidget;

namespace nm {

namespace db {
class Table;
}

// The texts of the history row `log` stands on, in the grid's column order:
// 保存日付, 印刷表題, 表紙編集, 明細編集, 印刷有無, 見積レポートファイル名,
// その他レポートファイル名, コンピュータ名.
QStringList SaveHistoryRow(db::Table& log);

class TFrMisLog : public QDialog {
    Q_OBJECT
public:
    explicit TFrMisLog(QWidget* owner = nullptr);

    // Lists the rows of estimate `misNo` in key order. The table is ranged
    // to the estimate while it is read and left open or closed as it was.
    void ShowHistory(db::Table& log, const QString& misNo);

    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BtClose = nullptr;
};

}  // namespace nm
