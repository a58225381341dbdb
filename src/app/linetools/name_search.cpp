// The item name search; see name_search.h.
#include "app/linetools/name_search.h"

#include "app/calc/calc_support.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <map>
#include <set>
#include <vector>

namespace nm {

namespace {

// One line of M9MEISAI.DB as the search sees it: its line number fGyoNo, its code as LineCode
// reads it from fHinCD, and its name fMei.
struct SearchLine {
    int gyoNo = 0;
    int code = 0;
    QString name;
};

using ItemLinesMap = std::map<int, std::vector<SearchLine>>;

// Groups the estimate's lines by item fKouNo. With onlyItem set, only that item's key range is
// read. The lines of each item stay in cursor order, which searchItem and walkOrder both take as
// line order.
ItemLinesMap readLines(db::Database& db, const QString& misNo, std::optional<int> onlyItem) {
    db::Table t(db, QStringLiteral("M9MEISAI.DB"));
    t.Open();
    if (onlyItem)
        t.SetRange({misNo, *onlyItem}, {misNo, *onlyItem});
    else
        t.SetRange({misNo}, {misNo});
    ItemLinesMap items;
    for (t.First(); !t.Eof(); t.Next())
        items[Int(t, "fKouNo")].push_back({Int(t, "fGyoNo"), LineCode(Fld(t, "fHinCD")), Fld(t, "fMei").AsString()});
    return items;
}

// One line of the walk order and the last place of the lines below it.
struct Step {
    int kouNo;
    const SearchLine* line;
    // This is the index of the last step below this line. It starts as the line's own index and
    // moves only when a child item of this line is walked.
    size_t subtreeEnd;
};

// The lines of the estimate depth first from the root item 0.
std::vector<Step> walkOrder(const ItemLinesMap& items) {
    std::vector<Step> order;
    // Item 0 counts as walked from the start, so no line can re-enter the root. Every other item
    // enters the set at its first call, so a later call of it, or a call in a circle, is not
    // followed.
    std::set<int> walked{0};
    // An explicit stack: a deep chain of items must not exhaust the call stack.
    struct Frame {
        int kouNo;
        const std::vector<SearchLine>* lines;
        size_t next;
        size_t caller;  // index in order of the call line, or SIZE_MAX
    };
    std::vector<Frame> stack;
    auto push = [&](int kouNo, size_t caller) {
        const auto it = items.find(kouNo);
        // An item that is called but has no lines gets this empty list. Its frame pops on the next
        // turn and leaves the call line's subtreeEnd at its own index.
        static const std::vector<SearchLine> none;
        stack.push_back({kouNo, it == items.end() ? &none : &it->second, 0, caller});
    };
    push(0, SIZE_MAX);
    while (!stack.empty()) {
        // The reference is taken anew on each turn because push can reallocate the stack. A
        // reference kept from an earlier turn could then dangle.
        Frame& f = stack.back();
        if (f.next == f.lines->size()) {
            // The item's lines are all placed, so the last placed index ends the call line's
            // subtree. For example, a call line at 3 whose child lines take 4 to 6 gets subtreeEnd
            // 6.
            if (f.caller != SIZE_MAX) order[f.caller].subtreeEnd = order.size() - 1;
            stack.pop_back();
            continue;
        }
        const SearchLine& line = (*f.lines)[f.next++];
        const int kouNo = f.kouNo;
        order.push_back({kouNo, &line, order.size()});
        // The child frame goes on top, so its lines follow the call line directly. The caller's
        // next line comes after the child frame pops.
        if (IsCallCode(line.code) && walked.insert(line.code).second) push(line.code, order.size() - 1);
    }
    return order;
}

std::optional<LinePlace> searchItem(const std::vector<SearchLine>& lines, int kouNo, const NameSearch& s,
                                    int fromGyo, bool pastFrom) {
    // The loop keeps the last index whose line number is fromGyo. When no line has it, there is no
    // search.
    long i = -1;
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].gyoNo == fromGyo) i = long(k);
    if (i < 0) return std::nullopt;
    const long step = s.forward ? 1 : -1;
    // With pastFrom, the start line was found before, so it is skipped.
    if (pastFrom) i += step;
    for (; i >= 0 && i < long(lines.size()); i += step)
        if (NameMatches(lines[size_t(i)].name, s.text, s.matchCase)) return LinePlace{kouNo, lines[size_t(i)].gyoNo};
    return std::nullopt;
}

}  // namespace

bool NameMatches(const QString& name, const QString& text, bool matchCase) {
    if (text.isEmpty()) return false;
    if (matchCase) return name.contains(text);
    return name.toUpper().contains(text.toUpper());
}

std::optional<LinePlace> FindLineByName(db::Database& db, const QString& misNo, const NameSearch& search,
                                        LinePlace from, bool pastFrom) {
    // An empty text returns before any table is read.
    if (search.text.isEmpty()) return std::nullopt;
    if (search.scope == SearchScope::ShownItem) {
        const ItemLinesMap items = readLines(db, misNo, from.kouNo);
        const auto it = items.find(from.kouNo);
        if (it == items.end()) return std::nullopt;
        return searchItem(it->second, from.kouNo, search, from.gyoNo, pastFrom);
    }
    const ItemLinesMap items = readLines(db, misNo, std::nullopt);
    const std::vector<Step> order = walkOrder(items);
    long start = -1;
    for (size_t k = 0; k < order.size(); ++k)
        if (order[k].kouNo == from.kouNo && order[k].line->gyoNo == from.gyoNo) start = long(k);
    // Here `from` is not in the walk. That holds for an item no walked line calls, or for a line
    // missing from its item.
    if (start < 0) {
        // A line outside the tree (an item no line calls): its own item.
        const auto it = items.find(from.kouNo);
        if (it == items.end()) return std::nullopt;
        return searchItem(it->second, from.kouNo, search, from.gyoNo, pastFrom);
    }
    long i = start;
    if (search.forward)
        i = pastFrom ? start + 1 : start;
    else
        i = pastFrom ? start - 1 : long(order[size_t(start)].subtreeEnd);
    const long step = search.forward ? 1 : -1;
    for (; i >= 0 && i < long(order.size()); i += step) {
        const Step& st = order[size_t(i)];
        if (NameMatches(st.line->name, search.text, search.matchCase)) return LinePlace{st.kouNo, st.line->gyoNo};
    }
    return std::nullopt;
}

}  // namespace nm
