// Reading and atomic rewriting of settings files (see settings_file.h).
#include "platform/settings/settings_file.h"

#include "platform/cp932.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace nm::settings_file {

namespace {

// UTF-8 when the bytes are UTF-8; CP932 when they are CP932 and not UTF-8
// (an ini file carried over from Windows); otherwise UTF-8 with the bad bytes
// replaced, and the user is told once which file was repaired. One bad byte
// in a UTF-8 file must not turn every Japanese value into mojibake.
QString decodeBytes(const QString& path, QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    bool validCp932 = false;
    QString cp932Text = cp932::decode(bytes, &validCp932);
    if (validCp932) return cp932Text;
    static QSet<QString> reported;
    if (!reported.contains(path)) {
        reported.insert(path);
        showMessage(QStringLiteral("設定ファイルに読めない文字がありました。読めない文字を置き換えて読み込みます。\r\n") +
                        QDir::toNativeSeparators(path),
                    MsgIcon::Warning);
    }
    return text;
}

[[noreturn]] void failWrite(const QString& path) {
    throw Error(QStringLiteral("設定ファイルに書き込めません。\r\n") +
                QDir::toNativeSeparators(path));
}

}  // namespace

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return decodeBytes(path, file.readAll());
}

void rewrite(const QString& path,
             const std::function<std::optional<QString>(const QString& text)>& change) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) failWrite(path);

    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000)) failWrite(path);

    const std::optional<QString> text = change(readText(path));
    if (!text) return;

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) failWrite(path);
    const QByteArray bytes = text->toUtf8();
    if (out.write(bytes) != bytes.size() || !out.commit()) failWrite(path);
}

}  // namespace nm::settings_file
