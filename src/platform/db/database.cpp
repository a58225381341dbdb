// Database: a folder of table files (see database.h and database_impl.h).
#include "platform/db/database_impl.h"

#include "platform/errors.h"

#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace nm::db {

namespace detail {

// Test hook for table creation: it receives a growing step number before each creation statement
// and before the final COMMIT, then -1 once the build file is closed and before it is renamed.
// When empty it is skipped, so a test can throw at any chosen step to check that the old table
// survives.
std::function<void(int step)> createTableHook;

namespace {

// Fills in the device and inode of a regular file and returns true; a missing path or a
// non-regular one such as a directory returns false. The pair tells whether a path still names the
// file a connection opened, and it keys the change journals.
bool fileIdentity(const QString& path, quint64& device, quint64& inode) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    device = static_cast<quint64>(st.st_dev);
    inode = static_cast<quint64>(st.st_ino);
    return true;
}

// Ends a non-empty folder with "/" so a file name can simply be appended: "data" becomes "data/".
// An empty folder stays empty, so paths are then relative to the working directory.
QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
    return folder;
}

// The file a table is built in before it is renamed into place:
// ".<name>.<pid>.<n>.tmp".
QString buildFileName(const QString& fileName, qint64 pid, int n) {
    // For example, ("M9MEISAI.DB", 1234, 0) gives ".M9MEISAI.DB.1234.0.tmp". removeLeftBuildFiles
    // reads the pid back out of this layout, so the two must change together.
    return QStringLiteral(".%1.%2.%3.tmp").arg(fileName).arg(pid).arg(n);
}

// Whether a process of that id runs on this machine (one that runs under
// another user counts too).
bool processRuns(qint64 pid) {
    // A pid outside pid_t's range would be cut short by the cast and could probe the wrong
    // process, so it counts as not running. Signal 0 only checks that the process exists, and
    // EPERM means it exists but belongs to someone else.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes a file and its SQLite rollback journal, ignoring failures, because either may be absent.
void removeQuietly(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + "-journal");
}

}  // namespace

namespace {
// Rows remembered per file; older writes are forgotten and a question that
// reaches back past them is answered "unknown".
constexpr size_t kJournalRows = 100000;
}  // namespace

// Each write takes the next generation, and entries stay in generation order because they are
// appended under the mutex. Past the limit the oldest entry is dropped and knownAfter_ becomes its
// generation. For example, when generation 100001 is pushed, generation 1 is dropped and
// knownAfter_ is 1, so a question since 0 becomes unknown while one since 1 is still answered.
void ChangeJournal::rowShifted(qint64 rowid, int field, qint64 by) {
    QMutexLocker lock(&mutex_);
    const quint64 g = generation_.fetch_add(1, std::memory_order_relaxed) + 1;
    rows_.push_back({g, rowid, field, by});
    if (rows_.size() > kJournalRows) {
        knownAfter_ = rows_.front().generation;
        rows_.pop_front();
    }
}

// Marks every earlier generation as unknown. A later rowsSince from before this point returns
// false, while one from this new generation returns true with no rows.
void ChangeJournal::rowsUnknown() {
    QMutexLocker lock(&mutex_);
    knownAfter_ = generation_.fetch_add(1, std::memory_order_relaxed) + 1;
    rows_.clear();
}

