// The migration tool's start: the work folder of the estimate program from
// "AliasIni" of section "PATH" of nm101.ini beside the tool, the folder's
// lock (the estimate program and the tool never work on the work tables at
// once), the tool's database there and the two settings it reads from
// M10drv.DB.
#pragma once

#include "app/data_folder_lock.h"
#include "migrate/conv_tables.h"

#include <QString>

#include <memory>

namespace nm::migrate {

struct ToolStart {
    QString workFolder;                // with a trailing "/"
    std::unique_ptr<FolderLock> lock;  // held until the tool ends
    std::unique_ptr<ConvTables> tables;
    int gKinHa = 0;   // fKinHa of M10drv.DB: amount rounding mode
    int gGenKei = 0;  // fGSyori of M10drv.DB: cost quantity mode
};

// Starts on the ini file `iniFile` (nm101.ini of the tool's folder). Raises
// Error with a message naming what is missing (the ini file, its key, the
// folder or M10drv.DB) or the folder's holder; nothing is touched then.
ToolStart StartTool(const QString& iniFile);

}  // namespace nm::migrate
