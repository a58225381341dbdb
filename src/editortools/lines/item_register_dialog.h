// TFrmHen1 "品登録": stores one detail line of the construction item the
// estimate window shows as an item of the item master, under a code the
// user chooses. The line is chosen by its number; choosing another number
// moves the window's detail cursor to that line.
#pragma once

#include <QDialog>
#include <map>

class QLineEdit;
class QPushButton;

namespace nm {

class TDataSource;
class TFrmDbm;

class TFrmHen1 : public QDialog {
    Q_OBJECT
public:
    // `lines` is the window's detail data source, its table ranged on the
    // construction item shown and standing on the current line.
    TFrmHen1(QWidget* owner, TFrmDbm& dbm, TDataSource& lines);
    ~TFrmHen1() override;

    QLineEdit* eGyoNo = nullptr;
    QLineEdit* eHinCD = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    // The read-only boxes of the chosen line by field name ("fMei", "fMKake3").
    QLineEdit* box(const QString& field) const;

    // GyoDataDisp: shows the current line in the boxes.
    void GyoDataDisp();
    // Leaving eGyoNo: checks the number and moves to that line; false when
    // refused (the message shown, eGyoNo keeps the focus).
    bool eGyoNoExit();
    // "OK": the checks, the overwrite question and the registration; closes
    // with OK on success.
    void BtnOkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int lineCount();
    bool moveToLine(int gyoNo);
    void refuse(QLineEdit* box, bool error, const QString& text);

    TFrmDbm& dbm_;
    TDataSource& lines_;
    std::map<QString, QLineEdit*> boxes_;
    QString kindName_;
};

}  // namespace nm