// Appends the rowid of each write after `since`, in order and with repeats, and returns false when
// the history is forgotten or `since` lies ahead of the current generation. The upper_bound relies
// on the generations being in order. A row makes a shift only while all its writes moved one
// field. For example, row 7 moved twice by +1 in field 2 gives {7,2,2}. Row 8 moved in field 2 and
// then written with field -1 appears only in rowids.
bool ChangeJournal::rowsSince(quint64 since, std::vector<qint64>& rowids, std::vector<RowShift>& shifts) const {
    QMutexLocker lock(&mutex_);
    if (since < knownAfter_ || since > generation()) return false;
    const auto first = std::upper_bound(rows_.begin(), rows_.end(), since,
                                        [](quint64 g, const Entry& e) { return g < e.generation; });
    bool moved = false;
    for (auto it = first; it != rows_.end(); ++it) {
        rowids.push_back(it->rowid);
        moved = moved || it->field >= 0;
    }
    if (!moved) return true;
    // The moves of each row, while every write of it moved the same field.
    std::unordered_map<qint64, RowShift> moves;
    for (auto it = first; it != rows_.end(); ++it) {
        RowShift& move = moves.try_emplace(it->rowid, RowShift{it->rowid, it->field, 0}).first->second;
        // Once a row's field is -1 it stays -1, because any later entry either differs from it or
        // has a negative field.
        if (move.field != it->field || it->field < 0) move.field = -1;
        else move.by += it->by;
    }
    for (const auto& [rowid, move] : moves)
        if (move.field >= 0) shifts.push_back(move);
    return true;
}

// Returns one journal per device and inode for the whole process, so every TableFile of any
// Database on the same file shares it. The result is nullptr when the path is not a regular file,
// and ids are handed out from 1 upward.
Journal journalOf(const QString& path) {
    quint64 device, inode;
    if (!fileIdentity(path, device, inode)) return nullptr;
    static QMutex mutex;
    static QHash<QPair<quint64, quint64>, Journal> registry;
    static quint64 nextId = 1;
    QMutexLocker lock(&mutex);
    Journal& j = registry[qMakePair(device, inode)];
    if (!j) j = std::make_shared<ChangeJournal>(nextId++);
    return j;
}

namespace {
// A file about to be replaced or deleted: its inode may come back as another
// table file, which must not inherit a journal that claims to know its rows.
void forgetRows(const QString& path) {
    if (Journal j = journalOf(path)) j->rowsUnknown();
}
}  // namespace

// Formats the message leads for open, write and read failures once, so each error only appends its
// detail.
void TableFile::setName(const QString& fileName) {
    name = fileName;
    openLead_ = QStringLiteral("テーブル %1 を開けません。").arg(name);
    writeLead_ = QStringLiteral("テーブル %1 に書き込めません。").arg(name);
    readLead_ = QStringLiteral("テーブル %1 を読めません。").arg(name);
}

qint64 TableFile::dataVersionNow() {
    Statement s(*conn, "PRAGMA data_version", readLead());
    return s.step() ? sqlite3_column_int64(s.get(), 0) : 0;
}

// Stores the current version. A negative stored version counts as no baseline, so the first call
// only records it; this is why openFile calls it.
bool TableFile::changedOutside() {
    const qint64 v = dataVersionNow();
    bool changed = dataVersion >= 0 && v != dataVersion;
    dataVersion = v;
    return changed;
}

DatabaseImpl::DatabaseImpl(QString f, Durability d) : folder(withSlash(std::move(f))), durability(d) {}

// Uncommitted work of an open Transaction is rolled back. Exceptions are swallowed because a
// destructor must not throw.
DatabaseImpl::~DatabaseImpl() {
    try {
        if (transactionActive) rollbackAll();
    } catch (...) {
    }
}

// Rejects blank names, path separators, "." and "..", and NUL, so a table name always stays a
// single file inside the folder.
void DatabaseImpl::checkFileName(const QString& fileName) {
    if (fileName.trimmed().isEmpty() || fileName.contains('/') || fileName.contains('\\') ||
        fileName == "." || fileName == ".." || fileName.contains(QChar(0)))
        throw nm::Error(QStringLiteral("テーブル名 '%1' は使えません。").arg(fileName));
}

// Returns the path of the existing file, or an empty string when there is none.
QString DatabaseImpl::existingPath(const QString& fileName) const {
    checkFileName(fileName);
    // A name spelt in another case than the file's is listed once; later
    // opens check the remembered spelling with one stat, as the exact one.
    const QString exact = folder + fileName;
    if (QFileInfo(exact).isFile()) return exact;
    auto known = foundNoCase_.find(fileName);
    if (known != foundNoCase_.end() && QFileInfo(known->second).isFile()) return known->second;
    const QString found = findFileNoCase(folder, fileName);
    // A failed lookup drops any stale remembered spelling, so a deleted file is not found again.
    if (found.isEmpty()) foundNoCase_.erase(fileName);
    else foundNoCase_[fileName] = found;
    return found;
}

