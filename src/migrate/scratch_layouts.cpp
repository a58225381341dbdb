// The tool's extraction over the shared one of the estimate program.
#include "migrate/scratch_layouts.h"

#include "estimatefile/layout_extraction.h"
#include "platform/app_paths.h"
#include "platform/errors.h"

#include <stdexcept>
#include "estimatefile/records/record_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nm::migrate {

namespace {

// The records are read at the size the version gives, whatever the file's
// name: 844 bytes from version 7, 788 for version 6, else 586 (versions 5
// and 4 share it).
const LayoutVariant& variantOf(int version) {
    const int size = version >= 700 ? kNm7Chunks.recordSize : version >= 600 ? kNm6Chunks.recordSize
                                                                             : kNm5Chunks.recordSize;
    for (const LayoutVariant& v : layoutVariants())
        if (v.chunks.recordSize == size) return v;
    throw std::logic_error("no layout variant of that record size");
}

}  // namespace

QString layoutScratchFolder(const QString& destination) {
    return IncludeTrailingDelimiter(destination) + kLayoutScratchName + QLatin1Char('/');
}

void removeLayoutScratch(const QString& destination) {
    // An entry of that name that is not the tool's folder (a symbolic link
    // to a folder of the user's) is removed itself, never what it leads to.
    const QString folder = ExcludeTrailingDelimiter(layoutScratchFolder(destination));
    const QFileInfo entry(folder);
    if (entry.isSymLink() || (entry.exists() && !entry.isDir())) QFile::remove(folder);
    else QDir(folder).removeRecursively();
}

std::vector<QString> ExtractReports(const QString& oldFile, int version, const QString& folder) {
    EmbeddedLayouts layouts = readEmbeddedLayouts(variantOf(version), oldFile);
    if (layouts.files.empty()) return std::move(layouts.skipped);
    if (!QDir().mkpath(folder)) throw LayoutWriteError(cannotCreateMessage(folder));
    // The walk admits plain file names only: none leaves the folder. The
    // run logs a failure; no box stops it.
    for (const EmbeddedFile& layout : layouts.files) {
        const QString path = extractedLayoutPath(folder, layout.name);
        try {
            writeExtractedLayout(path, layout.bytes, false);
        } catch (const Error& e) {
            throw LayoutWriteError(e.message());
        } catch (const Abort&) {
            throw LayoutWriteError(cannotCreateMessage(path));
        }
    }
    return std::move(layouts.skipped);
}

}  // namespace nm::migrate
