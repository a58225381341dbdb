// A spreadsheet workbook held in memory, built by the calls a sheet writer
// makes on Excel's ranges (values, merges, fonts, alignments, number formats,
// the edges of cells, row heights and column widths given as texts, paper,
// orientation, margins, manual page breaks, pictures), and written once to
// .xlsx by WriteWorkbook (xlsx_writer.h).
//
// Rows and columns count from 1 as Excel's Cells(row, column) does; a range
// is also given as Excel writes it ("B22", "B22:D22").
//
// One rule for values: SetText keeps a text as written ("0012", "=A1"),
// SetNumberText turns a number text the writer formatted ("1,200.3") into a
// number whose format shows the same text, and an empty text leaves no value.
// Merged ranges that overlap become one area. An edge two cells share is one
// line, set by the later call.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace nm::xlsx {

struct Range {
    int top = 1, left = 1, bottom = 1, right = 1;  // inclusive

    static Range Cell(int row, int col) { return {row, col, row, col}; }
    // "B22" or "B22:D22"; raises std::invalid_argument on anything else.
    static Range Parse(const QString& address);
    bool Contains(int row, int col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    bool Overlaps(const Range& o) const {
        return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
    }
    bool operator==(const Range&) const = default;
};

// Column number of a letter name ("A" 1, "I" 9, "AA" 27) and back.
int ColumnNumber(const QString& letters);
QString ColumnLetters(int col);

enum class HAlign : std::uint8_t { General, Left, Center, Right };
enum class VAlign : std::uint8_t { Bottom, Center, Top };

// A line as Excel's LineStyle and Weight give it: LineStyle 1 (or 0, which
// the writers pass for "continuous" too) and 2 dashed; Weight 1 hair,
// 2 thin, 3 medium, 4 thick.
struct Line {
    enum Style : std::uint8_t { None, Continuous, Dashed };
    Style style = None;
    std::uint8_t weight = 2;

    static Line Of(int lineStyle, int weight);
    bool operator==(const Line&) const = default;
};

// The edges a Borders(index) call sets on every cell of a range.
enum class Edge : std::uint8_t { Left = 1, Right = 2, Top = 3, Bottom = 4 };

// Format of one cell apart from its edges.
struct Style {
    std::uint16_t fontSizeTenths = 110;  // 11 pt unless a writer sets a size
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    std::uint16_t numberFormat = 0;      // index into Workbook's formats; 0 General
    // Excel's ShrinkToFit and WrapText: a text wider than its cell (a merged
    // area's whole width) shows smaller, or in lines, within it instead of
    // running over the cells beside it (FitText sets them).
    bool shrinkToFit = false;
    bool wrapText = false;
    bool operator==(const Style&) const = default;
};

struct CellValue {
    std::variant<std::monostate, QString, double> value;
    Style style;
    bool styled = false;  // a format call reached the cell
};

enum class Orientation : std::uint8_t { Portrait, Landscape };

struct PageSetup {
    int paperSize = 9;  // Excel's paper numbers: 9 A4, 13 B5
    Orientation orientation = Orientation::Portrait;
    // Margins in points, as Excel's PageSetup takes them.
    double headerMargin = 0, topMargin = 72, leftMargin = 54, rightMargin = 54,
           footerMargin = 0, bottomMargin = 72;
    int scale = 100;  // the print scale in per cent, 10 to 400
    // Above 0: the print scaled to this many pages wide and as many high as
    // the sheet needs, the manual breaks kept; the scale is then unused.
    int fitPagesWide = 0;
};

// Excel's height of a row in the cells' face at 11 points.
inline constexpr double kDefaultRowHeight = 13.5;

// The width in pixels at 96 dpi of a column `characters` digits of the
// cells' face wide (8 pixels a digit of ＭＳ Ｐゴシック 11, 5 of padding),
// as Excel lays it out; a column without a width of its own is 64.
int ColumnPixels(std::optional<double> characters);

struct Picture {
    int row = 1, col = 1;          // the cell its upper-left corner lies in
    int xOffset = 0, yOffset = 0;  // pixels from that cell's corner
    QByteArray png;
};

class Workbook;

class Sheet {
public:
    // Excel's limit of manual page breaks in one sheet.
    static constexpr int kMaxPageBreaks = 1023;

    const QString& name() const { return name_; }
    // Excel's Worksheet.Name.
    void SetName(const QString& name) { name_ = name; }

    // Values. An empty text clears the cell's value.
    void SetText(const Range& cell, const QString& text);
    void SetNumberText(const Range& cell, const QString& text);
    void SetNumber(const Range& cell, double value, const QString& numberFormat);

