// The estimate program's values in NM101.ini (see ini_settings.h).
#include "platform/settings/ini_settings.h"

#include "platform/app_paths.h"
#include "platform/settings/ini_file.h"

namespace nm::IniSettings {

namespace {

// Each call builds a fresh IniFile on IniFilePath(), so the value is read from the file as it is
// now; a missing key reads as an empty string before IncludeTrailingDelimiter.
QString folder(const QString& key) {
    return IncludeTrailingDelimiter(IniFile(IniFilePath()).ReadString(kPathSection, key, {}));
}

// The value is passed through IncludeTrailingDelimiter before it is written to the "Path" section.
void setFolder(const QString& key, const QString& value) {
    IniFile(IniFilePath()).WriteString(kPathSection, key, IncludeTrailingDelimiter(value));
}

// Slots run from 1 to 10 inclusive; 0 and 11 are rejected.
bool isSlot(int slot) { return slot >= 1 && slot <= 10; }

}  // namespace

QString AliasIni() { return folder(QStringLiteral("AliasIni")); }
QString AliasTbl() { return folder(QStringLiteral("AliasTbl")); }
QString AliasHin() { return folder(QStringLiteral("AliasHin")); }
QString DatDir() { return folder(QStringLiteral("DatDir")); }
QString HbkDir() { return folder(QStringLiteral("HbkDir")); }
QString RepDir() { return folder(QStringLiteral("RepDir")); }
void SetAliasIni(const QString& value) { setFolder(QStringLiteral("AliasIni"), value); }
void SetAliasTbl(const QString& value) { setFolder(QStringLiteral("AliasTbl"), value); }
void SetDatDir(const QString& value) { setFolder(QStringLiteral("DatDir"), value); }
void SetHbkDir(const QString& value) { setFolder(QStringLiteral("HbkDir"), value); }
void SetRepDir(const QString& value) { setFolder(QStringLiteral("RepDir"), value); }
// AliasHin has no setter; this removal of the key is the only change made to it here.
void DeleteAliasHin() { IniFile(IniFilePath()).DeleteKey(kPathSection, QStringLiteral("AliasHin")); }

QString ReportFile(int slot) {
    if (!isSlot(slot)) return {};
    // The slot's decimal number is the key, so slot 3 reads key "3" of "ReportFiles".
    return IniFile(IniFilePath()).ReadString(kReportFilesSection, QString::number(slot), {});
}

void SetReportFile(int slot, const QString& name) {
    // A slot out of range returns before the file is opened, so the file stays untouched.
    if (!isSlot(slot)) return;
    IniFile(IniFilePath()).WriteString(kReportFilesSection, QString::number(slot), name);
}

}  // namespace nm::IniSettings
