// The codes an item of the item master can have: class x 1000 + n, from
// class 1 to class 90.
#pragma once

namespace nm {

inline constexpr int kFirstItemCode = 1001;
inline constexpr int kLastItemCode = 90999;

}  // namespace nm
