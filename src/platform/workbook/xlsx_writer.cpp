// Writing a workbook model to .xlsx; see xlsx_writer.h.
#include "platform/workbook/xlsx_writer.h"

#include "platform/errors.h"
#include "platform/replace_file.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace nm::xlsx {
namespace {

std::uint8_t BorderOf(Line line) {
    switch (line.style) {
    case Line::None: return LXW_BORDER_NONE;
    case Line::Dashed: return line.weight >= 3 ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case Line::Continuous: break;
    }
    switch (line.weight) {
    case 1: return LXW_BORDER_HAIR;
    case 3: return LXW_BORDER_MEDIUM;
    case 4: return LXW_BORDER_THICK;
    default: return LXW_BORDER_THIN;
    }
}

// One libxlsxwriter format per distinct look, shared by every cell with it.
class Formats {
public:
    Formats(lxw_workbook* book, const Workbook& model) : book_(book), model_(model) {}

    // `number`: a number shrinks to the cell's width, so that one wider
    // than its column shows smaller, never as "###"; it never breaks into
    // lines. A text breaking into lines does not shrink as well.
    lxw_format* Of(const Style& s, std::uint8_t left, std::uint8_t right, std::uint8_t top,
                   std::uint8_t bottom, bool number = false) {
        const bool wrap = s.wrapText && !number;
        const bool shrink = number || (s.shrinkToFit && !wrap);
        const std::uint64_t key = std::uint64_t(s.fontSizeTenths) << 48 |
                                  std::uint64_t(s.numberFormat) << 32 |
                                  std::uint64_t(s.hAlign) << 28 | std::uint64_t(s.vAlign) << 24 |
                                  std::uint64_t(shrink) << 17 | std::uint64_t(wrap) << 16 |
                                  std::uint64_t(left) << 12 | std::uint64_t(right) << 8 |
                                  std::uint64_t(top) << 4 | bottom;
        const auto it = formats_.find(key);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(book_);
        format_set_font_name(f, kCellFont);
        format_set_font_size(f, s.fontSizeTenths / 10.0);
        if (s.numberFormat != 0)
            format_set_num_format(f, model_.numberFormats()[s.numberFormat].toUtf8().constData());
        switch (s.hAlign) {
        case HAlign::General: break;
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        }
        switch (s.vAlign) {
        case VAlign::Bottom: break;
        case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        }
        if (left) format_set_left(f, left);
        if (right) format_set_right(f, right);
        if (top) format_set_top(f, top);
        if (bottom) format_set_bottom(f, bottom);
        if (shrink) format_set_shrink(f);
        if (wrap) format_set_text_wrap(f);
        formats_.emplace(key, f);
        return f;
    }

private:
    lxw_workbook* book_;
    const Workbook& model_;
    std::unordered_map<std::uint64_t, lxw_format*> formats_;
};

class SheetWriter {
public:
    SheetWriter(lxw_worksheet* ws, const Sheet& sheet, Formats& formats)
        : ws_(ws), sheet_(sheet), formats_(formats) {}

    lxw_error Write() {
        SetUpPage();
        SetColumns();
        for (const auto& [row, height] : sheet_.rowHeights()) {
            // The library takes its own default height of 15 points for "the
            // sheet's default" and would leave such a row at 13.5; a height a
            // hair above is written as "15".
            const double written = height == LXW_DEF_ROW_HEIGHT ? std::nextafter(height, 16.0) : height;
            Check(worksheet_set_row(ws_, lxw_row_t(row - 1), written, nullptr));
        }

        // Every cell with a value, a format or an edge, in row order; the
        // cells of merged areas are written with their area. An edge is
        // written on the cell left of or above it, and on the cell beyond
        // only where that cell is written anyway, so that a frame's right
        // or bottom edge adds no cell to the printed area.
        enum : std::uint8_t { kSkip, kWrite, kMerged };
        const int rows = sheet_.rowExtent(), cols = sheet_.columnExtent();
        std::vector<std::vector<std::uint8_t>> todo(size_t(rows), std::vector<std::uint8_t>(size_t(cols), kSkip));
        const auto mark = [&](int row, int col) { todo[size_t(row) - 1][size_t(col) - 1] = kWrite; };
        for (int row = 1; row <= rows; ++row) {
            for (int col = 1; col <= cols; ++col) {
                if (sheet_.Cell(row, col)) mark(row, col);
                if (sheet_.VerticalEdge(row, col).style != Line::None) mark(row, col > 1 ? col - 1 : col);
                if (sheet_.HorizontalEdge(row, col).style != Line::None) mark(row > 1 ? row - 1 : row, col);
            }
        }
        for (const auto& [top, area] : sheet_.merges())
            for (int row = area.top; row <= std::min(area.bottom, rows); ++row)
                for (int col = area.left; col <= std::min(area.right, cols); ++col)
                    todo[size_t(row) - 1][size_t(col) - 1] = kMerged;
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= cols; ++col)
                if (todo[size_t(row) - 1][size_t(col) - 1] == kWrite) {
                    const CellValue* cell = sheet_.Cell(row, col);
                    WriteCell(row, col, cell ? cell->value : Value{}, cell);
                }
        for (const auto& [top, area] : sheet_.merges()) WriteMerge(area);

