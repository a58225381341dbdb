// One SQLite connection with its cache of prepared statements.
//
// Statements are prepared once per connection and reused: Statement is a
// scoped use of a cached statement that resets it and clears its bindings
// when the scope ends, so a statement is never left holding a read lock.
// Failures raise nm::Error with the caller's Japanese lead line (which names
// the table) followed by the reason.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace nm::db::detail {

// The reason for an SQLite result code, in Japanese.
QString describeSqliteError(int code);

class Connection {
public:
    // Opens an existing file (create = false) or creates one. Raises
    // nm::Error(lead + reason) on failure.
    Connection(const QString& path, bool create, const QString& lead);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }

    // The cached statement for this text, prepared on first use.
    sqlite3_stmt* prepare(const QByteArray& sql, const QString& lead);
    // Runs statements without results.
    void exec(const QByteArray& sql, const QString& lead);
    // Raises nm::Error(lead + reason of `code`).
    [[noreturn]] void fail(int code, const QString& lead) const;
    // Drops every cached statement (before DETACH or closing).
    void clearStatements();

private:
    sqlite3* db_ = nullptr;
    QString path_;
    std::unordered_map<QByteArray, sqlite3_stmt*> statements_;
    // The texts used last, held so that their bytes stay where they are: a
    // text at the same address is the same text, found without hashing it
    // (a long INSERT of every field is hashed once, not once per row).
    struct Recent {
        QByteArray sql;
        sqlite3_stmt* stmt = nullptr;
    };
    static constexpr int kRecent = 8;
    Recent recent_[kRecent];
    int nextRecent_ = 0;
};

// A scoped use of a prepared statement.
class Statement {
public:
    Statement(Connection& c, const QByteArray& sql, const QString& lead)
        : conn_(c), stmt_(c.prepare(sql, lead)), lead_(lead) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    // Binds a value by its QVariant type: strings as text, integers,
    // reals, byte arrays as blobs; a null QVariant as NULL. Dates and times
    // must have been turned into their stored text before.
    void bind(int position, const QVariant& value);
    // Binds the values to the positions from `first` on.
    void bindAll(const QVariantList& values, int first = 1);
    // True while a row is available; raises on failure.
    bool step();
    // Runs to the end; returns the SQLite result code (SQLITE_DONE on
    // success) without raising, for callers that tell errors apart.
    int run();

private:
    Connection& conn_;
    sqlite3_stmt* stmt_;
    QString lead_;
};

}  // namespace nm::db::detail
