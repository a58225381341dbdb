// The material guide's layout files "M8zaicol1.dat" to "M8zaicol5.dat" in
// the settings folder.
//
// "M8zaicol1.dat" is one text line: the width of the class list, a comma,
// the width of the kind tree; it counts only with exactly two numbers.
// "M8zaicol2.dat" to "M8zaicol5.dat" hold the columns of a grid in this
// program's own text format: a first line "NMGUIDECOLS 1", then one line per
// column in display order, "field,width". A file that does not follow the
// format, or names no column of the grid, is ignored. Files are replaced
// whole, never left half-written.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class QTableView;

namespace nm {

// Full path of "M8zaicol<n>.dat" in the folder.
QString guideLayoutPath(const QString& folder, int n);

std::optional<std::pair<int, int>> readPaneWidths(const QString& path);
bool writePaneWidths(const QString& path, int classListWidth, int treeWidth);

struct SavedColumn {
    QString field;
    int width = 0;
};
std::optional<std::vector<SavedColumn>> readGridColumns(const QString& path);
bool writeGridColumns(const QString& path, const std::vector<SavedColumn>& columns);

// A grid's columns as they are shown (fields from the model's `fields`, in
// display order) and back: the saved order and widths of the fields the grid
// has; columns the file does not name keep their place after them.
std::vector<SavedColumn> gridColumns(const QTableView& grid, const QStringList& fields);
void applyGridColumns(QTableView& grid, const QStringList& fields, const std::vector<SavedColumn>& columns);

}  // namespace nm
