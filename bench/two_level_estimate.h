// The large estimate of the estimate-window benchmarks: 300 construction
// items on two levels (the root page calls 30 items, each of which calls
// nine more) and plain lines of 500 material codes dealt out to the items in
// turn until the estimate has the lines asked for.
#pragma once

#include "estimate_fixture.h"

namespace nm::bench {

inline constexpr int kFirstLevel = 30;
inline constexpr int kPerItem = 9;  // 30 + 30 x 9 = 300 items
static_assert(kFirstLevel * (kPerItem + 1) == kItems);

// The items and lines of estimate `key` into the open tables kbn and mei
// (the root item row is written unless it exists); lines carry a unit
// ("式" for a call line, "m" else) when `withUnits`. Answers the first
// item of the second level.
inline int writeTwoLevelLines(db::Table& kbn, db::Table& mei, const QString& key, int lines, bool withUnits) {
    std::vector<int> parent(kItems + 1, 0);
    for (int top = 1; top <= kItems; top += kPerItem + 1)
        for (int j = 1; j <= kPerItem; ++j) parent[size_t(top + j)] = top;
    appendItems(kbn, key, parent);

    const std::vector<std::vector<int>> calls = childrenOf(parent);
    std::vector<int> gyo(calls.size(), 0);
    int written = 0;
    auto line = [&](int kouNo, const QString& code, const QString& name) {
        Values row = {{"fMisNo", key}, {"fKouNo", kouNo}, {"fGyoNo", ++gyo[size_t(kouNo)]}, {"fHinCD", code},
                      {"fMei", name}, {"fGyoKu", 0}, {"fMSu", "1"}, {"fGSu", "1"}, {"fMTan", "100"},
                      {"fMGen", "80"}, {"fKin", "100"}, {"fGen", 80.0}};
        if (withUnits) row.push_back({"fTani", code.toInt() < 1000 ? "式" : "m"});
        append(mei, row);
        ++written;
    };
    for (size_t k = 0; k < calls.size(); ++k)
        for (int c : calls[k]) line(int(k), QString::number(c), QStringLiteral("項目%1").arg(c));
    for (int n = 0; written < lines; ++n)
        line(1 + n % kItems, QString::number(1001 + n % 500), QStringLiteral("材料%1").arg(n));
    return calls[1].front();
}

}  // namespace nm::bench
