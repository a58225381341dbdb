// Estimates, covers and the look of rows shared by the tests of the Excel
// workbook's sheets.
#pragma once

#include "app/excel/estimate_cover.h"
#include "app/excel/estimate_sheet.h"
#include "app/excel/excel_estimate.h"
#include "platform/workbook/workbook.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace nm::test {

// The six heading captions given to every item built by ItemOf, so a heading row reads "B=名称 E=数量
// F=単位 G=単価 H=金額 I=備考" in the layouts that have remarks.
inline const HeadingCaptions kExcelCaptions{"名称", "数量", "単位", "単価", "金額", "備考"};

// Line i: "品目i", 2 個 at 100 × i.
inline ExcelLine NormalLine(int i) {
    ExcelLine l;
    l.mei = QStringLiteral("品目%1").arg(i);
    l.mSu = 2;
    l.tani = QStringLiteral("個");
    l.mTan = 100 * i;
    l.kin = 200 * i;
    return l;
}

inline ExcelItem ItemOf(int kouNo, int lines, const QString& heading = {}) {
    ExcelItem item;
    item.kouNo = kouNo;
    item.heading = heading;
    item.prh.found = true;
    item.prh.captions = kExcelCaptions;
    item.prh.hyoM = QStringLiteral("内訳明細書");
    // Names run from 品目1 to 品目lines; a count of 0 leaves the item without lines.
    for (int i = 1; i <= lines; ++i) item.lines.push_back(NormalLine(i));
    return item;
}

// The row's values by column, "B=品目1 E=2 F=個 G=100 H=200"; numbers as
// their value.
inline QString RowText(const xlsx::Sheet& sheet, int row) {
    QStringList parts;
    // Only columns A to K are read. Absent cells and values that are neither text nor double add
    // nothing, so a row with no values gives "".
    for (int col = 1; col <= 11; ++col) {
        const xlsx::CellValue* cell = sheet.Cell(row, col);
        if (!cell) continue;
        const QString column = xlsx::ColumnLetters(col) + "=";
        if (const auto* text = std::get_if<QString>(&cell->value)) parts << column + *text;
        if (const auto* number = std::get_if<double>(&cell->value))
            parts << column + QString::number(*number, 'g', 17);
    }
    return parts.join(' ');
}

inline CoverData SampleCover() {
    CoverData c;
    c.hyodai = QStringLiteral("御見積書");
    c.tei1 = QStringLiteral("株式会社山田建設");
    c.tei2 = QStringLiteral("工事部");
    c.keisyo = QStringLiteral("御中");
    c.misNo2 = QStringLiteral("0012");
    c.tMei = QStringLiteral("佐藤");
    c.date = {QStringLiteral("令和"), "8", "12", "15"};
    c.captions = {"工事名", "場所", "期限", "備考", "概要", "支払"};
    c.values = {"本社改修", "東京", "30日", "=A1", "", "現金"};
    c.tax = {1, 123456, 0, 0, 10, 2};
    c.company = CoverCompany{"山田工業株式会社", "見積課", "代表 山田", "", "東京都千代田区1-2", "3階",
                             "03-1234-5678", "03-1234-5679"};
    return c;
}

inline const xlsx::CellValue* CellAt(const xlsx::Sheet& s, const char* address) {
    const xlsx::Range r = xlsx::Range::Parse(QLatin1String(address));
    // Only the top-left cell of the parsed range is read, so "E13" and "E13:H13" both give E13.
    return s.Cell(r.top, r.left);
}

inline double NumberAt(const xlsx::Sheet& s, const char* address) {
    const xlsx::CellValue* cell = CellAt(s, address);
    const double* number = cell ? std::get_if<double>(&cell->value) : nullptr;
    // A missing cell and a non-number both give -1, which a real -1 in the cell cannot be told
    // apart from.
    return number ? *number : -1;
}

inline QString TextAt(const xlsx::Sheet& s, const char* address) {
    const xlsx::CellValue* cell = CellAt(s, address);
    const QString* text = cell ? std::get_if<QString>(&cell->value) : nullptr;
    // A missing cell and a non-text cell both give an empty string.
    return text ? *text : QString();
}

// The whole workbook of `paper` for the estimate and the cover.
inline std::unique_ptr<xlsx::Workbook> Write(int paper, const ExcelEstimate& e, ExcelOptions o = {},
                                             const CoverData& cover = SampleCover()) {
    // The paper argument overrides the paper in the options. The options are taken by value, so
    // the caller's copy keeps its own paper.
    o.paper = paper;
    auto book = std::make_unique<xlsx::Workbook>();
    WriteEstimateWorkbook(*book, e, cover, o);
    return book;
}

inline std::vector<xlsx::Range> MergesOf(const xlsx::Sheet& s) {
    std::vector<xlsx::Range> merges;
    // Only the areas are kept, in the map's order by top cell.
    for (const auto& [top, area] : s.merges()) merges.push_back(area);
    return merges;
}

inline bool Merged(const xlsx::Sheet& s, const char* area) {
    const std::vector<xlsx::Range> merges = MergesOf(s);
    // The area must appear exactly once among the merges. A merge that only overlaps or contains
    // the area does not count.
    return std::count(merges.begin(), merges.end(), xlsx::Range::Parse(QLatin1String(area))) == 1;
}

}  // namespace nm::test
