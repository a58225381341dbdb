// The registered print of the estimate file list.
#include "estimatefile/filelist/list_print_port.h"

namespace nm::filelist {

namespace {
FileListPrinter& printer() {
    static FileListPrinter registered;
    return registered;
}
}  // namespace

void SetFileListPrinter(FileListPrinter p) { printer() = std::move(p); }

const FileListPrinter& fileListPrinter() { return printer(); }

}  // namespace nm::filelist
