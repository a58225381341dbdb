// The main window: building the menus, toolbars and status bar from their
// tables, the enabling of commands, forwarding to the estimate window, and
// the window's creation, first show and exit.
#include "shell/window/main_window.h"

#include "controls/program_pictures.h"
#include "platform/app_paths.h"
#include "platform/desktop_open.h"
#include "platform/errors.h"
#include "platform/settings/ini_settings.h"
#include "platform/messages.h"
#include "platform/settings/registry_settings.h"
#include "shell/window/cool_bar.h"
#include "controls/exception_handler.h"
#include "shell/window/enter_key_hook.h"
#include "shell/exit_cleanup.h"
#include "shell/window/main_menu_table.h"
#include "shell/window/splash_form.h"
#include "shell/window/status_hints.h"
#include "shell/window/status_panels.h"
#include "shell/window/tool_icons.h"
#include "shell/window/toolbar_table.h"
#include "platform/utf8_text.h"
#include "platform/web_page.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nm {

namespace {

// Smallest side of a toolbar button in pixels; applyButtonCaptions scales it by dpi/96, so 144 dpi
// gives 25*144/96 = 37.
constexpr int kButtonSize = 25;


}  // namespace

// Only the first argument names a file: its extension, taken from the last dot and lowercased,
// must be in the list, so "A.NM8" passes while "a.nm8.bak" or a name without a dot gives nothing.
// The flag is 1 only when a third argument is exactly "1": {"a.nm8", "x", "1"} gives 1, {"a.nm8"}
// gives 0.
std::optional<CommandLineOpen> commandLineOpen(const QStringList& arguments) {
    if (arguments.isEmpty()) return std::nullopt;
    static const QStringList kReadable = {".nm8", ".nm7", ".nm6", ".nm5", ".nm4",
                                          ".nm3", ".nma", ".nem", ".nv4"};
    const QString name = QFileInfo(arguments[0]).fileName();
    const int dot = name.lastIndexOf('.');
    if (dot < 0 || !kReadable.contains(name.mid(dot).toLower())) return std::nullopt;
    const int flag = arguments.size() >= 3 && arguments[2] == QStringLiteral("1") ? 1 : 0;
    return CommandLineOpen{arguments[0], flag};
}

// The address comes from the build as the NM_SUPPORT_URL macro.
QString supportPageUrl() { return QStringLiteral(NM_SUPPORT_URL); }

// ---------------------------------------------------------------------------
// Creation

TFrmMain::TFrmMain(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)) {
    // From here on services_.commands is set, so the services_.commands-> calls further down need
    // no check.
    if (!services_.commands) services_.commands = &programCommands();
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(u(kMainCaption));
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(12);
    setFont(f);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    coolBar_ = new CoolBar(central);
    coolBar_->setObjectName(QStringLiteral("CoolBar1"));
    mdi_ = new QMdiArea(central);
    mdi_->setBackground(palette().color(QPalette::Dark));  // clBtnShadow
    layout->addWidget(coolBar_);
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);
    // Switching to an estimate child turns the estimate buttons on; see onSubWindowActivated.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { onSubWindowActivated(); });

    // The order matters: updateCommandStates needs the builtins to judge handlers, and FormCreate
    // reads actions of both menus and toolbars and writes to the status panels, so all of them
    // must exist first.
    installBuiltins();
    buildMenus();
    buildToolBars();
    buildStatusBar();
    updateCommandStates();
    // The program's hook sees the window fully built but before FormCreate loads the settings.
    if (services_.registerMainWindow) services_.registerMainWindow(*this);
    FormCreate();
}

TFrmMain::~TFrmMain() {
    // Keeps activation signals from reaching this half-destroyed window while the children below
    // are deleted.
    disconnect(mdi_, nullptr, this, nullptr);
    // The estimate windows still open go while this window is whole: on
    // their way out they take their menus out of its menu bar.
    for (QMdiSubWindow* child : mdi_->subWindowList()) delete child;
}

