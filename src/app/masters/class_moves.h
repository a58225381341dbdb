// Class code changes and class deletion of the item master: a class's items
// move to another class with their set rows, or are deleted with the set
// rules applied to each. Each runs as one transaction of the item master.
#pragma once

#include <QString>

namespace nm {

class TFrmDbm;

// Moves every item of class `from` to class `to` (code mod 1000 kept): an
// item already holding the target code is deleted first; a set item's rows
// and a component's lines follow the new code.
void MoveClassItems(TFrmDbm& dbm, int from, int to);

// The question asked before a class is deleted.
QString DeleteClassQuestion(int classCode);

// Deletes every item of the class, each with the set rules of a deleted
// item, and then the class row; one transaction.
void DeleteClass(TFrmDbm& dbm, int classCode);

}  // namespace nm
