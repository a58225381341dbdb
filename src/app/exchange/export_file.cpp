// Writing a file whole; see export_file.h.
#include "app/exchange/export_file.h"

#include "platform/cp932.h"
#include "platform/errors.h"
#include "platform/utf8_text.h"

#include <QSaveFile>

namespace nm {

// QSaveFile writes to a temporary file and renames it over `path` only on commit, so the target is
// replaced only by a complete file. An open failure, a short write or a failed commit all raise
// the same message.
void writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    const QString message = QStringLiteral("\nファイル %1 を作成できません。").arg(path);
    if (!file.open(QIODevice::WriteOnly)) throw Error(message);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        throw Error(message);
    }
}

// Every line, the last included, gets CR LF; an empty list gives no bytes.
QByteArray textFileBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + kCrLf;
    return cp932::encode(text);
}

}  // namespace nm
