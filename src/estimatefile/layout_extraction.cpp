// The extraction of embedded layouts without widgets; see layout_extraction.h.
#include "estimatefile/layout_extraction.h"

#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/records/record_file.h"
#include "platform/errors.h"
#include "platform/regular_file.h"
#include "platform/replace_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace nm {

namespace {

// layoutVariantOf returns the first entry whose extension matches exactly; .nm4 shares a verNo
// with .nm5 but keeps its own chunk format.
constexpr LayoutVariant kVariants[] = {
    {".nm8", 8, kNm8Chunks, "レポートファイル(*", false},
    {".nm7", 7, kNm7Chunks, "ﾚﾎﾟｰﾄﾌｧｲﾙ(*", true},
    {".nm6", 6, kNm6Chunks, "ﾚﾎﾟｰﾄﾌｧｲﾙ(*", true},
    {".nm5", 5, kNm5Chunks, "ﾚﾎﾟｰﾄﾌｧｲﾙ(*", true},
    {".nm4", 5, kNm4Chunks, "ﾚﾎﾟｰﾄﾌｧｲﾙ(*", true},
    {".gd3", 53, kGd3Chunks, "レポートファイル(*", false},
    {".gd2", 52, kGd2Chunks, "レポートファイル(*", false},
};

// The extension from the last dot of the file name, dot included.
QString extensionOf(const QString& name) {
    // The folder part is cut first, so a dot in a folder name is not taken: "a.b/file" gives an
    // empty extension, "x.tar.nm8" gives ".nm8", and a name ending in a dot gives ".".
    const QString fileName = QFileInfo(name).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

// An empty layout cannot go through a work file, which must not be empty;
// creating an empty file loses nothing, and never follows a symbolic link.
void writeEmptyFile(const QString& path) {
    // O_TRUNC empties a file already there and O_NOFOLLOW makes open fail on a link; the 0666 mode
    // is reduced by the process umask.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          0666);
    if (fd < 0) throw Error(cannotCreateMessage(path));
    ::close(fd);
}

}  // namespace

std::span<const LayoutVariant> layoutVariants() { return kVariants; }

const LayoutVariant* layoutVariantOf(const QString& estimatePath) {
    // Case is kept, so "est.NM8" matches no variant and gives nullptr.
    const QString extension = extensionOf(estimatePath);
    for (const LayoutVariant& v : kVariants)
        if (extension == QLatin1String(v.extension)) return &v;
    return nullptr;
}

EmbeddedLayouts readEmbeddedLayouts(const LayoutVariant& variant, const QString& path) {
    QFile file;
    if (!OpenRegularFile(file, path)) throw Error(cannotOpenMessage(path));
    const QByteArray bytes = file.readAll();
    // readAll alone does not report a failed read, so the device error is checked after it.
    if (file.error() != QFileDevice::NoError) throw Error(cannotOpenMessage(path));
    // A file cut inside a record is no estimate file any reader takes.
    if (bytes.size() % variant.chunks.recordSize != 0) throw nm8::Nm8DamagedError(QFileInfo(path).fileName());
    // Only whole records reach embeddedFiles.
    return embeddedFiles(variant.chunks, bytes);
}

QString extractedLayoutPath(const QString& folder, const QString& name) {
    // A folder ending in a slash gets no second one: "/x" and "/x/" both give "/x/a.rp8" for
    // "a.rp8".
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

void checkExtractionFolder(const QString& folder) {
    if (folder.isEmpty()) throw Error(QStringLiteral("展開先フォルダが指定されていません。"));
    if (!QFileInfo(folder).isDir())
        throw Error(QStringLiteral("フォルダ %1 が見つかりません。").arg(folder));
}

void writeExtractedLayout(const QString& path, const QByteArray& bytes, bool showMessages) {
    // Empty bytes skip replaceFileWhole entirely and go straight to the named file.
    if (bytes.isEmpty()) return writeEmptyFile(path);
    // The one message serves each of replaceFileWhole's three failure cases.
    const QString message = cannotCreateMessage(path);
    replaceFileWhole(path, {.targetMustExist = false, .oldVersionToTrash = false, .showMessages = showMessages},
                     {message, message, message},
                     [&](const QString& work) {
                         QFile out(work);
                         // A short write or a failed flush throws inside the callback, before the
                         // work file could take the name.
                         if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
                             throw Error(message);
                     });
}

LayoutSaveFilter layoutSaveFilter(const LayoutVariant& variant, const QString& name) {
    const QString extension = extensionOf(name);
    // For "a.rp8" the filter is the variant's text plus ".rp8)|*.rp8" and the default is "rp8";
    // mid(1, 3) drops the dot and keeps three characters, so ".rpxx" gives "rpx", and a name
    // without a dot gives an empty default.
    return {QString::fromUtf8(variant.filterText) + extension + QStringLiteral(")|*") + extension,
            extension.mid(1, 3)};
}

}  // namespace nm
