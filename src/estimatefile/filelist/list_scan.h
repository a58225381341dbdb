// The folder walk of the estimate file list: the files of a folder (and of
// its sub-folders), the page window over them, and the row of each file.
#pragma once

#include "estimatefile/filelist/list_filter.h"
#include "estimatefile/filelist/list_rows.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace nm::filelist {

// Every file of `root`, and of its sub-folders at any depth when
// `subFolders`, in a stable order (names within a folder, a folder's files
// before its sub-folders). Symbolic links are neither listed nor followed;
// a sub-folder that cannot be read is passed over. Raises Error when `root`
// is no folder that can be read.
QStringList listFolderFiles(const QString& root, bool subFolders);

// What decides whether and how a file is listed.
struct RowRules {
    bool backupMode = false;  // only "~=" files; otherwise never them
    bool SelectFlg = false;   // a filter or search is active
    FileListFilter filter;
};

// AddFileRow: the row of `path`, or nullopt when the file is not listed
// (wrong extension or prefix; damaged or not matching while SelectFlg).
std::optional<FileListRow> fileRow(const QString& path, const RowRules& rules);

// The page window over the folder's files (LFilesList, fileIx, filePrevIx).
class FileListPager {
public:
    using RowSink = std::function<void(FileListRow&&)>;

    void setFiles(QStringList files);
    const QStringList& files() const { return files_; }
    void setMaxCnt(int maxCnt) { maxCnt_ = maxCnt; }
    int maxCnt() const { return maxCnt_; }
    // Back to the first page.
    void reset() { fileIx_ = 0; filePrevIx_ = 0; fileCnt_ = 0; }

    // ScanNextFiles and ScanPrevFiles: each listed row goes to `sink`.
    void scanNext(const RowRules& rules, const RowSink& sink);
    void scanPrev(const RowRules& rules, const RowSink& sink);

    int fileCnt() const { return fileCnt_; }
    bool canNext() const { return maxCnt_ != 0 && fileIx_ <= files_.size() - 1; }
    bool canPrev() const { return filePrevIx_ > 0; }

private:
    bool take(int index, const RowRules& rules, const RowSink& sink);

    QStringList files_;
    int maxCnt_ = 0;
    int fileIx_ = 0;
    int filePrevIx_ = 0;
    int fileCnt_ = 0;
};

}  // namespace nm::filelist