// Handler names the window runs itself; dispatch looks here before the program's command registry,
// so a builtin shadows a registered command of the same name.
void TFrmMain::installBuiltins() {
    // 終了 is an item of the estimate window's own file menu while one is
    // open, and closing frees that window with its menus: the exit runs once
    // the menu or shortcut that asked for it has returned.
    builtins_["Exit1Click"] = [this](const QString&) {
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    };
    builtins_["SBStndClick"] = [this](const QString& sender) { SBStndClick(sender); };
    builtins_["MnShowCapClick"] = [this](const QString&) { MnShowCapClick(); };
    builtins_["MnStatusClick"] = [this](const QString&) { MnStatusClick(); };
    // The toolbar button SpTree has already toggled its own check state, so MnTreeClick then
    // leaves it alone and only brings the menu item in line.
    builtins_["MnTreeClick"] = [this](const QString& sender) {
        MnTreeClick(sender == QStringLiteral("SpTree"));
    };
    builtins_["MnAutoGClick"] = [this](const QString&) { MnAutoGClick(); };
    builtins_["MnInitClick"] = [this](const QString&) { MnInitClick(); };
    builtins_["Cascade1Click"] = [this](const QString&) { mdi_->cascadeSubWindows(); };
    builtins_["Tile1Click"] = [this](const QString&) { mdi_->tileSubWindows(); };
    builtins_["ArrangeAll1Click"] = [this](const QString&) { arrangeIcons(); };
    // The layout editor starts beside this program, while the converters below ask for it to close
    // first.
    builtins_["N2Click"] = [this](const QString&) {
        if (services_.startProgram) services_.startProgram(QStringLiteral("NMLayoutV8"));
    };
    builtins_["K1Click"] = [this](const QString&) { startAfterExit(QStringLiteral("NMItemConv")); };
    builtins_["A1Click"] = [this](const QString&) { startAfterExit(QStringLiteral("NMMasterConv")); };
    builtins_["F1Click"] = [this](const QString&) { startAfterExit(QStringLiteral("NMMigrate")); };
    builtins_["SearchforHelpOn1Click"] = [](const QString&) { OpenHelpFile(QStringLiteral("nmra_v8help.CHM")); };
    builtins_["N16Click"] = [](const QString&) { OpenWebPage(supportPageUrl()); };
    builtins_["About1Click"] = [this](const QString&) {
        TFrmSpr about(this);
        about.exec();
    };
    builtins_["SpAutoClick"] = [this](const QString&) { SpAutoClick(); };
    // Every forwarded toolbar button gets the same builtin; forward later looks the button up by
    // the component that dispatch passes in.
    for (const ForwardDef& f : forwardedCommands()) {
        const ToolButtonDef* button = findToolButton(f.button);
        builtins_[u(button->handler)] = [this](const QString& sender) { forward(sender); };
    }
}

