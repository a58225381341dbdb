// Layout files as sequences of fixed-size records.
#include "layoutfile/layout_file.h"

#include "platform/errors.h"
#include "platform/replace_file.h"

#include <QFile>
#include <QFileInfo>

namespace nm {

// The choice rests on the lower-cased suffix alone, so "A.RP8" counts as 225 and a name without a
// suffix gets 0.
int LayoutRecordSize(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    static const QStringList family225{"rp8", "rp6", "rp5", "rp4", "rp3", "rp2", "dat"};
    if (family225.contains(ext)) return 225;
    if (ext == "nrp") return 193;
    if (ext == "rp1") return 207;
    return 0;
}

QString LayoutDamagedMessage(const QString& path) {
    return QStringLiteral("レイアウトファイルが壊れています。\r\n%1").arg(QFileInfo(path).fileName());
}

bool ParseLayoutRecords(const QByteArray& bytes, int recordSize, LayoutFile* file, QString* error) {
    file->records.clear();
    // A size of 0 would divide by zero in the remainder test. With 225-byte records, 450 bytes
    // split into two records and 460 bytes are refused.
    if (recordSize <= 0 || bytes.isEmpty() || bytes.size() % recordSize != 0) {
        // No path is known here; ReadLayoutFile replaces this message with one that names the
        // file.
        if (error) *error = LayoutDamagedMessage(QString());
        return false;
    }
    file->records.reserve(bytes.size() / recordSize);
    for (qsizetype at = 0; at < bytes.size(); at += recordSize)
        file->records.push_back(LayoutRecord::FromBytes(bytes.constData() + at, recordSize));
    return true;
}

bool ReadLayoutFile(const QString& path, LayoutFile* file, QString* error) {
    const int size = LayoutRecordSize(path);
    QFile f(path);
    // An unknown suffix and a failed open give the same message.
    if (size == 0 || !f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("レイアウトファイルを開けません。\r\n%1").arg(path);
        return false;
    }
    if (!ParseLayoutRecords(f.readAll(), size, file, error)) {
        if (error) *error = LayoutDamagedMessage(path);
        return false;
    }
    return true;
}

QByteArray LayoutFileBytes(const LayoutFile& file) {
    QByteArray bytes;
    for (const LayoutRecord& r : file.records) bytes += r.Bytes();
    return bytes;
}

bool WriteLayoutFile(const QString& path, const LayoutFile& file, QString* error) {
    const QByteArray bytes = LayoutFileBytes(file);
    bool written = false;
    try {
        // The callback writes the bytes to the work path it is handed; replaceFileWhole shows no
        // messages and keeps no old version.
        replaceFileWhole(path, {.targetMustExist = false, .oldVersionToTrash = false, .showMessages = false}, {},
                         [&](const QString& work) {
                             QFile out(work);
                             written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
                             // A failed open or a short write throws Abort out of the callback, so
                             // the replacement stops.
                             if (!written) throw Abort();
                         });
    } catch (const Abort&) {
        // This also clears a success already set if Abort escapes after the callback finished.
        written = false;
    }
    if (!written && error) *error = QStringLiteral("レイアウトファイルを保存できません。\r\n%1").arg(path);
    return written;
}

}  // namespace nm
