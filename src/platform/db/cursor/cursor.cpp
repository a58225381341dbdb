// The cursor behind Table (see cursor.h).
#include "platform/db/cursor/cursor.h"

#include "platform/db/sql/filter_sql.h"
#include "platform/errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace nm::db::detail {

namespace {

// Page sizes in rows: the first page read around a record, the page read while another cursor
// keeps writing, and the cap for a growing page. Each further page is four times the last: 16, 64,
// 256, 1024, then 1024 again.
constexpr int kFirstPage = 16;
constexpr int kResyncPage = 4;
constexpr int kMaxPage = 1024;
// The window holds at most this many rows when a page comes, of which this
// many behind the record (ahead of it, walking backwards) stay.
constexpr int kMaxWindow = 2048;
// With a window of 2048 rows, this keeps 512 rows on the far side of the walk.
constexpr int kKeptBehind = kMaxWindow / 4;

// Fields match by position, name, type and size. When they match, loadSchema keeps its Field
// objects for a newly loaded file.
bool sameFields(const TableDef& a, const TableDef& b) {
    if (a.fields.size() != b.fields.size()) return false;
    for (size_t i = 0; i < a.fields.size(); ++i)
        if (a.fields[i].name != b.fields[i].name || a.fields[i].type != b.fields[i].type ||
            a.fields[i].size != b.fields[i].size)
            return false;
    return true;
}

// Binds a stored cell as it is. Texts and blobs are bound in place: the row
// outlives the statement's run (Statement clears its bindings when its scope
// ends), so SQLite need not copy them.
void bindCell(sqlite3_stmt* stmt, int position, const Row& row, int field) {
    // An Unread cell is bound as NULL, just as a Null one is.
    const Cell c = row.cell(field);
    switch (c.kind) {
    case Cell::Null:
    case Cell::Unread: sqlite3_bind_null(stmt, position); break;
    case Cell::Int: sqlite3_bind_int64(stmt, position, c.i); break;
    case Cell::Real: sqlite3_bind_double(stmt, position, c.d); break;
    case Cell::Text:
        sqlite3_bind_text(stmt, position, row.bytes() + c.bytes.offset, c.bytes.length, SQLITE_STATIC);
        break;
    case Cell::Blob:
        sqlite3_bind_blob(stmt, position, row.bytes() + c.bytes.offset, c.bytes.length, SQLITE_STATIC);
        break;
    }
}

}  // namespace

Cursor::Cursor(Table& table, DatabaseImpl& db) : table_(table), db_(db) {}

// file_ is set only between open and close, so a cursor destroyed while open still releases its
// file.
Cursor::~Cursor() {
    if (file_) db_.release(*file_);
}

QString Cursor::tableName() const { return table_.TableName(); }

void Cursor::notActive() const {
    throw nm::Error(QStringLiteral("テーブル %1 は開いていません。").arg(tableName()));
}

// ---------------------------------------------------------------- set-up

void Cursor::loadSchema(const QString& fileName) {
    // updateFields_ is cleared on every load, so the next postEdit rebuilds its UPDATE text from
    // this schema's column names.
    TableFile& f = db_.acquire(fileName, false);
    updateFields_.clear();
    // When the fields are the same, the Field objects, the name cache and the generation all stay,
    // so Field pointers already handed out remain valid. Only the schema is swapped.
    if (schema_ && sameFields(schema_->def(), f.schema->def())) {
        schema_ = f.schema;
        return;
    }
    schema_ = f.schema;
    fieldStore_.clear();
    fields_.clear();
    // The name cache holds field indexes of the old set, so it starts empty.
    nameHits_ = {};
    lastNameHit_ = nextNameSlot_ = 0;
    // One count for every cursor of the program, so no field set ever gets
    // a number another one had.
    static std::atomic<quint64> generations{0};
    fieldsGeneration_ = ++generations;
    // Each schema field gets one Field, owned by fieldStore_ and listed in fields_ at that field's
    // index.
    for (int i = 0; i < schema_->fieldCount(); ++i) {
        fieldStore_.push_back(std::make_unique<Field>(*this, schema_->field(i), i));
        fields_.push_back(fieldStore_.back().get());
    }
}

const Schema& Cursor::schema(const QString& fileName) {
    // A closed cursor reloads the schema from fileName on every call. An open one keeps the schema
    // it opened with.
    if (!file_) loadSchema(fileName);
    return *schema_;
}

// Opening an open cursor does nothing. The schema is loaded before the file is acquired for use,
// and every step after acquire is undone by the handler if it raises.
void Cursor::open(const QString& fileName) {
    if (file_) return;
    loadSchema(fileName);
    TableFile& f = db_.acquire(fileName, true);
    try {
        file_ = &f;
        const int n = schema_->fieldCount();
        // There is one pending-change slot per field, and all start empty. used_ marks the fields
        // that narrow pages read, starting with the primary key fields.
        changes_.assign(static_cast<size_t>(n), std::nullopt);
        changed_.clear();
        used_.assign(static_cast<size_t>(n), 0);
        for (const KeyColumn& k : schema_->primary().columns) used_[static_cast<size_t>(k.field)] = 1;
        narrow_.clear();
        narrowList_.clear();
        insertRow_ = Row{};
        insertRow_.reset(n);
        // resolveIndex raises for an unknown index or field. It also marks the index fields as
        // used.
        resolveIndex();
        ranged_ = false;
        buildRangeSql();
        state_ = DataSetState::Browse;
        modified_ = false;
        if (db_.isDurable(f)) f.changedOutside();
        // Most callers set a range or look a key up next: the first record
        // alone, and the page behind it once a walk goes on.
        toEnd(false, 1);
    } catch (...) {
        // A failed open leaves the cursor closed and releases the file it acquired.
        file_ = nullptr;
        state_ = DataSetState::Inactive;
        db_.release(f);
        throw;
    }
}

// Pending changes are dropped, not posted. The window, position, range and end flags are all
// reset.
void Cursor::close() {
    if (!file_) return;
    state_ = DataSetState::Inactive;
    clearChanges();
    modified_ = false;
    win_.clear();
    spare_.clear();
    pos_ = -1;
    cur_ = Row{};
    hasCur_ = false;
    crack_ = false;
    ranged_ = false;
    rangeSql_ = {};
    eof_ = bof_ = true;
    firstPending_ = false;
    // file_ is cleared before release, so the cursor already counts as closed during it.
    TableFile* f = file_;
    file_ = nullptr;
    db_.release(*f);
}