// Three passes: every menu is created first, so items can open menus listed after them; then the
// top-level menus go on the bar; then the items are filled in.
void TFrmMain::buildMenus() {
    for (const MenuDef& def : mainMenus()) {
        auto* m = new QMenu(u(def.caption), this);
        m->setObjectName(u(def.component));
        m->setProperty("groupIndex", def.groupIndex);
        menus_[m->objectName()] = m;
        // Handlers registered since the last look count from now on.
        connect(m, &QMenu::aboutToShow, this, [this] { updateCommandStates(); });
        const QString open = u(def.openHandler);
        // Only these two opening handlers are wired; any other name in the table is ignored here.
        if (open == QStringLiteral("KR1Click"))
            connect(m, &QMenu::aboutToShow, this, [this] { KR1Click(); });
        else if (open == QStringLiteral("MnShowClick"))
            connect(m, &QMenu::aboutToShow, this, [this] { MnShowClick(); });
    }
    for (const MenuDef& def : mainMenus())
        if (def.groupIndex >= 0 && !findMenuItem(def.component)) menuBar()->addMenu(menus_[u(def.component)]);

    for (const MenuItemDef& def : mainMenuItems()) {
        QMenu* parentMenu = menus_[u(def.menu)];
        if (def.flags & MenuSeparator) {
            parentMenu->addSeparator();
            continue;
        }
        const QString component = u(def.component);
        if (def.flags & MenuSubmenu) {
            // The submenu object was built in the first pass; this row only places it.
            QMenu* sub = menus_[component];
            parentMenu->addMenu(sub);
            continue;
        }
        auto* a = new QAction(u(def.caption), this);
        a->setObjectName(component);
        a->setProperty("handler", u(def.handler));
        // The table's portable key text, parsed by QKeySequence; an empty text leaves the item
        // without a shortcut.
        if (*def.shortcut) a->setShortcut(QKeySequence(u(def.shortcut)));
        // Check marks are set by the handlers, never by the click itself.
        a->setCheckable(def.flags & MenuCheckable);
        a->setChecked(def.flags & MenuChecked);
        // Stored as a rule rather than set on the action, because applyEnabled would otherwise
        // enable it again on the next update.
        if (def.flags & MenuDisabled) ruleEnabled_[component] = false;
        if (def.flags & MenuHidden) a->setVisible(false);
        const QString menuName = u(def.menu);
        connect(a, &QAction::triggered, this, [this, a, component, menuName] {
            if (a->isCheckable()) a->setChecked(!a->isChecked());  // undo Qt's own toggle
            // A shortcut reaches the item without opening its menu: the menu's
            // opening handler runs first all the same, and may disable it.
            runOpeningHandler(menuName);
            // The opening handler may have just disabled it, as KR1Click does for the report items
            // when no estimate window is active.
            if (a->isEnabled()) dispatch(component);
        });
        parentMenu->addAction(a);
        addAction(a);  // shortcuts work wherever the focus is
        // Menu items and toolbar buttons share this map, keyed by component.
        actions_[component] = a;
    }
    // The window menu lists the MDI children below its own items.
    QMenu* win = menus_[QStringLiteral("win1")];
    // Rebuilt on each opening: the entries marked mdiChild last time are removed, a separator is
    // added only when a child exists, and the children are numbered &1, &2 in list order with the
    // active one checked.
    connect(win, &QMenu::aboutToShow, this, [this, win] {
        for (QAction* a : win->actions())
            if (a->property("mdiChild").isValid()) win->removeAction(a), a->deleteLater();
        const auto children = mdi_->subWindowList();
        if (!children.isEmpty()) {
            QAction* sep = win->addSeparator();
            sep->setProperty("mdiChild", true);
        }
        int n = 1;
        for (QMdiSubWindow* child : children) {
            QAction* a = win->addAction(QStringLiteral("&%1 %2").arg(n++).arg(child->windowTitle()));
            a->setProperty("mdiChild", true);
            a->setCheckable(true);
            a->setChecked(child == mdi_->currentSubWindow());
            connect(a, &QAction::triggered, this, [this, child] { mdi_->setActiveSubWindow(child); });
        }
    });
}

void TFrmMain::buildToolBars() {
    // ImageList2 on screens of 144 dpi or more.
    const int iconSize = toolIconSize(screen() ? screen() : QGuiApplication::primaryScreen());
    // Toolbars are numbered 1 to 5 and stored at index n-1.
    for (int n = 1; n <= kBandCount; ++n) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("ToolBar%1").arg(n));
        bar->setIconSize(QSize(iconSize, iconSize));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        toolbars_[n - 1] = bar;
    }
    // Each row names its toolbar by number; separator rows get no action.
    for (const ToolButtonDef& def : toolButtons()) {
        QToolBar* bar = toolbars_[def.toolbar - 1];
        if (def.flags & ToolSeparator) {
            bar->addSeparator();
            continue;
        }
        const QString component = u(def.component);
        auto* a = new QAction(toolButtonIcon(def.toolbar, component, u(def.caption), iconSize), u(def.caption), this);
        a->setObjectName(component);
        a->setProperty("handler", u(def.handler));
        // The row's hint when it has one, else its caption.
        a->setToolTip(*def.hint ? u(def.hint) : u(def.caption));
        a->setCheckable(def.flags & ToolCheck);
        // A check button changes state by itself; the handler reads it.
        connect(a, &QAction::triggered, this, [this, component] { dispatch(component); });
        bar->addAction(a);
        // The button widget takes the component name too, and a minimum size of 25 by 25.
        if (QWidget* w = bar->widgetForAction(a)) {
            w->setObjectName(component);
            w->setMinimumSize(kButtonSize, kButtonSize);
        }
        actions_[component] = a;
    }
    // The cool bar must hold the toolbars before standardBandLayout runs, since that asks the bar
    // for the width of each toolbar's buttons.
    coolBar_->setToolBars(toolbars_);
    coolBar_->setBands(standardBandLayout());
    coolBar_->setShowHints(true);
}

void TFrmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StBar1"));
    bar->setSizeGripEnabled(false);
    auto* panels = new StatusPanels(bar);
    bar->addWidget(panels, 1);
    for (int i = 0; i < StatusPanels::kCount; ++i) panels_[size_t(i)] = panels->panel(i);
}

