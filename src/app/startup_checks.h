// The start-up checks that the data module runs first while the splash window
// is on screen: a printer must exist (the built-in PDF printer always counts,
// so a machine without a print server starts), and a first start after an
// installation or an update (no settings folder in the ini file yet) needs
// both database aliases. The result code tells the data module's creation
// what to do; any code other than kStartGoOn ends the program after the
// message that the failing step showed.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace nm {

// Start-up result codes: the data module's Tag.
enum StartupResultCode : int {
    kStartGoOn = 0,
    kStartNoIniAlias = 2,      // update mode: alias NMRAINI8 missing
    kStartNoTblAlias = 3,      // update mode: alias NMRATBL8 missing
    kStartNoPrinter = 4,
    kStartUpdateMode = 5,      // ini key AliasIni empty: first start after an installation or update
    kStartUpdateFailed = 7,    // the data module's update failed
    kStartDataUnusable = 8,    // a data folder is missing or a table file in it cannot be opened
    kStartFolderInUse = 9,     // another running program uses the settings folder
};

// What the checks look at, gathered by the caller.
struct StartupCheckInputs {
    QStringList printers;                              // availablePrinters() in the program
    QString aliasIni;                                  // ini "Path" / "AliasIni"
    std::function<bool(const QString&)> aliasExists;   // is this a database alias
};

// The checks in their order. Shows their own messages and returns
// kStartGoOn, kStartNoIniAlias, kStartNoTblAlias, kStartNoPrinter or
// kStartUpdateMode.
int CheckAlias(const StartupCheckInputs& inputs);

// The printers the program can print on: the installed ones and the built-in
// PDF printer, which is always there.
QStringList availablePrinters();

// The messages of the checks.
QString noPrinterMessage();
QString aliasMissingMessage();

}  // namespace nm