        WriteBreaks();
        for (Picture p : sheet_.pictures()) {
            // The anchor cell is found here from the sheet's own sizes: the
            // library counts a row without a height as 15 points.
            while (p.xOffset >= ColumnPixels(p.col)) p.xOffset -= ColumnPixels(p.col++);
            while (p.yOffset >= RowPixels(p.row)) p.yOffset -= RowPixels(p.row++);
            lxw_image_options options{};
            options.x_offset = p.xOffset;
            options.y_offset = p.yOffset;
            Check(worksheet_insert_image_buffer_opt(
                ws_, lxw_row_t(p.row - 1), lxw_col_t(p.col - 1),
                reinterpret_cast<const unsigned char*>(p.png.constData()), size_t(p.png.size()),
                &options));
        }
        return error_;
    }

private:
    using Value = std::variant<std::monostate, QString, double>;

    void Check(lxw_error e) {
        if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
    }

    void SetUpPage() {
        // Rows without a height of their own take the height of the cells'
        // face, not the library's default of 15 points.
        worksheet_set_default_row(ws_, kDefaultRowHeight, LXW_FALSE);
        const PageSetup& page = sheet_.pageSetup();
        worksheet_set_paper(ws_, std::uint8_t(page.paperSize));
        if (page.orientation == Orientation::Landscape)
            worksheet_set_landscape(ws_);
        else
            worksheet_set_portrait(ws_);
        worksheet_set_margins(ws_, page.leftMargin / 72, page.rightMargin / 72,
                              page.topMargin / 72, page.bottomMargin / 72);
        // The sheets print no header or footer, so their margins change
        // nothing on paper; the library takes only margins above 0, and
        // writes the sheet's default for a margin of 0.
        if (page.headerMargin > 0) {
            lxw_header_footer_options header{};
            header.margin = page.headerMargin / 72;
            Check(worksheet_set_header_opt(ws_, "", &header));
        }
        if (page.footerMargin > 0) {
            lxw_header_footer_options footer{};
            footer.margin = page.footerMargin / 72;
            Check(worksheet_set_footer_opt(ws_, "", &footer));
        }
        if (page.fitPagesWide > 0)
            worksheet_fit_to_pages(ws_, std::uint16_t(page.fitPagesWide), 0);
        else if (page.scale != 100)
            worksheet_set_print_scale(ws_, std::uint16_t(page.scale));
    }

    // Sizes in pixels at 96 dpi as Excel lays the sheet out.
    int ColumnPixels(int col) const {
        const auto it = sheet_.columnWidths().find(col);
        return xlsx::ColumnPixels(it == sheet_.columnWidths().end() ? std::nullopt : std::optional(it->second));
    }
    int RowPixels(int row) const {
        const auto it = sheet_.rowHeights().find(row);
        return int(4.0 / 3.0 * (it == sheet_.rowHeights().end() ? kDefaultRowHeight : it->second));
    }

    // The library counts widths in digits of its own workbook face, 7
    // pixels each with 5 of padding (12 pixels a character below one): the
    // width that gives the column its pixels in the cells' face.
    double LibraryWidth(int col) const {
        const int pixels = ColumnPixels(col);
        return pixels < 12 ? pixels / 12.0 : (pixels - 5) / 7.0;
    }

    // Column widths; a sheet-wide font goes into every column's default
    // format, so that cells typed later take it too.
    void SetColumns() {
        lxw_format* format = nullptr;
        if (sheet_.hasSheetFontSize()) format = formats_.Of(sheet_.defaultStyle(), 0, 0, 0, 0);
        std::map<int, double> widths(sheet_.columnWidths().begin(), sheet_.columnWidths().end());
        int next = 1;  // the first column not yet set
        for (const auto& [col, width] : widths) {
            if (format && col > next)
                Check(worksheet_set_column(ws_, lxw_col_t(next - 1), lxw_col_t(col - 2), LXW_DEF_COL_WIDTH, format));
            Check(worksheet_set_column(ws_, lxw_col_t(col - 1), lxw_col_t(col - 1), LibraryWidth(col), format));
            next = col + 1;
        }
        if (format && next <= LXW_COL_MAX)
            Check(worksheet_set_column(ws_, lxw_col_t(next - 1), lxw_col_t(LXW_COL_MAX - 1), LXW_DEF_COL_WIDTH, format));
    }

    lxw_format* FormatOf(int row, int col, const CellValue* cell, bool number) {
        return formats_.Of(cell ? cell->style : sheet_.defaultStyle(), BorderOf(sheet_.VerticalEdge(row, col)),
                           BorderOf(sheet_.VerticalEdge(row, col + 1)),
                           BorderOf(sheet_.HorizontalEdge(row, col)),
                           BorderOf(sheet_.HorizontalEdge(row + 1, col)), number);
    }

