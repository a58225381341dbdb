// Open2Click.
#include "shell/wiring/estimate_list_commands.h"

#include "platform/settings/ini_settings.h"
#include "platform/settings/registry_settings.h"
#include "shell/window/command_register.h"
#include "shell/window/main_window.h"

#include <QDir>

namespace nm {

// Without an open routine Open2Click is never added, so the command register has no handler of
// that name at all.
void registerEstimateListCommands(CommandRegister& commands, EstimateListCommandServices services) {
    if (!services.openEstimate) return;
    auto choose = services.choose ? services.choose
                                  : [](QWidget* owner, int maxCnt, const QString& root) {
                                        return chooseEstimateFiles(owner, maxCnt, root);
                                    };
    auto open = services.openEstimate;
    commands.add(QStringLiteral("Open2Click"), [choose, open](const CommandContext& c) {
        if (!c.main) return;
        QString root = QDir::currentPath();
        // The list starts in the process's current folder; only when that path is empty does it
        // start in the data folder.
        if (root.isEmpty()) root = IniSettings::DatDir();
        const std::optional<EstimateListChoice> choice = choose(c.main, RegSettings::HyoMaxCnt(), root);
        // An empty result (the list closed without a choice) ends the command with nothing opened
        // and the current folder unchanged.
        if (!choice) return;
        for (const QString& file : choice->files) open(*c.main, file);
        // Files open in the order the list returns them; afterwards the current folder moves to
        // the list's root, so the next Open2Click starts there, and an empty root leaves it where
        // it was.
        if (!choice->rootPath.isEmpty()) QDir::setCurrent(choice->rootPath);
    });
}

}  // namespace nm