// A field list picks the primary key when its columns begin with the listed fields, else the first
// secondary that does, else an ad hoc index. For fields [2,0], a primary key on [2,0,5] matches
// but a secondary on [0,2] does not. Without a field list, the index is looked up by name.
void Cursor::resolveIndex() {
    if (!indexFields_.isEmpty()) {
        std::vector<int> wanted;
        for (const QString& name : indexFields_) {
            int i = schema_->fieldIndex(name);
            if (i < 0)
                throw nm::Error(QStringLiteral("テーブル %1 にフィールド %2 がありません。")
                                    .arg(tableName(), name));
            wanted.push_back(i);
        }
        auto matches = [&](const IndexKey& k) {
            if (k.columns.size() < wanted.size()) return false;
            for (size_t i = 0; i < wanted.size(); ++i)
                if (k.columns[i].field != wanted[i]) return false;
            return true;
        };
        const IndexKey* found = matches(schema_->primary()) ? &schema_->primary() : nullptr;
        for (const IndexKey& k : schema_->secondaries())
            if (!found && matches(k)) found = &k;
        index_ = found ? *found : schema_->adHocIndex(wanted);
    } else {
        const IndexKey* k = schema_->findIndex(indexName_);
        if (!k)
            throw nm::Error(QStringLiteral("テーブル %1 に索引 %2 がありません。")
                                .arg(tableName(), indexName_));
        index_ = *k;
    }
    // keyHoldsPrimary_ holds only when a primary key exists and each of its columns appears in
    // this index with the same field and expression, ascending. Then a whole key names one row
    // unless it holds a NULL.
    keyHoldsPrimary_ = !schema_->primary().columns.empty();
    for (const KeyColumn& p : schema_->primary().columns)
        keyHoldsPrimary_ = keyHoldsPrimary_ &&
                           std::any_of(index_.columns.begin(), index_.columns.end(), [&](const KeyColumn& k) {
                               return k.field == p.field && k.expr == p.expr && !k.descending;
                           });
    // Both ORDER BY texts are built once per index, one for forward pages and one for backward
    // pages.
    orderForward_ = orderBy(index_.columns, false);
    orderBackward_ = orderBy(index_.columns, true);
    // Pages continue from their last row's key.
    for (const KeyColumn& k : index_.columns)
        if (static_cast<size_t>(k.field) < used_.size()) used_[static_cast<size_t>(k.field)] = 1;
}

void Cursor::setIndexName(const QString& name) { switchIndex(name, {}); }

void Cursor::setIndexFieldNames(const QString& fields) { switchIndex({}, splitFieldList(fields)); }

// Either an index name or a list of fields names the order; a name that
// does not resolve leaves the cursor on its old order.
void Cursor::switchIndex(const QString& name, const QStringList& fields) {
    // A pending edit is posted or cancelled first. If the new name or fields do not resolve, the
    // old ones are restored and resolved again, which restores index_, before the error goes on.
    if (file_) checkBrowseMode();
    const QString oldName = indexName_;
    const QStringList oldFields = indexFields_;
    indexName_ = name;
    indexFields_ = fields;
    if (!file_) return;
    try {
        resolveIndex();
    } catch (...) {
        indexName_ = oldName;
        indexFields_ = oldFields;
        resolveIndex();
        throw;
    }
    // The range belongs to the old index's key, so it is dropped. The cursor stays on its record
    // under the new order, or goes to the first row if it has no record.
    settle();
    ranged_ = false;
    buildRangeSql();
    if (hasCur_ && !crack_) landOn(cur_);
    else first();
}


// An open cursor lists only the index's own columns, by field name. A closed one returns the field
// list as it was set, which is empty when an index name was set instead.
QString Cursor::indexFieldNames() const {
    if (!schema_ || !file_) return indexFields_.join(';');
    QStringList names;
    for (int c = 0; c < index_.ownColumns; ++c)
        names.append(schema_->field(index_.columns[static_cast<size_t>(c)].field).name);
    return names.join(';');
}

// Fewer values than index columns make a partial key; more values raise. Each value is made
// canonical for its field and then turned into its stored form.
QVariantList Cursor::keyValues(const QVariantList& values, bool forSearch) const {
    if (values.size() > static_cast<qsizetype>(index_.columns.size()))
        throw nm::Error(QStringLiteral("テーブル %1 の索引のフィールドより多くの値が指定されました。")
                            .arg(tableName()));
    QVariantList out;
    for (int i = 0; i < values.size(); ++i) {
        const FieldDef& f = schema_->field(index_.columns[static_cast<size_t>(i)].field);
        out.append(toStored(toCanonical(values[i], f, !forSearch), f.type));
    }
    return out;
}

// The rows the cursor walks: its range and, when filtered, its filter.
void Cursor::buildRangeSql() {
    // rangePinned_ is the count commonPrefix gives for the start and end keys, the leading columns
    // the range holds at one value. The filter is wrapped in parentheses so an OR inside it stays
    // apart from the range's ANDs. A filter of only spaces is ignored.
    rangeSql_ = {};
    rangePinned_ = ranged_ ? commonPrefix(rangeStart_, rangeEnd_) : 0;
    if (ranged_) rangeCondition(rangeSql_, index_.columns, rangeStart_, rangeEnd_);
    if (filtered_ && !filter_.trimmed().isEmpty()) {
        SqlText f = filterCondition(filter_, *schema_, tableName());
        if (!rangeSql_.sql.isEmpty()) rangeSql_.add(" AND ");
        rangeSql_.add("(");
        rangeSql_.append(f);
        rangeSql_.add(")");
    }
}

// filterCondition may raise. If it does, the old filter and its SQL are restored before the error
// goes on. A new filter moves the cursor to the first row.
void Cursor::setFilter(const QString& filter, bool filtered) {
    if (file_) checkBrowseMode();
    const QString oldFilter = filter_;
    const bool oldFiltered = filtered_;
    filter_ = filter;
    filtered_ = filtered;
    if (!file_) return;
    try {
        buildRangeSql();
    } catch (...) {
        filter_ = oldFilter;
        filtered_ = oldFiltered;
        buildRangeSql();
        throw;
    }
    first();
}

// The range is set without reading anything. firstPending_ lets readPendingFirst read the first
// page when a row is first needed.
void Cursor::setRange(const QVariantList& start, const QVariantList& end) {
    checkActive();
    checkBrowseMode();
    rangeStart_ = keyValues(start, true);
    rangeEnd_ = keyValues(end, true);
    ranged_ = true;
    buildRangeSql();
    firstPending_ = true;
}

void Cursor::cancelRange() {
    checkActive();
    checkBrowseMode();
    settle();
    ranged_ = false;
    buildRangeSql();
    if (hasCur_ && !crack_) landOn(cur_);
    else first();
}

// ---------------------------------------------------------------- reading

SqlText Cursor::selectInScope(const QByteArray& columns) const { return inScope("SELECT " + columns); }

// Without a range or filter, the constant 1 keeps the WHERE valid, so callers can always append "
// AND ...".
SqlText Cursor::inScope(const QByteArray& verb) const {
    SqlText q;
    q.add(verb + " FROM data WHERE ");
    if (scoped()) q.append(rangeSql_);
    else q.add("1");
    return q;
}

// Returns false when every field is used, and the caller then reads the full select list. The
// column list, led by rowid, is rebuilt only when the set of used fields changes.
bool Cursor::updateNarrow() {
    const int n = schema_->fieldCount();
    std::vector<int> wanted;
    for (int i = 0; i < n; ++i)
        if (used_[static_cast<size_t>(i)]) wanted.push_back(i);
    if (static_cast<int>(wanted.size()) == n) return false;
    if (wanted != narrow_) {
        narrow_ = std::move(wanted);
        narrowList_ = "rowid";
        for (int i : narrow_) narrowList_ += ',' + schema_->column(i);
    }
    return true;
}

