// One all-or-nothing change of the item master by the item editor's bulk
// commands: a transaction on the item database that, once committed, has
// the data module's item table (when open) read its rows again, so the
// grid over it shows the change.
#pragma once

#include "app/data_module.h"
#include "platform/db/database.h"

namespace nm {

class ItemTransaction {
public:
    explicit ItemTransaction(TFrmDbm& dbm) : dbm_(dbm), transaction_(dbm.DbHin) {}

    void Commit() {
        transaction_.Commit();
        if (dbm_.TblHin.Active()) dbm_.TblHin.Refresh();
    }

private:
    TFrmDbm& dbm_;
    db::Database::Transaction transaction_;  // rolled back unless committed
};

}  // namespace nm
