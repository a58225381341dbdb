// The estimate window's menus: building them from their table, the
// enabling of the file and estimate menus each time they open, and running
// the window's command handlers by name.
#include "app/calc/calc_support.h"
#include "editor/window/command_states.h"
#include "editor/window/estimate_commands.h"
#include "editor/window/estimate_window.h"
#include "editor/window/main_window_port.h"
#include "platform/utf8_text.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <algorithm>

namespace nm {

// A function-local static, made on the first call and shared by every estimate window; hasHandler
// and runHandler look here only after the window's own builtins.
EstimateCommands& estimateCommands() {
    static EstimateCommands commands;
    return commands;
}

// The builtins are found before the registered commands in runHandler, so a builtin name hides a
// registered command of the same name. K2Click picks the page by the sender's name, and any other
// sender does nothing.
void TFrmMis::installBuiltins() {
    builtins_["K2Click"] = [this](const QString& sender) {
        if (sender == QStringLiteral("K2")) showPage(kPageCover);
        if (sender == QStringLiteral("K3")) showPage(kPageDetail);
        if (sender == QStringLiteral("K5")) showPage(kPageSummary);
    };
    builtins_["MnYokoMaxClick"] = [this](const QString&) { MnYokoMaxClick(); };
    builtins_["MnUeKaiClick"] = [this](const QString&) { MnUeKaiClick(); };
    builtins_["MnSitaKaiClick"] = [this](const QString&) { MnSitaKaiClick(); };
}

// The top-level menus are made first so that the items can find their parent by name. An item
// whose menu is not known yet, including a submenu that comes later in the table, is skipped.
void TFrmMis::buildMenus() {
    installBuiltins();
    for (const EstimateMenuDef& def : estimateMenus()) {
        auto* m = new QMenu(u(def.caption), this);
        m->setObjectName(QLatin1String(def.component));
        m->setProperty("groupIndex", def.groupIndex);
        menus_[m->objectName()] = m;
    }
    // Qt runs slots in the order they were connected. For file1, file1Click therefore runs before
    // the general refresh, and for Edit1 the refresh runs before Edit1Click.
    connect(menus_["file1"], &QMenu::aboutToShow, this, [this] { file1Click(); });
    connect(menus_["K1"], &QMenu::aboutToShow, this, [this] { K1Click(); });
    for (QMenu* m : {menus_["file1"], menus_["Edit1"], menus_["PopMn2"], menus_["PopMn3"]})
        connect(m, &QMenu::aboutToShow, this, [this] { refreshHandlerStates(); });
    connect(menus_["Edit1"], &QMenu::aboutToShow, this, [this] { Edit1Click(); });
    connect(menus_["PopMn2"], &QMenu::aboutToShow, this, [this] { PopMn2Popup(); });

    // One group, made at the first radio item, holds the radio items of all menus, so only one of
    // them can be checked at a time.
    QActionGroup* patterns = nullptr;
    for (const EstimateMenuItemDef& def : estimateMenuItems()) {
        const QString parentName = QLatin1String(def.menu);
        QMenu* parent = menus_.count(parentName) ? menus_[parentName] : nullptr;
        if (!parent) continue;
        if (def.flags & kMenuSeparator) {
            parent->addSeparator();
            continue;
        }
        const QString component = QLatin1String(def.component);
        if (def.flags & kMenuSubmenu) {
            // The submenu is registered in menus_ so that later items can name it as their parent
            // and menu() can find it.
            QMenu* sub = parent->addMenu(u(def.caption));
            sub->setObjectName(component);
            menus_[component] = sub;
            // A submenu with a handler of its own name runs it as it opens.
            connect(sub, &QMenu::aboutToShow, this, [this, component] {
                const QString handler = component + QStringLiteral("Click");
                if (hasHandler(handler)) runHandler(handler, component);
            });
            continue;
        }
        auto* a = new QAction(u(def.caption), parent);
        a->setObjectName(component);
        // These properties are read again when the item is triggered and by refreshHandlerStates.
        a->setProperty("handler", QLatin1String(def.handler));
        a->setProperty("mainCommand", (def.flags & kMenuMainCommand) != 0);
        // A non-empty shortcut with kMenuKeyShown only shows the key text after a tab in the
        // caption and binds no shortcut. Such an item is invisible to isShortcutOfItem.
        if (*def.shortcut) {
            if (def.flags & kMenuKeyShown)
                a->setText(a->text() + QLatin1Char('\t') + QKeySequence(QLatin1String(def.shortcut)).toString(QKeySequence::NativeText));
            else
                a->setShortcut(QKeySequence(QLatin1String(def.shortcut)));
        }
        a->setCheckable(def.flags & (kMenuCheckable | kMenuRadio));
        a->setChecked(def.flags & kMenuChecked);
        if (def.flags & kMenuRadio) {
            if (!patterns) patterns = new QActionGroup(this);
            patterns->addAction(a);
        }
        const QString menuName = parentName;
        connect(a, &QAction::triggered, this, [this, a, component, menuName] {
            // A shortcut reaches the item without opening its menu: the
            // menu's enabling runs first all the same.
            if (menuName == QStringLiteral("file1")) file1Click();
            // This matches K1 and its direct submenus, because addMenu parents a submenu to its
            // menu. Deeper submenus do not run K1Click.
            if (menuName == QStringLiteral("K1") || (menu(menuName) && menu(menuName)->parent() == menu(QStringLiteral("K1"))))
                K1Click();
            if (menuName == QStringLiteral("Edit1")) Edit1Click();
            if (menuName == QStringLiteral("PopMn2")) PopMn2Popup();
            // The enabling above may just have disabled this item, so the handler is not run.
            if (!a->isEnabled()) return;
            // Check marks are set by the handlers, never by the click itself.
            if (a->isCheckable() && !a->actionGroup()) a->setChecked(!a->isChecked());
            const QString handler = a->property("handler").toString();
            // A main command goes to the main window by its handler name. Any other item runs the
            // window's handler, with its component name as the sender.
            if (a->property("mainCommand").toBool())
                mainWindowPort().runCommand(handler);
            else
                runHandler(handler, component);
        });
        parent->addAction(a);
        // A repeated component name replaces the earlier entry here, but both actions stay in
        // their menus.
        items_[component] = a;
    }
    // Items get their states before any menu opens, so the shortcut of an item with no handler is
    // disabled from the start.
    refreshHandlerStates();
    if (QMenu* flags = menu(QStringLiteral("MnPrtFlg")))
        connect(flags, &QMenu::aboutToShow, this, [this] { MnPrtFlgClick(false); });
    connect(menus_["PopMn3"], &QMenu::aboutToShow, this, [this] { MnPrtFlgClick(true); });
}

// kouNo is 0 when TblKbn is closed or empty, and fPrtFlg is read only when the items are on. For
// example, on the detail page with kouNo 5 and fPrtFlg 0, both items are enabled and Yes is
// checked; with fPrtFlg 1, No is checked. On the cover page from the menu bar, both are disabled
// and unchecked.
void TFrmMis::MnPrtFlgClick(bool popup) {
    const int kouNo = TblKbn.Active() && !TblKbn.IsEmpty() ? TblKbn.FieldByName("fKouNo").AsInteger() : 0;
    const bool on = (popup || activePage() == kPageDetail) && kouNo > 0;
    const bool printed = on && TblKbn.FieldByName("fPrtFlg").AsInteger() == 0;
    const QString yes = popup ? QStringLiteral("MnPrtYes2") : QStringLiteral("MnPrtYes");
    const QString no = popup ? QStringLiteral("MnPrtNo2") : QStringLiteral("MnPrtNo");
    // The popup uses the items ending in "2". The items are made checkable here whatever their
    // table flags say.
    applyMenuEnabling({{yes, on}, {no, on}});
    for (const auto& [component, checked] : {std::pair{yes, on && printed}, std::pair{no, on && !printed}})
        if (QAction* a = menuItem(component)) {
            a->setCheckable(true);
            a->setChecked(checked);
        }
}

// A lookup that, unlike menus_[...], inserts nothing and returns nullptr for an unknown name.
QMenu* TFrmMis::menu(const QString& component) const {
    const auto it = menus_.find(component);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* TFrmMis::menuItem(const QString& component) const {
    const auto it = items_.find(component);
    return it == items_.end() ? nullptr : it->second;
}

// An entry is nullptr for a menu that was not built.
std::vector<QMenu*> TFrmMis::mainMenus() const {
    return {menu(QStringLiteral("file1")), menu(QStringLiteral("Edit1")), menu(QStringLiteral("K1"))};
}

bool TFrmMis::hasHandler(const QString& handler) const {
    return builtins_.count(handler) != 0 || estimateCommands().has(handler);
}

// The command states are marked stale before the handler runs. An unknown handler then does
// nothing.
void TFrmMis::runHandler(const QString& handler, const QString& sender) {
    // What a command changes may decide the states of others (a copy
    // enables Paste).
    if (commandStates_) commandStates_->stale();
    if (const auto it = builtins_.find(handler); it != builtins_.end()) {
        it->second(sender);
        return;
    }
    if (EstimateHandler fn = estimateCommands().find(handler)) fn(*this, sender);
}

// An item is enabled when its handler exists and its rule allows it; a
// main-window command as the main window's own item is.
void TFrmMis::refreshHandlerStates() {
    // An item is enabled only when its handler is available and, if a rule exists, the last rule
    // for its component is true. For example, MnPrtYes with a handler but a rule of false is
    // disabled.
    for (const auto& [component, a] : items_) {
        const QString handler = a->property("handler").toString();
        bool enabled = a->property("mainCommand").toBool() ? mainWindowPort().commandEnabled(handler)
                                                           : hasHandler(handler);
        if (const auto rule = ruleEnabled_.find(component); rule != ruleEnabled_.end())
            enabled = enabled && rule->second;
        a->setEnabled(enabled);
    }
}

// A submenu's name enables the submenu itself and is not stored as a rule. An item keeps its rule
// until a later call names it again.
void TFrmMis::applyMenuEnabling(const MenuEnabling& rules) {
    for (const auto& [component, enabled] : rules) {
        if (QMenu* sub = menu(component)) {
            sub->setEnabled(enabled);
            continue;
        }
        ruleEnabled_[component] = enabled;
    }
    refreshHandlerStates();
}

// Takes a snapshot for the enabling rules; const_cast is needed to reach the table readers. The
// line fields stay at their defaults without lines, and lineCode is 0 for a blank fHinCD. With no
// cover row, zSyoriNull is true. mainWindowPort() throws when no main window is registered.
EstimateMenuState TFrmMis::menuState() const {
    EstimateMenuState st;
    st.page = activePage();
    st.selectedField = selectedGridField();
    auto& lines = const_cast<TDataSource&>(DsrMei);
    st.hasLines = lines.RowCount() > 0;
    if (st.hasLines) {
        auto& mei = const_cast<db::Table&>(TblMei);
        const QString code = mei.FieldByName("fHinCD").AsString().trimmed();
        st.lineCode = code.isEmpty() ? 0 : LineCode(mei.FieldByName("fHinCD"));
        st.lineKind = mei.FieldByName("fGyoKu").AsInteger();
    }
    st.tableForm = state_.wEditFLG == 1;
    st.lineBrowse = DsrMei.State() == db::DataSetState::Browse;
    st.lKouNo = LKouNo->text();
    if (QAction* composite = menuItem(QStringLiteral("MnFuEdit"))) st.compositeEdit = composite->isChecked();
    auto& ken = const_cast<db::Table&>(TblKen);
    if (ken.Active() && !ken.IsEmpty()) {
        st.zSyoriNull = ken.FieldByName("fZSyori").IsNull();
        st.zSyori = ken.FieldByName("fZSyori").AsString();
        st.pHyo = ken.FieldByName("fPHyo").AsString();
        st.nyuKu = ken.FieldByName("fNyuKu").AsInteger();
    } else {
        st.zSyoriNull = true;
    }
    MainWindowPort& main = mainWindowPort();
    st.spKinSet = main.buttonEnabled(QStringLiteral("SpKinSet"));
    st.spSai = main.buttonEnabled(QStringLiteral("SpSai"));
    st.spKin = main.buttonEnabled(QStringLiteral("SpKin"));
    st.spSitakai = main.buttonEnabled(QStringLiteral("SpSitakai"));
    // findChild searches all descendants by object name; btnTan1 keeps its default when no such
    // widget exists.
    if (auto* b = findChild<QWidget*>(QStringLiteral("BtnTan1"))) st.btnTan1 = b->isEnabled();
    return st;
}

void TFrmMis::file1Click() { applyMenuEnabling(file1Enabling(menuState())); }

void TFrmMis::K1Click() { applyMenuEnabling(k1Enabling(menuState())); }

// The enabling of all four menus is recomputed before the enabled test. trigger() then goes
// through the same triggered slot, which runs the menu's enabling again.
void TFrmMis::clickMenuItem(const QString& component) {
    QAction* a = menuItem(component);
    if (!a) return;
    refreshCommandStates();
    if (a->isEnabled()) a->trigger();
}

// While the window is closing or being discarded, the states are left as they are.
void TFrmMis::refreshCommandStates() {
    if (closing_ || discarding_) return;
    file1Click();
    K1Click();
    Edit1Click();
    PopMn2Popup();
}

// An empty sequence matches nothing; otherwise it would match every item that has no shortcut.
bool TFrmMis::isShortcutOfItem(const QKeySequence& keys) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const auto& item) { return !keys.isEmpty() && item.second->shortcut() == keys; });
}

// Falls back to the column definition at the selected index when the grid gives no field, and
// returns empty for an index out of range such as -1.
QString TFrmMis::selectedGridField() const {
    db::Field* f = DBGrd1->SelectedField();
    if (f) return f->FieldName();
    const auto& columns = DBGrd1->Columns();
    const int i = DBGrd1->SelectedIndex();
    return i >= 0 && i < int(columns.size()) ? columns[size_t(i)].FieldName : QString();
}

void TFrmMis::setAutoMasterChecked(bool checked) {
    // Only this window's item changes; nothing happens if MnAuto does not exist.
    if (QAction* a = menuItem(QStringLiteral("MnAuto"))) a->setChecked(checked);
}

}  // namespace nm
