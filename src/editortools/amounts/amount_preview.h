// The preview of the amount setting's trial, TFrSisan "金額設定プレビュー":
// the totals of the open estimate before and of the trial copy after, and,
// for each construction item, its lines with the old and new unit prices and
// amounts (or unit costs and cost amounts). It reads the two estimates from
// the work tables and never writes; "確定" closes it with OK.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace nm {

class TFrmDbm;

class TFrSisan : public QDialog {
    Q_OBJECT

public:
    // `misNo` the open estimate; the trial copy is kTrialKey.
    TFrSisan(QWidget* parent, TFrmDbm& dbm, const QString& misNo);

    // Builds the item tree under a root for the whole estimate, expanded.
    void BuildTree();
    // Panel 1, the captions and the columns of the view TankaSW.
    void SetMeisaiGrid();
    // Shows construction item KouNo (0 the whole estimate): panel 2 and the
    // grid of its lines.
    void SetMeisai7(int KouNo);
    // Selects the node of item KouNo (the root for 0 or an item not shown).
    void SelectItem(int KouNo);
    void BtDspClick();

    int TankaSW = 0;  // 0 unit prices and amounts, 1 unit costs and cost amounts

    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* StTan;
    QLabel* LKouNo7;
    QLabel* LKouName7;
    QLineEdit* EdOldKin;
    QLineEdit* EdNewKin;
    QLineEdit* EdHasu;
    QLineEdit* EdOldKin2;
    QLineEdit* EdNewKin2;
    QLineEdit* EdHasu2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* BtDsp;
    QTreeWidget* TreeView1;
    QTableWidget* MeiGrd1;

private:
    void TreeView1Change();
    double headerValue(const QString& key, const char* field);

    TFrmDbm& dbm_;
    QString misNo_;
    int shown_ = -1;
};

// The grid's text of a number: thousands separators, up to three decimals,
// empty for zero.
QString PreviewNumberText(double value);

}  // namespace nm
