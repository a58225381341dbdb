// The construction-item choice of the material summary conditions
// (材料集計条件設定), without widgets: the items of an estimate as the
// conditions dialog lists them, their marks (chosen or left out) and the
// list ZaiKNos written back.
//
// The nodes are the estimate itself (item 0, "0  " + its name fKMei) and
// below it the items in the order of their calling lines, nested as they
// are called; a flat list in tree order, each node knowing its depth, so a
// node's branch is the run of deeper nodes after it.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace nm {

class TFrmDbm;

struct ConditionNode {
    QString number;  // the item number as ZaiKNos holds it ("0", "12")
    QString text;    // the caption
    int depth = 0;   // 0 the root
};

// The nodes of estimate misNo in tree order. Raises KouTreeDamaged on an
// item that calls itself or an item above it.
std::vector<ConditionNode> ReadConditionNodes(TFrmDbm& dbm, const QString& misNo);

// The marks as the dialog opens: every node chosen when `stored` is empty,
// otherwise exactly those whose number it holds.
std::vector<bool> ConditionMarks(const std::vector<ConditionNode>& nodes, const QStringList& stored);

// The index past the branch of node i (i itself and every node below it).
int BranchEnd(const std::vector<ConditionNode>& nodes, int i);

// Sets the mark of node i and of every node below it.
void MarkBranch(const std::vector<ConditionNode>& nodes, std::vector<bool>& marks, int i, bool chosen);

// The count label lSelCnt: "全工事項目" when every node is chosen, else the
// number chosen followed by " 件".
QString ChosenCountText(const std::vector<bool>& marks);

// ZaiKNos from the marks: the numbers of the chosen nodes in tree order,
// empty when every node is chosen (an empty list means all items).
QStringList ChosenItems(const std::vector<ConditionNode>& nodes, const std::vector<bool>& marks);

}  // namespace nm
