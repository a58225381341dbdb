// The writable program folder and the ini file in it (see app_paths.h).
#include "platform/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <unistd.h>

namespace nm {

namespace {

// The override that SetProgramDirForTesting sets; a function-local static, so it exists before its
// first use, and empty means no override.
QString& testProgramDir() {
    static QString dir;
    return dir;
}

// Before a QCoreApplication exists, the folder comes from the /proc/self/exe link; an empty result
// when the link cannot be read, which isWritableDir then rejects.
QString executableDir() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? QString() : QFileInfo(QString::fromStdString(exe.string())).absolutePath();
}

// Write and search permission for this process, checked with access(); an empty path never counts.
bool isWritableDir(const QString& dir) {
    return !dir.isEmpty() && QFileInfo(dir).isDir() &&
           ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

}  // namespace

// Tried in order: the test override, the executable's folder when writable, else
// GenericDataLocation + "/Nemoria".
QString ProgramDir() {
    if (!testProgramDir().isEmpty()) return IncludeTrailingDelimiter(testProgramDir());
    const QString exeDir = executableDir();
    if (isWritableDir(exeDir)) return IncludeTrailingDelimiter(exeDir);
    const QString dataDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Nemoria";
    QDir().mkpath(dataDir);
    return IncludeTrailingDelimiter(dataDir);
}

QString IniFilePath() {
    const QString dir = ProgramDir();
    const QString name = QStringLiteral("NM101.ini");
    // The exact name is tried first; only when it is missing is the folder listed for a
    // case-insensitive match, the first in name order winning.
    if (QFileInfo::exists(dir + name)) return dir + name;
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries)
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0) return dir + entry;
    return dir + name;
}

void SetProgramDirForTesting(const QString& dir) { testProgramDir() = dir; }

QString IncludeTrailingDelimiter(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

// Every trailing slash goes, e.g. "/a/b//" gives "/a/b" and "///" gives "/".
QString ExcludeTrailingDelimiter(const QString& folder) {
    QString result = folder;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/'))) result.chop(1);
    return result;
}

}  // namespace nm
