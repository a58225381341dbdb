// "複写設定": the rows of the row clipboard are pasted at a destination
// code: one after another, or keeping the spacing of their own codes. A
// row lands on an existing item (whose checked fields it overwrites) or as a
// new item; a pasted set item brings the lines its own code had when the
// paste began, so pasting a set on itself or on the next set keeps them.
// One transaction with its undo files.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace nm {

class TFrmDbm;

// The check boxes of "複写項目": caption and field, in the dialog's order.
const std::vector<std::pair<QString, QString>>& PasteFieldBoxes();

// The warning for a destination code, empty when it can take rows.
QString CheckPasteDestination(TFrmDbm& dbm, int dest);

struct PastePlan {
    int count = 0;     // records on the clipboard
    int last = 0;      // the destination of the last record
    int classEnd = 0;  // the last code of the destination's class
    bool overflows() const { return last > classEnd; }
};
// Reads the clipboard's codes (the whole file checked first).
PastePlan PlanPaste(const QString& workFolder, int dest, bool keepSpacing);
// The question when the last destination lies beyond the class.
QString PasteOverflowQuestion(const PastePlan& plan);

// Pastes every record whose destination lies within the class, copying the
// fields of `fields` (of PasteFieldBoxes). The last code pasted.
int PasteItemRows(TFrmDbm& dbm, const QString& workFolder, int dest, const QStringList& fields, bool keepSpacing);

}  // namespace nm
