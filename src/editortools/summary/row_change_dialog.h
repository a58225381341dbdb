// TFrZaiTan1 "材料集計 品名・単価変更": the new name, unit price, cost,
// item kind and, when "発注先" is ticked, order destination of every detail
// line that one material summary row summarises. The list at the foot
// shows the item kinds or the order destinations, whichever box was
// entered last; a double click takes its code and name.
//
// OK reads the boxes (a bad number is refused with a message and the dialog
// stays) and hands the change to `run`, the window's work; the dialog
// closes with OK when it ran without an error.
#pragma once

#include "app/summary/summary_row_edit.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace nm {

class TFrmDbm;

// The summary row the dialog opens on, as the grid shows it.
struct SummaryRowValues {
    int row = 0;  // myRow
    QString code, name, price, cost, hatCD, hatName, kind;
};

class TFrZaiTan1 : public QDialog {
    Q_OBJECT
public:
    using Run = std::function<void(const SummaryRowChange&)>;
    TFrZaiTan1(QWidget* owner, TFrmDbm& dbm, const SummaryRowValues& values, Run run);

    QLineEdit* EdCD1 = nullptr;
    QLineEdit* EdName1 = nullptr;
    QLineEdit* EdName2 = nullptr;
    QLineEdit* EdOldTan = nullptr;
    QLineEdit* EdNewTan = nullptr;
    QLineEdit* EdOldGen = nullptr;
    QLineEdit* EdNewGen = nullptr;
    QLineEdit* EdNewHsy = nullptr;
    QLineEdit* EdHsyMei = nullptr;
    QCheckBox* CbHatCD = nullptr;
    QLineEdit* EdHatCD = nullptr;
    QLineEdit* EdHatMei = nullptr;
    QLabel* LbTitle1 = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    int myRow = 0;

    // The list shows the item kinds ("品種") or the order destinations
    // ("発注先"); a list already on that table is left alone.
    void ShowList(bool kinds);
    // Leaving a code box: its name from the master, empty when unknown.
    void LookUpKind();
    void LookUpHat();
    void DBGrid1DblClick();
    void CbHatCDClick();
    void OKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrmDbm& dbm_;
    Run run_;
    int listKinds_ = -1;  // 1 kinds, 0 destinations, -1 none yet
};

}  // namespace nm
