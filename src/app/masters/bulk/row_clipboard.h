// Cut and copy of item rows: the rows go to the row clipboard (temphin.dat)
// in the order given; a cut also records them for Undo and deletes them with
// the set rules of a deleted item, in one transaction. A copy starts empty
// undo files, so an Undo after it changes nothing.
#pragma once

#include <QString>
#include <vector>

namespace nm {

class TFrmDbm;

void CopyItemRows(TFrmDbm& dbm, const QString& workFolder, const std::vector<int>& codes);
void CutItemRows(TFrmDbm& dbm, const QString& workFolder, const std::vector<int>& codes);

// The question before selected rows are deleted (which cuts them).
inline const QString kDeleteRowsQuestion = QStringLiteral("明細を削除しますか？");

}  // namespace nm
