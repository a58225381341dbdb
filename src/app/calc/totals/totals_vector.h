// The totals vector: the 26 values that the totals routines pass between a
// detail line, a construction item and the estimate header.
//
// Positions 0-17 are the amount block, nine pairs of amount and cost that
// stand consecutively and in the same order on all three tables; positions
// 18-25 are the further totals carried beside the block. The name tables
// below give, for each position, the field that holds it on each table, so
// routines can copy totals between the tables by position.
#pragma once

#include <array>

namespace nm {

inline constexpr int kBlockSize = 18;   // the amount block
inline constexpr int kTotalsSize = 26;  // block plus further totals

using TotalsVector = std::array<double, kTotalsSize>;

// Positions of the totals vector.
enum TotalsPos : int {
    kTotKin = 0,        // amount
    kTotGen = 1,        // cost
    kTotZai = 2,        // material amount / cost (3)
    kTotRoumu = 4,      // labour amount / cost (5)
    kTotKeihi = 6,      // overheads amount / cost (7)
    kTotEKei = 8,       // other amount / cost (9); other 1-4 at 10-17
    kTotZei = 18,       // tax
    kTotBuKin = 19,     // labour quantity on estimate quantities, composite lines excluded
    kTotBuGen = 20,     // labour quantity on cost quantities, composite lines excluded
    kTotSouKin = 21,    // tax-inclusive amount
    kTotNyukin = 22,    // payments
    kTotBuKinAll = 23,  // labour quantity on estimate quantities, all lines
    kTotBuGenAll = 24,  // labour quantity on cost quantities, all lines
    kTotTeiKin = 25,    // list-price amount
};

// The amount block on a detail line (M9MEISAI.DB); fKin is a numeric text.
inline constexpr std::array<const char*, kBlockSize> kLineBlockFields = {
    "fKin",  "fGen",   "fZai",  "fZGen",  "fRoumu", "fRGen",  "fKeihi", "fKGen",  "fEKei",
    "fEGen", "fEKei1", "fEGen1", "fEKei2", "fEGen2", "fEKei3", "fEGen3", "fEKei4", "fEGen4",
};

// The amount block on a construction item (M10KBN.DB).
inline constexpr std::array<const char*, kBlockSize> kItemBlockFields = {
    "fTKin",  "fTGen",   "fTZai",   "fTZGen",  "fTRou",   "fTRGen",  "fTKei",   "fTKGen",  "fTEKei",
    "fTEGen", "fTEKei1", "fTEGen1", "fTEKei2", "fTEGen2", "fTEKei3", "fTEGen3", "fTEKei4", "fTEGen4",
};

// The amount block on the estimate header (M10KENMEI.DB); fKin and fGenka
// are money fields.
inline constexpr std::array<const char*, kBlockSize> kHeaderBlockFields = {
    "fKin",    "fGenka",  "fZai",    "fZGen",   "fRKin",   "fRGen",   "fKKin",   "fKGen",   "fTa0Kin",
    "fTa0Gen", "fTa1Kin", "fTa1Gen", "fTa2Kin", "fTa2Gen", "fTa3Kin", "fTa3Gen", "fTa4Kin", "fTa4Gen",
};

// Positions 18-25 on a construction item.
inline constexpr std::array<const char*, kTotalsSize - kBlockSize> kItemFurtherFields = {
    "fTZei", "fTKake1", "fTKake2", "fTSouKin", "fTNyukin", "fTKakeF1", "fTKakeF2", "fTTeiKin",
};

// Positions 18-25 on the estimate header.
inline constexpr std::array<const char*, kTotalsSize - kBlockSize> kHeaderFurtherFields = {
    "fZei", "fBuKin", "fBuGen", "fSouKin", "fNyukin", "fBuKin2", "fBuGen2", "fTeiKin",
};

// Positions 18-25 on a call line (a line whose code calls a construction
// item): the called item's totals times the line's quantities. Payments sit
// in the text column fTanStr as a currency value.
inline constexpr std::array<const char*, kTotalsSize - kBlockSize> kCallLineFurtherFields = {
    "fMKake1", "fMasTan", "fMasGen", "fSouKin", "fTanStr", "fMKake4", "fMKake5", "fTeiKin",
};

}  // namespace nm
