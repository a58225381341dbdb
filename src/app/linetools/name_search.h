// Finding the next or previous detail line whose name contains a text
// (品名検索), among the lines of one construction item or through the whole
// estimate in the order of its construction-item tree.
//
// The whole estimate runs depth first along the lines: within an item the
// lines follow in line order, and a line that calls a child item (code 1 to
// 999) is followed by the child's lines before the line after it; backward
// is the exact reverse. An item is walked below the first line that calls it
// only, and never below itself, so an estimate whose items call each other
// in a circle is searched to its end. Neither direction wraps around.
#pragma once

#include <QString>
#include <optional>

namespace nm {

namespace db {
class Database;
}

struct LinePlace {
    int kouNo = 0;
    int gyoNo = 0;
    bool operator==(const LinePlace&) const = default;
};

enum class SearchScope { ShownItem = 0, WholeEstimate = 1 };

struct NameSearch {
    QString text;
    bool matchCase = false;
    SearchScope scope = SearchScope::ShownItem;
    bool forward = true;
};

// True when the name contains the text: exactly with matchCase, else both
// upper-cased. An empty text matches no name.
bool NameMatches(const QString& name, const QString& text, bool matchCase);

// The first matching line from `from` on in the direction of the search.
// The line `from` itself is tested first unless `pastFrom` (an earlier
// search found it): then the search goes on next to it (forward into the
// item it calls, backward with the line before it and what that line
// calls). nullopt when the scope holds no further match.
std::optional<LinePlace> FindLineByName(db::Database& db, const QString& misNo, const NameSearch& search,
                                        LinePlace from, bool pastFrom);

}  // namespace nm
