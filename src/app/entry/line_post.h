// The table work of posting a detail line: completing the record before it
// is stored, keeping the construction items in step with call lines,
// numbering a new line into its item, recalculating the item and its
// ancestors, and the heading line of a newly called child item.
//
// The estimate window runs these from its line table's post handlers; the
// messages, the tree and the grid are the window's.
#pragma once

#include <QString>

namespace nm {

class TFrmDbm;
struct EstimateContext;

namespace db {
class Table;
}

// Completes the current record of `line` before it is stored: its estimate
// key and item, NULL numbers and numeric texts as 0, fSHin from the code.
void CompleteLineForPost(db::Table& line, const QString& misNo, int kouNo);

// True when anything was typed into the current record of `line` that a
// user would miss if the line went: its name, item number, unit, remarks,
// quantities, prices or amount.
bool LineHasEntries(db::Table& line);

// The code stored for line gyoNo of item kouNo before the edit; 0 when the
// line is not stored yet or its code is empty.
int StoredLineCode(TFrmDbm& dbm, const QString& misNo, int kouNo, int gyoNo);

// What FollowCallCode changed.
struct CallCodeChange {
    bool treeChanged = false;  // a called item was detached (or did not exist): rebuild the tree
    int flagItem = -1;         // the item whose descendants take `flag` (SetKouFlg); -1 none
    int flag = 0;
};

// A line of item kouNo changed its code from oldCode to newCode: a called
// item that is no longer called is detached (fFLG 0, parent 1000), a newly
// called existing one attached under kouNo, a new one created under kouNo.
// The linked flag of the descendants of the last item attached or detached
// is the caller's to follow (flagItem, flag).
CallCodeChange FollowCallCode(TFrmDbm& dbm, const QString& misNo, int kouNo, int oldCode, int newCode);

// A new line was stored with number 0 in item kouNo, to take number
// insGyoNo: the ranges of the item's subtotal and tax lines shift, the lines
// from insGyoNo on move down by one and the new line takes insGyoNo.
// Answers the new line's number.
int NumberNewLine(TFrmDbm& dbm, const QString& misNo, int kouNo, int insGyoNo);

// Recalculates item kouNo after line gyoNo was posted: its formula lines,
// its subtotal and tax lines, then its totals up to the header.
void RecalcItemAfterPost(TFrmDbm& dbm, EstimateContext& ctx, const QString& misNo, int kouNo, int gyoNo);

// The heading line of child item `child` called by a line named `name`, by
// the settings' fKouRen (0 linked names, 1 heading only when missing,
// 2 nothing): a missing line 1 is created as a heading with that name; an
// existing heading line 1 takes the name while the names are linked.
// Answers false when fKouRen is 2 (nothing was looked at).
bool FollowChildHeading(TFrmDbm& dbm, const QString& misNo, int child, const QString& name);

}  // namespace nm
