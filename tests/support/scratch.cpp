#include "support/scratch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nm::test {

namespace {

// With NM_FUZZ_SEED_DIR set, every file a test writes is also kept there,
// in a folder per extension and named by its content, so that the files the
// tests hand to the readers seed the fuzz targets' corpora.
void keepAsSeed(const QString& name, const QByteArray& bytes) {
    const QString seeds = qEnvironmentVariable("NM_FUZZ_SEED_DIR");
    const QString ext = QFileInfo(name).suffix().toLower();
    if (seeds.isEmpty() || ext.isEmpty() || bytes.isEmpty()) return;
    const QDir folder(seeds + "/" + ext);
    if (!folder.mkpath(".")) return;
    QFile f(folder.filePath(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace

void ScratchDir::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write test file");
    f.write(bytes);
    keepAsSeed(name, bytes);
}

QByteArray ScratchDir::read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace nm::test
