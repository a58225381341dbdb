// Errors raised by the table layer.
//
// Every failure of the layer is an nm::Error whose message names the table
// and says what went wrong, in the words the user sees. A duplicate key has
// its own type so that callers (and the application's exception handler) can
// tell it from other failures.
#pragma once

#include "platform/errors.h"

#include <QString>

namespace nm::db {

// A post or insert would give two rows the same primary key (or the same key
// of a unique secondary index).
class KeyViolation : public nm::Error {
public:
    KeyViolation(const QString& tableName, const QString& message)
        : nm::Error(message), tableName_(tableName) {}
    const QString& tableName() const { return tableName_; }

private:
    QString tableName_;
};

}  // namespace nm::db