std::vector<Row> Cursor::query(const SqlText& where, bool backwards, int limit, bool narrow) {
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(std::min(limit, kMaxPage)));
    queryInto(rows, where, backwards, limit, narrow);
    return rows;
}

// Rows are appended to out, each taking a spare buffer when one is left. The LIMIT goes in as a
// bound value, so the SQL text stays the same for every page size and maps to one cached
// statement.
void Cursor::queryInto(std::vector<Row>& out, const SqlText& where, bool backwards, int limit, bool narrow) {
    narrow = narrow && updateNarrow();
    SqlText q = selectInScope(narrow ? narrowList_ : schema_->selectList());
    if (!where.sql.isEmpty()) {
        q.add(" AND ");
        q.append(where);
    }
    q.add(" ORDER BY " + (backwards ? orderBackward_ : orderForward_) + " LIMIT ").bind(limit);
    Statement s(*file_->conn, q.sql, file_->readLead());
    s.bindAll(q.binds);
    const int n = schema_->fieldCount();
    while (s.step()) {
        out.push_back(spareRow());
        if (narrow) readRowFields(s.get(), narrow_, n, out.back());
        else readRow(s.get(), true, n, out.back());
    }
}

// Returns one stored value per index column, in index order. pageAfterInto and standsOnKey compare
// keys in this form.
QVariantList Cursor::anchorKey(const Row& row) const {
    QVariantList key;
    for (const KeyColumn& c : index_.columns) {
        FieldType t = schema_->field(c.field).type;
        key.append(toStored(cellValue(row, c.field, t), t));
    }
    return key;
}

// g is the number of leading columns a group holds at the anchor's values. g == n is the group
// that shares the whole key and differs only in rowid.
bool Cursor::groupIsEmpty(const QVariantList& key, int g) const {
    const int n = static_cast<int>(index_.columns.size());
    if (g == n) {
        // No other row has the whole key when it holds the primary key
        // without a NULL (SQLite lets NULL keys repeat).
        if (!keyHoldsPrimary_) return false;
        return std::none_of(key.begin(), key.end(), [](const QVariant& v) { return v.isNull(); });
    }
    // A column the range holds at one value has nothing after that value.
    return g < rangePinned_ && sameStoredValue(key[g], rangeStart_[g]);
}

std::vector<Row> Cursor::pageAfter(const Row& anchor, int limit, bool backwards, bool narrow) {
    std::vector<Row> out;
    pageAfterInto(out, anchor, limit, backwards, narrow);
    return out;
}

// Example: for an index on (a,b) and an anchor with key (3,7) and rowid 40, walking forward, group
// 2 asks a=3 AND b=7 AND rowid>40, group 1 asks a=3 AND b after 7, and group 0 asks a after 3.
// Each query asks only for the rows still missing from limit. Returns the number of rows added.
int Cursor::pageAfterInto(std::vector<Row>& out, const Row& anchor, int limit, bool backwards, bool narrow) {
    // `anchor` may stand in `out`, which the reads below move.
    const QVariantList key = anchorKey(anchor);
    const qint64 anchorRowid = anchor.rowid;
    const int n = static_cast<int>(index_.columns.size());
    const size_t start = out.size();
    auto got = [&] { return static_cast<int>(out.size() - start); };
    // Rows with the same key and a later rowid first, then rows that differ
    // in the last key column, then in the one before, and so on: each group
    // is one index range, read in order. Groups that cannot hold a row are
    // not asked for.
    for (int g = n; g >= 0 && got() < limit; --g) {
        if (groupIsEmpty(key, g)) continue;
        SqlText w;
        for (int j = 0; j < g; ++j) {
            // A column the range holds at the anchor's value needs no second
            // condition: SQLite would test it again on every row.
            if (j < rangePinned_ && sameStoredValue(key[j], rangeStart_[j])) continue;
            keyCondition(w, index_.columns[static_cast<size_t>(j)], KeyOp::Equal, key[j]);
            w.add(" AND ");
        }
        if (g == n) w.add(backwards ? "rowid<" : "rowid>").bind(anchorRowid);
        else keyCondition(w, index_.columns[static_cast<size_t>(g)],
                          backwards ? KeyOp::Before : KeyOp::After, key[g]);
        // A condition written as the constant 0 can match no row, so that group is skipped without
        // a query.
        if (w.sql.endsWith(" AND 0") || w.sql == "0") continue;
        queryInto(out, w, backwards, limit - got(), narrow);
    }
    return got();
}

// readSql takes the rowid as the first parameter, so range parameters are bound from 2 on. With
// inRangeOnly false, a record outside the range or filter is still found.
std::optional<Row> Cursor::readRowid(qint64 rowid, bool inRangeOnly) {
    QByteArray sql = schema_->readSql();
    SqlText q;
    q.add(sql);
    if (inRangeOnly && scoped()) {
        q.add(" AND ");
        q.append(rangeSql_);
    }
    Statement s(*file_->conn, q.sql, file_->readLead());
    s.bind(1, rowid);
    s.bindAll(q.binds, 2);
    if (!s.step()) return std::nullopt;
    Row row;
    readRow(s.get(), true, schema_->fieldCount(), row);
    return row;
}

// Any rowid counts as in range when the cursor has no range or filter.
bool Cursor::inRange(qint64 rowid) {
    if (!scoped()) return true;
    SqlText q;
    q.add("SELECT 1 FROM data WHERE rowid=?1 AND ");
    q.append(rangeSql_);
    Statement s(*file_->conn, q.sql, file_->readLead());
    s.bind(1, rowid);
    s.bindAll(q.binds, 2);
    return s.step();
}

// ---------------------------------------------------------------- position

bool Cursor::stale() const {
    return file_->journal->generation() != seenGeneration_;
}

void Cursor::markSeen() { seenGeneration_ = file_->journal->generation(); }

// This makes a one-row window. Neither direction has been read yet, so both may hold more rows,
// and the page sizes start again at kFirstPage.
void Cursor::landOn(Row row) {
    firstPending_ = false;
    win_.clear();
    win_.push_back(std::move(row));
    pos_ = 0;
    cur_ = win_[0];
    hasCur_ = true;
    crack_ = false;
    moreBefore_ = moreAfter_ = true;
    pageAfter_ = pageBefore_ = kFirstPage;
    eof_ = bof_ = false;
    markSeen();
}

// cur_ keeps one NULL cell per field, so field reads on an empty cursor find cells.
void Cursor::landEmpty() {
    win_.clear();
    pos_ = -1;
    cur_ = Row{};
    cur_.reset(schema_->fieldCount());
    hasCur_ = false;
    crack_ = false;
    moreBefore_ = moreAfter_ = false;
    eof_ = bof_ = true;
    markSeen();
}

