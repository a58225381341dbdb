// Internal state of a Database: its folder, the open table files with their
// connections, and the bulk transaction.
//
// Each table file has one connection per Database, shared by every cursor on
// it, and kept after the last cursor closes (the program opens and closes its
// tables constantly); it is checked against the file on disk at every open, so
// a file replaced or deleted by other means is reopened. A change journal per
// file, shared by the whole process, counts its writes (its generation tells
// cursors that the file changed under them) and remembers which rows the
// latest writes touched.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

#include <QMutex>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace nm::db::detail {

// The writes to one table file made in this process. Each write moves the
// generation on; a write through a cursor also records the rowid it touched,
// a write of unknown rows (a query, a rollback, emptying or replacing the
// file) clears the record so that nobody can be told "only these rows".
class ChangeJournal {
public:
    explicit ChangeJournal(quint64 id) : id_(id) {}

    quint64 id() const { return id_; }
    quint64 generation() const { return generation_.load(std::memory_order_relaxed); }
    void rowWritten(qint64 rowid) { rowShifted(rowid, -1, 0); }
    // A write that only moved whole-number field `field` of the row by `by`
    // (field -1: any other write).
    void rowShifted(qint64 rowid, int field, qint64 by);
    void rowsUnknown();
    // The rowids written after generation `since` (repeats possible) and,
    // in `shifts`, those whose every write since then moved one field (the
    // moves added up); false when the journal cannot tell them.
    bool rowsSince(quint64 since, std::vector<qint64>& rowids, std::vector<RowShift>& shifts) const;

private:
    struct Entry {
        quint64 generation;
        qint64 rowid;
        int field;  // -1: not a move of one field
        qint64 by;
    };

    const quint64 id_;
    std::atomic<quint64> generation_{1};
    mutable QMutex mutex_;
    std::deque<Entry> rows_;
    quint64 knownAfter_ = 1;  // rows_ holds every write after this generation
};

using Journal = std::shared_ptr<ChangeJournal>;

// The process-wide change journal of the file at `path` (by its identity on
// disk, so every spelling of the name shares it); nullptr when the file does
// not exist.
Journal journalOf(const QString& path);

struct TableFile {
    QString name;  // as the caller named it
    QString path;
    quint64 device = 0, inode = 0;
    std::unique_ptr<Connection> conn;
    std::shared_ptr<const Schema> schema;
    Journal journal;
    int openCursors = 0;
    bool inTransaction = false;
    qint64 dataVersion = -1;
    // DatabaseImpl::isDurable's answer for the file, and the settings it
    // was taken under.
    bool durable = false;
    quint64 durabilityStamp = 0;

    // The lead lines of errors, made once when the file is opened (every
    // statement carries one).
    void setName(const QString& fileName);
    const QString& openLead() const { return openLead_; }    // "テーブル X を開けません。"
    const QString& writeLead() const { return writeLead_; }  // "テーブル X に書き込めません。"
    const QString& readLead() const { return readLead_; }    // "テーブル X を読めません。"
    void bump(qint64 rowid) { journal->rowWritten(rowid); }
    void bumpShift(qint64 rowid, int field, qint64 by) { journal->rowShifted(rowid, field, by); }
    void bumpAll() { journal->rowsUnknown(); }
    // SQLite's count of commits by other connections to the file.
    qint64 dataVersionNow();
    // True when another connection (another program, a query) committed to
    // the file since the last call.
    bool changedOutside();

private:
    QString openLead_, writeLead_, readLead_;
};

// The existing file `fileName` in `folder` (with a trailing "/") whatever the
// case of its name, or "".
QString findFileNoCase(const QString& folder, const QString& fileName);

// Called between the steps of CreateTable; tests make it throw to check that
// a creation failing half-way leaves the old table.
extern std::function<void(int step)> createTableHook;

class DatabaseImpl {
public:
    DatabaseImpl(QString folder, Durability durability);
    ~DatabaseImpl();

    QString folder;  // with a trailing "/"
    Durability durability;
    std::map<QString, Durability> fileDurability;  // by lower-case file name
    Durability durabilityOf(const QString& fileName) const;
    // durabilityOf(file.name) == Durable, looked up once per change of the
    // settings (a cursor asks on every Edit).
    bool isDurable(TableFile& file) const;
    quint64 durabilityVersion = 1;  // moves on with each SetFileDurability
    int busyTimeout = 3000;
    bool transactionActive = false;

    // Raises nm::Error for a name that is not a plain file name.
    static void checkFileName(const QString& fileName);
    // The existing file of that name whatever its case, or "".
    QString existingPath(const QString& fileName) const;
    QString targetPath(const QString& fileName) const;

    // The file's shared state, opened or checked; `cursor` counts a cursor.
    TableFile& acquire(const QString& fileName, bool cursor);
    void release(TableFile& file);

    void beforeWrite(TableFile& file);
    void commitAll();
    void rollbackAll();
    // Commits the pending bulk work on a file before another connection reads it.
    void flush(const QString& path);

    void createTable(const TableDef& def);
    void deleteTable(const QString& fileName);
    void removeLeftBuildFiles();
    void ensureIndexes(const TableDef& def);
    void setFolder(const QString& newFolder);

private:
    void closeFile(const QString& path);
    std::unique_ptr<TableFile> openFile(const QString& fileName, const QString& path);

    std::map<QString, std::unique_ptr<TableFile>> files_;
    // Paths found for names spelt in another case than their files.
    mutable std::map<QString, QString> foundNoCase_;
};

}  // namespace nm::db::detail
