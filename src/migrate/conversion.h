// ConvertOneFile: one old estimate file read into the tool's work tables
// under "FrmMis_cpy" and completed there into what the .nm8 writer expects:
// the root item, the totals and labour totals older versions lack, the
// header's defaults and eras, the grid layouts from the column pattern
// files, and the layouts the file carries extracted for the writer.
//
// The changes of one conversion are one transaction of the tool's
// database: a file refused on the way leaves nothing half-done.
#pragma once

#include "migrate/conv_tables.h"
#include "migrate/tool_readers.h"

#include <QString>

#include <vector>

namespace nm::migrate {

// What one conversion gives the batch run.
struct ConvertOutcome {
    int version = 0;         // the file's version word; kRefused when refused
    // Why the file is not converted, with the file's name: the reader's
    // refusal, a damaged item tree or amounts beyond the fixed-point range
    // (kRefused), or no version (unversioned).
    QString refusal;
    bool reportFlg = false;  // layouts were extracted into the layout folder
    // The names of the embedded layouts passed over (damaged, or not under
    // a plain file name); the estimate is converted without them.
    std::vector<QString> skippedLayouts;
    // The file's header has no version (a version word below 100 other than
    // kRefused): it is read but not to be written.
    bool unversioned = false;
};

// The columns a loaded column pattern makes read-only in the tool.
bool isToolReadOnlyColumn(const QString& field);

// The era fields of the header row `ken` is on (in edit state): fWa2 by the
// era name fNengo2 ("西暦" or none 0, "昭和" 1925, "平成" 1988, "令和"
// 2018, another era kept), fRekiKu "S", "H", "R" for those three, else "0",
// and fYY2 keeping its distance to fWa2.
void SetEraFields(db::Table& ken);

class FileConverter {
public:
    // `workFolder`: the estimate program's work folder, where the column
    // pattern files are, with a trailing "/".
    FileConverter(ConvTables& tables, ToolState& state, const QString& workFolder);

    // Converts `fileName` (full path); the layouts it carries go to
    // `layoutFolder`. A refused file, one whose item tree loops or whose
    // totals overflow, and one without a version come back as such, with
    // the reason. Raises Error when the file cannot be read or the tables
    // cannot be written. The work tables stay open, the header table on the
    // estimate's row.
    ConvertOutcome ConvertOneFile(const QString& fileName, const QString& layoutFolder);

    // Deletes the rows of estimate `misNo` from the six estimate tables.
    void ClearConvertWork(const QString& misNo);
    // Loads the column pattern file `fileName` into the grid rows of print
    // kind `printKind`; a missing file loads nothing.
    void LoadDefaultGridLayout(const QString& fileName, int printKind);

    ConvTables& tables() { return tables_; }
    const ToolState& state() const { return state_; }

private:
    void completeEstimate(int version);

    ConvTables& tables_;
    ToolState& state_;
    QString workFolder_;
};

}  // namespace nm::migrate