// Each band starts as wide as its buttons plus kCollapsedBandWidth; standardBands arranges them
// for the screen's dpi.
BandLayout TFrmMain::standardBandLayout() const {
    std::array<int, kBandCount> widths{};
    for (int n = 1; n <= kBandCount; ++n) widths[n - 1] = coolBar_->buttonsWidth(n) + kCollapsedBandWidth;
    return standardBands(widths, screenDpi());
}

// FormCreate: settings globals, hooks, registry preferences.
void TFrmMain::FormCreate() {
    // Marks the first show as still to come; FormShow reads the flag and clears it.
    CreateSW = 1;
    if (services_.loadSettingsGlobals) services_.loadSettingsGlobals(*this);
    // The hook asks for its target on every event, so it follows whichever child is active.
    qApp->installEventFilter(new EnterKeyHook([this] { return enterKeyTarget(); }, this));
    gIniFName = RegSettings::IniFName();

    const QString datDir = IniSettings::DatDir();
    // The data folder becomes the working folder only when it is set and exists.
    if (!datDir.isEmpty() && QDir(datDir).exists()) QDir::setCurrent(datDir);

    // No estimate window is open yet: the estimate buttons go off and the tree button is cleared.
    SpBtnInit();

    setChecked(QStringLiteral("MnAutoG"), RegSettings::AutoG());
    // The guide items work by hand only while automatic guides are off.
    const bool guidesByHand = !isChecked(QStringLiteral("MnAutoG"));
    setRuleEnabled(QStringLiteral("MIGide1"), guidesByHand);
    setRuleEnabled(QStringLiteral("MIGide2"), guidesByHand);
    gDEdit = RegSettings::DEdit() ? 1 : 0;
    gTaniPer = RegSettings::TaniPer();
    gKakeKu = RegSettings::KakeKu();
    DisplayKakeKu();
    statusBar()->setVisible(RegSettings::StBar());
    // isVisibleTo is used because the window itself is not shown yet, so isVisible would read
    // false.
    setChecked(QStringLiteral("MnStatus"), statusBar()->isVisibleTo(this));
    action(QStringLiteral("SpDEdit"))->setChecked(gDEdit == 1);
}

// FormShow, on the first show only: the command line and the band layout.
// The estimate of the command line opens once the first show is over and
// the start has taken the splash away, so that a question its opening asks
// (an era to register) stands in front, over the main window.
void TFrmMain::FormShow() {
    // The command line is looked at only on the first show.
    if (CreateSW == 1) {
        if (const auto open = commandLineOpen(arguments_); open && services_.openMisFile)
            QMetaObject::invokeMethod(
                this, [this, open = *open] { services_.openMisFile(*this, open.file, open.flag); },
                Qt::QueuedConnection);
        CreateSW = 0;
    }
    restoreBandLayout();
    // MnShowCap starts unchecked, so running it once turns the captions on.
    if (RegSettings::BarCaps()) runCommand(QStringLiteral("MnShowCap"));
    for (int n = 1; n <= kBandCount; ++n) {
        const int band = bandOfToolbar(coolBar_->bands(), n);
        // A toolbar whose band is not found (-1) shows unchecked.
        setChecked(u(toolbarMenuItem(n)), band >= 0 && coolBar_->bands()[band].visible);
    }
}

void TFrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows skip FormShow.
    if (firstShowDone_) return;
    firstShowDone_ = true;
    FormShow();
}

// The minimised children in rows along the bottom of the frame, left to right.
void TFrmMain::arrangeIcons() {
    // Example with a viewport 500 wide and icons 160 wide: the first three go at x 0, 160 and 320
    // on the bottom row; the fourth would end at 640, so it starts a new row one icon higher.
    // Children that are not minimised stay where they are.
    const QRect area = mdi_->viewport()->rect();
    int x = 0;
    // y starts one below the bottom, so the first row's top becomes bottom + 1 - height.
    int y = area.bottom() + 1;
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        if (!w->isMinimized()) continue;
        if (x == 0 || x + w->width() > area.width()) {
            x = 0;
            y -= w->height();
        }
        w->move(x, y);
        x += w->width();
    }
}

// ---------------------------------------------------------------------------
// Access

QToolBar* TFrmMain::toolBar(int number) const {
    // Numbers are 1-based; any other number gives nullptr.
    return number >= 1 && number <= kBandCount ? toolbars_[number - 1] : nullptr;
}

