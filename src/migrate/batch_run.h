// The batch run of the migration tool ("変換"): the folder checks, every
// old estimate file of the source folder converted and written as a .nm8
// file into the destination folder, the log of the run and its summary.
//
// Files are taken in name order. Each file's outcome is one log line: its
// name when converted; "エラー：[ファイルサイズの異常] " for a size that is
// not whole records or beyond the largest file of its kind (refused before
// it is read); "エラー：[読込失敗] " with the reason for a file that cannot
// be opened or read (memory included), a file its reader or its conversion
// refuses, a damaged file and a file without a version; and
// "エラー：[書込み失敗] " with the reason for a save or a layout
// extraction the destination refused. All of those but the converted ones
// count in "エラー件数"; the run goes on with the next file. An embedded
// layout passed over (damaged, or not under a plain file name) adds the
// line "エラー：[レポートファイル破損] " with the file's and the layout's
// names; the estimate is converted without it.
//
// Nothing is lost under a kill: each file is written whole and synced into
// its work file ("~=" + name), which then takes its output name without
// ever replacing a file, and the folder is synced. The next run in the
// destination removes the work files and the scratch folder a killed run
// left.
#pragma once

#include "migrate/conversion.h"

#include <QString>

#include <functional>

namespace nm::migrate {

// The run's request, as the window holds it.
struct BatchRequest {
    QString source;          // EdData0's text, as typed
    QString destination;     // EdData1's text, as typed
    bool keepDates = true;   // CbDate1
};

// What the run shows while it works.
class BatchView {
public:
    virtual ~BatchView() = default;
    // Appends a line to the log, selects it and lets the window repaint.
    virtual void appendLog(const QString& line) = 0;
    // The file in hand of all the files listed ("n／N").
    virtual void showProgress(int done, int total) = 0;
    // True once the user asked the run to stop; checked between files.
    virtual bool stopRequested() = 0;
    // The run has passed its checks (true) and has ended (false): the
    // window's busy cursor.
    virtual void setBusy(bool) {}
};

// Runs the batch. Returns false when a check refused the run (its message
// shown, nothing changed). An error outside the files (the listing of the
// source folder) is raised once the tables are closed and the view is no
// longer busy; the caller shows it.
bool RunBatch(const BatchRequest& request, FileConverter& converter, BatchView& view);

// The points of one file's save, for tests that kill the run there.
enum class BatchPoint {
    Converted,        // read and its layouts extracted, nothing written
    WorkFileWritten,  // the work file whole, not yet checked nor renamed
    WorkFileChecked,  // the work file not empty, about to take its name
    Renamed,          // under its output name, the folder not yet synced
};
void SetBatchHookForTesting(std::function<void(BatchPoint)> hook);

}  // namespace nm::migrate
