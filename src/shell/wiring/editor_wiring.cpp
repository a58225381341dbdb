// The estimate windows wired into the main window; see editor_wiring.h.
#include "shell/wiring/editor_wiring.h"

#include "controls/bound/db_edit.h"
#include "editor/files/column_patterns.h"
#include "editor/files/duplicate_commands.h"
#include "editor/window/estimate_window.h"
#include "editor/lines/line_commands.h"
#include "editor/lines/line_item_services.h"
#include "editor/window/main_window_port.h"
#include "editor/files/new_estimate.h"
#include "editor/files/open_estimate.h"
#include "editor/lines/print_flag_commands.h"
#include "editor/lines/recalc_window_commands.h"
#include "editor/files/save_commands.h"
#include "editor/tools/amount_setting_command.h"
#include "editor/tools/estimate_info_commands.h"
#include "editor/tools/price_commands.h"
#include "editor/tools/range_commands.h"
#include "editor/tools/range_fill_commands.h"
#include "editor/tools/tool_commands.h"
#include "shell/wiring/excel_wiring.h"
#include "shell/wiring/legacy_wiring.h"
#include "shell/wiring/exchange_wiring.h"
#include "shell/guides/guide_windows.h"
#include "shell/printing/estimate_print.h"
#include "shell/printing/report_print.h"
#include "shell/printing/summary_print.h"
#include "shell/settings_globals.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QToolBar>

namespace nm {

namespace {

// The main window as the estimate windows see it.
class MainWindowAdapter : public QObject, public MainWindowPort {
public:
    // Parented to the main window, so Qt deletes the adapter along with it.
    explicit MainWindowAdapter(TFrmMain& main) : QObject(&main), main_(main) {}
    ~MainWindowAdapter() override {
        // The global port is cleared only if it still points at this adapter, so a port registered
        // later is not unset.
        if (hasMainWindowPort() && &mainWindowPort() == this) setMainWindowPort(nullptr);
    }

    QMdiArea* mdiArea() override { return main_.mdiArea(); }
    QMenuBar* menuBar() override { return main_.menuBar(); }
    void runCommand(const QString& component) override { main_.runCommand(component); }
    bool commandEnabled(const QString& component) const override { return main_.commandEnabled(component); }
    void SpBtnInit() override { main_.SpBtnInit(); }
    void setButtonEnabled(const QString& button, bool enabled) override {
        // An unknown button name is ignored.
        if (QAction* a = main_.action(button)) a->setEnabled(enabled);
    }
    bool buttonEnabled(const QString& button) const override {
        QAction* a = main_.action(button);
        return a && a->isEnabled();
    }
    void setButtonDown(const QString& button, bool down) override {
        // Only checkable actions take the down state; for others the call does nothing.
        if (QAction* a = main_.action(button); a && a->isCheckable()) a->setChecked(down);
    }
    bool buttonDown(const QString& button) const override {
        QAction* a = main_.action(button);
        return a && a->isChecked();
    }
    QStringList toolBarButtons(int toolbar) const override {
        QStringList names;
        // Gives the object names of the toolbar's non-separator actions in toolbar order. An
        // unknown toolbar number gives an empty list.
        if (QToolBar* bar = main_.toolBar(toolbar))
            for (QAction* a : bar->actions())
                if (!a->isSeparator()) names << a->objectName();
        return names;
    }
    // Menu items are looked up through the same named actions as the buttons, so checking a menu
    // item and pressing a button are the same operation.
    void setMenuChecked(const QString& item, bool checked) override { setButtonDown(item, checked); }
    bool menuChecked(const QString& item) const override { return buttonDown(item); }
    void SetStatusMsg(int hint) override { main_.SetStatusMsg(hint); }
    void setStatusHint(const QString& text) override {
        // Writes panel 0 directly, bypassing the hint table that SetStatusMsg uses.
        if (QLabel* panel = main_.statusPanel(0)) panel->setText(text);
    }
    void clearStatusPanels() override { main_.clearStatusMsg(); }
    void ensureGuides() override { guideWindowsOf(main_).ensureGuides(); }
    void hideCodeGuide() override { guideWindowsOf(main_).hideCodeGuide(); }
    void hideMaterialGuide() override { guideWindowsOf(main_).hideMaterialGuide(); }
    // There are two title slots. Tab 1 uses slot 1; every other tab number, such as 0, 2 or -1,
    // uses slot 0.
    QString memoTitle(int tab) const override { return memo_[tab == 1 ? 1 : 0]; }
    void setMemoTitle(int tab, const QString& title) override { memo_[tab == 1 ? 1 : 0] = title; }
    // Returns a snapshot of the current values: some come from program globals, others from the
    // main window's members.
    ProgramSettings settings() const override {
        ProgramSettings s;
        s.gKinHa = gKinHa;
        s.gTaniPer = main_.gTaniPer;
        s.gDEdit = main_.gDEdit;
        s.gGSyori = gGSyori;
        s.gTanSyo = gTanSyo;
        s.gOffHin = main_.gOffHin;
        return s;
    }
    bool undoFlg() const override { return gUndoFlg; }
    void setUndoFlg(bool valid) override { gUndoFlg = valid; }
    bool meiCopyFlg() const override { return gMeiCopyFlg; }
    void setMeiCopyFlg(bool held) override { gMeiCopyFlg = held; }
    void setKakeKu(int column) override {
        main_.gKakeKu = column;
        // The column is stored first so that DisplayKakeKu shows the new value in panel 3.
        main_.DisplayKakeKu();
    }
    int screenDpi() const override { return main_.screenDpi(); }

private:
    TFrmMain& main_;
    QString memo_[2];
};

// The main window's port lives as long as the window.
void registerPort(TFrmMain& main) { setMainWindowPort(new MainWindowAdapter(main)); }

// An estimate window as the main window sees it.
class EstimateLinkAdapter : public QObject, public EstimateWindowLink {
public:
    explicit EstimateLinkAdapter(TFrmMis& w) : QObject(&w), w_(w) {
        // This object name is how linkOf finds an existing adapter among the window's children, so
        // each window keeps a single link.
        setObjectName(QStringLiteral("nmEstimateLink"));
    }

