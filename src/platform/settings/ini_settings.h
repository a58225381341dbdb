// The estimate program's values in NM101.ini, one function per key, each read
// from the file where it is used. Folder values are read and written with a
// trailing "/"; an empty folder means "not set" and stays empty. Writers throw
// nm::Error when the file cannot be written.
#pragma once

#include <QString>

namespace nm::IniSettings {

inline const QString kPathSection = QStringLiteral("Path");
inline const QString kReportFilesSection = QStringLiteral("ReportFiles");

// Section "Path".
QString AliasIni();   // settings folder; empty: first start, update mode
QString AliasTbl();   // master folder
QString AliasHin();   // item-master folder of an older version
QString DatDir();     // estimate files
QString HbkDir();     // master backups
QString RepDir();     // report layouts
void SetAliasIni(const QString& folder);
void SetAliasTbl(const QString& folder);
void SetDatDir(const QString& folder);
void SetHbkDir(const QString& folder);
void SetRepDir(const QString& folder);
void DeleteAliasHin();

// Section "ReportFiles", keys "1" to "10": the default layout name of a print
// slot; empty when missing or for a slot outside 1 to 10.
QString ReportFile(int slot);
// Ignores a slot outside 1 to 10.
void SetReportFile(int slot, const QString& name);

}  // namespace nm::IniSettings
