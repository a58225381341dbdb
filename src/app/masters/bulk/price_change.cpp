// Bulk price and rate changes; see price_change.h.
#include "app/masters/bulk/price_change.h"

#include "app/data_module.h"
#include "app/masters/bulk/item_transaction.h"
#include "app/masters/bulk/item_undo.h"
#include "app/masters/item_set_rules.h"
#include "common/rounding.h"
#include "platform/db/table.h"
#include "platform/errors.h"

#include <cmath>

namespace nm {

// Index 0 stands for one decimal and index 1 for whole numbers; from index 2 on, the index is one
// more than the number of zeros that RoundByKeta scales by.
const QStringList& PricePlaces() {
    static const QStringList places = {"小数点第一位", "整数値", "10", "100", "1,000", "10,000", "100,000",
                                       "1,000,000", "10,000,000"};
    return places;
}

const QStringList& RatePlaces() {
    static const QStringList places = {"0.0001", "0.001", "0.01", "0.1", "整数値"};
    return places;
}

// Index 0 and below round at one decimal, and index 1 rounds to a whole number; a higher index
// rounds to a multiple of 10^(place-1). For example, 1234 at index 3 (scale 100) becomes 12.34,
// which rounds to 12 by mode 1 and gives 1200.
double RoundByKeta(double value, int place, int mode) {
    if (value == 0) return 0;
    if (place <= 0) return HasuCalc(mode, 1, ToCurrency(value));
    if (place == 1) return HasuCalc(mode, 0, ToCurrency(value));
    const double scale = std::pow(10.0, place - 1);
    // A value not above the scale, including any negative value, is rounded at one decimal rather
    // than shrunk to zero.
    if (value <= scale) return HasuCalc(mode, 1, ToCurrency(value));
    return HasuCalc(mode, 0, ToCurrency(value / scale)) * scale;
}

// Index 0 (four decimals) scales by 10000 and rounds to a whole number; indexes 1 to 4 round at
// 4-place decimals, so index 4 gives a whole number.
double RoundRateByKeta(double value, int place, int mode) {
    if (place <= 0) return HasuCalc(mode, 0, ToCurrency(value * 10000)) / 10000;
    return HasuCalc(mode, 4 - place, ToCurrency(value));
}

// The text is checked trimmed, so " 15 " is accepted, while "12.5" and "abc" are refused; the
// message quotes the text as typed.
std::optional<QString> CheckPercent(const QString& percent) {
    if (percent.trimmed().isEmpty()) return std::nullopt;
    bool ok = false;
    percent.trimmed().toInt(&ok);
    if (ok) return std::nullopt;
    return QStringLiteral("\r\n'%1' は整数ではありません").arg(percent);
}

void ChangeItemValues(TFrmDbm& dbm, const QString& workFolder, const std::vector<int>& codes,
                      const BulkChange& change) {
    // The refusal is raised before the transaction exists, so a bad percentage changes nothing.
    if (const auto refused = CheckPercent(change.percent)) throw Error(*refused);
    const bool empty = change.percent.trimmed().isEmpty();
    const double percent = empty ? 0 : change.percent.trimmed().toInt();
    ItemTransaction transaction(dbm);
    {
        db::Table items(dbm.DbHin, QStringLiteral("M9HINMEI.DB"));
        items.Open();
        ItemUndoRecorder undo(workFolder, items);
        db::Field& source = items.FieldByName(change.source);
        db::Field& target = items.FieldByName(change.target);
        ForEachItem(items, codes, [&] {
            // Recording before the edit keeps the row as it was, and Undo writes it back as an
            // existing row.
            undo.addRow(HinRecKind::RestoreExisting);
            const double base = source.AsFloat();
            double value = 0;
            if (!empty) {
                // For example, 110 percent of a base of 2000 gives 2200 before rounding.
                const double raw = percent * base / 100;
                value = change.rates ? RoundRateByKeta(raw, change.place, change.mode)
                                     : RoundByKeta(raw, change.place, change.mode);
            }
            items.Edit();
            target.SetAsFloat(value);
            PrepareItemPost(items);
            items.Post();
        });
        undo.commit();
    }
    // The table and the recorder are closed in the block above before the commit; an exception
    // earlier leaves the transaction uncommitted.
    transaction.Commit();
}

}  // namespace nm
