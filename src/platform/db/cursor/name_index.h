// Lookup of field names without regard to case, without allocating: the
// system's routines ask FieldByName("fKin") for every field of every row, so
// the lookup must cost next to nothing. ASCII names (all of the system's)
// take a fast path; other names fold with Unicode case folding.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace nm::db::detail {

class NameIndex {
public:
    void build(const std::vector<QString>& names);
    void clear() { build({}); }
    // Position of the name in the list given to build(), -1 when absent.
    int find(QStringView name) const;
    int find(const char* utf8Name) const;
    int size() const { return static_cast<int>(names_.size()); }

private:
    template <typename Chars>
    int lookup(const Chars& chars, qsizetype length) const;

    std::vector<QString> names_;
    std::vector<int> slots_;  // open addressing, -1 empty; size a power of two
};

}  // namespace nm::db::detail
