// Paradox-style SQL over the tables of a Database: the stand-in for TQuery.
//
// The statement names table files in any of the forms the system writes: M9MEISAI,
// "M9MEISAI.DB", M9MEISAI.DB or with an alias prefix :NMRAINI8:M9MEISAI.DB.
// The query opens its own connection, attaches just the files it names (at
// most ten) and runs the statement in SQLite's dialect; the few Paradox forms
// that differ are translated (SUBSTRING(x FROM a FOR b), TRIM(LEADING ...),
// EXTRACT(YEAR FROM d)); LIKE is case-sensitive as in Paradox. Parameters
// ":name" are bound, never pasted into the text. A SELECT is read whole by
// Open() and walked like a Table; its fields are read-only.
#pragma once

#include "platform/db/database.h"
#include "platform/db/field.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace nm::db {

class Session;

class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}
    const QString& Name() const { return name_; }
    const QVariant& Value() const { return value_; }
    void SetValue(const QVariant& value) { value_ = value; }
    void SetAsString(const QString& value) { value_ = value; }
    void SetAsInteger(int value) { value_ = value; }
    void SetAsFloat(double value) { value_ = value; }
    void SetAsDateTime(const QDateTime& value) { value_ = value; }
    void Clear() { value_ = QVariant(); }

private:
    QString name_;
    QVariant value_;
};

namespace detail {
class QueryImpl;
}

class Query {
public:
    // `session` resolves alias prefixes (":NMRAINI8:"); without one a prefix
    // names this query's own database.
    explicit Query(Database& db, const Session* session = nullptr);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    QString SQL;

    // The parameter ":name" of the SQL text (case ignored); nm::Error when
    // the text has no such parameter.
    Param& ParamByName(const QString& name);

    void Open();     // runs a SELECT and goes to its first row
    void Close();
    bool Active() const;
    void ExecSQL();  // runs INSERT, UPDATE, DELETE
    int RowsAffected() const;

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    int RecordCount() const;

    Field& FieldByName(const QString& name);
    Field& FieldByName(const char* name);  // a literal name, looked up without allocating
    Field* FindField(const QString& name);
    Field* FindField(const char* name);
    const std::vector<Field*>& Fields() const;
    int FieldCount() const;

private:
    std::unique_ptr<detail::QueryImpl> impl_;
};

}  // namespace nm::db
