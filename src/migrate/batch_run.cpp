// The batch run of the migration tool; see batch_run.h.
#include "migrate/batch_run.h"

namespace nm::migrate {

bool RunBatch(const BatchRequest&, FileConverter&, BatchView&) { return false; }

}  // namespace nm::migrate
