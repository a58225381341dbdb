// The rows of the estimate file list: seventeen cells per listed file, the
// texts the cells hold, sorting and the name searches.
#pragma once

#include "estimatefile/filelist/header_formats.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace nm::filelist {

inline constexpr int kColumnCount = 17;
enum Column : int {
    kColNo = 0, kColFile = 1, kColMisNo = 2, kColKMei = 3, kColTei1 = 4, kColTei2 = 5,
    kColTeiDate = 6, kColTMei = 7, kColJyuKu = 8, kColMisKu = 9, kColCrDate = 10,
    kColEdDate = 11, kColPrDate = 12, kColBirth = 13, kColWritten = 14, kColFolder = 15,
    kColDamaged = 16,
};
// Sort column meaning "not sorted".
inline constexpr int kNoSortColumn = 99;

struct FileListRow {
    std::array<QString, kColumnCount> cells;  // column 0 stays empty (the number is drawn)
    bool marked = false;
    int ordinal = 0;  // position in folder order, which equal texts keep

    bool hasFile() const { return !cells[kColFile].isEmpty(); }
    bool damaged() const { return !cells[kColDamaged].isEmpty(); }
    // Column 15, a path delimiter and column 1.
    QString path() const;
};

// Titles of columns 0 to 16 and their default widths.
const QStringList& columnTitles();
const std::array<int, kColumnCount>& defaultColumnWidths();
// The fifteen entries of the sort box; entry n sorts by column n + 1.
const QStringList& sortBoxEntries();

// "未定" for 0 and 1, "受注", "失注", "請求前", "請求済" for 2 to 5; else empty.
QString jyuKuText(int value);
// "見積書", "請求書", "その他" for 1 to 3; else empty.
QString misKuText(int value);
// The number year * 10000 + month * 100 + day in the pattern "00/00/00"
// ("05/12/31", "2005/12/31"); empty when it is negative or the month or day
// has more than two digits.
QString numberDateText(int year, int month, int day);
// 提出日: the era year (year - era offset; 0 when the stored year is 0).
QString submissionDateText(int year, int eraOffset, int month, int day);
// A date cell: "yyyy/MM/dd"; empty for a null or invalid date.
QString dateCell(const std::optional<QDateTime>& value);

// The row of a readable file.
FileListRow headerRow(const QFileInfo& file, const EstimateHeader& header, bool estimateDateInHeader0);
// The row of a damaged file: name, folder, file dates and "1".
FileListRow damagedRow(const QFileInfo& file);

// The rows in the order of column `column` (QCollator, Japanese, no case;
// equal texts in folder order), reversed when `descending`.
void sortRows(std::vector<FileListRow>& rows, int column, bool descending);

// Folds a to z to upper case and nothing else.
QString foldAscii(const QString& text);
// The rows whose construction name (byCustomer: customer names, upper then
// lower) contains `text` without regard to the case of a to z.
std::vector<FileListRow> searchRows(const std::vector<FileListRow>& rows, const QString& text,
                                    bool byCustomer);

}  // namespace nm::filelist
