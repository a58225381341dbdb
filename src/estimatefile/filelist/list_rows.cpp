// Cell texts, sorting and searches of the estimate file list.
#include "estimatefile/filelist/list_rows.h"

#include <QCollator>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace nm::filelist {

// The folder cell holds native separators, so on Windows the result mixes '\' and '/'. Qt's file
// classes accept both.
QString FileListRow::path() const {
    return cells[kColFolder] + QLatin1Char('/') + cells[kColFile];
}

// The titles follow the Column enum index for index; the CSV output writes them as its first
// fields.
const QStringList& columnTitles() {
    static const QStringList titles{
        QStringLiteral("No."),        QStringLiteral("ファイル名"),   QStringLiteral("見積No."),
        QStringLiteral("工 事 名"),    QStringLiteral("提 出 先（上）"), QStringLiteral("提 出 先（下）"),
        QStringLiteral("提出日"),      QStringLiteral("担当者"),       QStringLiteral("受区"),
        QStringLiteral("見積区分"),    QStringLiteral("見積作成日"),    QStringLiteral("見積修正日"),
        QStringLiteral("見積印刷日"),  QStringLiteral("作成日時"),      QStringLiteral("更新日時"),
        QStringLiteral("フォルダ名"),  QStringLiteral("警告")};
    return titles;
}

// Widths are indexed by Column, so width n belongs to title n.
const std::array<int, kColumnCount>& defaultColumnWidths() {
    static const std::array<int, kColumnCount> widths{24, 180, 80, 210, 210, 210, 70, 70, 42,
                                                      64, 70,  70, 70, 70,  70,  256, 30};
    return widths;
}

// There are fifteen entries covering columns 1 to 15; the number and 警告 columns cannot be chosen.
const QStringList& sortBoxEntries() {
    static const QStringList entries{
        QStringLiteral("ファイル名順"),   QStringLiteral("見積No.順"),     QStringLiteral("工事名順"),
        QStringLiteral("提出先（上）順"), QStringLiteral("提出先（下）順"), QStringLiteral("提出日順"),
        QStringLiteral("担当者順"),       QStringLiteral("受注区分順"),     QStringLiteral("見積区分順"),
        QStringLiteral("見積作成日順"),   QStringLiteral("見積修正日順"),   QStringLiteral("見積印刷日順"),
        QStringLiteral("作成日時順"),     QStringLiteral("更新日時順"),     QStringLiteral("フォルダ名順")};
    return entries;
}

QString jyuKuText(int value) {
    switch (value) {
    // Stored 0 and 1 both read as undecided, but the filter compares the raw value, so these two
    // stay distinct there.
    case 0:
    case 1: return QStringLiteral("未定");
    case 2: return QStringLiteral("受注");
    case 3: return QStringLiteral("失注");
    case 4: return QStringLiteral("請求前");
    case 5: return QStringLiteral("請求済");
    default: return {};
    }
}

QString misKuText(int value) {
    switch (value) {
    case 1: return QStringLiteral("見積書");
    case 2: return QStringLiteral("請求書");
    case 3: return QStringLiteral("その他");
    default: return {};
    }
}

