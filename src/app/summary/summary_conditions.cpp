// The construction-item choice of the summary conditions; see
// summary_conditions.h.
#include "app/summary/summary_conditions.h"

#include "app/calc/item_tree.h"
#include "app/data_module.h"
#include "platform/db/table.h"

#include <algorithm>

namespace nm {

namespace {

// Pre-order walk: each node goes out before its children, so a node's branch is the unbroken run
// of deeper nodes after it. Top items get depth 1 under the root's 0.
void addConditionNodes(const std::vector<ItemNode>& items, int depth, std::vector<ConditionNode>& out) {
    for (const ItemNode& item : items) {
        // The number as the caption begins with it, as the summary compares it.
        out.push_back({item.text.left(3).trimmed(), item.text, depth});
        addConditionNodes(item.children, depth + 1, out);
    }
}

}  // namespace

std::vector<ConditionNode> ReadConditionNodes(TFrmDbm& dbm, const QString& misNo) {
    QString name;
    {
        // The header is scoped so it closes before the lines are read. A missing key leaves the
        // name empty and the root caption "0  ".
        db::Table header(dbm.DbIni, QStringLiteral("M10KENMEI.DB"));
        header.Open();
        if (header.FindKey({misNo})) name = header.FieldByName("fKMei").AsString();
    }
    CallLines calls;
    {
        db::Table lines(dbm.DbIni, QStringLiteral("M9MEISAI.DB"));
        calls = readCallLines(lines, misNo);
    }
    std::vector<ConditionNode> nodes{{QStringLiteral("0"), QStringLiteral("0  ") + name, 0}};
    addConditionNodes(buildItemTree(calls, {}, 0), 1, nodes);
    return nodes;
}

std::vector<bool> ConditionMarks(const std::vector<ConditionNode>& nodes, const QStringList& stored) {
    // Everything starts chosen, and an empty stored list keeps it so, since empty means all items.
    std::vector<bool> marks(nodes.size(), true);
    if (stored.isEmpty()) return marks;
    // Matching is on exact text, so a stored number counts only in the same form the node holds.
    for (size_t i = 0; i < nodes.size(); ++i) marks[i] = stored.contains(nodes[i].number);
    return marks;
}

int BranchEnd(const std::vector<ConditionNode>& nodes, int i) {
    const int n = static_cast<int>(nodes.size());
    // An index out of range returns i itself, and MarkBranch then marks nothing.
    if (i < 0 || i >= n) return i;
    int end = i + 1;
    while (end < n && nodes[static_cast<size_t>(end)].depth > nodes[static_cast<size_t>(i)].depth) ++end;
    return end;
}

void MarkBranch(const std::vector<ConditionNode>& nodes, std::vector<bool>& marks, int i, bool chosen) {
    const int end = BranchEnd(nodes, i);
    for (int k = std::max(i, 0); k < end; ++k) marks[static_cast<size_t>(k)] = chosen;
}

QString ChosenCountText(const std::vector<bool>& marks) {
    const auto chosen = std::count(marks.begin(), marks.end(), true);
    // Empty marks count 0 of 0 and also read "全工事項目".
    if (chosen == static_cast<long>(marks.size())) return QStringLiteral("全工事項目");
    return QString::number(chosen) + QStringLiteral(" 件");
}

QStringList ChosenItems(const std::vector<ConditionNode>& nodes, const std::vector<bool>& marks) {
    QStringList items;
    for (size_t i = 0; i < nodes.size() && i < marks.size(); ++i)
        if (marks[i]) items << nodes[i].number;
    // All chosen collapses to the empty list, the stored form of "all". Marks shorter than nodes
    // never collapse.
    if (items.size() == static_cast<int>(nodes.size())) items.clear();
    return items;
}

}  // namespace nm
