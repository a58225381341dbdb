// Proposal and checks of the Save As file name.
#include "editor/files/save_as_name.h"

#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/shell_files.h"

#include <QFileInfo>

namespace nm {
namespace {

const QString kNm8 = QStringLiteral(".nm8");
const QString kUntitled = QStringLiteral("無題");

// The extension with its point ("" when none), as the part after the last
// point of the file name.
QString extensionOf(const QString& name) {
    // Only a point after the last '/' counts, so "dir.v/name" has no extension and "dir/a.b.nm7"
    // gives ".nm7".
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? name.mid(dot) : QString();
}

// Drops the old extension and appends the new one: "abc.nm7" gives "abc.nm8", "abc" gives
// "abc.nm8".
QString changeExtension(const QString& name, const QString& extension) {
    const QString old = extensionOf(name);
    return name.left(name.size() - old.size()) + extension;
}

}  // namespace

QString proposeSaveAsName(int iniFName, const SaveAsSource& source, const QDate& today) {
    QString name;
    switch (iniFName) {
    case 0: name = source.misNo2; break;
    case 1: name = source.kMei; break;
    case 3: name = today.toString(QStringLiteral("yyyyMMdd")); break;
    case 4:
        name = source.pass.isEmpty() ? source.caption : QFileInfo(source.pass).fileName();
        break;
    // Setting 2 and any other value leave the proposal empty.
    default: break;
    }
    // The old name keeps its old extension here; dialogProposal later turns "x.nm6" into "x.nm8".
    if (!source.pass.isEmpty() && extensionOf(source.pass).toLower() != kNm8)
        name = QFileInfo(source.pass).fileName();
    return name;
}

QString refusedCharactersMessage(const QString& name) {
    return name + QStringLiteral(" にはファイル名として使用できない文字が含まれています") +
           QStringLiteral("\r\n") + QStringLiteral("ファイル名には次の文字は使用できません") +
           QStringLiteral("\r\n") + QStringLiteral("    \\ / : , ; * ? \" < > |");
}

QString dialogProposal(const QString& proposed) {
    QString name = proposed;
    if (!CheckFileName(name)) {
        showWarning(refusedCharactersMessage(name));
        // The fallback then gets its extension below, so the dialog shows "無題.nm8".
        name = kUntitled;
    }
    if (extensionOf(name).toLower() != kNm8) name = changeExtension(name, kNm8);
    return name;
}

QString withEstimateExtension(const QString& chosen) {
    // The comparison ignores case, so "abc.NM8" is kept as it is.
    return extensionOf(chosen).toLower() == kNm8 ? chosen : chosen + kNm8;
}

void refuseChosenName(const QString& chosen) {
    const QString name = QFileInfo(chosen).fileName();
    // Catches "無題.nm8" and also names such as "無題2.nm8", which start with the same characters.
    if (name.startsWith(kUntitled)) {
        showWarning(QStringLiteral("\r\n無題 はファイル名に使用できません"));
        throw Abort();
    }
    static const QStringList bare = {".nma", ".nm3", ".nm4", ".nm5", ".nm6", ".nm7", ".nm8"};
    // The whole file name is matched exactly, so "x.nm8" passes and only a name that is just the
    // extension is refused.
    if (bare.contains(name)) {
        showWarning(QStringLiteral("\r\nファイル名を入力してください"));
        throw Abort();
    }
}

}  // namespace nm
