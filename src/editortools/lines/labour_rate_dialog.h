// TFrSelKake "歩掛選択": the modal dialog in which the user picks one of the
// five labour rates (歩掛) of a detail line. Rows 1-5 show the rate names of
// the line's item kind (fKakeMei1-5 of M7HINCD.DB) and the line's rates
// fMKake1-5 as "0.0000"; OK (or a double click) takes the selected row.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace nm {

namespace db {
class Table;
}

class TFrSelKake : public QDialog {
    Q_OBJECT
public:
    explicit TFrSelKake(QWidget* owner = nullptr);

    // Fills the dialog for the line `line` stands on (the window's detail
    // table, or the data module's second line table): its code and name,
    // the names of item kind `myHsyCD` from `kinds` (M7HINCD.DB, left as it
    // was positioned elsewhere; a kind without a row leaves the names
    // empty) and the line's five rates (an empty rate stays empty).
    void SetKakeValue(db::Table& kinds, int myHsyCD, db::Table& line);

    // OK and a double click: the selected row's rate and number (0 and 0
    // for an empty rate) and its name; closes with OK.
    void BtnOkClick();

    // The text of a cell of the grid (row 1-5, column 0-2; row 0 the titles).
    QString cellText(int row, int column) const;
    // Selects a data row (1-5).
    void selectRow(int row);
    int selectedRow() const;

    int FormKind = 1;
    double SelValue = 0;
    double MasValue = 0;
    int SelCD = 0;
    QString SelName;

    QLabel* LbMsg1 = nullptr;
    QLabel* LbMsg2 = nullptr;
    QLineEdit* EdKake1 = nullptr;
    QLineEdit* EdKake2 = nullptr;
    QTableWidget* StrSelGrd1 = nullptr;
    QCheckBox* CkDef = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

    // When BtnCancel is hidden the dialog closes only through OK.
    void reject() override;

private:
    void fitToContents();

    QString FmtStr;
};

// A rate as the grid shows it ("1.5" -> "1.5000").
QString LabourRateText(double value);

}  // namespace nm
