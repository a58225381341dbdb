// TFrmHOut "品名テキストファイル出力": writes the items of the current item
// master within a code range as fixed-length records, tab text or CSV. The
// user picks the fields, their order (rows dragged) and, for fixed length,
// their byte counts; the choice is kept in hinstrV6.dat.
#pragma once

#include "app/exchange/items/item_text_export.h"
#include "exchange/estimate_export_dialog.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace nm {

class TFrmDbm;
class TSaNumEdit;

class TFrmHOut : public QDialog {
    Q_OBJECT
public:
    TFrmHOut(TFrmDbm& dbm, QString settingsPath, ExportDialogServices services = {}, QWidget* parent = nullptr);

    // "出力": checks the range, asks for the file, writes the settings and
    // the file.
    void Button1Click();
    void BtnAddClick();
    void BtnDelClick();
    // Moves a layout row (as a drag does) and numbers the rows again.
    void moveRow(int from, int to);
    void rKindClick();
    void ShowRecordSum();

    ItemOutSettings settings() const;
    void applySettings(const ItemOutSettings& settings);

    QListWidget* ListBox1 = nullptr;
    QTableWidget* StrGrd1 = nullptr;
    TSaNumEdit* eStrCD = nullptr;
    TSaNumEdit* eEndCD = nullptr;
    TSaNumEdit* eRecLn = nullptr;
    QButtonGroup* rKind = nullptr;
    QButtonGroup* rGyoKu = nullptr;
    QLabel* LSum = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void addRow(const ItemOutField& field);
    void SetRowNumbers();
    void sizeColumns();

    TFrmDbm& dbm_;
    QString settingsPath_;
    ExportDialogServices services_;
};

}  // namespace nm