    void runHandler(const QString& handler, const QString& senderItem, const QString& senderButton) override {
        // An item sender takes precedence; an empty one falls back to the pressed button. This
        // matches ForwardDef, where a "" sender means the button.
        w_.runHandler(handler, senderItem.isEmpty() ? senderButton : senderItem);
    }
    void clickMenuItem(const QString& item) override { w_.clickMenuItem(item); }
    QString selectedGridField() const override { return w_.selectedGridField(); }
    QString activePageName() const override { return w_.activePageName(); }
    bool treeVisible() const override { return w_.treeVisible(); }
    void setTreeVisible(bool visible) override { w_.setTreeVisible(visible); }
    void setAutoMasterChecked(bool checked) override { w_.setAutoMasterChecked(checked); }
    bool orderPrintEnabled() const override {
        auto* b = w_.findChild<QWidget*>(QStringLiteral("BtPrtHat"));
        // True only while the window has a child named BtPrtHat and that child is enabled.
        return b && b->isEnabled();
    }
    int errIX() const override { return w_.state().errIX; }
    GridEntryState gridEntryState() const override {
        // Fills GridEntryState in field order: typing is accepted only when wEditFLG is exactly 1,
        // and a row counts as browsed when the window is not editing a line.
        return {w_.state().wEditFLG == 1, !w_.lineEditing()};
    }
    bool tableFormInput() const override {
        QAction* a = w_.menuItem(QStringLiteral("MnDEdit"));
        return a && a->isChecked();
    }
    bool lineInserting() const override { return w_.DsrMei.State() == db::DataSetState::Insert; }
    void setLastKey(int key) override { w_.state().LastKey = key; }
    FocusKind focusKind(const QWidget* widget) const override {
        if (!widget) return FocusKind::Other;
        // The grid's in-place editor counts as the grid, so focus in a cell being typed into still
        // reports DetailGrid.
        if (widget == w_.DBGrd1 || widget == w_.DBGrd1->InplaceEditor()) return FocusKind::DetailGrid;
        if (qobject_cast<const TDBEdit*>(widget)) return FocusKind::DataEdit;
        if (qobject_cast<const QRadioButton*>(widget)) return FocusKind::RadioButton;
        return FocusKind::Other;
    }

private:
    TFrmMis& w_;
};

EstimateWindowLink* linkOf(QWidget* child) {
    // Any child that is not an estimate window gives null.
    auto* w = qobject_cast<TFrmMis*>(child);
    if (!w) return nullptr;
    auto* link = dynamic_cast<EstimateLinkAdapter*>(
        w->findChild<QObject*>(QStringLiteral("nmEstimateLink"), Qt::FindDirectChildrenOnly));
    // The first call for a window creates its adapter, parented to that window. Later calls find
    // it among the window's direct children by object name.
    return link ? link : new EstimateLinkAdapter(*w);
}

}  // namespace

void addEditorServices(MainWindowServices& services) {
    // Registers the editor's command sets before the services and commands below are filled in.
    registerLineCommands();
    registerRecalcWindowCommands();
    registerSaveCommands();
    registerDuplicateCommands();
    registerColumnPatternCommands();
    registerPriceCommands();
    registerToolCommands();
    registerSummaryPrintCommand();
    registerExchangeCommands();
    registerExcelCommands();
    registerLegacyCommands();
    registerRangeCommands();
    registerRangeFillCommands();
    registerEstimateInfoCommands();
    registerAmountSettingCommand();
    registerEstimatePrintCommand();
    registerPrintFlagCommands();
    installLineItemServices();
    services.estimateLink = linkOf;
    services.registerMainWindow = registerPort;
    services.openMisFile = [](TFrmMain&, const QString& file, int flag) {
        // Argument 2 of the command line names the file to present it under.
        const QString presentAs = flag == kOpenPresentAs ? QCoreApplication::arguments().value(2) : QString();
        OpenMisFile(file, flag, presentAs);
    };
    // A register supplied in the services takes the place of the program-wide one.
    CommandRegister& commands = services.commands ? *services.commands : programCommands();
    registerReportPrintCommands(commands);
    commands.add(QStringLiteral("New1Click"), [](const CommandContext&) { New1Click(); });
    commands.add(QStringLiteral("Open1Click"), [](const CommandContext& ctx) {
        const QString file = askEstimateFile(ctx.main);
        // A cancelled choice returns here, before the current folder is touched.
        if (file.isEmpty()) return;
        // The chosen file's folder becomes the current folder, also when the
        // opening fails.
        struct Folder {
            QString dir;
            // The destructor runs when the lambda ends, whether OpenMisFile returns or throws.
            // This is what makes the folder change happen after every attempt to open.
            ~Folder() { QDir::setCurrent(dir); }
        } folder{QFileInfo(file).absolutePath()};
        OpenMisFile(file, kOpenNormal);
    });
}

}  // namespace nm
