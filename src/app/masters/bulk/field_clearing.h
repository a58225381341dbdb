// "ﾃﾞｰﾀ削除": chosen fields of the items in a range of codes are cleared
// (texts and the picture emptied, numbers 0); each row is posted with the
// editor's rule, so it loses its automatic master colour.
#pragma once

#include "app/masters/bulk/range_check.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace nm {

class TFrmDbm;

// The check boxes of "削除項目": caption and field, in the dialog's order.
const std::vector<std::pair<QString, QString>>& FieldClearingBoxes();

// Clears `fields` in every item from range.start to range.end (a range
// that passed CheckCodeRange), recording each row for Undo; one transaction.
std::optional<RangeRefusal> ClearItemFields(TFrmDbm& dbm, const QString& workFolder, CodeRange range,
                                            const QStringList& fields);

}  // namespace nm