// A page that holds `page` rows means more may lie beyond it. Backward pages arrive in descending
// order. Reversing them keeps the window in forward order with the cursor on the row nearest the
// anchor: of 16 rows read backwards, the first one read ends at position 15.
void Cursor::takePage(std::vector<Row> rows, bool backward, bool moreBehind, int page) {
    (backward ? moreBefore_ : moreAfter_) = static_cast<int>(rows.size()) == page;
    (backward ? moreAfter_ : moreBefore_) = moreBehind;
    if (backward) std::reverse(rows.begin(), rows.end());
    win_ = std::move(rows);
    pos_ = backward ? static_cast<int>(win_.size()) - 1 : 0;
    cur_ = win_[static_cast<size_t>(pos_)];
    hasCur_ = true;
    crack_ = false;
}

// Lands on the rows after the anchor's key first, with the cursor on the nearest. If there are
// none, it takes the rows before the key, with nothing after. If there are none at all, the cursor
// is left empty.
void Cursor::landNear(const Row& anchor) {
    markSeen();
    std::vector<Row> rows = pageAfter(anchor, kFirstPage, false);
    if (!rows.empty()) {
        takePage(std::move(rows), false, true, kFirstPage);
    } else {
        rows = pageAfter(anchor, kFirstPage, true);
        if (rows.empty()) {
            landEmpty();
            return;
        }
        takePage(std::move(rows), true, false, kFirstPage);
    }
    pageAfter_ = pageBefore_ = kFirstPage;
    eof_ = bof_ = false;
}

// The window is dropped and the record is read again by rowid within the range. If it is gone or
// has left the range, crack_ is set, and the next step reads a page from where its key sorts.
void Cursor::syncIfStale() {
    if (!stale()) return;
    markSeen();
    win_.clear();
    pos_ = -1;
    moreBefore_ = moreAfter_ = true;
    if (!hasCur_ || crack_) return;
    // Stay on the record: read it again where it is now.
    if (std::optional<Row> row = readRowid(cur_.rowid, true)) {
        win_.push_back(std::move(*row));
        pos_ = 0;
        cur_ = win_[0];
        // Another cursor is writing: read ahead little until it stops.
        pageAfter_ = pageBefore_ = kResyncPage;
    } else {
        crack_ = true;
    }
}

void Cursor::checkBrowseMode() {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        if (modified_) post();
        else cancel();
    }
}

