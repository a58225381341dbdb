// The settings globals of the estimate program, loaded from the settings row
// of M10drv.DB when the main window is created, and the flags of the line
// clipboard and the undo snapshot.
//
// Their meaning is that of the settings: decimals and rounding modes of
// quantities and prices, the cost calculation mode.
#pragma once

#include <QString>

namespace nm {

namespace db {
class Table;
}

extern int gSuSyo;       // quantity decimals (fSuSyo; 3)
extern int gTanSyo;      // unit-price decimals (fTanSyo; 1)
extern int gSuHa;        // quantity rounding mode (fSuHa; 1)
extern int gSouTanSyo;   // always 1
extern int gKinHa;       // amount rounding mode of new estimates (fKinHa; 1)
extern int gGSyori;      // cost calculation mode (fGSyori; 1)
extern bool gMeiCopyFlg;  // the line clipboard holds lines
extern bool gUndoFlg;     // an undo snapshot is valid

// Loads the globals from the current row of the open settings table (a field
// that is Null, empty or not a number gives its default), clears the two
// flags, and answers gOffHin: fOffHin when fOffHSW is 1, else empty.
QString loadSettingsGlobals(db::Table& TblDrv);

}  // namespace nm
