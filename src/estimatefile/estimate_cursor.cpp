// Own cursors on the estimate's rows of a work table.
#include "estimatefile/estimate_cursor.h"

namespace nm::nm8 {

// A pending edit is posted first so the new cursor sees it. SameIndex copies the caller's index
// only when it begins with fMisNo, because the single-value range keys on the first index field;
// any other index falls back to the primary key. PrimaryKey never sets an index.
std::unique_ptr<db::Table> openEstimateCursor(db::Table& source, const QString& key, CursorOrder order) {
    if (source.State() == db::DataSetState::Edit || source.State() == db::DataSetState::Insert)
        source.Post();
    auto cursor = std::make_unique<db::Table>(source.GetDatabase(), source.TableName());
    cursor->Open();
    if (order == CursorOrder::SameIndex && source.Active() && !source.IndexName().isEmpty()) {
        cursor->SetIndexName(source.IndexName());
        if (!cursor->IndexFieldNames().startsWith(QLatin1String("fMisNo;"), Qt::CaseInsensitive))
            cursor->SetIndexName(QString());
    }
    cursor->SetRange({key}, {key});
    return cursor;
}

}  // namespace nm::nm8