// Each call makes that direction's next page four times larger, up to kMaxPage. Example going
// forward: 2000 rows in the window plus a page of 1024 exceed 2048, so with the cursor at 1900 the
// first 1388 rows go and the cursor moves to 512. Forward pages are read straight into win_.
// Backward pages are read apart, reversed and put in front, which moves the cursor by their count.
bool Cursor::extend(bool backward) {
    bool& more = backward ? moreBefore_ : moreAfter_;
    int& page = backward ? pageBefore_ : pageAfter_;
    if (!more || win_.empty()) return false;
    const int limit = page;
    page = std::min(page * 4, kMaxPage);
    // A long walk keeps the window bounded: before a page comes, the rows far
    // behind the walk go, and their buffers take the page's rows.
    const int size = static_cast<int>(win_.size());
    if (size + limit > kMaxWindow) {
        if (!backward && pos_ > kKeptBehind) {
            const int drop = pos_ - kKeptBehind;
            dropRows(win_.begin(), win_.begin() + drop);
            pos_ -= drop;
            moreBefore_ = true;
        } else if (backward && size - 1 - pos_ > kKeptBehind) {
            dropRows(win_.begin() + pos_ + 1 + kKeptBehind, win_.end());
            moreAfter_ = true;
        }
    }
    // A walk past its first pages reads only the fields it has used.
    if (!backward) {
        const int got = pageAfterInto(win_, win_.back(), limit, false, true);
        more = got == limit;
        return got > 0;
    }
    std::vector<Row> rows = pageAfter(win_.front(), limit, true, true);
    more = static_cast<int>(rows.size()) == limit;
    if (rows.empty()) return false;
    std::reverse(rows.begin(), rows.end());
    pos_ += static_cast<int>(rows.size());
    win_.insert(win_.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    return true;
}

// Reuses a dropped row's buffers when any are kept; otherwise returns a new Row.
Row Cursor::spareRow() {
    if (spare_.empty()) return Row{};
    Row row = std::move(spare_.back());
    spare_.pop_back();
    return row;
}

// At most kMaxPage rows are kept for reuse, and only those for which ownsBuffer holds. The rest
// are freed with the erase.
void Cursor::dropRows(std::vector<Row>::iterator from, std::vector<Row>::iterator to) {
    for (auto it = from; it != to && spare_.size() < static_cast<size_t>(kMaxPage); ++it)
        if (it->ownsBuffer()) spare_.push_back(std::move(*it));
    win_.erase(from, to);
}

void Cursor::toEnd(bool last, int page) {
    checkActive();
    checkBrowseMode();
    readEnd(last, page);
}

void Cursor::readPendingFirst() const {
    // Reading the page changes only where the cursor stands, which the
    // caller sees as already decided by the range.
    const_cast<Cursor*>(this)->readEnd(false, kFirstPage);
}

// After the first page, both page sizes start at 64. The flag for the end read from is set, since
// the cursor stands on that end's row.
void Cursor::readEnd(bool last, int page) {
    firstPending_ = false;
    markSeen();
    // A cursor that has walked narrow pages before (a walk item by item,
    // range after range) reads the first page of a range narrow too.
    std::vector<Row> rows = query({}, last, page, !narrow_.empty());
    if (rows.empty()) {
        landEmpty();
        return;
    }
    takePage(std::move(rows), last, false, page);
    pageAfter_ = pageBefore_ = kFirstPage * 4;
    bof_ = !last;
    eof_ = last;
}

void Cursor::first() { toEnd(false, kFirstPage); }

void Cursor::last() { toEnd(true, kFirstPage); }

// Pending edits are posted or cancelled, and the window is synced, before moving. With no record,
// the end flag for this direction is set. Standing at that end already does nothing. A move clears
// the other end's flag.
void Cursor::step(bool backward) {
    checkActive();
    checkBrowseMode();
    settle();
    syncIfStale();
    bool& atEnd = backward ? bof_ : eof_;
    bool& atOtherEnd = backward ? eof_ : bof_;
    if (!hasCur_) {
        atEnd = true;
        return;
    }
    if (atEnd) return;
    if (crack_ || win_.empty()) {
        // Off the window (another cursor wrote, or the row went): read a
        // page from where the record stood.
        std::vector<Row> rows = pageAfter(cur_, kFirstPage, backward);
        if (rows.empty()) {
            atEnd = true;
            return;
        }
        takePage(std::move(rows), backward, true, kFirstPage);
        pageAfter_ = pageBefore_ = kFirstPage * 4;
        atOtherEnd = false;
        return;
    }
    const bool inWindow = backward ? pos_ > 0 : pos_ + 1 < static_cast<int>(win_.size());
    if (inWindow || extend(backward)) {
        pos_ += backward ? -1 : 1;
        cur_ = win_[static_cast<size_t>(pos_)];
        atOtherEnd = false;
    } else {
        atEnd = true;
    }
}

void Cursor::next() { step(false); }

void Cursor::prior() { step(true); }

// A record being inserted counts as content even when the range and filter hold no rows.
bool Cursor::isEmpty() {
    checkActive();
    if (state_ == DataSetState::Insert) return false;
    SqlText q = selectInScope("1");
    q.add(" LIMIT 1");
    Statement s(*file_->conn, q.sql, file_->readLead());
    s.bindAll(q.binds);
    return !s.step();
}

// Counts the rows within the range and filter. A record being inserted but not yet posted is not
// counted.
int Cursor::recordCount() {
    checkActive();
    SqlText q = selectInScope("count(*)");
    Statement s(*file_->conn, q.sql, file_->readLead());
    s.bindAll(q.binds);
    return s.step() ? sqlite3_column_int(s.get(), 0) : 0;
}

// Stays on the record while it is still in the range and filter. Otherwise the cursor lands on the
// rows around the record's old key.
void Cursor::refresh() {
    checkActive();
    checkBrowseMode();
    settle();
    if (db_.isDurable(*file_)) file_->changedOutside();
    if (!hasCur_) {
        first();
        return;
    }
    if (std::optional<Row> row = readRowid(cur_.rowid, true)) landOn(std::move(*row));
    else landNear(cur_);
}

// Each named field must equal its value. Text fields may compare under the case-insensitive
// collation and, with loPartialKey, by their leading characters. The length is counted in code
// points, as substr counts them, so "AB" compares substr(column,1,2). The first matching row in
// index order wins. The arguments are checked before any pending edit is posted.
bool Cursor::locate(const QString& fieldList, const QVariantList& values, LocateOptions options) {
    checkActive();
    const QStringList names = splitFieldList(fieldList);
    if (names.isEmpty() || names.size() != values.size())
        throw nm::Error(QStringLiteral("テーブル %1 の検索条件が正しくありません。").arg(tableName()));
    SqlText w;
    for (int i = 0; i < names.size(); ++i) {
        const int f = schema_->fieldIndex(names[i]);
        if (f < 0)
            throw nm::Error(QStringLiteral("テーブル %1 にフィールド %2 がありません。")
                                .arg(tableName(), names[i]));
        const FieldDef& def = schema_->field(f);
        const QVariant v = toStored(toCanonical(values[i], def, false), def.type);
        if (i) w.add(" AND ");
        const bool text = def.type == FieldType::Alpha || def.type == FieldType::Memo;
        const bool noCase = text && (options & loCaseInsensitive);
        if (text && !v.isNull() && (options & loPartialKey)) {
            const QString s = v.toString();
            w.add("substr(" + schema_->column(f) + ",1,")
                .bind(static_cast<qint64>(s.toUcs4().size()))
                .add(noCase ? ") COLLATE CP932NOCASE=" : ") COLLATE CP932=")
                .bind(v);
        } else {
            keyCondition(w, schema_->plainColumn(f, noCase), KeyOp::Equal, v);
        }
    }
    checkBrowseMode();
    std::vector<Row> rows = query(w, false, 1);
    if (rows.empty()) return false;
    landOn(std::move(rows[0]));
    return true;
}

// When the cursor already stands on the whole key, no query runs. Otherwise each given key column
// must be equal, so a partial key lands on the first row that starts with it.
bool Cursor::findKey(const QVariantList& values) {
    checkActive();
    const QVariantList key = keyValues(values, true);
    checkBrowseMode();
    if (standsOnKey(key)) {
        eof_ = bof_ = false;
        return true;
    }
    SqlText w;
    for (int i = 0; i < key.size(); ++i) {
        if (i) w.add(" AND ");
        keyCondition(w, index_.columns[static_cast<size_t>(i)], KeyOp::Equal, key[i]);
    }
    std::vector<Row> rows = query(w, false, 1);
    if (rows.empty()) return false;
    landOn(std::move(rows[0]));
    return true;
}

bool Cursor::standsOnKey(const QVariantList& key) const {
    // Only a whole key that holds the primary key names one row for sure.
    if (!keyHoldsPrimary_ || key.size() != static_cast<qsizetype>(index_.columns.size())) return false;
    // A pending first read, a missing or cracked record, a stale window or a NULL in the key all
    // force a real lookup.
    if (firstPending_ || !hasCur_ || crack_ || pos_ < 0 || stale()) return false;
    if (std::any_of(key.begin(), key.end(), [](const QVariant& v) { return v.isNull(); })) return false;
    const QVariantList own = anchorKey(cur_);
    for (int i = 0; i < key.size(); ++i)
        if (!sameStoredValue(key[i], own[i])) return false;
    return true;
}

// Lands on the first row in index order that prefixBound's condition admits. When no row
// qualifies, the cursor goes to the last row.
void Cursor::findNearest(const QVariantList& values) {
    checkActive();
    const QVariantList key = keyValues(values, true);
    checkBrowseMode();
    SqlText w;
    prefixBound(w, index_.columns, key, true);
    std::vector<Row> rows = query(w, false, 1);
    if (rows.empty()) {
        last();
        return;
    }
    landOn(std::move(rows[0]));
}

// all is set when the journal or the data version changed since the mark, or when rowsSince cannot
// list the rows since the mark's generation. The lists are then emptied, and every row is to be
// taken as changed.
RowChanges Cursor::rowChangesSince(const ChangeMark& mark) {
    checkActive();
    RowChanges out;
    out.now.journal = file_->journal->id();
    out.now.generation = file_->journal->generation();
    out.now.dataVersion = file_->dataVersionNow();
    out.all = mark.journal != out.now.journal || mark.dataVersion != out.now.dataVersion ||
              !file_->journal->rowsSince(mark.generation, out.rowids, out.shifts);
    if (out.all) {
        out.rowids.clear();
        out.shifts.clear();
    }
    return out;
}

// Reads every rowid within the range and filter, in index order, in one statement, without
// touching the window.
std::vector<qint64> Cursor::rowidsInOrder() {
    checkActive();
    SqlText q = selectInScope("rowid");
    q.add(" ORDER BY " + orderForward_);
    Statement s(*file_->conn, q.sql, file_->readLead());
    s.bindAll(q.binds);
    std::vector<qint64> rowids;
    while (s.step()) rowids.push_back(sqlite3_column_int64(s.get(), 0));
    return rowids;
}

// A name that does not resolve raises through fieldByName with its usual message. Each row read
// holds only the wanted fields, so cell i is field wanted[i].
std::vector<QVariantList> Cursor::columnsInOrder(const QStringList& names) {
    checkActive();
    std::vector<int> wanted;
    for (const QString& name : names) {
        const int f = schema_->fieldIndex(QStringView(name));
        if (f < 0) fieldByName(name);  // raises the message of an unknown field
        wanted.push_back(f);
    }
    std::vector<QVariantList> rows;
    const int n = static_cast<int>(wanted.size());
    readInOrder(wanted, [&](const Row& row) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i) values.append(cellValue(row, i, schema_->field(wanted[size_t(i)]).type));
        rows.push_back(std::move(values));
    });
    return rows;
}

