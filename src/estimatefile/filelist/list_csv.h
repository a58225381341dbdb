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

// The whole file's bytes. The version of a row comes from the extension of
// its file name; damaged rows get no amounts and no file access.
QByteArray fileListCsv(const std::vector<FileListRow>& rows);

// Writes fileListCsv to `path` under a temporary name renamed when complete;
// raises Error when the file cannot be written (the target then unchanged).
void writeFileListCsv(const QString& path, const std::vector<FileListRow>& rows);

}  // namespace nm::filelist