    void WriteCell(int row, int col, const Value& value, const CellValue* cell) {
        lxw_format* format = FormatOf(row, col, cell, std::holds_alternative<double>(value));
        const auto r = lxw_row_t(row - 1);
        const auto c = lxw_col_t(col - 1);
        if (const auto* text = std::get_if<QString>(&value))
            Check(worksheet_write_string(ws_, r, c, text->toUtf8().constData(), format));
        else if (const auto* number = std::get_if<double>(&value))
            Check(worksheet_write_number(ws_, r, c, *number, format));
        else
            Check(worksheet_write_blank(ws_, r, c, format));
    }

    // The area shows its upper-left value, or its only value where that lies
    // elsewhere, then in that cell's font size and alignments where it has
    // its own (a title set in the middle of its area and centred there) and
    // in its number format where the corner has none; its other cells keep
    // their own formats and edges.
    void WriteMerge(const Range& area) {
        const CellValue* shown = nullptr;
        for (int row = area.top; row <= area.bottom && !shown; ++row)
            for (int col = area.left; col <= area.right && !shown; ++col) {
                const CellValue* cell = sheet_.Cell(row, col);
                if (cell && cell->value.index() != 0) shown = cell;
            }
        CellValue corner;
        corner.style = sheet_.defaultStyle();
        if (const CellValue* own = sheet_.Cell(area.top, area.left)) corner = *own;
        if (shown) {
            if (shown != sheet_.Cell(area.top, area.left)) {
                const Style& own = shown->style;
                if (own.fontSizeTenths != sheet_.defaultStyle().fontSizeTenths)
                    corner.style.fontSizeTenths = own.fontSizeTenths;
                if (own.hAlign != HAlign::General) corner.style.hAlign = own.hAlign;
                if (own.vAlign != VAlign::Bottom) corner.style.vAlign = own.vAlign;
                corner.style.shrinkToFit |= own.shrinkToFit;
                corner.style.wrapText |= own.wrapText;
            }
            corner.value = shown->value;
            if (corner.style.numberFormat == 0) corner.style.numberFormat = shown->style.numberFormat;
        }
        // Every cell of the area is written below in its own format: the
        // library's filling of the area (the corner and blank cells in one
        // format) would only be written over, so it is given no format and
        // records the area alone.
        Check(worksheet_merge_range(ws_, lxw_row_t(area.top - 1), lxw_col_t(area.left - 1),
                                    lxw_row_t(area.bottom - 1), lxw_col_t(area.right - 1), "", nullptr));
        for (int row = area.top; row <= area.bottom; ++row)
            for (int col = area.left; col <= area.right; ++col) {
                if (row == area.top && col == area.left)
                    WriteCell(row, col, corner.value, &corner);
                else
                    WriteCell(row, col, Value{}, sheet_.Cell(row, col));
            }
    }

    void WriteBreaks() {
        if (sheet_.pageBreaks().empty()) return;
        // libxlsxwriter takes the rows above which a page starts, counted from
        // 0, in a list ended by 0.
        std::vector<lxw_row_t> rows;
        for (const int row : sheet_.pageBreaks())
            if (row > 1) rows.push_back(lxw_row_t(row - 1));
        std::sort(rows.begin(), rows.end());
        rows.push_back(0);
        Check(worksheet_set_h_pagebreaks(ws_, rows.data()));
    }

    lxw_worksheet* ws_;
    const Sheet& sheet_;
    Formats& formats_;
    lxw_error error_ = LXW_NO_ERROR;
};

// Writes the whole workbook into `path` through the library; its error text
// joins `message` when it fails.
void WriteThroughLibrary(const Workbook& book, const QString& path, const QString& message) {
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook_options options{};
    lxw_workbook* lxw = workbook_new_opt(name.constData(), &options);
    if (!lxw) throw Error(message);
    Formats formats(lxw, book);
    lxw_error error = LXW_NO_ERROR;
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Sheet& sheet = book.sheet(i);
        lxw_worksheet* ws = workbook_add_worksheet(lxw, sheet.name().toUtf8().constData());
        const lxw_error e = ws ? SheetWriter(ws, sheet, formats).Write() : LXW_ERROR_MEMORY_MALLOC_FAILED;
        if (error == LXW_NO_ERROR) error = e;
    }
    // workbook_close writes the file and frees the workbook in every case.
    const lxw_error closed = workbook_close(lxw);
    if (error == LXW_NO_ERROR) error = closed;
    if (error != LXW_NO_ERROR)
        throw Error(message + QLatin1Char('\n') + QString::fromUtf8(lxw_strerror(error)));
}

}  // namespace

void WriteWorkbook(const Workbook& book, const QString& path) {
    const QString message = QStringLiteral("ファイル %1 を作成できません。").arg(path);
    if (QFileInfo(path).isDir()) throw Error(message);
    if (isReadOnlyTarget(path)) throw Error(message + QLatin1Char('\n') + kReadOnlyTargetMessage);
    try {
        replaceFileWhole(path, {.targetMustExist = false, .oldVersionToTrash = false, .showMessages = false}, {},
                         [&](const QString& work) { WriteThroughLibrary(book, work, message); });
    } catch (const Abort&) {
        throw Error(message);
    }
}

}  // namespace nm::xlsx
