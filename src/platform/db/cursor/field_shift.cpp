// Cursor::shiftField: moving a whole-number field of the rows in scope by a
// step (see Table::ShiftField).
#include "platform/db/cursor/cursor.h"

#include "platform/errors.h"

#include <sqlite3.h>

namespace nm::db::detail {

void Cursor::shiftField(int field, int from, int by) {
    checkActive();
    checkBrowseMode();
    const FieldType type = schema_->field(field).type;
    if (type != FieldType::Short && type != FieldType::Long)
        throw nm::Error(QStringLiteral("テーブル %1 のフィールド %2 は整数ではありません。")
                            .arg(tableName(), schema_->field(field).name));
    if (by == 0) return;
    const QByteArray& column = schema_->column(field);
    // The rows that move, the farthest in the direction of the move first.
    SqlText q;
    q.add("SELECT rowid FROM data WHERE (");
    if (scoped()) q.append(rangeSql_);
    else q.add("1");
    q.add(") AND " + column + ">=").bind(from);
    q.add(" ORDER BY " + column + (by > 0 ? " DESC" : " ASC"));
    std::vector<qint64> moving;
    {
        Statement s(*file_->conn, q.sql, file_->readLead());
        s.bindAll(q.binds);
        while (s.step()) moving.push_back(sqlite3_column_int64(s.get(), 0));
    }

    Field& f = *fields_[static_cast<size_t>(field)];
    if (table_.BeforePost || table_.AfterPost || f.OnValidate) {
        // The events run for each row as its own post.
        for (qint64 rowid : moving) {
            gotoBookmark(Bookmark{rowid});
            edit();
            f.SetAsInteger(f.AsInteger() + by);
            post();
        }
        firstPending_ = true;
        return;
    }

    if (!moving.empty()) {
        db_.beforeWrite(*file_);
        Connection& conn = *file_->conn;
        conn.exec("SAVEPOINT nm_shift", file_->writeLead());
        try {
            Statement s(conn, "UPDATE data SET " + column + "=" + column + "+? WHERE rowid=?", file_->writeLead());
            for (qint64 rowid : moving) {
                sqlite3_bind_int64(s.get(), 1, by);
                sqlite3_bind_int64(s.get(), 2, rowid);
                const int rc = s.run();
                sqlite3_reset(s.get());
                if (rc != SQLITE_DONE) failWrite(rc);
            }
        } catch (...) {
            sqlite3_exec(conn.handle(), "ROLLBACK TO nm_shift; RELEASE nm_shift", nullptr, nullptr, nullptr);
            throw;
        }
        try {
            conn.exec("RELEASE nm_shift", file_->writeLead());
        } catch (...) {
            file_->bumpAll();  // the commit failed: nobody may trust what it knew
            throw;
        }
        // As single posts would tell them: readers of the file learn just
        // these rows, and that only this field of them moved.
        for (qint64 rowid : moving) file_->bumpShift(rowid, field, by);
    }
    // On the first row of the range, read when the cursor is next asked
    // (as after SetRange): a caller that looks a key up next reads no page.
    firstPending_ = true;
}

}  // namespace nm::db::detail
