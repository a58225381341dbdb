// The estimate tables of a repair routine; see estimate_tables.h.
#include "app/calc/estimate_tables.h"

#include "app/data_module.h"

namespace nm {

EstimateTables::EstimateTables(TFrmDbm& dbm) : TblKen(dbm.TblKen), TblKbn(dbm.TblKbn), TblMei(dbm.TblMei) {}

db::Database& EstimateTables::database() const { return TblKen.GetDatabase(); }

}  // namespace nm
