// The grid editor of a small master (TFrmTnt "担当者設定", TFrmTani, TFrmKom,
// TFrmBco, TFrmJMei, TFrmPrh, TFrmHat, TFrmSya, the expense map TFrGtoN, and
// the base of the customer and formula forms): the whole table in one editable grid DBGrd1 built from
// the master's field table (app/masters/grid/master_entries.h), a navigator,
// a close button, the column hint in status panel 0 and the count
// "登録件数 n 件" above the grid or in status panel 1. Changes are posted row
// by row as the grid posts them.
//
// The condition names and the detail print headers also serve the estimate
// window as pick dialogs: SetPickMode hides the editing controls, shows
// "OK" and "ｷｬﾝｾﾙ" (and "自動" for the headers), and an OK leaves the chosen
// row in PickedCode / PickedNames for the caller to store.
#pragma once

#include "app/masters/grid/master_entries.h"
#include "controls/data_source.h"
#include "controls/nm_grid.h"
#include "platform/db/table.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QStatusBar;
class QVBoxLayout;
class QHBoxLayout;

namespace nm {

class TFrmDbm;
class TDBNavigator;

class TFrmMasterGrid : public QDialog {
    Q_OBJECT
public:
    TFrmMasterGrid(TFrmDbm& dbm, const MasterGridEntry& entry, QWidget* owner = nullptr);
    ~TFrmMasterGrid() override;

    const MasterGridEntry& Entry() const { return *entry_; }

    // The remarks form's choice of table: 1 the detail remarks, else the
    // remarks; reopens the table and shows the count and the code hint.
    void InitMod(int sw);

    enum class PickMode { ConditionNames, PrintHeaders };
    void SetPickMode(PickMode mode);
    // After an OK in pick mode: the row's code (0 for "自動") and, for the
    // condition names, fMei1 to fMei6.
    int PickedCode = -1;
    QStringList PickedNames;

    // Components.
    TNMGrid* DBGrd1 = nullptr;
    TDBNavigator* DBNav1 = nullptr;
    QPushButton* Button1 = nullptr;  // "閉じる"
    QPushButton* BtOK = nullptr;
    QPushButton* BtCancel = nullptr;
    QPushButton* BtAuto = nullptr;
    QLabel* LCount = nullptr;        // the count above the grid (some forms)
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;  // column hint
    QLabel* StatusPanel1 = nullptr;  // count
    db::Table Tbl;
    TDataSource* Dsr = nullptr;

    // Shows the count where this form keeps it.
    void ShowRecordCount();
    void done(int result) override;

protected:
    // The count text; the customer form adds its groups.
    virtual QString CountText();
    // Data sources whose pending row is posted before the form may close,
    // and tables closed with it.
    virtual std::vector<TDataSource*> Sources() const { return {Dsr}; }
    virtual void CloseTables();
    // The field rules of the table (events installed, columns built).
    void installRules();
    std::vector<TColumn> entryColumns(const FieldRules& rules) const;
    void openTable();
    void Pick(bool automatic);

    QVBoxLayout* body_ = nullptr;     // the grid's place; forms add panels beside it
    QHBoxLayout* gridRow_ = nullptr;  // the grid and what stands beside it
    QHBoxLayout* buttons_ = nullptr;  // the navigator and the buttons below the grid
    TFrmDbm& dbm_;
    const MasterGridEntry* entry_;
    bool pickMode_ = false;
    bool closed_ = false;
};

}  // namespace nm
