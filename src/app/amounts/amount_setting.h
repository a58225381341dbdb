// The amount setting (金額設定) without widgets: the scope's current totals,
// the input check, the exclusion pairs, the price bands, the settings file
// kinset.dat, and the run that brings the total of an estimate or of one
// construction item to a target amount.
//
// Only material lines move (item lines of item kind 1 to 9,899 that no
// exclusion pair matches): their unit prices (or unit costs) are multiplied
// by one rate and rounded by the band of the old price. Every other amount
// of the scope stays and is taken into account by the rate; what rounding
// leaves over goes into the rounding-adjustment line of the settings
// (fHaHin, fHaHinCD), so that the scope's total less tax equals the target.
#pragma once

#include "app/calc/estimate_context.h"

#include <QString>
#include <array>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

inline constexpr int kPriceBandCount = 6;
inline constexpr int kExclusionPairs = 5;

// What changes: 0 "見積計" (unit prices fMTan), 1 "原価計" (unit costs fMGen).
enum AmountMode : int { kAmountPrice = 0, kAmountCost = 1 };

// The choices of the six price bands and the five exclusion pairs (texts of
// the boxes as typed; empty when the box is empty).
struct KinSetSettings {
    std::array<int, kPriceBandCount> bands{};  // index 0 "初期設定" .. 7 "1,000,000"
    std::array<QString, kExclusionPairs> kinds;
    std::array<QString, kExclusionPairs> codes;
};

// The choices each band offers: band 1 three, each further band one more.
int BandChoiceCount(int band);  // band 0..5

// "kinset.dat" in the work folder.
QString KinSetFileName(const QString& workFolder);

// The band defaults fTHasu1..6 of the settings row (a value outside the
// band's list gives 0).
std::array<int, kPriceBandCount> DefaultBands(TFrmDbm& dbm);

// Reads kinset.dat. A missing file, or one whose first line does not hold
// six band indexes within their lists, gives `defaults` with empty
// exclusion boxes; a second line that is not ten values of at most 4 and 5
// digits leaves the boxes empty.
KinSetSettings ReadKinSetFile(const QString& fileName, const std::array<int, kPriceBandCount>& defaults);

// Writes kinset.dat whole (the old file stays until the new one is
// complete). Raises nm::Error when it cannot be written.
void WriteKinSetFile(const QString& fileName, const KinSetSettings& settings);

// The input check of OK, "試算" and "新規見積書".
struct AmountInputError {
    QString message;  // empty: accepted
    // The box at fault: -1 the target, 0..4 the kind box of pair i,
    // 5..9 the code box of pair i - 5.
    int box = -1;
};
AmountInputError CheckAmountInput(const QString& targetText, const KinSetSettings& settings);

// The target amount of the box (an empty box reads 0).
double TargetAmount(const QString& targetText);

// False when one of the exclusion pairs matches the line's item kind and
// item code.
bool IsLineChangeable(const KinSetSettings& settings, int hinsyu, int hinCD);

// The rounding place of a price by the band it falls in (bounds inclusive):
// the band's choice index minus 1; -1 (the estimate's ordinary price
// rounding) for a price in no band.
int PriceRoundDigit(const KinSetSettings& settings, double price);

// The new price of an old one: old × rate rounded by `hasu` at `tanSyo`
// decimals for digit -1, else rounded to a multiple of 10^digit.
double ScaledBandPrice(double price, double rate, int digit, int hasu, int tanSyo);

// The current totals of the scope, tax lines left out: for item 0 the
// header's fKin - fZei and fGenka, for another item the sum of its
// category amounts and its fTGen (both 0 when the row is missing).
struct ScopeTotals {
    double amount = 0;
    double cost = 0;
    double of(int mode) const { return mode == kAmountCost ? cost : amount; }
};
ScopeTotals ReadScopeTotals(TFrmDbm& dbm, const QString& misNo, int kouNo);

// One run of the amount setting.
struct AmountRequest {
    int mode = kAmountPrice;
    double target = 0;
    int scope = 0;  // the construction item; 0 the whole estimate
    KinSetSettings settings;
};

// The rounding-adjustment line found by the first walk that met it; kept
// by the dialog between a trial and OK.
struct AdjustmentLine {
    int kouNo = 0;
    int gyoNo = 0;  // 0: none found yet
};

// The rate of the run on estimate misNo: (T - (G - M) - F) / (M - F), with
// G the scope total, M its material total and F the amounts of its excluded
// material lines (through calling lines times their quantities).
struct ScaleRate {
    double rate = 0;       // 0: nothing to scale
    bool reachable = true;  // false: no rate brings the scope to the target
};
ScaleRate CalcScaleRate(TFrmDbm& dbm, const EstimateContext& ctx, const QString& misNo,
                        const AmountRequest& request);

enum class AmountOutcome {
    Changed,      // the scope was scaled
    NothingToDo,  // rate 0: nothing scalable; nothing changed
    Unreachable,  // the target cannot be reached; nothing changed
};

// The message of AmountOutcome::Unreachable.
extern const QString kMsgAmountUnreachable;

// Scales the scope of estimate misNo by `rate` (from CalcScaleRate, usually
// on another estimate holding the same rows), puts the remainder into the
// adjustment line and brings the item totals and the header up to date, in
// one transaction of the work tables. When an adjustment line takes part
// and the total still misses the target, everything is undone and the
// answer is Unreachable (the run owns its transaction: it must not run
// inside a caller's, whose rows it could not undo). ctx is the estimate's context (header values and
// settings); the data module's TblKen, TblKbn, TblMei and TblMei4 are left
// closed.
AmountOutcome ApplyAmountSetting(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo,
                                 const AmountRequest& request, const ScaleRate& rate,
                                 AdjustmentLine& adjustment);

}  // namespace nm
