// The batch run of the migration tool ("変換"): the folder checks, every
// old estimate file of the source folder converted and written as a .nm8
// file into the destination folder, the log of the run and its summary.
#pragma once

#include "migrate/conversion.h"

#include <QString>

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
};

// Runs the batch. Returns false when a check refused the run (its message
// shown, nothing changed).
bool RunBatch(const BatchRequest& request, FileConverter& converter, BatchView& view);

}  // namespace nm::migrate
