// The implementation of Table: a cursor over one table file.
//
// The cursor keeps a window of rows of its index and range, read in pages
// (small at first, larger as a walk goes on) by keyset conditions that SQLite
// answers from the index: "the rows after this key and rowid". The window
// stays valid while nobody else writes the file; the file's write generation
// tells when another cursor (or a query) wrote, and the cursor then re-reads
// its own record by rowid and starts a new window there. Its own posts keep
// the window when the record keeps its place in the index.
#pragma once

#include "platform/db/database_impl.h"
#include "platform/db/field.h"
#include "platform/db/sql/key_sql.h"
#include "platform/db/cursor/record.h"
#include "platform/db/cursor/record_owner.h"
#include "platform/db/table.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace nm::db::detail {

class Cursor : public RecordOwner {
public:
    Cursor(Table& table, DatabaseImpl& db);
    ~Cursor() override;

    void open(const QString& fileName);
    void close();
    bool active() const { return file_ != nullptr; }

    void setIndexName(const QString& name);
    QString indexName() const { return indexName_; }
    void setIndexFieldNames(const QString& fields);
    QString indexFieldNames() const;
    void setRange(const QVariantList& start, const QVariantList& end);
    void cancelRange();
    void setFilter(const QString& filter, bool filtered);
    const QString& filter() const { return filter_; }
    bool filtered() const { return filtered_; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const {
        settle();
        return eof_;
    }
    bool bof() const {
        settle();
        return bof_;
    }
    bool isEmpty();
    int recordCount();
    void refresh();

    bool locate(const QString& fields, const QVariantList& values, LocateOptions options);
    bool findKey(const QVariantList& values);
    void findNearest(const QVariantList& values);
    RowChanges rowChangesSince(const ChangeMark& mark);
    std::vector<qint64> rowidsInOrder();
    std::vector<QVariantList> columnsInOrder(const QStringList& names);
    // Calls `each` with the cells of the fields `fields` (cell k holds field
    // fields[k]) of every row in the range and filter, in the index's order,
    // read in one statement that reads no other column.
    void readInOrder(const std::vector<int>& fields, const std::function<void(const Row&)>& each);
    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& b);
    bool bookmarkValid(const Bookmark& b);

    void edit();
    void insert();
    void post();
    void cancel();
    void remove();
    void removeInScope();
    void shiftField(int field, int from, int by);  // in field_shift.cpp
    DataSetState state() const { return state_; }
    bool modified() const { return modified_; }
    bool differsFromStored() const;
    void emptyTable(const QString& fileName);

    // Appending rows without the current record (RowAppender): insertRow
    // writes a row of stored cells as a Post of a new record would (numbering
    // an empty AutoInc field, checking the key), sets its rowid and leaves the
    // cursor where it is; standOnInserted then places the cursor on such a
    // row as that Post would.
    void insertRow(Row& row);
    void standOnInserted(Row row);
    const FieldDef& fieldDef(int index) const { return schema_->field(index); }
    int fieldCount() const { return schema_->fieldCount(); }

    Field& fieldByName(const QString& name);
    Field& fieldByName(const char* name);
    Field* findField(const QString& name);
    Field* findField(const char* name);
    const std::vector<Field*>& fields() const { return fields_; }
    quint64 fieldsGeneration() const { return fieldsGeneration_; }
    const Schema& schema(const QString& fileName);

    // RecordOwner
    bool fieldIsNull(int index) const override;
    QVariant fieldValue(int index) const override;
    bool storedCell(int index, Cell& cell, const char*& bytes) const override;
    void setFieldValue(Field& field, QVariant canonical) override;

private:
    // Set-up
    void loadSchema(const QString& fileName);
    void switchIndex(const QString& name, const QStringList& fields);
    void resolveIndex();
    void buildRangeSql();
    QVariantList keyValues(const QVariantList& values, bool forSearch) const;
    // Inline, as the checks below: every field read of a walk passes them.
    void checkActive() const {
        if (!file_) notActive();
    }
    [[noreturn]] void notActive() const;
    QString tableName() const;

    // Reading
    // "SELECT <columns> FROM data WHERE" the range and filter, with their values.
    SqlText selectInScope(const QByteArray& columns) const;
    // "<verb> FROM data WHERE" the range and filter.
    SqlText inScope(const QByteArray& verb) const;
    // `narrow`: read only the fields the cursor has used (pages of a walk).
    std::vector<Row> query(const SqlText& where, bool backwards, int limit, bool narrow = false);
    void queryInto(std::vector<Row>& out, const SqlText& where, bool backwards, int limit, bool narrow);
    std::vector<Row> pageAfter(const Row& anchor, int limit, bool backwards, bool narrow = false);
    // pageAfter appending to `out`; returns the number of rows read.
    int pageAfterInto(std::vector<Row>& out, const Row& anchor, int limit, bool backwards, bool narrow);
    // Brings the fields read narrowly up to the fields used; false when every
    // field is used (pages read whole rows).
    bool updateNarrow();
    // Reads the fields the current record was read without, and makes the
    // window that one record, so the next pages hold the fields used now.
    void readUnread();
    // The current record, with field `index` read; marks it used.
    const Row& recordFor(int index) const {
        if (state_ == DataSetState::Insert) return insertRow_;
        settle();
        used_[static_cast<size_t>(index)] = 1;
        if (index < cur_.size() && cur_.cell(index).kind == Cell::Unread) const_cast<Cursor*>(this)->readUnread();
        return cur_;
    }
    // True when group g of pageAfter (rows equal to `key` in the first g
    // columns and after it in the next) holds no row for sure.
    bool groupIsEmpty(const QVariantList& key, int g) const;
    std::optional<Row> readRowid(qint64 rowid, bool inRangeOnly);
    bool inRange(qint64 rowid);
    QVariantList anchorKey(const Row& row) const;
    // True when the current record, read since the file's last write, has
    // this whole key of a unique index: FindKey need not ask SQLite again.
    bool standsOnKey(const QVariantList& key) const;