    // Format calls over every cell of a range.
    void SetFontSize(const Range& range, double points);
    void SetHAlign(const Range& range, HAlign align);
    void SetVAlign(const Range& range, VAlign align);
    void SetNumberFormat(const Range& range, const QString& format);
    // The text of the area's first cell with a value (the one a merged area
    // shows) brought into the area's width and height as the sizes set so
    // far give them (text_fit.h): a smaller font size where it is wider, not
    // below `minPoints`. A single cell or a merged area also shrinks it to
    // fit in the program's own measure, and breaks it into lines where one
    // line would need a smaller size; over cells not merged it runs on one
    // line across the empty cells beside it. An area without a text is left
    // as it is.
    void FitText(const Range& area, double minPoints);

    void SetBorders(const Range& range, Edge edge, Line line);
    void BorderAround(const Range& range, Line line);
    void Merge(const Range& range);
    // Excel's Cells.Font.Size: the size of every cell of the sheet, those
    // written before and after the call and those never written.
    void SetSheetFontSize(double points);
    // The format of a cell no call reached, and whether the sheet's font
    // size was set.
    Style defaultStyle() const { return defaultStyle_; }
    bool hasSheetFontSize() const { return sheetFontSize_; }

    // Heights and widths as the writers pass them ("17.25", "1.13"); a
    // width counts digits of the cells' face (ColumnPixels).
    void SetRowHeight(int row, const QString& points);
    void SetColumnWidth(int col, const QString& characters);

    PageSetup& pageSetup() { return page_; }
    const PageSetup& pageSetup() const { return page_; }
    // A manual break above `row`; raises std::length_error past kMaxPageBreaks.
    void AddPageBreak(int row);
    int pageBreakCount() const { return int(breaks_.size()); }

    void InsertPicture(const Picture& picture) { pictures_.push_back(picture); }

    // What the file writer reads.
    const std::multimap<int, Range>& merges() const { return merges_; }  // by top row
    const std::vector<int>& pageBreaks() const { return breaks_; }
    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::unordered_map<int, double>& rowHeights() const { return rowHeights_; }
    const std::unordered_map<int, double>& columnWidths() const { return columnWidths_; }
    // The rows and columns that calls reached, cells or edges (a bottom or
    // right edge counts the row or column beyond).
    int rowExtent() const;
    int columnExtent() const;
    // The line on the left edge of (row, col); col = last + 1 is a right edge.
    Line VerticalEdge(int row, int col) const { return Find(vertical_, row, col); }
    // The line on the top edge of (row, col); row = last + 1 is a bottom edge.
    Line HorizontalEdge(int row, int col) const { return Find(horizontal_, row, col); }
    // The cell as the calls left it (a merged area's other cells included),
    // or null when no value or format call reached it.
    const CellValue* Cell(int row, int col) const;
    bool empty() const { return rowExtent() == 0; }

private:
    friend class Workbook;
    Sheet(Workbook& book, QString name) : book_(book), name_(std::move(name)) {}
    // Cells and edges by row, then column, both counted from 1; rows hold
    // what calls reached, so the grids stay dense for the writers' sheets.
    template <class T> using Grid = std::vector<std::vector<T>>;
    template <class T> static T& Grow(Grid<T>& grid, int row, int col) {
        if (grid.size() < size_t(row)) grid.resize(size_t(row));
        std::vector<T>& cells = grid[size_t(row) - 1];
        if (cells.size() < size_t(col)) cells.resize(size_t(col));
        return cells[size_t(col) - 1];
    }
    template <class T> static T Find(const Grid<T>& grid, int row, int col) {
        if (row < 1 || col < 1 || size_t(row) > grid.size()) return T{};
        const std::vector<T>& cells = grid[size_t(row) - 1];
        return size_t(col) > cells.size() ? T{} : cells[size_t(col) - 1];
    }
    CellValue& At(int row, int col) {
        CellValue& cell = Grow(cells_, row, col);
        if (!cell.styled && cell.value.index() == 0) cell.style = defaultStyle_;
        return cell;
    }
    template <class F> void EachCell(const Range& range, F f);

    Workbook& book_;
    QString name_;
    Grid<CellValue> cells_;
    Grid<Line> vertical_, horizontal_;
    std::multimap<int, Range> merges_;
    int tallestMerge_ = 1;
    std::unordered_map<int, double> rowHeights_, columnWidths_;
    std::vector<int> breaks_;
    std::vector<Picture> pictures_;
    PageSetup page_;
    Style defaultStyle_;
    bool sheetFontSize_ = false;
};

class Workbook {
public:
    Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new sheet after the last one, named "Sheet1", "Sheet2", ...
    Sheet& AddSheet();
    Sheet& sheet(int index) { return *sheets_[index]; }
    const Sheet& sheet(int index) const { return *sheets_[index]; }
    int sheetCount() const { return int(sheets_.size()); }

    // The number formats in use; index 0 is General.
    const std::vector<QString>& numberFormats() const { return formats_; }
    std::uint16_t FormatIndex(const QString& format);

private:
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::vector<QString> formats_;
    QHash<QString, std::uint16_t> formatIndex_;
};

// The number format that shows `text` as the writers formatted it: digits
// grouped when it has a thousands separator, as many decimals as it shows.
QString NumberFormatOfText(const QString& text);

}  // namespace nm::xlsx
