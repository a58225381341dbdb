/*
 * Helpers shared by the fuzz targets: one scratch folder per process, an offscreen Qt application
 * started at most once, input files written into that folder, and a failure that prints to stderr
 * and aborts.
 */
#include "fuzz_support.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace nm::fuzz {

namespace {

QTemporaryDir& scratch() {
    // Made on first use; the XXXXXX gets a unique suffix.
    static QTemporaryDir dir(QDir::tempPath() + "/nmfuzz-XXXXXX");
    return dir;
}

}  // namespace

void startApplication() {
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "nm_fuzz";
    static char* argv[] = {name, nullptr};
    static auto app = std::make_unique<QApplication>(argc, argv);
}

QString scratchPath(const QString& name) { return scratch().filePath(name); }

QString writeInput(const QString& name, const uint8_t* data, size_t size) {
    const QString path = scratchPath(name);
    QFile f(path);
    // A short write counts as a failure, so no reader sees a cut-off input.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        fail("cannot write the input file", path);
    return path;
}

void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "\n*** %s\n%s\n", what, qUtf8Printable(detail));
    // Flushed first, since abort skips stdio cleanup.
    std::fflush(stderr);
    std::abort();
}

}  // namespace nm::fuzz
