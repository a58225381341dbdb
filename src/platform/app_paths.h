// Where the program keeps what belongs beside the executable (the ini file,
// .dat settings, temporary folders): the folder of the executable when it is
// writable, else the user's data folder ~/.local/share/Nemoria, shared by the
// three programs so that each finds NM101.ini "beside itself". The program
// never needs to write where only root may.
#pragma once

#include <QString>

namespace nm {

// The writable program folder, with a trailing "/". Created when it is the
// user's data folder and does not exist yet.
QString ProgramDir();

// NM101.ini in ProgramDir(), found without regard to case ("nm101.ini" too);
// "NM101.ini" there when no such file exists yet.
QString IniFilePath();

// Makes ProgramDir() answer `dir` (tests); an empty `dir` restores the real one.
void SetProgramDirForTesting(const QString& dir);

// The folder with a trailing "/" added when it lacks one. An empty folder
// stays empty: it means "not set", never the root of the file system.
QString IncludeTrailingDelimiter(const QString& folder);

// The folder without its trailing "/" (the root "/" stays as it is).
QString ExcludeTrailingDelimiter(const QString& folder);

}  // namespace nm