    // Position
    void landOn(Row row);             // a one-row window around a found row
    void landEmpty();
    void landNear(const Row& anchor);  // after a vanished row: next, else prior
    // Makes a page read in the walking direction the window and stands on
    // its first row in that direction; moreBehind: rows lie the other way.
    void takePage(std::vector<Row> rows, bool backward, bool moreBehind, int page);
    void toEnd(bool last, int page);  // First and Last, reading `page` rows
    void readEnd(bool last, int page);  // toEnd without leaving an edit
    // A range set stands on its first record, read when the cursor is next
    // asked about its place or its record: a range set only to look a key
    // up or to be set again reads no page for nothing.
    void settle() const {
        if (firstPending_) readPendingFirst();
    }
    void readPendingFirst() const;
    void step(bool backward);   // Next and Prior
    bool extend(bool backward);  // reads the next page beyond the window's end
    void syncIfStale();
    bool stale() const;
    void markSeen();
    void checkBrowseMode();

    template <typename Name>
    Field* fieldNamed(const Name& name);

    // Writing
    void postInsert();
    void postEdit();
    // `changed`: the fields written (nullptr: every field, a new row).
    void checkNullKeys(const Row& row, qint64 ownRowid, const std::vector<int>* changed);
    [[noreturn]] void failWrite(int rc);
    void placeAfterWrite(bool wasInSync, bool keyMoved);
    const Row& record() const { return state_ == DataSetState::Insert ? insertRow_ : cur_; }

    Table& table_;
    DatabaseImpl& db_;
    TableFile* file_ = nullptr;
    std::shared_ptr<const Schema> schema_;
    QString schemaFile_;
    std::vector<std::unique_ptr<Field>> fieldStore_;
    std::vector<Field*> fields_;
    quint64 fieldsGeneration_ = 0;  // see Table::FieldsGeneration
    // Fields named lately by a literal (FieldByName("fKin") for every row of
    // a walk), found by the text's address and checked against a copy of the
    // text, so a buffer reused for another name is never mistaken. A loop
    // names its fields in the same order row after row: the search starts
    // after the last name found, so the next one is usually the first tried,
    // and no two names of a loop push each other out.
    struct NameHit {
        const char* address = nullptr;
        char text[24] = {};
        int index = -1;
    };
    std::array<NameHit, 32> nameHits_{};
    size_t lastNameHit_ = 0;   // the entry of the name found last
    size_t nextNameSlot_ = 0;  // the entry a name not held yet takes

    QString indexName_;
    QStringList indexFields_;  // set by setIndexFieldNames
    IndexKey index_;
    QByteArray orderForward_, orderBackward_;
    bool keyHoldsPrimary_ = false;  // the index's columns hold the primary key's, collated alike

    bool ranged_ = false;
    QVariantList rangeStart_, rangeEnd_;  // stored forms
    int rangePinned_ = 0;                 // leading key columns the range holds at one value
    QString filter_;
    bool filtered_ = false;
    SqlText rangeSql_;  // the range and the filter: the rows the cursor walks
    bool scoped() const { return !rangeSql_.sql.isEmpty(); }

    std::vector<Row> win_;
    // Rows a long walk dropped from the window, whose buffers the next
    // pages read into instead of allocating new ones.
    std::vector<Row> spare_;
    Row spareRow();
    void dropRows(std::vector<Row>::iterator from, std::vector<Row>::iterator to);
    int pos_ = -1;
    bool moreBefore_ = false, moreAfter_ = false;
    int pageAfter_ = 16, pageBefore_ = 16;
    Row cur_;
    bool hasCur_ = false;
    bool crack_ = false;  // cur_ was deleted or left the range: it marks where it was
    bool eof_ = true, bof_ = true;
    bool firstPending_ = false;  // see settle()
    quint64 seenGeneration_ = 0;

    DataSetState state_ = DataSetState::Inactive;
    Row insertRow_;
    std::vector<std::optional<QVariant>> changes_;
    std::vector<int> changed_;  // the fields whose slot in changes_ is set
    std::vector<int> posted_;   // postEdit's sorted copy, kept for its buffer
    void clearChanges();        // every slot of changes_ empty
    bool modified_ = false;
    // Edit began while this process held the file's write lock (a bulk
    // transaction had written to it), so nothing outside can change the
    // record before it is posted.
    bool editUnderLock_ = false;
    std::vector<int> updateFields_;  // the fields of the last UPDATE and its text
    QByteArray updateSql_;

    // The fields read or written through this cursor since it opened (key
    // fields always): a long walk reads pages of just these, and a field
    // first asked for later is read then (readUnread).
    mutable std::vector<char> used_;
    std::vector<int> narrow_;  // the fields of narrow pages, and their column list
    QByteArray narrowList_;
};

}  // namespace nm::db::detail
