// The estimate file list's "印刷(&P)...": the list print TFrmPg7 over the
// list's rows, each listed file read by the estimate reader of its
// extension.
#pragma once

namespace nm {

// Registers the print with the estimate file list.
void registerEstimateListPrint();

}  // namespace nm
