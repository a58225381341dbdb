// Taking the layout files an estimate file carries out into a folder: the
// file versions that carry them, as data (which records hold the "rep"
// streams, and what a save dialog offers for each), the source read and
// checked whole, and each layout written whole under its own name. Shared
// by the estimate program's extraction dialog and the migration tool.
#pragma once

#include "estimatefile/records/chunk_records.h"

#include <QByteArray>
#include <QString>

#include <span>
#include <vector>

namespace nm {

struct LayoutVariant {
    const char* extension;  // of the estimate file, compared exactly: ".nm7"
    qint16 verNo;           // the extraction dialog's myVerNo
    ChunkFormat chunks;
    const char* filterText;  // UTF-8; the save dialog's filter begins with it
    bool proposesFullPath;   // the save dialog starts at folder and name, not the name alone
};

// Every variant, in the order in which an extension is matched.
std::span<const LayoutVariant> layoutVariants();
// The variant of an estimate file by its extension (from the last dot,
// case included); nullptr for a file that carries no layouts.
const LayoutVariant* layoutVariantOf(const QString& estimatePath);

// The layouts embedded in the estimate file at `path`, in file order, and
// the names of those passed over (damaged, or not under a plain file name).
// Raises Error naming the file when it cannot be read or is cut inside a
// record.
EmbeddedLayouts readEmbeddedLayouts(const LayoutVariant& variant, const QString& path);

// The path of layout `name` (a plain file name) in `folder`; the name alone
// without a folder.
QString extractedLayoutPath(const QString& folder, const QString& name);

// Raises Error naming the folder unless it is an existing folder (one
// without a name included).
void checkExtractionFolder(const QString& folder);

// Writes `bytes` as the file `path`, whole: through a work file renamed
// over the name, so an error half-way leaves the name as it was. A file
// that cannot be written raises Error naming the path, or Abort after that
// message (without it when `showMessages` is false).
void writeExtractedLayout(const QString& path, const QByteArray& bytes, bool showMessages = true);

// The save dialog's settings for a layout, from the variant's filter text
// and the name's extension: "ﾚﾎﾟｰﾄﾌｧｲﾙ(*.rp8)|*.rp8" and "rp8".
struct LayoutSaveFilter {
    QString filter;      // description|pattern
    QString defaultExt;  // at most three characters, without the dot
};
LayoutSaveFilter layoutSaveFilter(const LayoutVariant& variant, const QString& name);

}  // namespace nm
