// Column layouts of the detail grid as stored: the column catalogue, the
// pattern files "M8DRV2*.DAT" and the estimate's layout rows in M7Grid.DB.
// The estimate window builds its grid columns from them
// (editor/window/grid_layout.h); the migration tool loads the pattern files
// into the rows of the estimates it converts.
//
// A pattern file is a sequence of 220-byte records without a header: 20 field
// names of 9 bytes (single-byte, zero-padded; an empty name ends the record's
// list) at offset 0, then 20 signed 16-bit little-endian widths at offset
// 180, in pixels at 96 dots per inch. A layout of more than 20 columns goes
// on in the next record. M7Grid.DB keeps one row per column (fMisNo, fPHyo,
// fNo) with widths in the same unit; the grid shows them scaled to the
// screen's dots per inch and stores them back unscaled.
#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

namespace nm {

namespace db {
class Table;
}

// One column of the column catalogue: what the pattern editor offers, with
// the default width and what the loader makes of the column.
struct CatalogueColumn {
    const char* caption;
    const char* field;
    int width;         // pixels at 96 dpi
    bool readOnly;     // computed column
    int titleAlign;    // 0 left, 2 centre
};
const std::vector<CatalogueColumn>& columnCatalogue();
// The catalogue entry of a field (names compared without regard to case);
// nullptr when the field is not in it.
const CatalogueColumn* catalogueColumn(const QString& field);

// True when the field is one of the names, compared without regard to case.
bool columnIn(const QString& field, std::initializer_list<const char*> names);

// Column sets with their own treatment.
bool isTextColumn(const QString& field);          // title left-aligned
bool isComputedColumn(const QString& field);      // read-only from a pattern file
// The file name of a display pattern: 1 "M8DRV2B.DAT", 2 "M8DRV2C.DAT",
// 4 "M8DRV2E.DAT", 11-15 "M8DRV2B11.DAT".."M8DRV2B15.DAT"; empty for others.
QString patternFileName(int pattern);
// The pattern file in the folder, found without regard to case; the name as
// given in the folder when there is none.
QString findPatternFile(const QString& folder, const QString& fileName);

// One column of a pattern file.
struct PatternColumn {
    QString field;
    int width = 0;  // pixels at 96 dpi
    bool operator==(const PatternColumn&) const = default;
};

inline constexpr int kPatternRecordSize = 220;
inline constexpr int kPatternSlots = 20;

// Reads a pattern file: the slots of each record up to its first empty name.
// A trailing part of a record is ignored. Raises nm::Error when the file
// cannot be read.
std::vector<PatternColumn> readPatternFile(const QString& path);
// Writes the columns in 220-byte records (none for no column). Raises
// nm::Error when the file cannot be written; the old file then stays.
void writePatternFile(const QString& path, const std::vector<PatternColumn>& columns);

// The columns of a new pattern: the standard list, with the composite-price
// columns for pattern 4, at the catalogue widths.
std::vector<PatternColumn> defaultPattern(int pattern);
// Writes the default pattern files of patterns 1, 2 and 4 that the settings
// folder lacks, so that a fresh data folder shows a sensible grid.
void ensureDefaultPatternFiles(const QString& settingsFolder);

// One layout row of M7Grid.DB.
struct GridLayoutRow {
    QString field;
    int width = 0;  // pixels at 96 dpi
    bool readOnly = false;
    int columnColor = 0;
    int fontColor = 0;
    int titleAlign = 0;  // 0 left, 1 right, 2 centre
};

// Which columns of a loaded pattern are read-only.
using ReadOnlyRule = bool (*)(const QString& field);

// LoadGridIniData: copies the file's columns into the estimate's rows of the
// pattern (rows 1..n edited or appended, then the rows after n deleted while
// they exist; a negative width becomes the catalogue's; titles by
// isTextColumn, read-only by `readOnly`, colours left as they are). A
// missing file or one without columns changes nothing. `grid` is a table
// component on M7Grid.DB; it is left closed.
void LoadGridIniData(db::Table& grid, const QString& misNo, const QString& file, int pattern,
                     ReadOnlyRule readOnly = isComputedColumn);

// The estimate's rows of a pattern in column order.
std::vector<GridLayoutRow> readGridLayout(db::Table& grid, const QString& misNo, int pattern);

// SaveGridData: stores the columns as the estimate's rows of the pattern and
// deletes the rows after the last column while they exist. `withColors`
// false leaves fCColor and fFColor as they are (the window's own store).
void SaveGridData(db::Table& grid, const QString& misNo, int pattern,
                  const std::vector<GridLayoutRow>& columns, bool withColors = true);

// ConvertGridPHyo3: when the estimate has a row (3, 1), its pattern-1 rows
// are deleted and its pattern-3 rows become pattern-1 rows.
void ConvertGridPHyo3(db::Table& grid, const QString& misNo);

}  // namespace nm
