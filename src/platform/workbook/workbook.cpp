// The workbook model; see workbook.h.
#include "platform/workbook/workbook.h"

#include "platform/workbook/text_fit.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace nm::xlsx {

// A base-26 count without a zero digit: "A" is 1, "Z" is 26, and "AB" is 1*26+2 = 28. Case is
// ignored, and any other character or an empty string throws.
int ColumnNumber(const QString& letters) {
    int col = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z') throw std::invalid_argument("column letters");
        col = col * 26 + (u - 'A' + 1);
    }
    if (col == 0) throw std::invalid_argument("column letters");
    return col;
}

QString ColumnLetters(int col) {
    QString letters;
    // Each step takes (col-1)%26 as the last letter and moves to (col-1)/26. For example, 28 gives
    // 'B', then 1 gives 'A', making "AB". A value of 0 or less gives an empty string.
    for (; col > 0; col = (col - 1) / 26) letters.prepend(QChar('A' + (col - 1) % 26));
    return letters;
}

Range Range::Parse(const QString& address) {
    // Accepts one to three letters, so the largest column is "ZZZ", which is 18278.
    static const QRegularExpression re(R"(^([A-Za-z]{1,3})(\d+)(?::([A-Za-z]{1,3})(\d+))?$)");
    const auto m = re.match(address);
    if (!m.hasMatch()) throw std::invalid_argument("range address");
    // Fields are in the order top, left, bottom, right. For example, "B3:D5" gives top 3, left 2,
    // bottom 5, right 4.
    Range r{m.captured(2).toInt(), ColumnNumber(m.captured(1)), 0, 0};
    if (m.captured(3).isEmpty()) {
        r.bottom = r.top;
        r.right = r.left;
    } else {
        r.bottom = m.captured(4).toInt();
        r.right = ColumnNumber(m.captured(3));
    }
    // Rejects row 0 and reversed corners such as "D5:B3".
    if (r.top < 1 || r.bottom < r.top || r.right < r.left)
        throw std::invalid_argument("range address");
    return r;
}

Line Line::Of(int lineStyle, int weight) {
    Line line;
    // Line style 2 gives Dashed; every other style gives Continuous. The weight is forced into the
    // range 1 to 4.
    line.style = lineStyle == 2 ? Dashed : Continuous;
    line.weight = std::uint8_t(std::clamp(weight, 1, 4));
    return line;
}

QString NumberFormatOfText(const QString& text) {
    const int dot = text.indexOf('.');
    // Every character after the first dot counts as a decimal place.
    const int decimals = dot < 0 ? 0 : int(text.size()) - dot - 1;
    // For example, "1,234.50" gives "#,##0.00", and "12" gives "0".
    QString format = text.contains(',') ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0) format += '.' + QString(decimals, '0');
    return format;
}

// --- Sheet ---------------------------------------------------------------

template <class F>
void Sheet::EachCell(const Range& range, F f) {
    // Visits the cells row by row, left to right.
    for (int row = range.top; row <= range.bottom; ++row)
        for (int col = range.left; col <= range.right; ++col) f(At(row, col));
}

void Sheet::SetText(const Range& cell, const QString& text) {
    EachCell(cell, [&](CellValue& c) {
        // Empty text clears the value but keeps the cell's style.
        if (text.isEmpty())
            c.value = std::monostate{};
        else
            c.value = text;
    });
}

void Sheet::SetNumberText(const Range& cell, const QString& text) {
    QString plain = text;
    // Thousands separators are dropped before parsing, so "1,234.5" becomes 1234.5 with the format
    // "#,##0.0".
    plain.remove(',');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // Text that does not parse, or parses to infinity or NaN, is stored as text.
    if (text.isEmpty() || !ok || !std::isfinite(value)) {
        SetText(cell, text);
        return;
    }
    SetNumber(cell, value, NumberFormatOfText(text));
}

void Sheet::SetNumber(const Range& cell, double value, const QString& numberFormat) {
    // The format is registered once, even when the range covers many cells.
    const std::uint16_t format = book_.FormatIndex(numberFormat);
    EachCell(cell, [&](CellValue& c) {
        c.value = value;
        c.style.numberFormat = format;
        c.styled = true;
    });
}

void Sheet::SetFontSize(const Range& range, double points) {
    // Sizes are stored in tenths, so 10.5 points becomes 105.
    const auto tenths = std::uint16_t(std::lround(points * 10));
    EachCell(range, [&](CellValue& c) {
        c.style.fontSizeTenths = tenths;
        c.styled = true;
    });
}

