// A cursor on one table file of a Database: the stand-in for the BDE TTable.
//
// Method names are the data-access layer's (PascalCase), so the system's
// routines read the same line by line. A cursor walks the rows of its current
// index (the primary key, or a named secondary index) within its range; rows
// with equal keys come in insertion order. Several cursors may be open on one
// table: a cursor stays on its record when another cursor writes, and sees the
// other's posts on its next move or Refresh(); when its record was deleted by
// another cursor it stands where the record was (Next goes to the row after).
//
// Moving (First/Next/Prior/Last, Locate, FindKey, ...) while in Edit or Insert
// state posts a modified record first, or cancels an unmodified one. Posting
// writes at once (one prepared UPDATE or INSERT); a duplicate key raises
// KeyViolation. Close() discards an unposted record. A Table must not outlive
// its Database.
#pragma once

#include "platform/db/database.h"
#include "platform/db/db_errors.h"
#include "platform/db/field.h"
#include "platform/db/table_def.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace nm::db {

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Options of Locate, combined with "|".
enum LocateOption : unsigned {
    loCaseInsensitive = 1,  // ASCII letters compare without regard to case
    loPartialKey = 2,       // a text value matches a field that begins with it
};
using LocateOptions = unsigned;

// A record of a table, as GetBookmark() returns it.
struct Bookmark {
    qint64 rowid = 0;
    bool IsValid() const { return rowid != 0; }
};

// A point in the history of a table file's rows (see RowChangesSince).
struct ChangeMark {
    quint64 journal = 0, generation = 0;
    qint64 dataVersion = -1;
};

// The rows written since a mark, and the mark of now.
struct RowChanges {
    ChangeMark now;
    bool all = true;             // any row may have changed: `rowids` tells nothing
    std::vector<qint64> rowids;  // rows inserted, edited or deleted (repeats possible)
    std::vector<RowShift> shifts;  // of `rowids`, those only moved by ShiftField
};

namespace detail {
class Cursor;
class DisplayValues;
}
class RowAppender;

class Table {
public:
    Table(Database& db, QString fileName = {});
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    Database& GetDatabase() { return db_; }
    const QString& TableName() const { return fileName_; }
    void SetTableName(const QString& fileName);  // only while closed

    // Opens the table on its current index and goes to the first row. Raises
    // nm::Error "テーブル <name> を開けません。" with the reason when the file
    // is missing, is not a table, or is locked.
    void Open();
    void Close();
    bool Active() const;

    // Index selection: "" (or the primary) and a secondary index by name
    // (case ignored); or the fields of an index, "fMisNo;fKouNo". Switching
    // an open table keeps the current record and lifts the range.
    void SetIndexName(const QString& name);
    QString IndexName() const;
    void SetIndexFieldNames(const QString& fields);
    QString IndexFieldNames() const;  // fields of the current index, ";"-joined

    // Limits the rows to the keys from `start` to `end` (inclusive), each
    // given for a leading part of the current index's fields (they may be of
    // different lengths). Goes to the first row of the range.
    void SetRange(const QVariantList& start, const QVariantList& end);
    void CancelRange();

    // A record filter as the system writes it: "fFLG = 1",
    // "(fFLG = 1) and (fPrtFlg = 0)", "fMei = 'Pipe*'" (texts beginning with
    // "Pipe"), "fHatCD <> NULL". Comparisons, AND, OR, NOT and parentheses;
    // field names are checked and values bound. It applies while Filtered is
    // on, together with the range; setting either goes to the first row. A
    // filter that cannot be taken raises nm::Error and leaves the old one.
    void SetFilter(const QString& filter);
    QString Filter() const;
    void SetFiltered(bool filtered);
    bool Filtered() const;

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty();
    int RecordCount();  // rows within the range
    void Refresh();     // re-reads the current record and the rows around it

    // The first row, in the current index's order within the range, whose
    // fields ("fMisNo;fKouNo") equal the values. Moves there and returns true,
    // or stays and returns false. Field names are checked (nm::Error).
    bool Locate(const QString& fields, const QVariantList& values, LocateOptions options = 0);
    // Exact match on the leading fields of the current index.
    bool FindKey(const QVariantList& values);
    // The first row whose key is at or after the values; the last row (with
    // Eof) when there is none.
    void FindNearest(const QVariantList& values);

    // The rows of the table file written since `mark` (a default mark gives
    // `all`). Writes through this process's cursors are told row by row;
    // anything else (a query, another program, a rollback, EmptyTable, a
    // recreated file) gives `all`. Lets a reader keep what it derived from
    // rows and refresh only the rows written since.
    RowChanges RowChangesSince(const ChangeMark& mark);
    // The bookmarks (rowids) of the rows in the range and filter, in the
    // current index's order, without reading the rows.
    std::vector<qint64> RowidsInOrder();
    // The values of `fields` (as Field::Value() gives them) of every row in
    // the range and filter, in the current index's order, read in one
    // statement that reads no other column; the cursor stays where it is.
    std::vector<QVariantList> ColumnsInOrder(const QStringList& fields);
    // The same rows read the same way, handed to `each` one at a time:
    // row[i] is field fields[i] standing on the row (its Index() is i), for
    // the call only and read-only (a write raises as in Browse state). For
    // a walk that only reads, without the cursor's pages and record; `each`
    // must not write to this table.
    void ReadInOrder(const QStringList& fields, const std::function<void(const std::vector<const Field*>& row)>& each);

