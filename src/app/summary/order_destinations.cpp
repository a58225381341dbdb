// The choices of the order-destination combo; see order_destinations.h.
#include "app/summary/order_destinations.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"

#include <set>

namespace nm {

namespace {

// Collects each distinct non-null fHatCD among the lines in misNo's range, on the table's default
// index (empty index name). The closer is set up before the reopen, so the lines table is closed
// again on return and when a read raises.
std::set<int> usedCodes(db::Table& lines, const QString& misNo) {
    CloseOnIndexOnExit closer(lines, QString());
    ReopenOnIndex(lines, QString());
    lines.SetRange({misNo}, {misNo});
    std::set<int> used;
    for (; !lines.Eof(); lines.Next()) {
        const db::Field& hatCD = lines.FieldByName("fHatCD");
        if (!hatCD.IsNull()) used.insert(hatCD.AsInteger());
    }
    return used;
}

}  // namespace

// The codes sit in a set, so a destination is listed once however many lines use it. The master is
// walked in table order, so the combo follows the master, not the codes.
std::vector<HatChoice> HatComboItems(TFrmDbm& dbm, const QString& misNo) {
    std::vector<HatChoice> items{{0, QStringLiteral("指定無し")}};
    const std::set<int> used = usedCodes(dbm.TblMei, misNo);
    db::Table& hat = dbm.TblHat;
    const bool wasOpen = hat.Active();
    if (!wasOpen) hat.Open();
    // When the master was already open the closer holds nullptr and closes nothing.
    CloseOnExit closer{wasOpen ? nullptr : &hat};
    for (hat.First(); !hat.Eof(); hat.Next()) {
        if (hat.FieldByName("fCD").IsNull()) continue;
        const int code = Int(hat, "fCD");
        if (used.count(code))
            items.push_back({code, QString::number(code) + QLatin1Char(' ') + hat.FieldByName("fMei").AsString()});
    }
    return items;
}

}  // namespace nm
