// The estimate tables a repair routine works on: the header, items and lines
// table components of one database. The estimate program's are the data
// module's own; the migration tool hands in its own components on its work
// tables, so both programs run the one implementation.
#pragma once

namespace nm {

class TFrmDbm;

namespace db {
class Database;
class Table;
}  // namespace db

struct EstimateTables {
    EstimateTables(db::Table& ken, db::Table& kbn, db::Table& mei) : TblKen(ken), TblKbn(kbn), TblMei(mei) {}
    // The data module's TblKen, TblKbn and TblMei.
    EstimateTables(TFrmDbm& dbm);  // NOLINT(google-explicit-constructor): the data module stands for its tables

    // The database of the three tables, where the routines run their
    // transaction.
    db::Database& database() const;

    db::Table& TblKen;  // M10KENMEI.DB
    db::Table& TblKbn;  // M10KBN.DB
    db::Table& TblMei;  // M9MEISAI.DB
};

}  // namespace nm
