/*
 * Stores each page's bytes in the memo table under the estimate key. A row found by key and page
 * number is edited, and a page with no row gets a new one with both fields set. Each row is posted
 * before the next page, and pages absent from the map are left as they are.
 */
#include "estimatefile/records/memo_pages.h"

#include "estimatefile/estimate_cursor.h"
#include "platform/cp932.h"

namespace nm {

void replaceMemoPages(const std::map<int, QByteArray>& pages, const QString& key, db::Table& memoTable) {
    if (pages.empty()) return;
    auto memo = nm8::openEstimateCursor(memoTable, key, nm8::CursorOrder::PrimaryKey);
    for (const auto& [page, bytes] : pages) {
        if (memo->Locate(QStringLiteral("fMisNo;fPage"), {key, page})) {
            memo->Edit();
        } else {
            memo->Append();
            memo->FieldByName(QStringLiteral("fMisNo")).SetAsString(key);
            memo->FieldByName(QStringLiteral("fPage")).SetAsInteger(page);
        }
        // A character cut at the page's end is dropped.
        memo->FieldByName(QStringLiteral("fMemo")).SetAsString(cp932::decode(cp932::wholeCharacters(bytes)));
        memo->Post();
    }
}

}  // namespace nm
