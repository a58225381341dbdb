// The estimate file list's print.
#include "shell/printing/estimate_list_print.h"

#include "app/data_module.h"
#include "editor/files/open_estimate.h"
#include "print/lists/estimate_list_dialog.h"

namespace nm {

void registerEstimateListPrint() {
    // Registers two callbacks with the estimate file list: one answers the data module, the other
    // answers a listed file's version.
    RegisterEstimateListPrint([] { return FrmDbm; },
                              [](const QString& file, const QString& key) {
                                  const EstimateReader reader = estimateReaderFor(file);
                                  // The version is 0 when estimateReaderFor gives no reader for
                                  // the file or FrmDbm is not set.
                                  return reader && FrmDbm ? reader(file, key, *FrmDbm).version : 0;
                              });
}

}  // namespace nm
