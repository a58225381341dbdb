// Deleting an estimate's rows from the work tables; see delete_estimate.h.
#include "app/calc/delete_estimate.h"

#include "app/calc/calc_support.h"
#include "app/data_module.h"

namespace nm {

namespace {

// Deletes the rows of the table whose first key field fMisNo equals `key`.
// Every work table is keyed by fMisNo first, so the rows lie together.
void deleteKeyRows(db::Table& table, const QString& key) {
    CloseOnExit closer{&table};
    ReopenOnIndex(table, "");
    table.SetRange({key}, {key});
    table.DeleteRange();
}

}  // namespace

void DeleteMitsumoriFile(TFrmDbm& dbm, const QString& misNo) {
    db::Database::Transaction transaction(dbm.DbIni);
    // Memo pages go by the key alone, like every other table: an estimate
    // whose memo pages do not begin at page 0 keeps no rows behind.
    for (db::Table* table : {&dbm.TblMei, &dbm.TblKbn, &dbm.TblKen, &dbm.TblMem, &dbm.TblGrd,
                             &dbm.TblMLog, &dbm.TblRep})
        deleteKeyRows(*table, misNo);
    DeletePrtMeiFile(dbm, misNo);
    DeletePrtMeiFile(dbm, misNo + QLatin1Char('z'));
    transaction.Commit();
}

void DeletePrtMeiFile(TFrmDbm& dbm, const QString& key) {
    db::Database::Transaction transaction(dbm.DbIni);
    deleteKeyRows(dbm.TblPMei, key);
    transaction.Commit();
}

}  // namespace nm