// One Row is reused for every result, so each must copy anything it wants to keep.
void Cursor::readInOrder(const std::vector<int>& fields, const std::function<void(const Row&)>& each) {
    checkActive();
    QByteArray list = "rowid";
    for (int f : fields) list += ',' + schema_->column(f);
    SqlText q = selectInScope(list);
    q.add(" ORDER BY " + orderForward_);
    Statement s(*file_->conn, q.sql, file_->readLead());
    s.bindAll(q.binds);
    Row row;
    const int n = static_cast<int>(fields.size());
    while (s.step()) {
        readRow(s.get(), true, n, row);
        each(row);
    }
}

// No bookmark is given during an insert, when the cursor has no record, or when its record is
// gone.
Bookmark Cursor::bookmark() const {
    Bookmark b;
    if (file_ && state_ != DataSetState::Insert) settle();
    if (file_ && hasCur_ && !crack_ && state_ != DataSetState::Insert) b.rowid = cur_.rowid;
    return b;
}

// The record must still exist and lie within the current range and filter. Otherwise an error is
// raised and the cursor does not move.
void Cursor::gotoBookmark(const Bookmark& b) {
    checkActive();
    checkBrowseMode();
    std::optional<Row> row = b.IsValid() ? readRowid(b.rowid, true) : std::nullopt;
    if (!row)
        throw nm::Error(QStringLiteral("テーブル %1 のレコードが見つかりません。").arg(tableName()));
    landOn(std::move(*row));
}

bool Cursor::bookmarkValid(const Bookmark& b) {
    checkActive();
    return b.IsValid() && readRowid(b.rowid, true).has_value();
}

// ---------------------------------------------------------------- writing

void Cursor::edit() {
    // Does nothing while already editing or inserting. An empty cursor starts an insert instead,
    // and a record that is gone raises.
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    settle();
    syncIfStale();
    if (!hasCur_) {
        insert();
        return;
    }
    // The message is made only when it is raised: Edit runs for every row
    // of a walk that posts.
    const auto deleted = [this] {
        return nm::Error(QStringLiteral("テーブル %1 のレコードは削除されています。").arg(tableName()));
    };
    if (crack_) throw deleted();
    // Another program (or a query) may have changed the record: edit what is
    // stored now.
    if (db_.isDurable(*file_) && file_->changedOutside()) {
        std::optional<Row> row = readRowid(cur_.rowid, false);
        if (!row) throw deleted();
        cur_ = *row;
        if (pos_ >= 0 && pos_ < static_cast<int>(win_.size())) win_[static_cast<size_t>(pos_)] = cur_;
    }
    clearChanges();
    modified_ = false;
    // Records whether a transaction already held the write lock at Edit. postEdit skips writing an
    // unchanged record only in that case.
    editUnderLock_ = file_->inTransaction;
    state_ = DataSetState::Edit;
    if (table_.AfterEdit) table_.AfterEdit(table_);
}

void Cursor::insert() {
    checkActive();
    checkBrowseMode();
    clearChanges();
    modified_ = false;
    state_ = DataSetState::Insert;
    // Master fields are filled before AfterInsert runs, so the handler sees them.
    table_.fillFromMaster();
    if (table_.AfterInsert) table_.AfterInsert(table_);
}

void Cursor::cancel() {
    if (!file_ || state_ == DataSetState::Browse) return;
    clearChanges();
    modified_ = false;
    state_ = DataSetState::Browse;
    if (table_.AfterCancel) table_.AfterCancel(table_);
}

// An empty text and a NULL text count as equal, so an Alpha field set to "" over a stored NULL
// makes no difference.
bool Cursor::differsFromStored() const {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return false;
    for (int i : changed_) {
        const QVariant& now = *changes_[static_cast<size_t>(i)];
        const FieldType type = schema_->field(i).type;
        const QVariant stored = cellValue(recordFor(i), i, type);
        const bool text = type == FieldType::Alpha || type == FieldType::Memo;
        if (text && now.toString().isEmpty() && stored.toString().isEmpty()) continue;
        if (now.isNull() != stored.isNull() || now != stored) return true;
    }
    return false;
}

// This relies on the extended result codes the connection enables. Other failures raise with the
// file's write lead.
void Cursor::failWrite(int rc) {
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw KeyViolation(tableName(),
                           QStringLiteral("テーブル %1 でキーが重複しています。").arg(tableName()));
    file_->conn->fail(rc, file_->writeLead());
}

// SQLite's UNIQUE lets rows with NULL key fields repeat; a Paradox primary key
// does not (a blank key field is a value). Unique secondary indexes keep SQL's
// rule, so rows that leave the field blank do not collide.
void Cursor::checkNullKeys(const Row& row, qint64 ownRowid, const std::vector<int>* changed) {
    auto check = [&](const IndexKey& key) {
        if (key.columns.empty()) return;
        bool touched = false, hasNull = false;
        for (const KeyColumn& c : key.columns) {
            touched = touched || !changed ||
                      std::find(changed->begin(), changed->end(), c.field) != changed->end();
            hasNull = hasNull || cellIsNull(row, c.field);
        }
        // There is nothing to check when no key field was written or no key field is NULL. A null
        // changed list means a new row, where every field counts as written.
        if (!touched || !hasNull) return;
        SqlText q;
        q.add("SELECT 1 FROM data WHERE ");
        for (const KeyColumn& c : key.columns) {
            FieldType t = schema_->field(c.field).type;
            keyCondition(q, c, KeyOp::Equal, toStored(cellValue(row, c.field, t), t));
            q.add(" AND ");
        }
        // The row's own rowid is excluded from the match; a row not yet inserted passes 0.
        q.add("rowid<>").bind(ownRowid);
        q.add(" LIMIT 1");
        Statement s(*file_->conn, q.sql, file_->readLead());
        s.bindAll(q.binds);
        if (s.step()) failWrite(SQLITE_CONSTRAINT_UNIQUE);
    };
    check(schema_->primary());
}

// The window is kept when the cursor was in sync and the key did not move; the new record then
// replaces its old copy. Otherwise a record still in the range becomes a one-row window.
void Cursor::placeAfterWrite(bool keepWindow, bool keyMoved) {
    firstPending_ = false;
    if (keepWindow && !keyMoved && pos_ >= 0 && pos_ < static_cast<int>(win_.size())) {
        win_[static_cast<size_t>(pos_)] = cur_;
        markSeen();
        return;
    }
    if (inRange(cur_.rowid)) {
        landOn(cur_);
        return;
    }
    // Out of the range: the record is shown until the next move, which goes
    // to the rows around the place where its key now sorts.
    win_.clear();
    pos_ = -1;
    crack_ = true;
    moreBefore_ = moreAfter_ = true;
    eof_ = bof_ = false;
    markSeen();
}

// Only fields given a value are set. The others stay NULL, and insertRow then numbers any AutoInc
// fields among them.
void Cursor::postInsert() {
    const int n = schema_->fieldCount();
    Row row;
    row.reset(n);
    for (int i = 0; i < n; ++i)
        if (changes_[static_cast<size_t>(i)])
            setCell(row, i, *changes_[static_cast<size_t>(i)], schema_->field(i).type);
    insertRow(row);
    standOnInserted(std::move(row));
}

