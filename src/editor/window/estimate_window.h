// TFrmMis: the estimate window, the MDI child in which one open estimate is
// edited.
//
// Every open estimate has its own window; all of them edit rows of the
// shared work tables, told apart by the key fMisNo, which is the window's
// name ("FrmMis", "FrmMis_1", ...). The window holds three pages (cover
// sheet, detail lines with the construction-item tree, material summary),
// its own table components on the work tables, its menus (merged into the
// main menu bar while it is active) and its state between events
// (EstimateWindowState, reached through state()). The global FrmMis is the
// active one.
//
// The pieces live in files of their own: creation, activation and closing
// here (estimate_window.cpp), the pages (estimate_pages.cpp), the tree
// (estimate_tree.cpp), the grid and its layouts (estimate_grid.cpp) and the
// menus (estimate_window_menus.cpp).
//
// Its parts (guides, cover sheet, lines, files, tools) never see this class:
// they take the faces it implements, EstimateHost and the interfaces derived
// from it (CoverHost, LineHost, ToolHost, FileHost, ...). The tables,
// sources, state and the controls a part uses are declared on those faces.
#pragma once

#include "app/calc/item_tree.h"
#include "app/maintenance/diagnostic_links.h"
#include "app/options/options_listeners.h"
#include "controls/data_source.h"
#include "controls/nm_grid.h"
#include "editor/window/estimate_menus.h"
#include "editor/window/estimate_window_state.h"
#include "editor/window/estimate_windows.h"
#include "editor/window/faces/file_host.h"
#include "editor/window/faces/tool_host.h"
#include "editor/window/grid_layout.h"
#include "estimatefile/line_records.h"
#include "estimatefile/nm8/nm8_window.h"
#include "platform/db/table.h"

#include <QColor>
#include <QLineEdit>
#include <QMap>
#include <QStringList>
#include <QWidget>
#include <map>
#include <vector>

class QAction;
class QKeySequence;
class QLabel;
class QMenu;
class QMdiSubWindow;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QComboBox;

