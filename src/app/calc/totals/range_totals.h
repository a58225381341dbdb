// Totals over the lines of one construction item that the price calculators
// and price commands of the estimate window multiply by a percent or a
// price: a line range (範囲×％), all other lines (合計×％), the labour
// factors (労務費), the quantities of a range (数量合計) and the
// miscellaneous-material rates (雑材率).
//
// Every walk reads the posted rows of M9MEISAI.DB of one estimate and item
// through a cursor of its own, so the window's tables keep their position.
// A call line is a line whose code is 1 to 999; an empty code is no call.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace nm {

namespace db {
class Database;
}

// The item lines walked: estimate misNo, construction item kouNo.
struct ItemLines {
    db::Database& db;
    QString misNo;
    int kouNo = 0;
};

// Totals of the lines first..last (TFrmKei1), by the index of its choice:
// 0 見積計 fKin, 1 見積数 fMSu, 2 歩掛計(見積) fMSu × fKake, 3 原価計 fGen,
// 4 原価数 fGSu, 5 歩掛計(原価) fGSu × fKake, 6 定価金額計 fTeiKin. Lines of
// kinds 0-3 and 7 count, the amounts (0, 3, 6) only of kinds 0-3.
using RangeTotals = std::array<double, 7>;
RangeTotals RangeTotalsOf(const ItemLines& item, int first, int last);

// Totals of every line of kinds 0-3 but line skipGyoNo (TFrmKei2): 0 fKin
// less the tax contained in called items (fMKake1 of call lines), 1-7 the
// estimate expense split fZai, fRoumu, fKeihi, fEKei1-4, 8-15 the cost side
// fGen, fZGen, fRGen, fKGen, fEGen1-4, 16 fTeiKin.
using ItemTotals = std::array<double, 17>;
ItemTotals ItemTotalsOf(const ItemLines& item, int skipGyoNo);

// Labour-factor totals of the item (TFrmRoum1), each rounded half up to
// four decimals: 0 estimate quantity × factor, 1 the same without
// composite-priced lines, 2 and 3 the same on the cost quantity. A call
// line adds the called item's figures (fMKake4, fMasTan, fMKake5,
// fMasGen); another line adds only when its factor fKake is set.
using LabourTotals = std::array<double, 4>;
LabourTotals LabourTotalsOf(const ItemLines& item);

// The sum of fMSu over the lines first..last of kinds 0-3 and 7 that are no
// call lines, without line skipGyoNo; with a unit, only lines whose trimmed
// fTani equals it. Summed in four-decimal fixed point.
double QuantityTotalOf(const ItemLines& item, int first, int last, int skipGyoNo,
                       const std::optional<QString>& unit);

// The miscellaneous-material sum: over the lines of kinds 0-3 but line
// skipGyoNo, the field baseField (fZai or fZGen) times the line's rate
// rateField (fRitsu1 or fRitsu2) in per cent.
double MiscMaterialOf(const ItemLines& item, int skipGyoNo, const char* baseField, const char* rateField);

}  // namespace nm
