// The print of the estimate file list as the list reaches it: the list
// hands over its rows, the listed folder and its filter; the print, which
// lives above the list, registers itself at start-up. Without a printer
// registered the list's print button stays disabled.
#pragma once

#include "estimatefile/filelist/list_filter.h"
#include "estimatefile/filelist/list_rows.h"

#include <functional>
#include <vector>

class QWidget;

namespace nm::filelist {

struct FileListPrintRequest {
    std::vector<FileListRow> rows;  // the rows as listed
    QString rootPath;               // the listed folder (RootPath)
    QString folderText;             // the folder box's text
    FileListFilter filter;
    MasterNames names;              // the names of the filter's codes
};

using FileListPrinter = std::function<void(QWidget* owner, const FileListPrintRequest& request)>;

void SetFileListPrinter(FileListPrinter printer);
// The registered print; empty when none is.
const FileListPrinter& fileListPrinter();

}  // namespace nm::filelist