// The exact name wins. Otherwise hidden files are listed too, and the first case-insensitive match
// in listing order is returned.
QString findFileNoCase(const QString& folder, const QString& fileName) {
    const QString exact = folder + fileName;
    if (QFileInfo(exact).isFile()) return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0) return folder + e;
    return {};
}

QString DatabaseImpl::targetPath(const QString& fileName) const {
    QString existing = existingPath(fileName);
    return existing.isEmpty() ? folder + fileName : existing;
}

// The identity check comes first, so a missing file gives the not-found message before any
// connection is made. Scratch files keep their journal in memory without syncing, while durable
// files use an on-disk rollback journal with full sync.
std::unique_ptr<TableFile> DatabaseImpl::openFile(const QString& fileName, const QString& path) {
    auto file = std::make_unique<TableFile>();
    file->setName(fileName);
    file->path = path;
    const QString lead = file->openLead();
    if (!fileIdentity(path, file->device, file->inode))
        throw nm::Error(lead + QStringLiteral("\nファイルが見つかりません。"));
    file->conn = std::make_unique<Connection>(path, false, lead);
    sqlite3_busy_timeout(file->conn->handle(), busyTimeout);
    file->conn->exec(durabilityOf(fileName) == Durability::Scratch
                         ? "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF"
                         : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL",
                     lead);
    // Up to 64 MB of pages per file (taken only as pages are read): the line
    // table of a large estimate with its five indexes stays in memory while
    // it is loaded, recalculated and written.
    file->conn->exec("PRAGMA temp_store=MEMORY; PRAGMA cache_size=-65536", lead);
    sqlite3_stmt* meta = nullptr;
    int rc = sqlite3_prepare_v2(file->conn->handle(),
                                "SELECT value FROM nm_meta WHERE key='definition'", -1, &meta,
                                nullptr);
    if (rc != SQLITE_OK) {
        // The extended result code is masked to its primary code. A plain SQLITE_ERROR here means
        // the metadata table is missing, so the message reports the file as not being one of these
        // tables rather than showing a raw SQL error.
        if ((rc & 0xFF) == SQLITE_ERROR)  // no metadata table: not one of our tables
            throw nm::Error(lead + "\n" + describeSqliteError(SQLITE_NOTADB));
        file->conn->fail(rc, lead);
    }
    rc = sqlite3_step(meta);
    QByteArray json;
    if (rc == SQLITE_ROW)
        json = QByteArray(static_cast<const char*>(sqlite3_column_blob(meta, 0)),
                          sqlite3_column_bytes(meta, 0));
    sqlite3_finalize(meta);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) file->conn->fail(rc, lead);
    TableDef def;
    if (!definitionFromJson(json, def))
        throw nm::Error(lead + QStringLiteral("\nテーブルの定義が読めません。"));
    file->schema = std::make_shared<const Schema>(std::move(def));
    file->journal = journalOf(path);
    if (!file->journal) throw nm::Error(lead + QStringLiteral("\nファイルが見つかりません。"));
    // Records the data_version baseline for later changedOutside checks.
    file->changedOutside();
    return file;
}

// Open files are cached by resolved path. If the file on disk was replaced or removed, the cached
// connection is reopened, but only when no cursor still uses it. The busy timeout is set again on
// every call, so SetBusyTimeout also reaches files that are already open. Only cursor acquisitions
// are counted.
TableFile& DatabaseImpl::acquire(const QString& fileName, bool cursor) {
    QString path = existingPath(fileName);
    if (path.isEmpty())
        throw nm::Error(QStringLiteral("テーブル %1 を開けません。\nファイルが見つかりません。")
                            .arg(fileName));
    auto it = files_.find(path);
    if (it != files_.end()) {
        TableFile& f = *it->second;
        quint64 device, inode;
        bool same = fileIdentity(path, device, inode) && device == f.device && inode == f.inode;
        if (!same && f.openCursors == 0) {
            closeFile(path);
            it = files_.end();
        }
    }
    if (it == files_.end()) it = files_.emplace(path, openFile(fileName, path)).first;
    TableFile& f = *it->second;
    sqlite3_busy_timeout(f.conn->handle(), busyTimeout);
    if (cursor) ++f.openCursors;
    return f;
}

