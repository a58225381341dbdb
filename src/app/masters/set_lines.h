// The lines of one set in the set window "ｾｯﾄ品番登録": the check of a
// component code, the quantity mode, what a posted line stores, and the
// numbering of the lines 1..n when a line is inserted or deleted.
#pragma once

#include <QString>
#include <QStringList>

namespace nm {

class TFrmDbm;

namespace db {
class Table;
}

// The quantity modes (fKu1) as the pick list shows them.
const QStringList& QuantityModeTexts();  // "0 手入力", "1 ﾏｽﾀ数量"
// The mode stored for a typed text: "" 0, a pick list text its index,
// anything else the number typed (nullopt-like -1 when not a number).
int QuantityModeOf(const QString& text);

// The warning for a component code; empty when it is an item that is not a
// set item. `quantity` then receives the item's fHinSu1 (1 when empty).
QString CheckComponent(TFrmDbm& dbm, int code, double& quantity);

// Before a line is posted (a set item is current): foCD and foHinCD take
// fCD and fHinCD, mode 1 stores quantity 0, empty numbers become 0.
void PrepareSetLinePost(db::Table& line);

// After a line was posted with `component` (the component before the edit
// is `oldComponent`, 0 when none): the old component loses its mark when no
// set names it any more; the new one is marked "2".
void MarkComponents(TFrmDbm& dbm, int component, int oldComponent);

// A new line of set `setCode` was posted as line 0: the lines at or after
// `insertAt` move down by one and the new line becomes line `insertAt`.
void NumberInsertedLine(TFrmDbm& dbm, int setCode, int insertAt);

// A line was deleted at `deletedAt`: the lines after it move up by one.
void CloseUpLines(TFrmDbm& dbm, int setCode, int deletedAt);

// The quantity a line shows: in mode 1 the component's fHinSu1 (when the
// component exists), else the stored quantity; as "#,##0.###".
QString SetLineQuantityText(TFrmDbm& dbm, int mode, int component, double stored);

}  // namespace nm
