// The filter of the estimate file list, the status texts that describe it,
// and the list's settings files: M8HYO.dat (sort state, widths, filter) and
// pathlog.dat (folder history).
#pragma once

#include "estimatefile/filelist/header_formats.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace nm::filelist {

// gExtStr values.
inline constexpr char kAllExtensions[] = ".nm8.nm7.nm6.nm5.nm4.nem.nma.nm3";
inline constexpr char kCurrentExtension[] = ".nm8";
inline constexpr char kOlderExtensions[] = ".nem.nma.nm3.nm4.nm5.nm6.nm7";

struct FileListFilter {
    int gJyuKu = 0, gMisKu = 0, gTeiCD = 0, gTanCD = 0, gSyaCD = 0;
    qint32 gStrYMD = 0, gEndYMD = 0;
    QString gExtStr = QString::fromLatin1(kAllExtensions);

    bool anyValue() const { return gJyuKu || gMisKu || gTeiCD || gTanCD || gSyaCD || gStrYMD || gEndYMD; }
    bool listsCurrent() const { return gExtStr.contains(QLatin1String(kCurrentExtension)); }
    bool listsOlder() const { return gExtStr.contains(QLatin1String(".nm7")); }
    // gExtStr from the two file kinds.
    static QString extensions(bool current, bool older);
};

// MatchesFilter: every condition whose filter value is above 0 holds. The
// order kind compares the stored value exactly (1 does not match 0).
bool MatchesFilter(const FileListFilter& filter, const EstimateHeader& header);

// True when the file's lower-case extension has four characters and occurs
// in gExtStr.
bool extensionListed(const FileListFilter& filter, const QString& extension);

// What the status texts show.
struct StatusInput {
    bool SelectFlg = false;
    FileListFilter filter;
    QString gKMei, gTMei;
    int maxCnt = 0;
    int pathCount = 0;   // files of the folder
    int fileCnt = 0;     // listed on this page
    int allFileCnt = 0;  // rows after a search
};
// Names of master codes for the status texts: nullopt when the code is not
// in the master.
struct MasterNames {
    std::function<std::optional<QString>(int)> customer, person, company;
};
struct StatusTexts {
    QString panel0, panel1;
    bool labelVisible = false;
    QString label;
};
StatusTexts ShowFilterStatus(const StatusInput& in, const MasterNames& names);

// M8HYO.dat: one 52-byte record.
struct ListSettings {
    int sortColumn = kNoSortColumnSetting;
    bool descending = false;
    std::array<int, 11> widths{};  // columns 1 to 11
    FileListFilter filter;
    bool subFolders = false;

    static constexpr int kNoSortColumnSetting = 99;
};
inline constexpr int kListSettingsSize = 52;
QByteArray encodeListSettings(const ListSettings& s);
// nullopt when the record is short or its sort column is neither 0 to 16
// nor 99: the window keeps its defaults.
std::optional<ListSettings> decodeListSettings(const QByteArray& bytes);
std::optional<ListSettings> readListSettings(const QString& path);
// Writes the file anew (temporary file renamed when complete); false on
// failure.
bool writeListSettings(const QString& path, const ListSettings& s);

// pathlog.dat: CP932 lines, most recent first, at most 12.
inline constexpr int kPathLogLines = 12;
QStringList readPathLog(const QString& path);
// `folder` first, then the first 11 entries of `history`; false on failure.
bool writePathLog(const QString& path, const QString& folder, const QStringList& history);

}  // namespace nm::filelist