void DatabaseImpl::release(TableFile& file) {
    if (file.openCursors > 0) --file.openCursors;
}

// Does nothing outside a Transaction, so writes then commit one by one. Inside one, the first
// write to each file takes the write lock right away with BEGIN IMMEDIATE.
void DatabaseImpl::beforeWrite(TableFile& file) {
    if (!transactionActive || file.inTransaction) return;
    file.conn->exec("BEGIN IMMEDIATE", file.writeLead());
    file.inTransaction = true;
}

// Each file commits on its own, so the commit is not atomic across files: a file that fails is
// rolled back and bumpAll is called on it, while the files already committed stay committed. Every
// file is tried, and the first failure is raised at the end. transactionActive is cleared first so
// a throw still ends the transaction.
void DatabaseImpl::commitAll() {
    transactionActive = false;
    QString failure;
    for (auto& [path, file] : files_) {
        if (!file->inTransaction) continue;
        file->inTransaction = false;
        int rc = sqlite3_exec(file->conn->handle(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (failure.isEmpty())
                failure = file->writeLead() + "\n" + describeSqliteError(rc) + "（" +
                          QString::fromUtf8(sqlite3_errmsg(file->conn->handle())) + "）";
            sqlite3_exec(file->conn->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            file->bumpAll();
        }
    }
    if (!failure.isEmpty()) throw nm::Error(failure);
}

void DatabaseImpl::rollbackAll() {
    transactionActive = false;
    for (auto& [path, file] : files_) {
        if (!file->inTransaction) continue;
        file->inTransaction = false;
        sqlite3_exec(file->conn->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        file->bumpAll();
    }
}

// Commits one file's pending writes early while the Transaction goes on. Its next write opens a
// new transaction through beforeWrite, since transactionActive is still set.
void DatabaseImpl::flush(const QString& path) {
    auto it = files_.find(path);
    if (it == files_.end() || !it->second->inTransaction) return;
    TableFile& f = *it->second;
    f.inTransaction = false;
    f.conn->exec("COMMIT", f.writeLead());
}

// Pending writes are committed, not dropped, before the TableFile and its connection are
// destroyed. A failed COMMIT is ignored.
void DatabaseImpl::closeFile(const QString& path) {
    auto it = files_.find(path);
    if (it == files_.end()) return;
    if (it->second->inTransaction) {
        sqlite3_exec(it->second->conn->handle(), "COMMIT", nullptr, nullptr, nullptr);
        it->second->inTransaction = false;
    }
    files_.erase(it);
}

// Builds the whole table in a private file named by pid and a per-process counter, then renames it
// over the old file, so a failure before the rename leaves the old table untouched. The build file
// has no journal because it is simply deleted on failure.
void DatabaseImpl::createTable(const TableDef& def) {
    checkFileName(def.fileName);
    validateDefinition(def);
    const QString lead = QStringLiteral("テーブル %1 を作成できません。").arg(def.fileName);
    const QString existing = existingPath(def.fileName);
    if (!existing.isEmpty()) {
        auto it = files_.find(existing);
        if (it != files_.end() && it->second->openCursors > 0)
            throw nm::Error(lead + QStringLiteral("\nテーブルは使用中です。"));
    }
    static std::atomic<int> counter{0};
    const QString temp = folder + buildFileName(def.fileName, ::getpid(), counter.fetch_add(1));
    // Clears any leftover file of the same name, for example one from an earlier process that had
    // the same pid.
    removeQuietly(temp);
    try {
        {
            // The connection closes at the end of this block, so the file is complete before it is
            // renamed.
            Connection c(temp, true, lead);
            c.exec(durabilityOf(def.fileName) == Durability::Scratch
                       ? "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"
                       : "PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL",
                   lead);
            c.exec("BEGIN", lead);
            int step = 0;
            for (const QByteArray& sql : createStatements(def)) {
                if (createTableHook) createTableHook(step++);
                c.exec(sql, lead);
            }
            {
                Statement meta(c, "INSERT INTO nm_meta(key, value) VALUES('definition', ?1)", lead);
                meta.bind(1, QString::fromUtf8(definitionToJson(def)));
                int rc = meta.run();
                if (rc != SQLITE_DONE) c.fail(rc, lead);
            }
            if (createTableHook) createTableHook(step++);
            c.exec("COMMIT", lead);
        }
        if (createTableHook) createTableHook(-1);
        const QString target = folder + def.fileName;
        if (!existing.isEmpty()) {
            closeFile(existing);
            forgetRows(existing);
        }
        // A journal left by a crash must never be played back onto the new file.
        QFile::remove((existing.isEmpty() ? target : existing) + "-journal");
        // The file takes the existing file's spelling. When that spelling differs from the given
        // name, it is then renamed to the given name.
        if (std::rename(QFile::encodeName(temp).constData(),
                        QFile::encodeName(existing.isEmpty() ? target : existing).constData()) != 0)
            throw nm::Error(lead + QStringLiteral("\nファイルを置き換えられません。"));
        if (!existing.isEmpty() && existing != target)
            std::rename(QFile::encodeName(existing).constData(), QFile::encodeName(target).constData());
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
}

void DatabaseImpl::removeLeftBuildFiles() {
    // For ".X.DB.1234.0.tmp" the capture is "1234". Files whose pid still runs are kept, even when
    // that pid now belongs to another program.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.([0-9]{1,18})\\.[0-9]+\\.tmp$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch() && !processRuns(m.captured(1).toLongLong())) removeQuietly(dir.filePath(name));
    }
}

// A missing table is no error. closeFile commits any pending writes before the file is removed.
void DatabaseImpl::deleteTable(const QString& fileName) {
    const QString existing = existingPath(fileName);
    if (existing.isEmpty()) return;
    auto it = files_.find(existing);
    if (it != files_.end() && it->second->openCursors > 0)
        throw nm::Error(QStringLiteral("テーブル %1 を削除できません。\nテーブルは使用中です。")
                            .arg(fileName));
    closeFile(existing);
    forgetRows(existing);
    if (!QFile::remove(existing))
        throw nm::Error(QStringLiteral("テーブル %1 を削除できません。").arg(fileName));
    QFile::remove(existing + "-journal");
}

namespace {

// Indexes are compared in order, so the same indexes listed in another order count as different
// and are rebuilt.
bool sameIndexes(const TableDef& a, const TableDef& b) {
    if (a.primaryKey != b.primaryKey || a.indexes.size() != b.indexes.size()) return false;
    for (size_t i = 0; i < a.indexes.size(); ++i) {
        const IndexDef& x = a.indexes[i];
        const IndexDef& y = b.indexes[i];
        if (x.name != y.name || x.fields != y.fields || x.caseInsensitive != y.caseInsensitive ||
            x.descending != y.descending || x.unique != y.unique)
            return false;
    }
    return true;
}

}  // namespace

// Only the primary key and indexes come from `wanted`; the fields stay as stored. The cached file
// is closed so a separate connection rebuilds it, and its next acquire rereads the new definition.
// Everything runs inside one IMMEDIATE transaction that is rolled back on any failure.
void DatabaseImpl::ensureIndexes(const TableDef& wanted) {
    const QString lead = QStringLiteral("テーブル %1 の索引を作成できません。").arg(wanted.fileName);
    const QString path = existingPath(wanted.fileName);
    if (path.isEmpty()) throw nm::Error(lead + QStringLiteral("\nファイルが見つかりません。"));
    auto it = files_.find(path);
    if (it != files_.end() && it->second->openCursors > 0)
        throw nm::Error(lead + QStringLiteral("\nテーブルは使用中です。"));
    TableDef def = acquire(wanted.fileName, false).schema->def();
    if (sameIndexes(def, wanted)) return;
    def.primaryKey = wanted.primaryKey;
    def.indexes = wanted.indexes;
    validateDefinition(def);
    closeFile(path);
    forgetRows(path);
    Connection c(path, false, lead);
    sqlite3_busy_timeout(c.handle(), busyTimeout);
    c.exec("BEGIN IMMEDIATE", lead);
    try {
        QList<QByteArray> names;
        {
            Statement list(c, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='data' "
                              "AND name NOT LIKE 'sqlite_%'", lead);
            // Names are collected first so the listing statement is finished before the DROPs run.
            while (list.step())
                names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
        }
        for (const QByteArray& name : names) c.exec("DROP INDEX \"" + name + "\"", lead);
        const std::vector<QByteArray> statements = createStatements(def);
        // The first two make the metadata and data tables, which exist.
        for (size_t i = 2; i < statements.size(); ++i) c.exec(statements[i], lead);
        {
            Statement meta(c, "UPDATE nm_meta SET value=?1 WHERE key='definition'", lead);
            meta.bind(1, QString::fromUtf8(definitionToJson(def)));
            const int rc = meta.run();
            if (rc != SQLITE_DONE) c.fail(rc, lead);
        }
        c.exec("COMMIT", lead);
    } catch (...) {
        sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Pending Transaction work is committed into the old folder before the cached connections and case
// lookups are dropped.
void DatabaseImpl::setFolder(const QString& newFolder) {
    for (auto& [path, file] : files_)
        if (file->openCursors > 0)
            throw nm::Error(QStringLiteral("テーブル %1 が開いているため、フォルダを変更できません。")
                                .arg(file->name));
    if (transactionActive) commitAll();
    files_.clear();
    foundNoCase_.clear();
    folder = withSlash(newFolder);
}

}  // namespace detail

Database::Database(QString folder, Durability durability)
    : impl_(std::make_unique<detail::DatabaseImpl>(std::move(folder), durability)) {}

Database::~Database() = default;

QString Database::Folder() const { return impl_->folder; }
void Database::SetFolder(const QString& folder) { impl_->setFolder(folder); }
Durability Database::GetDurability() const { return impl_->durability; }

// Keys are lowercased so lookups ignore case. Bumping the version makes isDurable recompute each
// file's cached flag on its next call.
void Database::SetFileDurability(const QString& fileName, Durability durability) {
    impl_->fileDurability[fileName.toLower()] = durability;
    ++impl_->durabilityVersion;
}

Durability Database::FileDurability(const QString& fileName) const {
    return impl_->durabilityOf(fileName);
}

Durability detail::DatabaseImpl::durabilityOf(const QString& fileName) const {
    auto it = fileDurability.find(fileName.toLower());
    return it == fileDurability.end() ? durability : it->second;
}

// Caches the answer per file and recomputes it only when SetFileDurability has changed the version
// since.
bool detail::DatabaseImpl::isDurable(TableFile& file) const {
    if (file.durabilityStamp != durabilityVersion) {
        file.durable = durabilityOf(file.name) == Durability::Durable;
        file.durabilityStamp = durabilityVersion;
    }
    return file.durable;
}
// Reaches open files on their next acquire.
void Database::SetBusyTimeout(int milliseconds) { impl_->busyTimeout = milliseconds; }

bool Database::TableExists(const QString& fileName) const {
    return !impl_->existingPath(fileName).isEmpty();
}

QString Database::TablePath(const QString& fileName) const { return impl_->targetPath(fileName); }

void Database::CreateTable(const TableDef& def) { impl_->createTable(def); }
void Database::DeleteTable(const QString& fileName) { impl_->deleteTable(fileName); }
void Database::RemoveLeftBuildFiles() { impl_->removeLeftBuildFiles(); }

void Database::EnsureIndexes(const TableDef& def) { impl_->ensureIndexes(def); }

TableDef Database::Definition(const QString& fileName) const {
    return impl_->acquire(fileName, false).schema->def();
}

// An existing index of the same name, in any case, ends the call even if its fields differ. For
// example, a unique index with ten statements runs statements 8 and 9. The call uses its own
// transaction unless the file is already in a Transaction. The schema is swapped only after
// success, so earlier holders keep the old one.
void Database::EnsureIndex(const QString& fileName, const IndexDef& index) {
    detail::TableFile& f = impl_->acquire(fileName, false);
    TableDef def = f.schema->def();
    for (const IndexDef& ix : def.indexes)
        if (ix.name.compare(index.name, Qt::CaseInsensitive) == 0) return;
    def.indexes.push_back(index);
    detail::validateDefinition(def);
    // The new index's statements are the last of the table's creation: one
    // ordering index, preceded by the constraint when it is unique.
    const std::vector<QByteArray> statements = detail::createStatements(def);
    const size_t count = index.unique ? 2 : 1;
    const QString& lead = f.writeLead();
    const bool own = !f.inTransaction;
    if (own) f.conn->exec("BEGIN IMMEDIATE", lead);
    try {
        for (size_t i = statements.size() - count; i < statements.size(); ++i) f.conn->exec(statements[i], lead);
        detail::Statement meta(*f.conn, "UPDATE nm_meta SET value=?1 WHERE key='definition'", lead);
        meta.bind(1, QString::fromUtf8(detail::definitionToJson(def)));
        if (const int rc = meta.run(); rc != SQLITE_DONE) f.conn->fail(rc, lead);
        if (own) f.conn->exec("COMMIT", lead);
    } catch (...) {
        if (own) sqlite3_exec(f.conn->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    f.schema = std::make_shared<const detail::Schema>(std::move(def));
}

// Indexes are dropped only inside a Transaction, on an empty table that has indexes of its own;
// otherwise load simply runs. beforeWrite opens the file's transaction before the DROPs, so the
// drops roll back with the rows.
void Database::LoadWithIndexesAfter(const QString& fileName, const std::function<void()>& load) {
    detail::TableFile& f = impl_->acquire(fileName, false);
    const QString& lead = f.writeLead();
    if (!impl_->transactionActive) return load();
    {
        detail::Statement any(*f.conn, "SELECT 1 FROM data LIMIT 1", f.readLead());
        if (any.step()) return load();
    }
    // The table's own indexes as stored (those of constraints have no text).
    std::vector<std::pair<QByteArray, QByteArray>> indexes;
    {
        // Indexes made for constraints have no SQL text, so they are kept and stay in force during
        // the load.
        detail::Statement list(*f.conn,
                               "SELECT name, sql FROM sqlite_master WHERE type='index' AND "
                               "tbl_name='data' AND sql IS NOT NULL",
                               f.readLead());
        while (list.step())
            indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)),
                                 reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1)));
    }
    if (indexes.empty()) return load();
    impl_->beforeWrite(f);
    for (const auto& index : indexes) f.conn->exec("DROP INDEX \"" + index.first + '"', lead);
    const auto build = [&] {
        for (const auto& index : indexes) f.conn->exec(index.second, lead);
    };
    try {
        load();
    } catch (...) {
        // The rows are rolled back with the Transaction; the indexes stand
        // again meanwhile, for the cursors that still read the table.
        try {
            build();
        } catch (...) {
        }
        throw;
    }
    build();
}

// Only the first guard becomes the owner; guards made while it is active neither commit nor roll
// back.
Database::Transaction::Transaction(Database& db) : db_(db) {
    if (!db.impl_->transactionActive) {
        db.impl_->transactionActive = true;
        owner_ = true;
    }
}

Database::Transaction::~Transaction() {
    if (owner_ && !done_) db_.impl_->rollbackAll();
}

void Database::Transaction::Commit() {
    if (!owner_ || done_) return;
    // done_ is set before committing, so a commit that throws is not rolled back again by the
    // destructor; commitAll has already rolled back the files that failed.
    done_ = true;
    db_.impl_->commitAll();
}

}  // namespace nm::db
