// Reading and atomic rewriting of settings files (see settings_file.h).
#include "platform/settings_file.h"

#include "platform/cp932.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace nm::settings_file {

namespace {

// Strips a UTF-8 byte order mark, then decodes the whole buffer as UTF-8. Any decoding error
// anywhere sends the whole buffer to CP932 instead, with no check that it is valid CP932.
QString decodeBytes(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return cp932::decode(bytes);
}

[[noreturn]] void failWrite(const QString& path) {
    throw Error(QStringLiteral("設定ファイルに書き込めません。\r\n") +
                QDir::toNativeSeparators(path));
}

}  // namespace

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return decodeBytes(file.readAll());
}

void rewrite(const QString& path,
             const std::function<std::optional<QString>(const QString& text)>& change) {
    const QFileInfo info(path);
    // The folder must exist before the lock file can be created beside the target.
    if (!QDir().mkpath(info.absolutePath())) failWrite(path);

    QLockFile lock(path + QStringLiteral(".lock"));
    // Waits up to 5 seconds for another program's rewrite to finish. A timeout throws the same
    // write error as a failed write.
    if (!lock.tryLock(5000)) failWrite(path);

    // The text is read while the lock is held, so a concurrent rewrite cannot slip in between this
    // read and the write below. A missing file reaches `change` as empty text.
    const std::optional<QString> text = change(readText(path));
    if (!text) return;

    // QSaveFile writes to a temporary file and renames it only on commit(). If this function
    // throws first, the old file stays untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) failWrite(path);
    // The text is always written as UTF-8, so a file read as CP932 becomes UTF-8 on its first
    // rewrite.
    const QByteArray bytes = text->toUtf8();
    if (out.write(bytes) != bytes.size() || !out.commit()) failWrite(path);
}

}  // namespace nm::settings_file
