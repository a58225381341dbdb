// Filling a detail line from the code stored in its code column (fHinCD):
// special lines (heading, subtotal, tax, remark, payment), calls of child
// construction items with the item's totals, and item lines from the item
// master with their prices, labour rates, kind defaults, formula and
// composite prices.
//
// The fill writes into the current record of the caller's line table, held
// in edit or insert state; it never posts. Fields that the user protected
// from being overwritten by the item master are asked for by name through
// LineFillEnv::isProtected. Dialogs (labour-rate choice, set count) and the
// set expansion are reached through the callbacks of the environment.
#pragma once

#include "app/calc/estimate_context.h"
#include "app/calc/lines/formula_lines.h"

#include <QString>
#include <functional>
#include <optional>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

struct LineFillEnv {
    LineFillEnv(TFrmDbm& d, EstimateContext& c, db::Table& h) : dbm(d), ctx(c), header(h) {}

    TFrmDbm& dbm;
    EstimateContext& ctx;  // header values and gTanSyo (tanSyo)
    db::Table& header;     // the estimate's header row, current
    QString misNo;         // the estimate key
    int kouNo = 0;         // the construction item shown
    int gyoNo = 0;         // the line's number, or InsGyoNo for a line not yet numbered

    // The window's overwrite protection (CheckJyogaiHin) for one name.
    std::function<bool(const QString&)> isProtected;
    bool compositeOn = false;    // MnFuk: composite prices in use
    int gKakeKu = 0;             // default labour-rate column, 0 = ask

    // SelectKakeKu: the chosen labour-rate column 1-5, 0 when cancelled.
    std::function<int()> selectKakeKu;
    // TFrSelKake for a composite formula holding "T": row 1-5, 0 otherwise.
    std::function<int(const LabourRateQuestion&)> chooseFormulaLabourRate;
    // TFrmSetSu: the set count, nullopt when cancelled.
    std::function<std::optional<double>()> askSetCount;
    // ExpandSetHin(count) on the line being filled.
    std::function<void(double)> expandSet;
    // SetMeiImage: the item's picture into the line.
    std::function<void()> setMeiImage;
};

// Fills the current record of `line` for code `code` as the code validate
// handler does. `kouFLG` is the code column's mode (0: a number 1-999 calls
// a child item). Raises nm::Abort when the entry is abandoned (a set item:
// expanded, cancelled, or without components); the record then keeps what
// was filled before that point.
void FillLineFromCode(LineFillEnv& env, db::Table& line, int code, int kouFLG);

// The warning shown for a set item without component rows.
extern const QString kMsgEmptySet;

}  // namespace nm
