// The designer's settings: the snap grid read from the registry, the
// current file's folder emptied, and the layout folder found through the
// estimate program's ini file, the older registry key or the program folder.
#include "designer/designer_world.h"
#include "designer/window/designer_settings.h"
#include "designer/window/main_window.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <gtest/gtest.h>

#include <optional>

namespace nm::test {
namespace {

using designer::kDesignerRegKey;
using designer::kDesignerSection;

TEST(DesignerSettings, GridSizeOutsideOneToTenReadsTwo) {
    struct Case {
        std::optional<QString> stored;
        int expected;
    };
    // A missing value, a value outside 1 to 10 and text that is not a number all read 2. Each case
    // uses a fresh DesignerWorld, so no stored value carries over.
    const Case cases[] = {{std::nullopt, 2}, {"0", 2}, {"11", 2}, {"-3", 2}, {"abc", 2}, {"", 2},
                          {"1", 1},          {"5", 5}, {"10", 10}};
    for (const Case& c : cases) {
        DesignerWorld world;
        if (c.stored) RegistryIniFile(kDesignerRegKey).WriteString(kDesignerSection, "Grid", *c.stored);
        EXPECT_EQ(designer::ReadGridSize(), c.expected) << c.stored.value_or("(missing)").toStdString();
    }
}

TEST(DesignerSettings, StartEmptiesDataDirAndReadsGrid) {
    DesignerWorld world;
    RegistryIniFile registry(kDesignerRegKey);
    registry.WriteString(kDesignerSection, "DataDir", "/somewhere/layouts");
    registry.WriteInteger(kDesignerSection, "Grid", 4);
    // Constructing the window empties the stored DataDir and reads the stored Grid of 4.
    designer::TForm1 window;
    EXPECT_EQ(registry.ReadString(kDesignerSection, "DataDir", "missing"), "");
    EXPECT_EQ(window.GridSize, 4);
}

TEST(DesignerSettings, LayoutFolderFromIniThenRegistryThenProgramFolder) {
    struct Case {
        const char* what;
        const char* iniName;        // nullptr: no ini file
        const char* iniSection;
        const char* iniFolder;      // "ini", "gone" or "" (key without a value)
        const char* registryFolder; // nullptr: no key; "reg" or "gone"
        const char* expected;       // "ini", "reg" or "program"
    };
    // Order: RepDir in the PATH section of NM101.ini in the program folder, with file and section
    // matched without case, used only if that folder exists; then RepDir under "NMRA\\4.0" in the
    // registry, again only if the folder exists; then the program folder.
    const Case cases[] = {
        {"ini folder", "NM101.ini", "PATH", "ini", "reg", "ini"},
        {"ini and section matched without case", "nm101.INI", "Path", "ini", nullptr, "ini"},
        {"ini folder missing on disk", "NM101.ini", "PATH", "gone", "reg", "reg"},
        {"ini without the key", "NM101.ini", "PATH", "", "reg", "reg"},
        {"no ini", nullptr, nullptr, nullptr, "reg", "reg"},
        {"registry folder missing on disk", nullptr, nullptr, nullptr, "gone", "program"},
        {"nothing set", nullptr, nullptr, nullptr, nullptr, "program"},
    };
    for (const Case& c : cases) {
        DesignerWorld world;
        // The ini and reg folders are created; "gone" never is, so pointing at it counts as
        // missing on disk.
        const QString ini = world.scratch.file("ini-layouts"), reg = world.scratch.file("reg-layouts");
        QDir().mkpath(ini);
        QDir().mkpath(reg);
        auto folder = [&](const char* which) {
            const QString w = QString::fromLatin1(which);
            // An empty name (the key without a value) maps to an empty string.
            return w == "ini" ? ini : w == "reg" ? reg : w == "gone" ? world.scratch.file("gone") : QString();
        };
        if (c.iniName) {
            IniFile file(world.ProgramFolder() + "/" + c.iniName);
            // RepDir in section "Other" holds the registry folder, so reading it from the wrong
            // section would return "reg" where "ini" or "program" is expected.
            file.WriteString("Other", "RepDir", reg);
            if (*c.iniFolder) file.WriteString(c.iniSection, "RepDir", folder(c.iniFolder));
            else file.WriteString(c.iniSection, "AliasIni", "x");
        }
        if (c.registryFolder)
            RegistryIniFile(kDesignerRegKey).WriteString("NMRA\\4.0", "RepDir", folder(c.registryFolder));
        const QString expected =
            QString::fromLatin1(c.expected) == "program" ? world.ProgramFolder() : folder(c.expected);
        EXPECT_EQ(designer::LayoutFolder(), expected) << c.what;
    }
}

}  // namespace
}  // namespace nm::test
