// TFrmSort1 "範囲指定でソート": sorts lines LStrGyo..LEndGyo of the item
// the estimate window shows and, with 数量を集計する, merges equal item
// lines. The window gives the sort itself as `run`; 範囲変更 asks for
// another range through the range dialog.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace nm {

class TFrmSort1 : public QDialog {
    Q_OBJECT
public:
    // run(first, last, merge) sorts; maxGyo: the item's number of lines.
    using SortRun = std::function<void(int first, int last, bool merge)>;
    TFrmSort1(QWidget* owner, int maxGyo, SortRun run);

    // The range shown; an end above the line count is taken as the count.
    void SetRange(int first, int last);

    QLabel* LStrGyo = nullptr;
    QLabel* LEndGyo = nullptr;
    QCheckBox* CBox1 = nullptr;      // 数量を集計する
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // ｷｬﾝｾﾙ
    QPushButton* Button3 = nullptr;  // 範囲変更

    void Button1Click();
    void Button3Click();

private:
    int maxGyo_;
    SortRun run_;
};

}  // namespace nm
