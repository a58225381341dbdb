// The construction-item tree of an estimate, without widgets.
//
// Items (M10KBN.DB) form a tree under the root item 0. The tree that the
// estimate window shows, the print order fPrtCD and the output flag fFLG all
// follow the calling lines: a line of an item whose code fHinCD is 1 to 999
// calls the item of that number, and the children of an item are the items
// its lines call, in line order. The parent column fOKouNo is kept for the
// flags.
//
// Every walk is guarded: an item that calls itself or an item above it is a
// damaged estimate (KouTreeDamaged), and an item called from several lines is
// walked below the first of them only, so a hostile file can neither loop
// nor blow up the walk.
#pragma once

#include "app/calc/estimate_tables.h"

#include <QString>
#include <map>
#include <set>
#include <vector>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

// The node text of a calling line: its code padded on the right with blanks
// to three characters, then, when the name is not null, a blank and the
// name ("5   屋根工事", "123 外構", "5  " for a call without a name).
QString itemNodeText(const QString& hinCD, const QString& mei, bool meiIsNull);

// The item number a node text begins with: its first three characters with
// blanks trimmed; -1 when they are not a number.
int itemNumberOfNodeText(const QString& text);

// One calling line of an item.
struct CallLine {
    int gyoNo = 0;
    int code = 0;      // the called item, 1 to 999
    QString hinCD;     // as stored
    QString mei;
    bool meiIsNull = true;
};

// The calling lines of every item of an estimate, by item, in line order.
using CallLines = std::map<int, std::vector<CallLine>>;

// Reads the calling lines of estimate misNo from a line table on its
// primary index (opened when closed, and closed again then). A line whose
// code is not a whole number 1 to 999 calls nothing.
CallLines readCallLines(db::Table& lines, const QString& misNo);

// The items of estimate misNo whose breakdown print flag fPrtFlg is 1.
std::set<int> readNoPrintItems(db::Table& items, const QString& misNo);

// A node of the shown tree.
struct ItemNode {
    int kouNo = 0;
    QString text;
    bool noPrint = false;  // fPrtFlg 1: image 52
    std::vector<ItemNode> children;
};

// The children of item `kouNo` and their sub-trees, as SetViewMod2 adds
// them. Raises KouTreeDamaged when an item calls itself or an item above it.
std::vector<ItemNode> buildItemTree(const CallLines& calls, const std::set<int>& noPrint,
                                    int kouNo = 0);

// Item `kouNo` and its descendants in depth-first order of the calling
// lines, item first. Raises KouTreeDamaged on a cycle.
std::vector<int> itemsInPrintOrder(const CallLines& calls, int kouNo);

// ---- Data-module routines on the work tables. Each runs in one
// transaction and leaves the data module's M10KBN and M9MEISAI tables
// closed.

// Numbers item kouNo and its descendants in print order into fPrtCD,
// counting `no` up (also for an item that has no row).
void SetKbnIndex(TFrmDbm& dbm, const QString& misNo, int kouNo, int& no);

// fFLG := flg on every descendant of item `parent` by the parent column
// fOKouNo (not on `parent` itself).
void SetKouFlg(const EstimateTables& tables, const QString& misNo, int parent, int flg);

// fPrtFlg := flg on every descendant of `parent` other than the root;
// answers the items changed, for their node images.
std::vector<int> SetKouPrtFlg(TFrmDbm& dbm, const QString& misNo, int parent, int flg);

// Recomputes fFLG for the whole estimate: an item below the first level is
// switched off when an ancestor below the root is switched off. Nothing
// when the estimate has no root item.
void SetKouFlgAll(TFrmDbm& dbm, const QString& misNo);

// True when item `kouNo` or one of its ancestors below the root has fFLG 0.
bool SetKouFlgAllSub(TFrmDbm& dbm, const QString& misNo, int kouNo);

}  // namespace nm
