// Folder walk, paging and the row of one file.
#include "estimatefile/filelist/list_scan.h"

#include "platform/errors.h"

#include <QDir>
#include <QFileInfo>

namespace nm::filelist {

namespace {

// The files of each folder come first, sorted by name, and then its sub-folders are walked in name
// order. Hidden and system files are included. A folder that cannot be read gives empty lists, so
// it is passed over without an error.
void collect(const QString& folder, bool subFolders, QStringList& out) {
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& f : files) out << f.absoluteFilePath();
    if (!subFolders) return;
    const QFileInfoList dirs =
        dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& d : dirs) collect(d.absoluteFilePath(), true, out);
}

}  // namespace

QStringList listFolderFiles(const QString& root, bool subFolders) {
    const QFileInfo folder(root);
    // On Unix the executable bit of a folder is what allows its entries to be reached, so a folder
    // without it is refused here.
    if (root.isEmpty() || !folder.isDir() || !folder.isReadable() || !folder.isExecutable())
        throw Error(QStringLiteral("\nフォルダ %1 を開けません。").arg(root));
    QStringList out;
    collect(root, subFolders, out);
    return out;
}

// The checks run from cheapest to costliest: extension, backup prefix, and only then the file's
// header. A file whose extension is listed but has no format reads as damaged. While SelectFlg is
// set, damaged and non-matching files are both dropped; otherwise they are listed as damaged rows.
std::optional<FileListRow> fileRow(const QString& path, const RowRules& rules) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot).toLower();
    if (!extensionListed(rules.filter, extension)) return std::nullopt;
    if (name.startsWith(QStringLiteral("~=")) != rules.backupMode) return std::nullopt;
    const HeaderFormat* format = headerFormatFor(extension);
    std::optional<EstimateHeader> header;
    if (format) header = readEstimateHeader(path, *format);
    if (header && rules.SelectFlg && !MatchesFilter(rules.filter, *header)) header.reset();
    // `header` is only ever set when `format` is non-null, so dereferencing it here is sound.
    if (header) return headerRow(info, *header, format->estimateDateInHeader0);
    if (rules.SelectFlg) return std::nullopt;
    return damagedRow(info);
}

bool FileListPager::take(int index, const RowRules& rules, const RowSink& sink) {
    std::optional<FileListRow> row = fileRow(files_[index], rules);
    if (!row) return false;
    // The index into files_ becomes the tie-break order that sortRows keeps.
    row->ordinal = index;
    ++fileCnt_;
    sink(std::move(*row));
    return true;
}

void FileListPager::setFiles(QStringList files) {
    files_ = std::move(files);
    reset();
}

// With maxCnt 0 every call walks all the files from 0. With paging, the break leaves i on the last
// listed file. For example, with maxCnt 2 and five listed files, the first call lists 0 and 1 and
// sets filePrevIx_ -1 and fileIx_ 2. The next call lists 2 and 3 and sets 1 and 4. Starting past
// the end lists nothing.
void FileListPager::scanNext(const RowRules& rules, const RowSink& sink) {
    fileCnt_ = 0;
    int i = maxCnt_ != 0 ? fileIx_ : 0;
    const int count = static_cast<int>(files_.size());
    if (i > count - 1) {
        i = 0;
    } else {
        for (; i < count; ++i)
            if (take(i, rules, sink) && maxCnt_ != 0 && fileCnt_ >= maxCnt_) break;
    }
    if (maxCnt_ != 0) {
        filePrevIx_ = fileIx_ - 1;
        fileIx_ = i + 1;
    }
}

// Walks backwards from filePrevIx_, so the rows reach `sink` in descending file order. Continuing
// the example, start 1 lists 1 and then 0, and sets below to -1 and fileIx_ to 2. If the walk runs
// out before a full page, below is -2 and canPrev turns false.
void FileListPager::scanPrev(const RowRules& rules, const RowSink& sink) {
    fileCnt_ = 0;
    const int start = filePrevIx_;
    int below = -2;
    for (int i = std::min(start, static_cast<int>(files_.size()) - 1); i >= 0; --i) {
        if (take(i, rules, sink) && fileCnt_ >= maxCnt_) {
            below = i - 1;
            break;
        }
    }
    if (maxCnt_ != 0) {
        fileIx_ = start + 1;
        filePrevIx_ = below;
    }
}

}  // namespace nm::filelist
