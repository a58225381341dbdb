// One old estimate file converted in the work tables; see conversion.h.
#include "migrate/conversion.h"

#include "migrate/scratch_layouts.h"

namespace nm::migrate {

FileConverter::FileConverter(ConvTables& tables, ToolState& state, const QString& workFolder)
    : tables_(tables), state_(state), workFolder_(workFolder) {}

ConvertOutcome FileConverter::ConvertOneFile(const QString& fileName, const QString& layoutFolder) {
    tables_.openWorkTables();
    const ReadOutcome read = ReadOldFile(fileName, tables_, state_);
    ConvertOutcome outcome;
    outcome.version = read.version;
    outcome.refusal = read.refusal;
    if (read.version == kRefused) return outcome;
    ExtractReports(fileName, read.version, layoutFolder);
    outcome.reportFlg = true;
    return outcome;
}

}  // namespace nm::migrate