    Bookmark GetBookmark() const;
    // Raises nm::Error when the record no longer exists or is out of range.
    void GotoBookmark(const Bookmark& bookmark);
    bool BookmarkValid(const Bookmark& bookmark);

    void Edit();    // on an empty table: Insert()
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();  // moves to the next row (the last row when it was the last)
    // Deletes every row of the range and filter, as Delete() in a loop would
    // (the delete events run per row when set), in one statement otherwise;
    // the cursor is then on the empty range (Eof).
    void DeleteRange();
    // Adds `by` to the whole-number field `field` of every row of the range
    // and filter whose value is at least `from` (renumbering the lines after
    // an inserted one), as Edit, SetAsInteger and Post of each row would,
    // the rows taken from the far end of the move so that a key never meets
    // one that has not moved yet. Without post events or a validate handler
    // on the field, one prepared statement writes the rows. Each row is told
    // to the change journal as a post tells it, so other cursors and
    // RowChangesSince see every row moved. All or nothing: a key that meets
    // another raises KeyViolation and moves no row (with post events each row
    // is a post of its own, which the caller's transaction keeps whole, as
    // for a loop of posts). The cursor then stands on the first row of the
    // range (read when it is next asked, as after SetRange).
    void ShiftField(const QString& field, int from, int by);
    DataSetState State() const;
    // In Edit or Insert state: a record is being changed.
    bool Editing() const { return State() == DataSetState::Edit || State() == DataSetState::Insert; }
    bool Modified() const;
    // In Edit or Insert state: a field was set to a value other than the
    // record held when it was read from the file (for a new record, other
    // than empty). A field set back to its stored value is no difference,
    // nor an empty text where the file holds NULL.
    bool DiffersFromStored() const;

    // Deletes every row (the table may be open or closed).
    void EmptyTable();

    // Fields of the current record, in definition order. FieldByName raises
    // nm::Error for an unknown name; names are matched without regard to case.
    Field& FieldByName(const QString& name);
    Field& FieldByName(const char* name);  // a literal name, looked up without allocating
    Field* FindField(const QString& name);
    Field* FindField(const char* name);
    const std::vector<Field*>& Fields() const;
    // Numbers the field set: a new one (this table's fields made anew, or
    // another table's) never has a number seen before, so a caller may keep
    // a Field* with the number it was found under.
    quint64 FieldsGeneration() const;
    int FieldCount() const;

    // Checks a field name that comes from a file or a setting against the
    // table's real fields before it is used: the field's own spelling, or
    // nm::Error naming the table and the field. Works on a closed table.
    bool HasField(const QString& name);
    QString CheckFieldName(const QString& name);
    const TableDef& Definition();

    // Display-only fields (a name looked up in another table, a calculated
    // text): found by FieldByName/FindField after the stored fields, never
    // written to the file and not among Fields(). Their text comes from their
    // OnGetText; a value may be set in any state. The name must not be a
    // stored field's.
    Field& AddDisplayField(const FieldDef& def);
    const std::vector<Field*>& DisplayFields() const;

    // Follows another cursor's current record (the lines of a set under
    // their set): the leading fields of this cursor's index are limited to
    // the values of `masterFields` ("fCD") on `master`'s current record.
    // The limit is taken again, lazily, whenever that record's values have
    // changed by the time this cursor is next moved or counted (not while
    // this cursor is in Edit or Insert state); a new record takes the values.
    // nullptr ends following and lifts the range. The master must outlive
    // the link.
    void Follow(Table* master, const QString& masterFields);
    Table* Master() const { return master_; }

    // Dataset events; a throwing Before* handler stops the operation.
    std::function<void(Table&)> BeforePost;
    std::function<void(Table&)> AfterPost;
    std::function<void(Table&)> AfterInsert;
    std::function<void(Table&)> AfterEdit;
    std::function<void(Table&)> AfterCancel;
    std::function<void(Table&)> BeforeDelete;
    std::function<void(Table&)> AfterDelete;

private:
    friend class detail::Cursor;
    friend class RowAppender;
    void follow();           // takes the master's values again when they changed
    void fillFromMaster();   // a new record takes the master's values

    Database& db_;
    QString fileName_;
    std::unique_ptr<detail::Cursor> cursor_;
    std::unique_ptr<detail::DisplayValues> display_;
    Table* master_ = nullptr;
    QStringList masterFields_;
    QVariantList followed_;
    bool following_ = false;  // the range holds followed_
};

}  // namespace nm::db