void Sheet::SetSheetFontSize(double points) {
    defaultStyle_.fontSizeTenths = std::uint16_t(std::lround(points * 10));
    sheetFontSize_ = true;
    // Overwrites the size of every existing cell, including sizes set earlier by SetFontSize.
    // Per-cell sizes must therefore be set after this call.
    for (std::vector<CellValue>& row : cells_)
        for (CellValue& cell : row) cell.style.fontSizeTenths = defaultStyle_.fontSizeTenths;
}

void Sheet::SetHAlign(const Range& range, HAlign align) {
    EachCell(range, [&](CellValue& c) {
        c.style.hAlign = align;
        c.styled = true;
    });
}

void Sheet::SetVAlign(const Range& range, VAlign align) {
    EachCell(range, [&](CellValue& c) {
        c.style.vAlign = align;
        c.styled = true;
    });
}

void Sheet::SetNumberFormat(const Range& range, const QString& format) {
    const std::uint16_t index = book_.FormatIndex(format);
    EachCell(range, [&](CellValue& c) {
        c.style.numberFormat = index;
        c.styled = true;
    });
}

void Sheet::FitText(const Range& area, double minPoints) {
    // The area's first cell with a value, as a merged area shows it.
    const CellValue* cell = nullptr;
    Range at = area;
    // Cell() returns null for cells that have neither a style nor a value. Row-major order mirrors
    // what a merged area displays.
    for (int row = area.top; row <= area.bottom && !cell; ++row)
        for (int col = area.left; col <= area.right && !cell; ++col)
            if (const CellValue* c = Cell(row, col); c && c->value.index() != 0) {
                cell = c;
                at = Range::Cell(row, col);
            }
    // Numbers and empty areas are left as they are.
    const QString* text = cell ? std::get_if<QString>(&cell->value) : nullptr;
    if (!text) return;
    // The room inside the padding: Excel's 5 pixels of a column and one
    // more, a point and a half of the height.
    int pixels = -6;
    // Unset columns count as 64 pixels. For example, one such column gives 64-6 = 58 pixels, or
    // 43.5 points at 0.75 points per pixel.
    for (int col = area.left; col <= area.right; ++col) {
        const auto width = columnWidths_.find(col);
        pixels += ColumnPixels(width == columnWidths_.end() ? std::nullopt : std::optional(width->second));
    }
    double height = -1.5;
    for (int row = area.top; row <= area.bottom; ++row) {
        const auto points = rowHeights_.find(row);
        height += points == rowHeights_.end() ? kDefaultRowHeight : points->second;
    }
    // Shrinking and wrapping are set only when the area is a single cell or exactly one recorded
    // merge area. Any other area gets a font size only.
    bool own = area.top == area.bottom && area.left == area.right;
    const auto [first, last] = merges_.equal_range(area.top);
    for (auto it = first; it != last && !own; ++it) own = it->second == area;
    // The fit starts from the size of the found cell's font.
    const TextFit fit = xlsx::FitText(*text, cell->style.fontSizeTenths / 10.0, pixels * 0.75, height, minPoints);
    // The result is written to the cell that holds the text, which may not be the area's top-left
    // corner.
    CellValue& target = At(at.top, at.left);
    target.style.fontSizeTenths = std::uint16_t(std::lround(fit.points * 10));
    target.style.shrinkToFit = own;
    target.style.wrapText = own && fit.wrap;
    target.styled = true;
}

void Sheet::SetBorders(const Range& range, Edge edge, Line line) {
    for (int row = range.top; row <= range.bottom; ++row) {
        for (int col = range.left; col <= range.right; ++col) {
            // A vertical line at column c is the left edge of c, so a right edge is stored at c+1.
            // Neighbouring cells share one entry, and the later call wins. Horizontal lines work
            // the same way with rows.
            switch (edge) {
            case Edge::Left: Grow(vertical_, row, col) = line; break;
            case Edge::Right: Grow(vertical_, row, col + 1) = line; break;
            case Edge::Top: Grow(horizontal_, row, col) = line; break;
            case Edge::Bottom: Grow(horizontal_, row + 1, col) = line; break;
            }
        }
    }
}

void Sheet::BorderAround(const Range& range, Line line) {
    // The four calls each draw one edge along a strip one cell wide.
    SetBorders({range.top, range.left, range.bottom, range.left}, Edge::Left, line);
    SetBorders({range.top, range.right, range.bottom, range.right}, Edge::Right, line);
    SetBorders({range.top, range.left, range.top, range.right}, Edge::Top, line);
    SetBorders({range.bottom, range.left, range.bottom, range.right}, Edge::Bottom, line);
}

