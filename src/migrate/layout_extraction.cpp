// Extraction of embedded layouts over the shared walk of chunk streams.
#include "migrate/layout_extraction.h"

#include "estimatefile/chunk_records.h"
#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/record_file.h"
#include "platform/app_paths.h"
#include "platform/errors.h"

#include <QDir>
#include <QSaveFile>

namespace nm::migrate {

namespace {

const ChunkFormat& chunksOf(int version) {
    if (version >= 700) return kNm7Chunks;
    if (version >= 600) return kNm6Chunks;
    return kNm5Chunks;  // versions 5 and 4 share the 586-byte record
}

}  // namespace

QString layoutScratchFolder(const QString& destination) {
    return IncludeTrailingDelimiter(destination) + kLayoutScratchName + QLatin1Char('/');
}

void removeLayoutScratch(const QString& destination) {
    QDir(layoutScratchFolder(destination)).removeRecursively();
}

void ExtractReports(const QString& oldFile, int version, const QString& folder) {
    const ChunkFormat& format = chunksOf(version);
    const RecordFileReader file(oldFile, format.recordSize);
    const auto embedded = embeddedFiles(format, file.bytes(), StreamPieces::Scattered);
    if (!embedded) throw nm8::Nm8DamagedError(oldFile);
    if (embedded->empty()) return;
    if (!QDir().mkpath(folder)) throw Error(cannotCreateMessage(folder));
    for (const EmbeddedFile& e : *embedded) {
        // The walk admits plain file names only: none leaves the folder.
        const QString path = QDir(folder).filePath(e.name);
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(e.bytes) != e.bytes.size() || !out.commit())
            throw Error(cannotCreateMessage(path));
    }
}

}  // namespace nm::migrate
