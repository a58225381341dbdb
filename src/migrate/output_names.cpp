// The batch run's names in the destination folder; see output_names.h.
#include "migrate/output_names.h"

#include "migrate/scratch_layouts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace nm::migrate {

namespace {

const QString kExtension = QStringLiteral(".nm8");
// The largest number of a numbered name.
constexpr int kLastNumber = 999;

bool taken(const QString& path) {
    // A dangling symbolic link counts as taken: nothing is written through it.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString folderOf(const QString& fileName) {
    const QString folder = QFileInfo(fileName).path();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString withoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// A work file of an output name: "~=" + a name ending in ".nm8", or "~="
// + the digest that stands for a name too long (40 hexadecimal digits).
bool isWorkFileName(const QString& name) {
    static const QRegularExpression digest(QStringLiteral("^~=[0-9a-f]{40}$"));
    return name.startsWith(kWorkFilePrefix) && !name.startsWith(kWorkFilePrefix + QStringLiteral("変更前_")) &&
           (name.endsWith(kExtension, Qt::CaseInsensitive) || digest.match(name).hasMatch());
}

}  // namespace

QString withNm8Extension(const QString& fileName) {
    return folderOf(fileName) + withoutExtension(QFileInfo(fileName).fileName()) + kExtension;
}

bool MakeUniqueFileName(QString& fileName) {
    if (!taken(fileName)) return false;
    const QString stem = folderOf(fileName) + withoutExtension(QFileInfo(fileName).fileName());
    for (int n = 1; n <= kLastNumber; ++n) {
        const QString numbered = stem + QStringLiteral(" (%1)").arg(n) + kExtension;
        if (!taken(numbered)) {
            fileName = numbered;
            return false;
        }
    }
    return true;
}

void removeRunLeftovers(const QString& destination) {
    QDir folder(destination);
    // The writer's temporary file of a work file: "." + "~" + its name + ".XXXXXX".
    const QString temporaryPrefix = QStringLiteral(".~") + kWorkFilePrefix;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const bool temporary =
            name.startsWith(temporaryPrefix) && isWorkFileName(name.mid(2).section(QLatin1Char('.'), 0, -2));
        if (isWorkFileName(name) || temporary) folder.remove(name);
    }
    removeLayoutScratch(destination);
}

}  // namespace nm::migrate