QStatusBar* TFrmMain::stBar1() const { return const_cast<TFrmMain*>(this)->statusBar(); }

QLabel* TFrmMain::statusPanel(int index) const {
    // Panels 0 to 4 are hint, legend, auto master, kake and export progress, as the setters below
    // use them.
    return index >= 0 && index < 5 ? panels_[index] : nullptr;
}

QAction* TFrmMain::action(const QString& component) const {
    const auto it = actions_.find(component);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* TFrmMain::menu(const QString& component) const {
    const auto it = menus_.find(component);
    return it == menus_.end() ? nullptr : it->second;
}

int TFrmMain::screenDpi() const {
    const QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen();
    // Falls back to 96 when no screen is known.
    return sc ? qRound(sc->logicalDotsPerInch()) : 96;
}

// The estimate window whose keys the Enter hook turns: the active child, while
// the main window is the active window and no modal dialog is in front.
EnterKeyTarget TFrmMain::enterKeyTarget() const {
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    EstimateWindowLink* mis = activeEstimate();
    if (!sub || !mis || QApplication::activeModalWidget() || QApplication::activeWindow() != this)
        return {};
    // The window is the MDI subwindow, whose descendants are the ones the hook acts on.
    return {mis, sub};
}

EstimateWindowLink* TFrmMain::activeEstimate() const {
    if (!services_.estimateLink) return nullptr;
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    // The registered finder decides whether the active child is an estimate window; without a
    // finder there never is one.
    return sub ? services_.estimateLink(sub->widget()) : nullptr;
}

// ---------------------------------------------------------------------------
// Commands and their enabling

QString TFrmMain::handlerOf(const QString& component) const {
    QAction* a = action(component);
    // The handler name was stored on the action as a property when it was built.
    return a ? a->property("handler").toString() : QString();
}

bool TFrmMain::handlerAvailable(const QString& handler) const {
    return builtins_.count(handler) != 0 || services_.commands->has(handler);
}

// Enabled only when all three hold: the handler exists, the item's rule (if it has one) allows it,
// and, for buttons flagged ToolNeedsEstimate, the estimate buttons are on. Example: MnLstGen has a
// handler, but its rule stays false until KR1Click finds an estimate window.
void TFrmMain::applyEnabled(const QString& component) {
    QAction* a = action(component);
    if (!a) return;
    bool enabled = handlerAvailable(handlerOf(component));
    const auto rule = ruleEnabled_.find(component);
    if (rule != ruleEnabled_.end()) enabled = enabled && rule->second;
    const ToolButtonDef* button = findToolButton(component.toUtf8().constData());
    if (button && (button->flags & ToolNeedsEstimate)) enabled = enabled && estimateButtonsEnabled_;
    a->setEnabled(enabled);
}

// The rule is kept for later updates and applied at once.
void TFrmMain::setRuleEnabled(const QString& component, bool enabled) {
    ruleEnabled_[component] = enabled;
    applyEnabled(component);
}

// Runs over menu items and toolbar buttons alike.
void TFrmMain::updateCommandStates() {
    for (const auto& entry : actions_) applyEnabled(entry.first);
}

void TFrmMain::setChecked(const QString& component, bool checked) {
    if (QAction* a = action(component)) a->setChecked(checked);
}

bool TFrmMain::isChecked(const QString& component) const {
    QAction* a = action(component);
    return a && a->isChecked();
}

// Mirrors the aboutToShow connections for shortcuts and runCommand; items of the MnShow1 submenu
// get MnShowClick too.
void TFrmMain::runOpeningHandler(const QString& menuName) {
    if (menuName == QStringLiteral("KR1")) KR1Click();
    if (menuName == QStringLiteral("MnShow") || menuName == QStringLiteral("MnShow1")) MnShowClick();
}

// Re-evaluates before answering, so a rule or handler registered since the last update counts.
bool TFrmMain::commandEnabled(const QString& component) {
    applyEnabled(component);
    QAction* a = action(component);
    return a && a->isEnabled();
}

void TFrmMain::runCommand(const QString& component) {
    QAction* a = action(component);
    if (!a) return;
    // The item's menu takes its state first, as when the user opens it.
    if (const MenuItemDef* def = findMenuItem(component.toUtf8().constData())) runOpeningHandler(u(def->menu));
    applyEnabled(component);
    // Qt never enables a hidden item; invoked by name it runs its handler.
    if (!a->isVisible()) {
        // A hidden item still needs its handler to exist, but no rule applies to it.
        if (handlerAvailable(handlerOf(component))) dispatch(component);
        return;
    }
    // trigger runs the same slot as a click, including the opening handler and, for menu items,
    // the check-mark undo.
    if (a->isEnabled()) a->trigger();
}

void TFrmMain::dispatch(const QString& component) {
    // Builtins get the component as sender; registered commands get the window and the component.
    const QString handler = handlerOf(component);
    if (const auto it = builtins_.find(handler); it != builtins_.end()) {
        it->second(component);
        return;
    }
    if (CommandHandler fn = services_.commands->find(handler)) fn({this, component});
}

// Nothing happens without a forward entry or an active estimate window, and a failed condition
// drops the command without a message.
void TFrmMain::forward(const QString& button) {
    const ForwardDef* f = findForward(button.toUtf8().constData());
    EstimateWindowLink* mis = activeEstimate();
    if (!f || !mis) return;
    const QString field = mis->selectedGridField();
    switch (f->condition) {
    case ForwardCondition::ActiveEstimate:
    case ForwardCondition::NoTest: break;
    case ForwardCondition::DetailPage:
        if (mis->activePageName() != QStringLiteral("Tbs2")) return;
        break;
    case ForwardCondition::PriceField:
        if (field != QStringLiteral("fMTan") && field != QStringLiteral("fMGen")) return;
        break;
    case ForwardCondition::CodeField:
        if (field != QStringLiteral("fHinCD")) return;
        break;
    case ForwardCondition::KakeField:
        if (field != QStringLiteral("fKake")) return;
        break;
    // This kind clicks the estimate window's own menu item instead of running a handler.
    case ForwardCondition::ClickPrintItem:
        mis->clickMenuItem(u(f->estimateHandler));
        return;
    }
    // An empty sender makes the estimate window use the pressed button, which is passed here by
    // name.
    mis->runHandler(u(f->estimateHandler), u(f->sender), button);
}

void TFrmMain::SpBtnInit() {
    estimateButtonsEnabled_ = false;
    QAction* tree = action(QStringLiteral("SpTree"));
    tree->setChecked(false);
    updateCommandStates();
}

void TFrmMain::SpBtnEnable() {
    estimateButtonsEnabled_ = true;
    updateCommandStates();
}

void TFrmMain::onSubWindowActivated() {
    // A child that is not an estimate window leaves the buttons as they are; an estimate child
    // takes the auto master state of the SpAuto button.
    if (EstimateWindowLink* mis = activeEstimate()) {
        SpBtnEnable();
        mis->setAutoMasterChecked(isChecked(QStringLiteral("SpAuto")));
    }
}

// KR1Click: the estimate reports need the active estimate window.
void TFrmMain::KR1Click() {
    EstimateWindowLink* mis = activeEstimate();
    setRuleEnabled(QStringLiteral("MnLstGen"), mis != nullptr);
    setRuleEnabled(QStringLiteral("MnLstZai"), mis != nullptr);
    // MnLstHat also needs page Tbs4 and an enabled order print button.
    setRuleEnabled(QStringLiteral("MnLstHat"), mis && mis->activePageName() == QStringLiteral("Tbs4") &&
                                                   mis->orderPrintEnabled());
}

// MnShowClick: tree, picture, guide and status bar items take their state.
void TFrmMain::MnShowClick() {
    // The tree item needs an open child of any kind; the picture item stays off unless the active
    // estimate window shows page Tbs2.
    setRuleEnabled(QStringLiteral("MnTree"), !mdi_->subWindowList().isEmpty());
    setRuleEnabled(QStringLiteral("MnImage"), false);
    if (EstimateWindowLink* mis = activeEstimate()) {
        setChecked(QStringLiteral("MnTree"), mis->treeVisible());
        setRuleEnabled(QStringLiteral("MnImage"), mis->activePageName() == QStringLiteral("Tbs2"));
    }
    // The guide hook is optional and runs with an empty sender.
    if (CommandHandler guides = services_.commands->find(QString::fromLatin1(kGuideVisibilityHook))) guides({this, {}});
    setChecked(QStringLiteral("MnStatus"), statusBar()->isVisibleTo(this));
}

// ---------------------------------------------------------------------------
// Status bar

void TFrmMain::SetStatusMsg(int hint) {
    EstimateWindowLink* mis = activeEstimate();
    // Without an estimate window the texts come from a default grid state.
    SetStatusMsg(hint, mis ? mis->gridEntryState() : GridEntryState{});
}

void TFrmMain::SetStatusMsg(int hint, const GridEntryState& grid) {
    const StatusHint texts = statusHintFor(hint, grid);
    panels_[0]->setText(texts.hint);
    panels_[1]->setText(texts.legend);
}

void TFrmMain::clearStatusMsg() {
    panels_[0]->clear();
    panels_[1]->clear();
}

void TFrmMain::DisplayKakeKu() { panels_[3]->setText(kakeKuPanelText(gKakeKu)); }

void TFrmMain::setExportProgress(const QString& text) { panels_[4]->setText(text); }

void TFrmMain::SpAutoClick() {
    const bool down = isChecked(QStringLiteral("SpAuto"));
    // Panel 2 shows the auto master text only while SpAuto is down.
    panels_[2]->setText(down ? QStringLiteral("ｵｰﾄﾏｽﾀ ON") : QString());
    if (EstimateWindowLink* mis = activeEstimate()) mis->setAutoMasterChecked(down);
}

// ---------------------------------------------------------------------------
// View settings

void TFrmMain::SBStndClick(const QString& item) {
    // The menu item's component picks the toolbar; an item that matches none changes nothing.
    int toolbar = 0;
    for (int n = 1; n <= kBandCount; ++n)
        if (item == u(toolbarMenuItem(n))) toolbar = n;
    if (toolbar == 0) return;
    const BandLayout before = coolBar_->bands();
    BandLayout bands = before;
    // Toggled here because a menu click never changes the mark by itself.
    const bool shown = !isChecked(item);
    setChecked(item, shown);
    const int b = bandOfToolbar(bands, toolbar);
    bands[b].visible = shown;
    // For a band after the first, restoreCollapsedBands gets the layout from before the change and
    // the previous band's button width plus 16.
    if (b > 0) {
        const int previousToolbar = bands[b - 1].toolbar;
        restoreCollapsedBands(bands, before, b, shown, coolBar_->buttonsWidth(previousToolbar) + 16);
    }
    coolBar_->setBands(bands);
}

void TFrmMain::applyButtonCaptions(bool on) {
    const int dpi = screenDpi();
    // The square side scales with dpi and never falls below 25: 120 dpi gives 31, while 72 dpi
    // stays at 25.
    const int size = std::max(kButtonSize, kButtonSize * dpi / 96);
    for (QToolBar* bar : toolbars_) {
        bar->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        for (QAction* a : bar->actions()) {
            QWidget* w = bar->widgetForAction(a);
            if (!w || a->isSeparator()) continue;
            // With captions a button may grow to fit its text; without them it is a fixed square.
            if (on) {
                w->setMinimumSize(kButtonSize, kButtonSize);
                w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            } else {
                w->setFixedSize(size, size);
            }
        }
    }
}

void TFrmMain::MnShowCapClick() {
    const bool on = !isChecked(QStringLiteral("MnShowCap"));
    setChecked(QStringLiteral("MnShowCap"), on);
    applyButtonCaptions(on);
    BandLayout bands = coolBar_->bands();
    if (on)
        widenForCaptions(bands, screenDpi());
    else
        narrowWithoutCaptions(bands, screenDpi());
    // Hints show only while the captions are off.
    coolBar_->setShowHints(!on);
    coolBar_->setBands(bands);
}

void TFrmMain::MnStatusClick() {
    const bool on = !isChecked(QStringLiteral("MnStatus"));
    setChecked(QStringLiteral("MnStatus"), on);
    statusBar()->setVisible(on);
}

void TFrmMain::MnTreeClick(bool fromButton) {
    const bool on = !isChecked(QStringLiteral("MnTree"));
    setChecked(QStringLiteral("MnTree"), on);
    if (EstimateWindowLink* mis = activeEstimate()) mis->setTreeVisible(on);
    // From the menu, the SpTree button is set to match; from the button itself it has already
    // changed.
    if (!fromButton) setChecked(QStringLiteral("SpTree"), on);
}

void TFrmMain::MnAutoGClick() {
    const bool on = !isChecked(QStringLiteral("MnAutoG"));
    setChecked(QStringLiteral("MnAutoG"), on);
    setRuleEnabled(QStringLiteral("MIGide1"), !on);
    setRuleEnabled(QStringLiteral("MIGide2"), !on);
    // The guides follow the focused field of the estimate window.
    if (on && activeEstimate())
        if (CommandHandler follow = services_.commands->find(QString::fromLatin1(kGuidesFollowFocusHook)))
            follow({this, QStringLiteral("MnAutoG")});
}

void TFrmMain::MnInitClick() {
    // Captions are turned off first, so the standard widths are measured on icon-only buttons.
    if (isChecked(QStringLiteral("MnShowCap"))) runCommand(QStringLiteral("MnShowCap"));
    coolBar_->setBands(standardBandLayout());
    for (int n = 1; n <= kBandCount; ++n) setChecked(u(toolbarMenuItem(n)), true);
    // The guide windows return to their default places and the material
    // summary grids to their design columns.
    deleteMaterialSummaryLayouts(services_.settingsFolder ? services_.settingsFolder() : QString());
    if (CommandHandler guides = services_.commands->find(QString::fromLatin1(kGuidesToStandardHook)))
        guides({this, QStringLiteral("MnInit")});
}

void TFrmMain::restoreBandLayout() {
    // The saved bands are merged onto the current layout by restoreBands.
    coolBar_->setBands(restoreBands(coolBar_->bands(), readSavedBands()));
}

// Runs during the exit, after every estimate window has closed.
void TFrmMain::saveViewSettings() {
    writeSavedBands(saveBands(coolBar_->bands()));
    RegSettings::SetAutoG(isChecked(QStringLiteral("MnAutoG")));
    RegSettings::SetStBar(statusBar()->isVisibleTo(this));
    RegSettings::SetBarCaps(isChecked(QStringLiteral("MnShowCap")));
}

// ---------------------------------------------------------------------------
// Exit

bool TFrmMain::FormClose() {
    // Close the estimate windows one by one; a cancelled save question ends
    // the exit with everything left as it was.
    try {
        // Each pass closes one child: the active one while it is still open, else the first one
        // open.
        for (;;) {
            QList<QMdiSubWindow*> open;
            for (QMdiSubWindow* w : mdi_->subWindowList())
                if (w->isVisible() || w->isMinimized()) open << w;
            if (open.isEmpty()) break;
            QMdiSubWindow* child = mdi_->currentSubWindow();
            if (!child || !open.contains(child)) child = open.first();
            if (!child->close()) return false;
            // The closed child is deleted now and leaves subWindowList, so the next pass does not
            // find it again.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    } catch (const Abort&) {
        // An Abort thrown while a child closes also cancels the exit.
        return false;
    }
    // Each clean-up step reports its own failure and the exit goes on.
    const QString settingsFolder = services_.settingsFolder ? services_.settingsFolder() : QString();
    runHandled([&] { deleteUndoSnapshots(settingsFolder); });
    runHandled([&] {
        if (services_.closeGuides) services_.closeGuides(*this);
    });
    runHandled([&] { saveViewSettings(); });
    runHandled([&] {
        const QDate today = services_.today ? services_.today() : QDate::currentDate();
        const QString backups = services_.backupFolder ? services_.backupFolder() : QString();
        // Without the services, the backup folder is empty and the age limit is 0 days.
        deleteOldBackups(backups, services_.backupDays ? services_.backupDays() : 0, today);
    });
    runHandled([&] { deleteQueryAnswerTables(ProgramDir()); });
    return true;
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    // Once FormClose has succeeded, later close requests are accepted without running it again.
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormClose()) {
        // The window stays open, and none of the clean-up has run.
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

// K1Click, A1Click, F1Click: a converter runs only after this program closed.
void TFrmMain::startAfterExit(const QString& program) {
    // A converter that is not there is no reason to close this program.
    if (services_.programPresent && !services_.programPresent(program)) return;
    messages().beep();
    const MsgResult answer =
        showMessage(QStringLiteral("\r\nネモリアを終了してから変換処理を行います。続行しますか？"),
                    MsgIcon::Question, MsgButtons::YesNo);
    // Any answer but Yes keeps the program running.
    if (answer != MsgResult::Yes) return;
    // A cancelled exit, such as a refused save question, also cancels the start.
    if (!close()) return;
    if (services_.startProgram) services_.startProgram(program);
}

}  // namespace nm
