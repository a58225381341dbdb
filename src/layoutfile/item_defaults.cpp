// Default number options by print item number.
#include "layoutfile/item_defaults.h"

#include <initializer_list>
#include <utility>

namespace nm {

namespace {

bool InRanges(int item, std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [from, to] : ranges)
        if (item >= from && item <= to) return true;
    return false;
}

}  // namespace

bool DefaultShowKanma(int item) {
    return item == 27 || item == 29 || item == 30 || item == 33 || item == 34 || item == 69 ||
           item == 71 || item == 74 || item == 75 || item == 77 || item == 141 ||
           InRanges(item, {{11, 14}, {44, 48}, {51, 65}, {79, 97}, {103, 126}});
}

bool DefaultShowYen(int item) {
    return item == 44 || InRanges(item, {{11, 14}, {53, 65}});
}

}  // namespace nm
