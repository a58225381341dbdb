// TFrmMain: the main window of NM101, an MDI frame with the main menu, the
// band bar of five toolbars and the status bar.
//
// Every command outside an estimate window starts here. Menu items and tool
// buttons are built from the tables in main_menu_table.h and toolbar_table.h
// and found by their component names. A command is handled by the window
// itself (view settings, window arrangement, exit, programs, help), forwarded
// to the active estimate window, or handed to a handler registered by name
// for the windows of other parts of the program; an item whose handler is
// missing stays disabled.
#pragma once

#include "shell/window/band_layout.h"
#include "shell/window/command_register.h"
#include "shell/window/enter_key_hook.h"
#include "shell/window/estimate_link.h"
#include "shell/window/status_hints.h"

#include <QDate>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace nm {

class CoolBar;

inline constexpr char kMainCaption[] = "ネモリア for Windows Ver.8";

// What the main window takes from the rest of the program. Every member may be
// left empty: the window then does without it.
struct MainWindowServices {
    CommandRegister* commands = nullptr;  // nullptr: programCommands()
    EstimateLinkFinder estimateLink;      // the link of an MDI child that is an estimate window
    // Loads the settings globals from the settings row when the window is
    // created; sets TFrmMain::gOffHin.
    std::function<void(class TFrmMain&)> loadSettingsGlobals;
    std::function<QString()> settingsFolder;  // GetAliasPath("NMRAINI8")
    std::function<QString()> backupFolder;    // gBackUpDir
    std::function<int()> backupDays;          // M10drv.fBkDay
    // OpenMisFile: opens an estimate file; flag 1 presents it under another name.
    std::function<void(class TFrmMain&, const QString& file, int flag)> openMisFile;
    // Saves the guide windows' bounds and frees them at exit.
    std::function<void(class TFrmMain&)> closeGuides;
    // Starts a program of the system's folder by name, without arguments;
    // a program that is missing or does not start is reported to the user.
    std::function<void(const QString& program)> startProgram;
    // Whether such a program is there, a missing one reported; the
    // converters are looked for before this program is closed for them.
    std::function<bool(const QString& program)> programPresent;
    std::function<QDate()> today;
    // Registers the window as the main window of the windows it holds (the
    // estimate windows' port); run once the window is built.
    std::function<void(class TFrmMain&)> registerMainWindow;
};

// The estimate to open from the command line: argument 1 when its extension
// is one the open routine reads; flag 1 when argument 3 is exactly "1".
struct CommandLineOpen {
    QString file;
    int flag = 0;
};
std::optional<CommandLineOpen> commandLineOpen(const QStringList& arguments);

// The support web page of the Help menu.
QString supportPageUrl();

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(MainWindowServices services = {}, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // 1 from creation until the first show has dealt with the command line.
    short CreateSW = 1;
    // Settings globals kept by the window.
    QString gOffHin;
    int gIniFName = 0;
    int gDEdit = 0;
    int gTaniPer = 0;
    int gKakeKu = 0;

    // The command line arguments the first show looks at (program name excluded).
    void setCommandLine(const QStringList& arguments) { arguments_ = arguments; }

    QMdiArea* mdiArea() const { return mdi_; }
    CoolBar* coolBar() const { return coolBar_; }
    QToolBar* toolBar(int number) const;
    QStatusBar* stBar1() const;
    QLabel* statusPanel(int index) const;
    // A menu item or tool button by its component name, nullptr when unknown.
    QAction* action(const QString& component) const;
    QMenu* menu(const QString& component) const;
    int screenDpi() const;

    // Chooses a menu item or presses a tool button, as the user does.
    void runCommand(const QString& component);
    // The item has a handler and its rule allows it (its state taken now).
    bool commandEnabled(const QString& component);
    // A handler of that name is built into the window or registered.
    bool handlerAvailable(const QString& handler) const;

    // The estimate window that toolbar commands act on: the active MDI child
    // when it is an estimate window.
    EstimateWindowLink* activeEstimate() const;

    // Status bar.
    void SetStatusMsg(int hint);  // legend from the active estimate window's grid
    void SetStatusMsg(int hint, const GridEntryState& grid);
    void clearStatusMsg();        // when the last estimate window closes
    void DisplayKakeKu();
    void setExportProgress(const QString& text);  // panel 4

    // Tool buttons that need an open estimate: disabled / enabled.
    void SpBtnInit();
    void SpBtnEnable();

    // Re-evaluates which items have handlers (after handlers were registered).
    void updateCommandStates();

    // Menu opening handlers.
    void KR1Click();
    void MnShowClick();

    // View settings.
    void SBStndClick(const QString& item);
    void MnShowCapClick();
    void MnStatusClick();
    void MnTreeClick(bool fromButton);
    void MnAutoGClick();
    void MnInitClick();
    void SpAutoClick();

    // Band layout to and from the registry.
    void restoreBandLayout();
    void saveViewSettings();

    // FormClose: closes the estimate windows and cleans up; false when a save
    // question was cancelled (everything then stays as it was).
    bool FormClose();

    // The standard band layout of the window's design.
    BandLayout standardBandLayout() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Builtin = std::function<void(const QString& sender)>;

    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    void installBuiltins();
    void FormCreate();
    void FormShow();
    void dispatch(const QString& component);
    void runOpeningHandler(const QString& menuName);
    void forward(const QString& button);
    void setRuleEnabled(const QString& component, bool enabled);
    void applyEnabled(const QString& component);
    void setChecked(const QString& component, bool checked);
    bool isChecked(const QString& component) const;
    void applyButtonCaptions(bool on);
    void startAfterExit(const QString& program);
    void onSubWindowActivated();
    void arrangeIcons();
    EnterKeyTarget enterKeyTarget() const;
    QString handlerOf(const QString& component) const;

    MainWindowServices services_;
    QMdiArea* mdi_ = nullptr;
    CoolBar* coolBar_ = nullptr;
    std::array<QToolBar*, kBandCount> toolbars_{};
    std::array<QLabel*, 5> panels_{};
    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    std::map<QString, Builtin> builtins_;
    std::map<QString, bool> ruleEnabled_;
    QStringList arguments_;
    bool firstShowDone_ = false;
    bool estimateButtonsEnabled_ = false;
    bool closing_ = false;
};

}  // namespace nm
