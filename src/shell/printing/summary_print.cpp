// The material summary page's print command.
#include "shell/printing/summary_print.h"

#include "editor/window/estimate_commands.h"
#include "shell/printing/estimate_print.h"

namespace nm {

void registerSummaryPrintCommand() {
    estimateCommands().add(QStringLiteral("BtnPrt1Click"),
                           [](TFrmMis& window, const QString&) { OpenPrintDialog(window, false); });
}

}  // namespace nm
