// The designer's registry values and its layout folder.
#include "designer/window/designer_settings.h"

#include "platform/app_paths.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/registry.h"

#include <QFileInfo>

namespace nm::designer {

namespace {

// The same name serves as a subkey, whose presence LayoutFolder checks beneath kDesignerRegKey,
// and as the section it then reads from that key.
const QString kOldRegVer = QStringLiteral("NMRA\\4.0");

// Gives back the folder without its trailing delimiter only when it names an existing directory;
// an empty or missing folder gives an empty string, which LayoutFolder treats as unset.
QString ExistingFolder(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? ExcludeTrailingDelimiter(folder) : QString();
}

}  // namespace

int ReadGridSize() {
    const int size = RegistryIniFile(kDesignerRegKey).ReadInteger(kDesignerSection, QStringLiteral("Grid"), 2);
    // A stored 10 stays 10, while 0, 11 or a negative value falls back to 2.
    return size >= 1 && size <= 10 ? size : 2;
}

void WriteGridSize(int millimetres) {
    RegistryIniFile(kDesignerRegKey).WriteInteger(kDesignerSection, QStringLiteral("Grid"), millimetres);
}

void SetDataDir(const QString& folder) {
    RegistryIniFile(kDesignerRegKey).WriteString(kDesignerSection, QStringLiteral("DataDir"), folder);
}

QString DataDir() {
    return RegistryIniFile(kDesignerRegKey).ReadString(kDesignerSection, QStringLiteral("DataDir"), {});
}

QString LayoutFolder() {
    QString folder;
    const QString ini = IniFilePath();
    // The ini file takes precedence, so the registry is read only when the file is absent or its
    // folder is empty or missing.
    if (QFileInfo::exists(ini))
        folder = ExistingFolder(IniFile(ini).ReadString(QStringLiteral("PATH"), QStringLiteral("RepDir"), {}));
    if (folder.isEmpty() && Registry::KeyExists(kDesignerRegKey + QLatin1Char('\\') + kOldRegVer))
        folder = ExistingFolder(
            RegistryIniFile(kDesignerRegKey).ReadString(kOldRegVer, QStringLiteral("RepDir"), {}));
    return folder.isEmpty() ? ExcludeTrailingDelimiter(ProgramDir()) : folder;
}

}  // namespace nm::designer
