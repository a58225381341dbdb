// "単価一括変更" (and its cost and list-price forms) and "歩掛１一括変更":
// a field of each chosen item becomes a percentage of another field,
// rounded at a significant place; recorded for Undo, one transaction.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace nm {

class TFrmDbm;

// The lists of significant places ("有効桁").
const QStringList& PricePlaces();  // "小数点第一位", "整数値", "10" ... "10,000,000"
const QStringList& RatePlaces();   // "0.0001", "0.001", "0.01", "0.1", "整数値"

// A price rounded at the place of PricePlaces() index `place` by rounding
// mode `mode` (1 四捨五入, 2 切り捨て, 3 切り上げ): at one decimal, to a
// whole number, or to a multiple of 10^n when the value exceeds 10^n (at
// one decimal otherwise). 0 stays 0.
double RoundByKeta(double value, int place, int mode);
// A labour rate rounded at the place of RatePlaces() index `place`.
double RoundRateByKeta(double value, int place, int mode);

struct BulkChange {
    QString source;   // field whose value is the base
    QString target;   // field that is set
    QString percent;  // typed percentage; empty sets the target to 0
    int place = 0;
    int mode = 1;
    bool rates = false;  // labour rates: RoundRateByKeta
};

// The refusal of a percentage that is not a whole number (checked before
// any row changes); nothing when it can be used.
std::optional<QString> CheckPercent(const QString& percent);

// Sets the target of every item of `codes`; each row is posted with the
// editor's rule (its automatic master colour cleared).
void ChangeItemValues(TFrmDbm& dbm, const QString& workFolder, const std::vector<int>& codes,
                      const BulkChange& change);

}  // namespace nm
