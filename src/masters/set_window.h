// TFrmSet1 "ｾｯﾄ品番登録": the non-modal window of the item master editor in
// which the lines of each set item are edited: the set items at the top,
// the lines of the current one below (line, component code, its name, the
// quantity mode and the quantity).
#pragma once

#include "controls/data_source.h"
#include "controls/nm_grid.h"
#include "platform/db/table.h"

#include <QDialog>

namespace nm {

class TFrmDbm;
class TFrmHin;
class TDBNavigator;

class TFrmSet1 : public QDialog {
    Q_OBJECT
public:
    TFrmSet1(TFrmDbm& dbm, TFrmHin& editor);
    ~TFrmSet1() override;

    // Reads both tables again (the editor changed items).
    void RefreshTables();
    // Around a switch of the item master: the tables closed (an edit
    // cancelled), then opened again on the new master's set table.
    void CloseTables();
    void ReopenTables();

    db::Table TblSet1;  // the set items (fSetFlg = '1')
    db::Table TblSet2;  // the lines of the current set item
    TDataSource* DsrSet1 = nullptr;
    TDataSource* DsrSet2 = nullptr;
    TNMGrid* DBGrd8 = nullptr;
    TNMGrid* DBGrd7 = nullptr;
    TDBNavigator* DBNav2 = nullptr;

    int SetInsGyo() const { return setInsGyo_; }

private:
    void installLineEvents();
    void afterLinesChanged();

    TFrmDbm& dbm_;
    TFrmHin& editor_;
    int setInsGyo_ = 1;
    int setOldHinCD_ = 0;
    bool appending_ = false;
    int browseGyo_ = 0;
    int lineBeingPosted_ = 0;
};

}  // namespace nm
