// The rules of the detail column pattern dialog without its widgets: the
// captions a pattern list may hold, the built-in list, the block moves of
// the selected captions, and the dialog's reading and writing of a pattern
// file through the one pattern codec (grid_layout.h).
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace nm {

inline constexpr int kCatalogueColumns = 66;

// Widths of the catalogue columns in pixels at 96 dpi, by catalogue index:
// one width per column, shared by every occurrence of its caption.
using ColumnWidths = std::array<int, kCatalogueColumns>;
ColumnWidths defaultColumnWidths();

// Catalogue index of a caption or of a field name; -1 when unknown.
int catalogueIndexOfCaption(const QString& caption);
int catalogueIndexOfField(const QString& field);

// "行番号", "品ｺｰﾄﾞ", "税込単価", "税込金額": never removed from a list.
bool isFixedCaption(const QString& caption);
// The tax-inclusive pair: never added from the source list.
bool isTaxInclusiveCaption(const QString& caption);
// Drawn grey in the source list (and not addable): in the list already, or
// one of the tax-inclusive pair.
bool isGreyCaption(const QString& caption, const QStringList& list);

// The list "初期状態に戻す" gives without a pattern file: the standard
// columns, with the composite-price columns for pattern 4.
QStringList builtInCaptions(int pattern);

// Block moves of the selected rows (indexes into `items`). They change
// `items` and answer the new indexes of the moved rows (in order), or the
// old ones when nothing moves.
// Up: before the row above the topmost selected one; nothing when row 0 is
// selected.
std::vector<int> moveSelectionUp(QStringList& items, std::vector<int> selected);
// Down: after the row that followed the topmost selected one; nothing when
// the last row is selected.
std::vector<int> moveSelectionDown(QStringList& items, std::vector<int> selected);
// Drop on an unselected row: after it when the topmost selected row lay
// above it, else before it. Nothing on a selected row or outside the list.
std::vector<int> dropSelectionOn(QStringList& items, std::vector<int> selected, int target);

// A pattern as the dialog holds it.
struct DialogPattern {
    QStringList captions;
    ColumnWidths widths = defaultColumnWidths();
};

// Reads a pattern file for the dialog: names outside the catalogue and the
// tax-inclusive pair are skipped; a slot's width replaces its column's width
// (a negative one counts as the catalogue width). `pattern.widths` keeps the
// widths of the columns that the file does not name. Raises nm::Error when
// the file cannot be read.
void readDialogPattern(const QString& path, DialogPattern& pattern);
// Writes the captions as their field names with their columns' widths
// (a caption outside the catalogue, which the dialog never holds, is left
// out). Raises nm::Error on failure; the old file then stays as it was.
void writeDialogPattern(const QString& path, const DialogPattern& pattern);

}  // namespace nm
