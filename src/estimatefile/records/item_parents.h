// The construction items of a file being read, by number with their
// parents, checked as the older formats and the partner formats read them:
// item numbers 0 to 999, each once, parents 0 to 999 or the detached mark
// 1000, and every chain of parents ending at the root, at a detached mark
// or at an item the file does not hold (a chain that comes back to itself
// would make the tree endless).
#pragma once

#include <map>

namespace nm {

class ItemParents {
public:
    static constexpr int kLargestItem = 999;
    static constexpr int kDetachedParent = 1000;  // the parent of an item taken out of the tree

    // False when the numbers are out of range or the item was met before.
    bool add(int item, int parent) {
        if (item < 0 || item > kLargestItem || parent < 0 || parent > kDetachedParent) return false;
        return parents_.emplace(item, parent).second;
    }

    // False when a chain of parents comes back to itself.
    bool chainsEnd() const {
        for (const auto& entry : parents_) {
            int at = entry.first;
            for (size_t steps = 0; at != 0; ++steps) {
                const auto it = parents_.find(at);
                if (it == parents_.end()) break;
                if (steps > parents_.size()) return false;
                at = it->second;
            }
        }
        return true;
    }

private:
    std::map<int, int> parents_;
};

}  // namespace nm
