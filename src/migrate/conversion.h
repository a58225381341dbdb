// ConvertOneFile: one old estimate file read into the tool's work tables
// under "FrmMis_cpy" and completed there into what the .nm8 writer expects:
// the root item, the totals and labour totals older versions lack, the
// header's defaults and eras, the grid layouts from the column pattern
// files, and the layouts the file carries extracted for the writer.
#pragma once

#include "migrate/conv_tables.h"
#include "migrate/tool_readers.h"

#include <QString>

namespace nm::migrate {

// What one conversion gives the batch run.
struct ConvertOutcome {
    int version = 0;         // the file's version word; kRefused when refused
    QString refusal;         // the reader's refusal with the file's name
    bool reportFlg = false;  // layouts were extracted into the layout folder
};

class FileConverter {
public:
    // `workFolder`: the estimate program's work folder, where the column
    // pattern files are, with a trailing "/".
    FileConverter(ConvTables& tables, ToolState& state, const QString& workFolder);

    // Converts `fileName` (full path); the layouts it carries go to
    // `layoutFolder`. Raises Error when the file cannot be read or the
    // tables cannot be written.
    ConvertOutcome ConvertOneFile(const QString& fileName, const QString& layoutFolder);

    ConvTables& tables() { return tables_; }
    const ToolState& state() const { return state_; }

private:
    ConvTables& tables_;
    ToolState& state_;
    QString workFolder_;
};

}  // namespace nm::migrate
