// The dataset side of a Field: where its value is read and written.
#pragma once

#include "platform/db/cursor/record.h"

#include <QVariant>

namespace nm::db {
class Field;
}

namespace nm::db::detail {

class RecordOwner {
public:
    virtual ~RecordOwner() = default;
    virtual bool fieldIsNull(int index) const = 0;
    virtual QVariant fieldValue(int index) const = 0;
    // The stored cell of the field and the row's byte area, for conversions
    // that need no QVariant; false when the field holds an unposted change.
    virtual bool storedCell(int index, Cell& cell, const char*& bytes) const = 0;
    // Stores an already converted value: checks the state, runs OnValidate
    // and restores the old value when it throws.
    virtual void setFieldValue(Field& field, QVariant canonical) = 0;
};

}  // namespace nm::db::detail
