// The trial copy of the amount setting: the open estimate written to the
// trial file "~=temp000.nm8" in the work folder and read back into the work
// tables under the estimate number "FrmMis_zzz", where the trial scales it;
// the preview compares it with the open estimate, "新規見積書" writes it to
// a file that opens as a new estimate, and the clean-up removes its rows.
#pragma once

#include <QString>

namespace nm {

class TFrmDbm;

// The estimate number of the trial copy.
inline const QString kTrialKey = QStringLiteral("FrmMis_zzz");

// workFolder + "~=temp000.nm8".
QString TrialFileName(const QString& workFolder);

// Writes the estimate `key` of the work tables as a .nm8 file without
// window (report names and memo pages included). Raises Error on failure;
// the file is then as before.
void WriteEstimateFile(TFrmDbm& dbm, const QString& key, const QString& fileName);

// Copies estimate misNo to kTrialKey through the trial file, which is
// deleted afterwards (also after an error). Rows of an earlier trial are
// removed first. Raises the estimate files' errors.
void MakeTrialCopy(TFrmDbm& dbm, const QString& misNo, const QString& workFolder);

// Deletes every row of kTrialKey from the header, item, line, grid, memo,
// save history and report name tables, in one transaction.
void RemoveTrialCopy(TFrmDbm& dbm);

// Removes the trial copy when the scope ends, also after an exception.
class TrialCopyScope {
public:
    explicit TrialCopyScope(TFrmDbm& dbm) : dbm_(dbm) {}
    ~TrialCopyScope();
    TrialCopyScope(const TrialCopyScope&) = delete;
    TrialCopyScope& operator=(const TrialCopyScope&) = delete;

private:
    TFrmDbm& dbm_;
};

}  // namespace nm
