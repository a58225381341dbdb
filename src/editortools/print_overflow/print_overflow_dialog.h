// TFrPrtOver "印刷で枠に入りきらない項目の編集": the detail lines whose
// name, name parts, remarks or part number did not fit their print frame
// at the last print (M10PrtMei.DB, the estimate's key), for shortening or
// splitting. A cell that overflowed is drawn in the print font with the
// frame's width tinted, so the user sees how much of the text fits. Every
// row posted is written back into its detail line, the name parts joined
// with "_".
#pragma once

#include "controls/data_source.h"
#include "platform/db/table.h"

#include <QDialog>
#include <functional>

class QPushButton;

namespace nm {

class TFrmDbm;
class TNMGrid;

class TFrPrtOver : public QDialog {
public:
    explicit TFrPrtOver(TFrmDbm& dbm, QWidget* parent = nullptr);
    ~TFrPrtOver() override;

    // Shows the rows of estimate `misNo`; 品名２ and 品名３ only when some
    // row was printed with that name part.
    void SetEditKoumoku(const QString& misNo);

    // Set by the estimate window: show the line (item, line number) in the
    // window; the line was written (the window reads its lines again).
    std::function<void(int kouNo, int gyoNo)> OnShowLine;
    std::function<void()> OnLineWritten;

    // Grid columns of the six texts, 1-6 as the recorded columns.
    static constexpr int kFirstTextColumn = 3;

    db::Table TblPMei;
    TDataSource DsrPMei;
    TNMGrid* DBGrid1 = nullptr;
    QPushButton* BtnShow = nullptr;    // "明細画面を表示"
    QPushButton* BtnPost = nullptr;    // "確定"
    QPushButton* BtnCancel = nullptr;  // "キャンセル"
    QPushButton* BtnClose = nullptr;   // "閉じる"

private:
    void StateChanged();
    void RowChanged();
    // Refuses a joined name longer than the line's name field.
    void CheckRow(db::Table& row);
    void WriteLine(db::Table& row);
    void ShowLine();

    TFrmDbm& dbm_;
};

}  // namespace nm
