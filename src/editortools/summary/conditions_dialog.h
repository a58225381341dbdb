// TFrmJyou "材料集計条件設定": the conditions of the material summary of
// one estimate window: labour hours on estimate or cost quantities,
// composite-priced lines at their own or the master price, lines of one
// code with different names merged or kept apart, the code whose
// quantities are not added, and the construction items that take part.
//
// The dialog starts from the window's conditions and writes them back only
// on OK; it writes no table.
#pragma once

#include "app/summary/material_summary.h"
#include "app/summary/summary_conditions.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace nm {

class TFrmDbm;

class TFrmJyou : public QDialog {
    Q_OBJECT
public:
    // The item tree of estimate misNo; `conditions` are the window's, read
    // now and written on OK.
    TFrmJyou(QWidget* owner, TFrmDbm& dbm, const QString& misNo, SummaryConditions& conditions);

    QButtonGroup* RadioGroup1 = nullptr;  // 工数計算対象
    QButtonGroup* RadioGroup2 = nullptr;  // 複合単価の処理
    QButtonGroup* RgCdMei1 = nullptr;     // 同一コードの品名違い
    QLineEdit* EdCd1 = nullptr;           // 数量を加算しないコード
    QTreeWidget* TreeView1 = nullptr;
    QLabel* lSelCnt = nullptr;
    QPushButton* SpeedButton1 = nullptr;  // choose the branch
    QPushButton* SpeedButton2 = nullptr;  // leave the branch out
    QPushButton* Button4 = nullptr;       // 全て選択
    QPushButton* Button5 = nullptr;       // 全て解除
    QPushButton* Button1 = nullptr;       // OK
    QPushButton* Button2 = nullptr;       // ｷｬﾝｾﾙ

    // Whether the node of tree item `item` is chosen (picture 0).
    bool chosen(const QTreeWidgetItem* item) const;

    void TreeView1KeyPress();  // Space: the branch takes the opposite of its node's mark
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button4Click(bool all);
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markBranch(bool chosen);
    void showMarks();
    void ShowSelCount();
    int currentIndex() const;

    SummaryConditions& conditions_;
    std::vector<ConditionNode> nodes_;
    std::vector<bool> marks_;
    std::vector<QTreeWidgetItem*> items_;
};

}  // namespace nm
