// The CSV file of the estimate file list: the rows on display in their
// order, the seventeen columns and, for every readable estimate, its total,
// consumption tax and cost. CP932, CR LF, fields separated by commas.
#pragma once

#include "estimatefile/filelist/list_rows.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace nm::filelist {

// A field as written: between double quotes (inner quotes doubled) when it
// holds a character of code 1 to 32, a double quote or a comma.
QString csvField(const QString& text);

// Writes the file to `path` under a temporary name renamed when complete:
// the title line, then one line per row. The version of a row comes from the
// extension of its file name; damaged rows get no amounts and no file access.
// Raises Error when the file cannot be written (the target then unchanged),
// and, naming the estimate, when an estimate cannot be opened: the lines
// before its row are written first.
void writeFileListCsv(const QString& path, const std::vector<FileListRow>& rows);

}  // namespace nm::filelist
