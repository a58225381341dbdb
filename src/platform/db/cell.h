// One stored value of a record, as Field::StoredCell hands it out.
//
// Readers in hot loops (the recalculation, the material summary, the line
// encoder of the estimate files) convert values themselves from the stored
// cell instead of going through a QVariant: a number as SQLite holds it, or
// a text's UTF-8 bytes at an offset in the record's byte area.
#pragma once

#include <QtGlobal>

namespace nm::db {

struct Cell {
    // Unread: a field the row was read without (the pages of a long walk
    // hold only the fields the walk uses); its owner reads it before handing
    // the cell out, so Field::StoredCell never gives this kind.
    enum Kind : quint8 { Null, Int, Real, Text, Blob, Unread };
    union {
        qint64 i = 0;
        double d;
        struct {
            qint32 offset;  // Text, Blob: bytes in the row's byte area
            qint32 length;
        } bytes;
    };
    Kind kind = Null;
};

}  // namespace nm::db