namespace nm {

class MaterialSummaryPage;
struct EditMenuState;
class TDBEdit;
class CommandStateKeeper;
class TFrmMis;

class TFrmMis : public QWidget,
                public OptionsListener,
                public EstimateDiagnostics,
                public virtual ToolHost,
                public virtual FileHost {
    Q_OBJECT
public:
    // FormCreate: names the window, opens its tables and builds its pages.
    explicit TFrmMis(QWidget* parent = nullptr);
    // FormDestroy: removes the estimate's rows from the work tables.
    ~TFrmMis() override;

    // ---- EstimateHost.
    QString Name() const override { return objectName(); }
    QWidget* hostWidget() override { return this; }

    // ---- Controls (those its parts use are on the faces).
    QTabWidget* PgcMis = nullptr;
    QWidget* Tbs2 = nullptr;
    QWidget* Tbs4 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QLabel* LMHead = nullptr;
    QLabel* LPNo = nullptr;
    QLabel* LGyo = nullptr;
    QLabel* LTitle1 = nullptr;
    QLabel* LKin = nullptr;
    QLabel* LGen = nullptr;
    QLabel* LTKin = nullptr;
    QWidget* PnTei = nullptr;
    QTableView* StrGrd1 = nullptr;             // the summary page's grid

    // ---- Window events.
    void FormActivate() override;
    // FormClose: asks about a changed estimate; false when the close is
    // refused (the window, its rows and SaveFlg stay).
    bool FormClose();
    // The MDI frame of the window (nullptr outside an MDI area).
    QMdiSubWindow* subWindow() const;
    // Closes the window without the save question (an estimate that could
    // not be opened); its rows go with it.
    void discard() override;

    // ---- Pages.
    int activePage() const override;
    QString activePageName() const;  // "Tbs1", "Tbs2", "Tbs4"
    void PgcMisChanging();
    void PgcMisChange();
    // K2, K3, K5: switch to the cover, detail or material summary page.
    void showPage(int page) override;
    void MnYokoMaxClick();
    void SetLabel() override;
    void SetRekiComboBox() override;
    void DisplayKeisanSettei() override;
    QString statusPanelText(int panel) const;

    // ---- Detail lines.
    // The construction item whose lines the detail page shows (0: none).
    int ShownItem() const override;
    void SetMeisai(int KouNo) override;
    void SetMeisaiHeader() override;
    // The breakdown print flag items when their menu opens: enabled on an
    // item other than the root (the submenu also only on the detail page),
    // "印刷する" checked when the item's fPrtFlg is 0, "印刷しない" otherwise.
    void MnPrtFlgClick(bool popup) override;
    // wEditFLG := flg (1 entry mode, 0 row selection) and the grid's options
    // follow (estimate_grid.cpp).
    void setEntryMode(int flg) override;

    // ---- Detail grid layouts.
    int GetMeisaiPattern() const override;
    bool CreateMeiGrid(int pattern) override;
    void LoadGridIniData(const QString& file, int pattern) override;
    void SaveGridData(int pattern) override;
    void GridDataToFileMod() override;
    void SetTeikaGridHeader() override;
    // The price and cost column titles end in "（複合）" while MnFuk is ticked.
    void SetFukuGridTitle() override;
    bool CheckJyogaiHin(const QString& field) const override;
    // The grid's columns as layout rows (widths unscaled).
    std::vector<GridLayoutRow> currentGridColumns() const override;
    // The design-time columns of the grid, as the window is created.
    void setDesignColumns();
    // Removes the grid's columns of the given fields (names without case).
    void removeGridColumns(const QStringList& fields) override;
    // The grid shows exactly the columns a file of versions 1 to 4 names, in
    // order: widths (stored at 96 dots per inch) scaled to `screenDpi`
    // rounded half to even, "fKin" never read-only, the fields' labels as
    // titles, Japanese input for "fMei" and "fBikou" and the input method
    // closed elsewhere. No columns leave the grid as it is.
    void setFileColumns(const std::vector<nm8::GridColumnState>& columns, int screenDpi) override;
    // The display label of a field of the line table.
    QString fieldLabel(const QString& field) const override;

    // ---- Construction-item tree.
    // Clears the tree and builds it anew under a root node with `rootText`,
    // from `calls` when the caller has just read the calling lines.
    void buildTree(const QString& rootText, const CallLines* calls = nullptr) override;
    // The root node's text: the construction name fKMei, else the estimate
    // number fMisNo2, else the window's caption (the file's name, "無題1"
    // for a new estimate), so that the root never stands blank.
    QString rootNodeText() override;
    // Gives the root node that text (after a save under a new name).
    void refreshRootNode() override;
    // SetChildViewMod: rebuilds the sub-tree under `node` for item kouNo.
    void SetChildViewMod(QTreeWidgetItem* node, int kouNo) override;
    // SetTreeViewImage: marks the node of item kouNo (image 52 or 0).
    void SetTreeViewImage(int kouNo, int prtFlg) override;
    void Tree1Change(QTreeWidgetItem* node);
    void MnUeKaiClick() override;
    void MnSitaKaiClick() override;
    // The node's item number (0 for the root node).
    int nodeNumber(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* selectedNode() const override;
    // The node of item kouNo (the root node for 0 or an item not in the tree).
    QTreeWidgetItem* nodeOfItem(int kouNo) const override;
    bool treeVisible() const override;
    void setTreeVisible(bool visible) override;
    bool lineEditing() const override;  // the line table is in Edit or Insert state

    // ---- Menus.
    QMenu* menu(const QString& component) const override;
    QAction* menuItem(const QString& component) const override;
    // The menu item `component` exists and is checked.
    bool menuChecked(const char* component) const override;
    std::vector<QMenu*> mainMenus() const;  // file1, Edit1, K1
    EstimateMenuState menuState() const;
    void file1Click();
    void K1Click() override;
    // Edit1Click, PopMn2Popup: the edit menu's and the grid popup's
    // enabling (assembly/estimate_edit_menu.cpp).
    EditMenuState editMenuState() const;
    void Edit1Click();
    void PopMn2Popup();
    // Runs a handler by name: the window's own or a registered one.
    void runHandler(const QString& handler, const QString& sender) override;
    bool hasHandler(const QString& handler) const override;
    // Chooses a menu item as the user does (its menu's enabling first).
    void clickMenuItem(const QString& component);
    // Every item's enabled state brought up to date, as the file, estimate
    // and edit menus and the grid's popup take it when they open; kept so
    // between menus by a CommandStateKeeper (command_states.h).
    void refreshCommandStates();
    // The key sequence is the shortcut of one of the window's items.
    bool isShortcutOfItem(const QKeySequence& keys) const;
    QString selectedGridField() const override;
    void setAutoMasterChecked(bool checked) override;

    // ---- Links to the options dialog and the hidden diagnostic commands
    // (estimate_window_links.cpp).
    void optionsApplied(const AppliedOptions& options) override;
    void hideSummaryColumns(const std::vector<int>& columns) override;
    void appendHeaderMemoLines(const QStringList& lines) override;
    bool editMeiFlg() const override { return state_.EditMeiFlg; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Builtin = std::function<void(const QString& sender)>;

    // Pages (estimate_pages.cpp).
    void buildPages();
    QWidget* buildCoverPage();
    QWidget* buildDetailPage();
    QWidget* buildSummaryPage();
    void buildStatusBar();
    void refreshCoverNames();
    // Menus (estimate_window_menus.cpp).
    void buildMenus();
    void installBuiltins();
    void applyMenuEnabling(const MenuEnabling& rules);
    void refreshHandlerStates();
    // Grid (estimate_grid.cpp).
    void paintGridCell(const TDrawCellArgs& args, TCellPaint& paint);
    void applyGridMode();
    // Tree (estimate_tree.cpp).
    bool refuseTreeMove();
    void addNodes(QTreeWidgetItem* parent, const std::vector<struct ItemNode>& nodes);
    // Ranges of the window's tables on its estimate.
    void pointTablesAtEstimate();

    std::map<QString, QMenu*> menus_;
    std::map<QString, QAction*> items_;
    std::map<QString, Builtin> builtins_;
    std::map<QString, bool> ruleEnabled_;
    std::map<QString, QString> labels_;  // field -> display label
    std::vector<TColumn> designColumns_;
    std::vector<GridLayoutRow> columnExtras_;  // read-only, title alignment, colours per column
    QColor gyoFont_, gyoBack_;
    bool gyoBold_ = false;
    bool building_ = false;  // tree or grid being rebuilt by code
    bool closing_ = false;
    bool discarding_ = false;
    QString lastFileMenuPage_;
    CommandStateKeeper* commandStates_ = nullptr;
};

}  // namespace nm