// Only negative values and months or days above 99 are refused; the year has no upper bound. Each
// part is padded to at least two digits, so (5, 12, 31) gives "05/12/31" and (0, 0, 0) gives
// "00/00/00".
QString numberDateText(int year, int month, int day) {
    if (year < 0 || month < 0 || month > 99 || day < 0 || day > 99) return {};
    return QStringLiteral("%1/%2/%3")
        .arg(year, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

// A stored year of 0 stays 0 instead of going negative. For example, year 2005 with offset 1988
// gives "17/12/31". A year smaller than its non-zero offset gives a negative value, and
// numberDateText returns empty for it.
QString submissionDateText(int year, int eraOffset, int month, int day) {
    return numberDateText(year == 0 ? 0 : year - eraOffset, month, day);
}

QString dateCell(const std::optional<QDateTime>& value) {
    if (!value || !value->isValid()) return {};
    return value->date().toString(QStringLiteral("yyyy/MM/dd"));
}

namespace {

// A file system that does not record creation times gives an invalid birth time, and the cell is
// then left empty.
void fileCells(FileListRow& row, const QFileInfo& file) {
    row.cells[kColFile] = file.fileName();
    row.cells[kColFolder] = QDir::toNativeSeparators(file.absolutePath());
    const QDateTime birth = file.birthTime();
    row.cells[kColBirth] = birth.isValid() ? dateCell(birth) : QString();
    row.cells[kColWritten] = dateCell(file.lastModified());
}

}  // namespace

FileListRow headerRow(const QFileInfo& file, const EstimateHeader& h, bool estimateDateInHeader0) {
    FileListRow row;
    fileCells(row, file);
    row.cells[kColMisNo] = h.fMisNo2;
    row.cells[kColKMei] = h.fKMei;
    row.cells[kColTei1] = h.fTei1;
    row.cells[kColTei2] = h.fTei2;
    row.cells[kColTeiDate] = submissionDateText(h.fYY2, h.fWa2, h.fMM2, h.fDD2);
    row.cells[kColTMei] = h.fTMei;
    row.cells[kColJyuKu] = jyuKuText(h.fJyuKu);
    row.cells[kColMisKu] = misKuText(h.fPHyo);
    // Version 3 keeps only the estimate date, as separate numbers. The range test keeps zeros and
    // junk out of the cell, and the modified and printed cells stay empty.
    if (estimateDateInHeader0) {
        if (h.fYY1 >= 1 && h.fYY1 <= 9999 && h.fMM1 >= 1 && h.fMM1 <= 12 && h.fDD1 >= 1 && h.fDD1 <= 31)
            row.cells[kColCrDate] = numberDateText(h.fYY1, h.fMM1, h.fDD1);
    } else {
        row.cells[kColCrDate] = dateCell(h.fCrDate);
        row.cells[kColEdDate] = dateCell(h.fEdDate);
        row.cells[kColPrDate] = dateCell(h.fPrDate);
    }
    // A file with no creation date shows its modification date there instead. In version 3 that
    // cell is empty, so the cell stays empty too.
    if (row.cells[kColCrDate].isEmpty()) row.cells[kColCrDate] = row.cells[kColEdDate];
    return row;
}

FileListRow damagedRow(const QFileInfo& file) {
    FileListRow row;
    fileCells(row, file);
    // Any non-empty text here makes damaged() true, and the CSV then writes no amounts for the
    // row.
    row.cells[kColDamaged] = QStringLiteral("1");
    return row;
}

// Any column outside 0 to 16, such as kNoSortColumn, leaves the rows unchanged. Sort keys are
// built once per row and an index vector is sorted instead of the rows. Equal texts fall back to
// ordinal. Descending reverses the whole order, so the tie order is reversed as well.
void sortRows(std::vector<FileListRow>& rows, int column, bool descending) {
    if (column < 0 || column >= kColumnCount) return;
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const FileListRow& r : rows) keys.push_back(collator.sortKey(r.cells[column]));
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : rows[a].ordinal < rows[b].ordinal;
    });
    if (descending) std::reverse(order.begin(), order.end());
    std::vector<FileListRow> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

// Only ASCII a to z are folded; full-width letters and every other character are left as they are.
QString foldAscii(const QString& text) {
    QString s = text;
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 0x20);
    return s;
}

std::vector<FileListRow> searchRows(const std::vector<FileListRow>& rows, const QString& text,
                                    bool byCustomer) {
    const QString needle = foldAscii(text);
    std::vector<FileListRow> kept;
    for (const FileListRow& r : rows) {
        // The two customer halves are joined before the search, so a match that spans the upper
        // and lower names still counts.
        const QString hay = byCustomer ? r.cells[kColTei1] + r.cells[kColTei2] : r.cells[kColKMei];
        if (foldAscii(hay).contains(needle)) kept.push_back(r);
    }
    return kept;
}

}  // namespace nm::filelist