// An AutoInc field left NULL takes the column's maximum plus one: 42 after a maximum of 41, and 1
// in an empty table. The null-key check runs before beforeWrite.
void Cursor::insertRow(Row& row) {
    checkActive();
    const int n = schema_->fieldCount();
    for (int i = 0; i < n; ++i) {
        if (schema_->field(i).type != FieldType::AutoInc || !cellIsNull(row, i)) continue;
        Statement s(*file_->conn, "SELECT COALESCE(MAX(" + schema_->column(i) + "),0)+1 FROM data",
                    file_->readLead());
        s.step();
        setCell(row, i, static_cast<int>(sqlite3_column_int64(s.get(), 0)), FieldType::AutoInc);
    }
    checkNullKeys(row, 0, nullptr);
    db_.beforeWrite(*file_);
    {
        // A statement comes with every parameter NULL (Statement clears its
        // bindings when its scope ends), so NULL cells need no binding.
        Statement s(*file_->conn, schema_->insertSql(), file_->writeLead());
        for (int i = 0; i < n; ++i)
            if (!cellIsNull(row, i)) bindCell(s.get(), i + 1, row, i);
        int rc = s.run();
        if (rc != SQLITE_DONE) failWrite(rc);
    }
    // The new rowid is taken from the connection right after the run and passed to the file's
    // bump.
    row.rowid = sqlite3_last_insert_rowid(file_->conn->handle());
    file_->bump(row.rowid);
}

void Cursor::standOnInserted(Row row) {
    cur_ = std::move(row);
    hasCur_ = true;
    crack_ = false;
    placeAfterWrite(false, true);
}

void Cursor::clearChanges() {
    for (int i : changed_) changes_[static_cast<size_t>(i)].reset();
    changed_.clear();
}

void Cursor::postEdit() {
    // The fields in definition order, as the UPDATE names them.
    std::vector<int>& changed = posted_;
    // Sorting puts the fields in definition order, which both the cached UPDATE text and the
    // binding order follow. Changes to fields 5 and 2 set field 2's column and then field 5's,
    // with the rowid bound third.
    changed = changed_;
    std::sort(changed.begin(), changed.end());
    if (changed.empty()) return;
    // The values posted are compared with the stored ones below.
    for (int i : changed) used_[static_cast<size_t>(i)] = 1;
    if (std::any_of(changed.begin(), changed.end(), [&](int i) { return cur_.cell(i).kind == Cell::Unread; }))
        readUnread();
    // A record posted with the values it holds writes nothing (a full
    // recalculation that finds a line right leaves it as it is). Only while
    // the write lock has been held since Edit and no other cursor wrote the
    // file since this one read the record: then the stored record is the
    // one read. The values are first compared in place, without building
    // the record to be written.
    const bool unchangedCounts = editUnderLock_ && file_->inTransaction && !stale();
    if (unchangedCounts && std::all_of(changed.begin(), changed.end(), [&](int i) {
            return holdsValue(cur_, i, *changes_[static_cast<size_t>(i)], schema_->field(i).type);
        }))
        return;
    Row row = cur_;
    for (int i : changed) setCell(row, i, *changes_[static_cast<size_t>(i)], schema_->field(i).type);
    if (unchangedCounts &&
        std::all_of(changed.begin(), changed.end(), [&](int i) { return sameCell(row, cur_, i); }))
        return;
    checkNullKeys(row, cur_.rowid, &changed);
    // A walk that edits the same fields of every row builds the text once.
    if (changed != updateFields_) {
        updateFields_ = changed;
        updateSql_ = "UPDATE data SET ";
        for (size_t k = 0; k < changed.size(); ++k)
            updateSql_ += (k ? "," : "") + schema_->column(changed[k]) + "=?";
        updateSql_ += " WHERE rowid=?";
    }
    const QByteArray sql = updateSql_;
    // Captured before the write, because the write's bump makes this cursor stale as well.
    const bool wasInSync = !stale();
    db_.beforeWrite(*file_);
    {
        Statement s(*file_->conn, sql, file_->writeLead());
        int p = 1;
        for (int i : changed) bindCell(s.get(), p++, row, i);
        sqlite3_bind_int64(s.get(), p, cur_.rowid);
        int rc = s.run();
        if (rc != SQLITE_DONE) failWrite(rc);
    }
    // If no row changed, the rowid no longer exists.
    if (sqlite3_changes(file_->conn->handle()) == 0)
        throw nm::Error(QStringLiteral("テーブル %1 のレコードは削除されています。").arg(tableName()));
    file_->bump(row.rowid);
    cur_ = std::move(row);
    // A changed index column may move the record in the order, so the window cannot be kept.
    bool keyMoved = false;
    for (const KeyColumn& c : index_.columns)
        keyMoved = keyMoved || std::find(changed.begin(), changed.end(), c.field) != changed.end();
    placeAfterWrite(wasInSync, keyMoved);
}

// BeforePost may raise and leave the record in Edit or Insert. Changes are cleared only after the
// write succeeds, so a failed post keeps them.
void Cursor::post() {
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    if (table_.BeforePost) table_.BeforePost(table_);
    if (state_ == DataSetState::Insert) postInsert();
    else postEdit();
    clearChanges();
    modified_ = false;
    state_ = DataSetState::Browse;
    if (table_.AfterPost) table_.AfterPost(table_);
}

// An unposted insert is only cancelled. A deleted record in a synced window is removed from it, so
// the row after it takes the cursor's position, or the next page is read. Failing that, the cursor
// lands near the deleted record's key.
void Cursor::remove() {
    checkActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    settle();
    syncIfStale();
    if (!hasCur_)
        throw nm::Error(QStringLiteral("テーブル %1 に削除するレコードがありません。").arg(tableName()));
    if (crack_)
        throw nm::Error(QStringLiteral("テーブル %1 のレコードは削除されています。").arg(tableName()));
    if (table_.BeforeDelete) table_.BeforeDelete(table_);
    clearChanges();
    modified_ = false;
    state_ = DataSetState::Browse;
    const bool wasInSync = !stale();
    db_.beforeWrite(*file_);
    {
        Statement s(*file_->conn, "DELETE FROM data WHERE rowid=?1", file_->writeLead());
        s.bind(1, cur_.rowid);
        int rc = s.run();
        if (rc != SQLITE_DONE) failWrite(rc);
    }
    file_->bump(cur_.rowid);
    // Copied because cur_ is overwritten while the cursor moves on.
    const Row gone = cur_;
    if (wasInSync && pos_ >= 0 && pos_ < static_cast<int>(win_.size())) {
        win_.erase(win_.begin() + pos_);
        markSeen();
        if (pos_ < static_cast<int>(win_.size()) || extend(false)) {
            cur_ = win_[static_cast<size_t>(pos_)];
            eof_ = bof_ = false;
        } else {
            landNear(gone);
        }
    } else {
        landNear(gone);
    }
    if (table_.AfterDelete) table_.AfterDelete(table_);
}

