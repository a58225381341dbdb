// Paradox SQL as the system writes it, turned into SQLite's dialect.
//
// Table names (M9MEISAI, "M9MEISAI.DB", M9MEISAI.DB, :ALIAS:M9MEISAI.DB)
// become the attached schema's "data" table, aliased by the name without its
// extension so that qualified columns (M9MEISAI.fMisNo, "M9MEISAI.DB".fMisNo)
// still resolve. Parameters :name become numbered placeholders. The Paradox
// forms SUBSTRING(x FROM a FOR b), TRIM(LEADING|TRAILING|BOTH c FROM x) and
// EXTRACT(YEAR|MONTH|DAY|HOUR|MINUTE|SECOND FROM d) become substr, ltrim/
// rtrim/trim and strftime. Only one statement is allowed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace nm::db::detail {

struct TranslatedSql {
    QByteArray sql;            // SQLite text; parameter k is "?k"
    QStringList params;        // parameter names, in number order
    QStringList paths;         // the table files, schema "t<i>" for paths[i]
    QStringList tableNames;    // as written, for messages
};

// Maps an alias ("" for none) and a table name to the table file's path;
// raises nm::Error when there is none. Without a resolver, names are taken as
// they are (for reading the parameter names only).
using TableResolver = std::function<QString(const QString& alias, const QString& name)>;

// Raises nm::Error for text it cannot take (several statements, an unclosed
// string or parenthesis).
TranslatedSql translateSql(const QString& paradoxSql, const TableResolver& resolve);

}  // namespace nm::db::detail
