// The register of handlers for main-window commands whose windows belong to
// other parts of the program (opening and new estimates, masters, lists,
// imports, maintenance, guides).
//
// Handlers are registered by name ("New1Click", "MnList9Click") at start-up,
// before or after the main window exists. A menu item or tool button whose
// handler is neither built into the main window nor registered stays
// disabled. Several items may share one handler; the handler learns which
// one was chosen from the sender's component name.
#pragma once

#include <QString>
#include <functional>
#include <map>

namespace nm {

class TFrmMain;

struct CommandContext {
    TFrmMain* main = nullptr;
    QString sender;  // component name of the menu item or tool button
};

using CommandHandler = std::function<void(const CommandContext&)>;

class CommandRegister {
public:
    void add(const QString& handler, CommandHandler fn) { handlers_[handler] = std::move(fn); }
    void remove(const QString& handler) { handlers_.erase(handler); }
    bool has(const QString& handler) const { return handlers_.count(handler) != 0; }
    // The handler, or an empty function.
    CommandHandler find(const QString& handler) const;

private:
    std::map<QString, CommandHandler> handlers_;
};

// Hooks of the guide windows, registered with the guides: the View menu's
// check marks of the guide items, the guides following the focused field when
// automatic display is switched on, and the guides' return to their default
// places by "標準に戻す(&I)".
inline constexpr char kGuideVisibilityHook[] = "guideVisibility";
inline constexpr char kGuidesFollowFocusHook[] = "guidesFollowFocus";
inline constexpr char kGuidesToStandardHook[] = "guidesToStandard";

// The register of the running program.
CommandRegister& programCommands();

// The master list prints share one handler: the list number is read from the
// item's name ("MnList9" gives 9, "MnList19" 19), at most two digits from
// the 7th character; 0 when there is none.
int masterListNumber(const QString& component);
// The caption of the list print dialog for a list number; empty when unknown.
QString masterListCaption(int listNumber);

}  // namespace nm
