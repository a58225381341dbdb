// A database is a folder of table files, as with Paradox.
//
// Each table is one SQLite file in the folder, named as the system names the
// table file ("M9MEISAI.DB"); names are matched without regard to case, so
// "M10kenmei.DB" and "M10KENMEI.DB" are one table. A file holds the rows in a
// table "data" and the table's definition (Paradox types, keys, indexes) in a
// small metadata table, so a table opens knowing its field types.
//
// Work tables are private scratch rebuilt at every start (Durability::Scratch:
// no journal sync at all); masters may lie in a shared folder and keep
// SQLite's rollback journal with a full sync per post (Durability::Durable).
// Bulk work runs inside a Database::Transaction.
#pragma once

#include "platform/db/db_errors.h"
#include "platform/db/table_def.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace nm::db {

enum class Durability { Scratch, Durable };

// A row of a table file whose every write since some point only moved the
// whole-number field at position `field` by `by` in all (Table::ShiftField
// renumbering lines), as RowChangesSince reports it.
struct RowShift {
    qint64 rowid = 0;
    int field = -1;
    qint64 by = 0;
};

namespace detail {
class DatabaseImpl;
}

class Database {
public:
    Database(QString folder, Durability durability);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The folder, with a trailing "/".
    QString Folder() const;
    // Points the database at another folder. Every table of the database must
    // be closed (raises nm::Error otherwise).
    void SetFolder(const QString& folder);
    Durability GetDurability() const;
    // A table file that lives among scratch tables but must survive a crash
    // (the settings row in the work folder) is made durable on its own. Takes
    // effect when the file is next opened.
    void SetFileDurability(const QString& fileName, Durability durability);
    Durability FileDurability(const QString& fileName) const;

    // How long a read or write waits for another program's lock before it
    // fails (milliseconds; 3000 by default).
    void SetBusyTimeout(int milliseconds);

    // True when a table file of that name exists (case ignored).
    bool TableExists(const QString& fileName) const;
    // Full path of the table file: the existing file whatever its case, else
    // the folder joined with the name as given. Raises nm::Error for a name
    // that is not a plain file name ("..", "/", empty).
    QString TablePath(const QString& fileName) const;

    // Creates the table, replacing an existing one of the same name. The file
    // is built aside and renamed into place: on failure the old table stays
    // as it was. Raises nm::Error when the definition is invalid or a cursor
    // of this database has the table open.
    void CreateTable(const TableDef& def);
    // Removes the files CreateTable builds aside (".<name>.<pid>.<n>.tmp")
    // that a program killed while creating a table left behind: only those
    // whose program is no longer running, so that a table being created by
    // another program in a shared folder keeps its file.
    void RemoveLeftBuildFiles();
    // Removes the table file (nothing when it does not exist). Raises
    // nm::Error when a cursor of this database has it open.
    void DeleteTable(const QString& fileName);
    // The stored definition of an existing table (fileName as given).
    TableDef Definition(const QString& fileName) const;
    // Gives an existing table the primary key and secondary indexes of `def`
    // (its fields are left as stored) when its stored ones differ: the old
    // indexes are dropped and the new ones built in one transaction, so a
    // failure (duplicate keys, a field the table lacks) leaves the table as
    // it was and raises nm::Error. Refused while a cursor has it open.
    void EnsureIndexes(const TableDef& def);
    // Adds one secondary index to an existing table, which may be open,
    // unless it has an index of that name already; the rows stay. Cursors opened afterwards know it.
    // Raises nm::Error when the definition is invalid or the file cannot be
    // written.
    void EnsureIndex(const QString& fileName, const IndexDef& index);

    // Runs `load`, which appends rows to the table `fileName`, with the
    // table's indexes built once after it instead of row by row when a
    // Transaction is active and the table is empty: the indexes are dropped
    // and created again within that transaction, so the rows and their order
    // by every index are those of appending with the indexes in place. A key
    // that occurs twice then raises nm::Error when the indexes are built (the
    // Transaction, not committed, rolls the rows back). Otherwise runs `load`.
    void LoadWithIndexesAfter(const QString& fileName, const std::function<void()>& load);

    // RAII guard for bulk work: the writes of every table of this database
    // made while it lives are committed together by Commit() (one sync per
    // file instead of one per post), or rolled back when it is destroyed
    // without Commit(). A guard made while another is active joins it (its
    // Commit does nothing). Queries run meanwhile see the work done so far:
    // it is committed before a query reads the files.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Database& db_;
        bool owner_ = false;
        bool done_ = false;
    };

    // Internal: the layer's own state, for Table and Query.
    detail::DatabaseImpl& Impl() { return *impl_; }

private:
    std::unique_ptr<detail::DatabaseImpl> impl_;
};

}  // namespace nm::db