void Sheet::Merge(const Range& range) {
    Range area = range;
    // Every area the new one touches joins it; the joined area may reach
    // further ones, so look again until none overlaps. Areas are found by
    // their top row, no higher than the tallest area reaches.
    for (bool grew = true; grew;) {
        grew = false;
        // An area whose top row is below area.top - tallestMerge_ + 1 ends above area.top, so it
        // cannot overlap. For example, with a tallest area of 3 rows and area.top 10, the search
        // starts at row 8.
        auto it = merges_.lower_bound(area.top - tallestMerge_ + 1);
        const auto end = merges_.upper_bound(area.bottom);
        while (it != end) {
            if (!it->second.Overlaps(area)) {
                ++it;
                continue;
            }
            const Range& o = it->second;
            area = {std::min(area.top, o.top), std::min(area.left, o.left),
                    std::max(area.bottom, o.bottom), std::max(area.right, o.right)};
            // Erasing invalidates `it`, so the search restarts with the grown area.
            merges_.erase(it);
            grew = true;
            break;
        }
    }
    // A merge that covers a single cell is not stored.
    if (area.top == area.bottom && area.left == area.right) return;
    // tallestMerge_ is never reduced, so it stays an upper bound even after areas are absorbed
    // into others.
    tallestMerge_ = std::max(tallestMerge_, area.bottom - area.top + 1);
    merges_.emplace(area.top, area);
}

static double SizeOfText(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Surrounding blanks are allowed. Negative, non-numeric and infinite sizes throw.
    if (!ok || !std::isfinite(value) || value < 0) throw std::invalid_argument("size text");
    return value;
}

void Sheet::SetRowHeight(int row, const QString& points) {
    rowHeights_[row] = SizeOfText(points);
}

void Sheet::SetColumnWidth(int col, const QString& characters) {
    columnWidths_[col] = SizeOfText(characters);
}

int ColumnPixels(std::optional<double> characters) {
    if (!characters) return 64;
    const double width = *characters;
    // For example, a width of 0.5 gives int(6.5+0.5) = 7 pixels, and a width of 10 gives 80+5 = 85
    // pixels.
    return width < 1 ? int(width * 13 + 0.5) : int(width * 8 + 0.5) + 5;
}

void Sheet::AddPageBreak(int row) {
    // A duplicate is ignored before the limit check, so re-adding a row never throws.
    if (std::find(breaks_.begin(), breaks_.end(), row) != breaks_.end()) return;
    if (int(breaks_.size()) >= kMaxPageBreaks) throw std::length_error("page breaks");
    breaks_.push_back(row);
}

const CellValue* Sheet::Cell(int row, int col) const {
    if (row < 1 || col < 1 || size_t(row) > cells_.size()) return nullptr;
    const std::vector<CellValue>& cells = cells_[size_t(row) - 1];
    if (size_t(col) > cells.size()) return nullptr;
    const CellValue& cell = cells[size_t(col) - 1];
    // Cells with neither a style nor a value count as absent.
    return cell.styled || cell.value.index() != 0 ? &cell : nullptr;
}

int Sheet::rowExtent() const {
    // Border grids may hold a bottom edge one row below the last cell, so the extent can exceed
    // the rows that have cells.
    return int(std::max({cells_.size(), vertical_.size(), horizontal_.size()}));
}

int Sheet::columnExtent() const {
    size_t extent = 0;
    for (const Grid<CellValue>* grid : {&cells_}) for (const auto& row : *grid) extent = std::max(extent, row.size());
    // The same applies to columns: a right edge is stored one column past its cell.
    for (const Grid<Line>* grid : {&vertical_, &horizontal_})
        for (const auto& row : *grid) extent = std::max(extent, row.size());
    return int(extent);
}

// --- Workbook --------------------------------------------------------------

Workbook::Workbook() { FormatIndex(QString()); }

Sheet& Workbook::AddSheet() {
    // Names follow the count of sheets: Sheet1, Sheet2, and so on.
    sheets_.push_back(std::unique_ptr<Sheet>(
        new Sheet(*this, QStringLiteral("Sheet%1").arg(sheets_.size() + 1))));
    return *sheets_.back();
}

std::uint16_t Workbook::FormatIndex(const QString& format) {
    // "General" and an empty format share one entry. The constructor registers it first, so it is
    // always index 0.
    const QString key = format == QLatin1String("General") ? QString() : format;
    const auto it = formatIndex_.find(key);
    if (it != formatIndex_.end()) return it.value();
    // The new format gets the next free index, equal to the number of formats registered so far.
    const auto index = std::uint16_t(formats_.size());
    formats_.push_back(key);
    formatIndex_.insert(key, index);
    return index;
}

}  // namespace nm::xlsx
