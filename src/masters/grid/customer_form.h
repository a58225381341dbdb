// TFrmTis "提出先設定": the customer master on the grid editor, with its
// groups (M8GRP.DB) in a second grid DBGrd2 left of the customers while the
// group mode "グループ表示" is on. In group mode the customers shown are
// those of the current group, and a customer inserted there takes the
// group's code. The group mode (registry value "GrpFlg") and both grids'
// columns (h1tiscol.dat, h1grpcol.dat in the work folder, our own format)
// are kept when the form closes.
#pragma once

#include "masters/grid/master_grid_form.h"

class QLabel;
class QSplitter;

namespace nm {

class TFrmTis : public TFrmMasterGrid {
    Q_OBJECT
public:
    explicit TFrmTis(TFrmDbm& dbm, QWidget* owner = nullptr);
    ~TFrmTis() override;

    // Components.
    TNMGrid* DBGrd2 = nullptr;  // groups
    QWidget* GrpPanel = nullptr;
    QSplitter* Splitter1 = nullptr;
    QPushButton* SpGrp1 = nullptr;   // "グループ表示", sticky
    QPushButton* Button2 = nullptr;  // "表示を初期状態に戻す"
    db::Table TblGrp;
    TDataSource* DsrGrp = nullptr;
    bool ResetFlg = false;

    // The built-in columns of the two grids.
    std::vector<TColumn> CustomerColumns() const;
    std::vector<TColumn> GroupColumns() const;

    void SpGrp1Click();
    void Button2Click();

protected:
    QString CountText() override;
    std::vector<TDataSource*> Sources() const override { return {DsrGrp, Dsr}; }
    void CloseTables() override;

private:
    void applyGroupMode();
    void gridEntered(TNMGrid& grid, const FieldRules& rules);
    QString columnsFile(const char* name) const;
};

}  // namespace nm