// With delete handlers, rows are deleted one at a time so each handler fires. Without them, the
// rowids are listed first and a single DELETE removes every row in the range and filter.
void Cursor::removeInScope() {
    checkActive();
    // As Delete does: an appended record is dropped, edits are discarded.
    if (state_ == DataSetState::Insert) cancel();
    clearChanges();
    modified_ = false;
    state_ = DataSetState::Browse;
    if (table_.BeforeDelete || table_.AfterDelete) {
        for (first(); !eof_;) remove();
        return;
    }
    // The rowids go to the change journal one by one, as single deletes
    // would put them, so readers of the file still learn just these rows.
    std::vector<qint64> gone = rowidsInOrder();
    if (!gone.empty()) {
        db_.beforeWrite(*file_);
        SqlText q = inScope("DELETE");
        Statement s(*file_->conn, q.sql, file_->writeLead());
        s.bindAll(q.binds);
        int rc = s.run();
        if (rc != SQLITE_DONE) failWrite(rc);
        for (qint64 rowid : gone) file_->bump(rowid);
    }
    first();
}

// Also works on a closed cursor, by acquiring the file. The whole table is deleted regardless of
// range and filter, and bumpAll is called instead of one bump per row.
void Cursor::emptyTable(const QString& fileName) {
    TableFile& f = file_ ? *file_ : db_.acquire(fileName, false);
    if (file_) {
        clearChanges();
        modified_ = false;
        state_ = DataSetState::Browse;
    }
    db_.beforeWrite(f);
    f.conn->exec("DELETE FROM data", f.writeLead());
    f.bumpAll();
    if (file_) first();
}

// ---------------------------------------------------------------- fields

template <typename Name>
Field* Cursor::fieldNamed(const Name& name) {
    // A cursor with no schema yet loads it by its table name.
    if (!schema_) schema(tableName());
    const int i = schema_->fieldIndex(name);
    return i < 0 ? nullptr : fields_[static_cast<size_t>(i)];
}

Field* Cursor::findField(const QString& name) { return fieldNamed(QStringView(name)); }
// A small cache keyed by the name's address serves literal names without a lookup by name. The
// search starts after the last hit. An entry with this address but different text marks a reused
// buffer, and that entry is taken again. Only names that are found and shorter than the stored
// text are cached, so strncmp compares them whole. nextNameSlot_ advances only when a fresh entry
// is used.
Field* Cursor::findField(const char* name) {
    constexpr size_t kMask = std::tuple_size_v<decltype(nameHits_)> - 1;
    static_assert((kMask & (kMask + 1)) == 0, "the entries are a power of two");
    // The entry holding this address, if any; a buffer reused for another
    // name takes that same entry again below.
    size_t slot = nextNameSlot_;
    for (size_t k = 1; k <= kMask + 1; ++k) {
        const size_t at = (lastNameHit_ + k) & kMask;
        const NameHit& hit = nameHits_[at];
        if (hit.address != name) continue;
        if (schema_ && std::strncmp(hit.text, name, sizeof hit.text) == 0) {
            lastNameHit_ = at;
            return fields_[static_cast<size_t>(hit.index)];
        }
        slot = at;
        break;
    }
    Field* f = fieldNamed(name);
    const size_t length = f ? std::strlen(name) : sizeof(NameHit::text);
    if (length < sizeof(NameHit::text)) {
        NameHit& hit = nameHits_[slot];
        hit.address = name;
        std::memcpy(hit.text, name, length + 1);
        hit.index = f->Index();
        lastNameHit_ = slot;
        if (slot == nextNameSlot_) nextNameSlot_ = (nextNameSlot_ + 1) & kMask;
    }
    return f;
}

Field& Cursor::fieldByName(const QString& name) {
    if (Field* f = findField(name)) return *f;
    throw nm::Error(QStringLiteral("テーブル %1 にフィールド %2 がありません。").arg(tableName(), name));
}

// A name that is not found goes to the QString overload, which raises the error.
Field& Cursor::fieldByName(const char* name) {
    if (Field* f = findField(name)) return *f;
    return fieldByName(QString::fromUtf8(name));
}

void Cursor::readUnread() {
    // Only the fields still unread are taken from the stored record, so what
    // this cursor read or wrote stays as it was.
    const std::optional<Row> stored = readRowid(cur_.rowid, false);
    for (int i = 0; i < cur_.size(); ++i) {
        if (cur_.cell(i).kind != Cell::Unread) continue;
        // If the record has been deleted in the meantime, these cells are left NULL.
        if (stored) copyCell(cur_, i, *stored);
        else cur_.setCell(i, Cell{});
    }
    if (pos_ < 0 || pos_ >= static_cast<int>(win_.size())) return;
    // The rows around were read without the field too: the window becomes
    // this record, and the next step reads on with the fields used now.
    win_.clear();
    win_.push_back(cur_);
    pos_ = 0;
    moreBefore_ = moreAfter_ = true;
}

// A pending change takes precedence over the stored record.
bool Cursor::fieldIsNull(int index) const {
    checkActive();
    const auto& change = changes_[static_cast<size_t>(index)];
    if (change) return change->isNull();
    return cellIsNull(recordFor(index), index);
}

QVariant Cursor::fieldValue(int index) const {
    checkActive();
    const auto& change = changes_[static_cast<size_t>(index)];
    if (change) return *change;
    return cellValue(recordFor(index), index, schema_->field(index).type);
}

// Hands out the stored cell only when no change is pending and the record has a cell at this
// index; otherwise returns false.
bool Cursor::storedCell(int index, Cell& cell, const char*& bytes) const {
    checkActive();
    if (changes_[static_cast<size_t>(index)]) return false;
    const Row& r = recordFor(index);
    if (index >= r.size()) return false;
    cell = r.cell(index);
    bytes = r.bytes();
    return true;
}

// Without OnValidate, the value is stored at once. With it, the value is stored first so the
// handler can read it. If the handler raises, the old value, the change list and the modified flag
// are restored and the error goes on.
void Cursor::setFieldValue(Field& field, QVariant canonical) {
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw nm::Error(QStringLiteral("テーブル %1 は編集状態ではありません。").arg(tableName()));
    auto& slot = changes_[static_cast<size_t>(field.Index())];
    const bool first = !slot;
    if (!field.OnValidate) {
        if (first) changed_.push_back(field.Index());
        slot = std::move(canonical);
        modified_ = true;
        return;
    }
    const std::optional<QVariant> old = slot;
    const bool oldModified = modified_;
    if (first) changed_.push_back(field.Index());
    slot = std::move(canonical);
    modified_ = true;
    try {
        field.OnValidate(field);
    } catch (...) {
        changes_[static_cast<size_t>(field.Index())] = old;
        // The handler may have set other fields meanwhile: they stay set.
        if (first) changed_.erase(std::find(changed_.begin(), changed_.end(), field.Index()));
        modified_ = oldModified;
        throw;
    }
}

}  // namespace nm::db::detail
