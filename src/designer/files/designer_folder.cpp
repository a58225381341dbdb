// The designer's own folder (see designer_folder.h).
#include "designer/files/designer_folder.h"

#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace nm::designer {

namespace {

// A function-local static holds the test override. An empty value means the standard data location
// is used.
QString& testFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString DesignerFolder() {
    const QString folder =
        !testFolder().isEmpty()
            ? testFolder()
            : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/Nemoria/NMLayoutV8");
    // Creates the folder and any missing parents. The result is ignored, so the path is returned
    // even if creation fails.
    QDir().mkpath(folder);
    // Adds a trailing delimiter so that DesignerFile can append a bare file name.
    return IncludeTrailingDelimiter(folder);
}

void SetDesignerFolderForTesting(const QString& folder) { testFolder() = folder; }

QString DesignerFile(const char* name) { return DesignerFolder() + QString::fromLatin1(name); }

void RemoveCopiedObjects() { QFile::remove(DesignerFile(kCopiedObjectsFile)); }

// Deletes the three scratch files. A missing file is simply not removed.
void RemoveScratchFiles() {
    for (const char* name : {kCopiedObjectsFile, kUndoObjectsFile, kPageDataFile})
        QFile::remove(DesignerFile(name));
}

}  // namespace nm::designer
