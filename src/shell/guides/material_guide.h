// TFrmGid2: the material guide, a tool window beside the main window that
// browses the current item master: the item classes (M9HIMST.DB) and the
// items (M9HINMEI.DB, code = class x 1000 + n). Four views show them: panels
// (DBCtrGrd2) and a grid (HinGrd1) over one shared list that holds either
// the classes or the items of a class or of a search; classes beside their
// items (PaGid4); and the item kinds as a tree beside their items (PaGid5).
//
// Item code entry drives it through DisplayMod; a choice (Enter or double
// click) drills from a class into its items, or writes the item's code into
// the code column of the active estimate window's current line. Lists are
// read a page at a time, so a class of a thousand items or a search over the
// whole master opens at once. Column layouts are kept in "M8zaicol1.dat" to
// "M8zaicol5.dat" of the settings folder.
#pragma once

#include "shell/guides/guide_window.h"
#include "shell/guides/material_search.h"
#include "shell/guides/panel_grid.h"
#include "shell/guides/record_model.h"

#include <QWidget>
#include <map>
#include <memory>

class QAction;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace nm {

class TFrmGid2 : public GuideWindow {
    Q_OBJECT
public:
    // `settingsFolder` holds the layout files (empty: none are kept).
    TFrmGid2(GuideHost host, QString settingsFolder, QWidget* parent = nullptr);
    // FormDestroy: the layouts are saved.
    ~TFrmGid2() override;

    enum class View { Panel, Grid, ClassItems, KindTree };
    View view() const { return view_; }
    // The shared list shows items (true) or the classes.
    bool showingItems() const { return showingItems_; }
    // The class whose items the shared list shows (0: none or a search).
    int shownClass() const { return shownClass_; }
    bool searchActive() const { return searchActive_; }

    // ---- Components.
    QWidget* Panel1 = nullptr;  // search panel
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* EdMei = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QToolBar* Panel3 = nullptr;
    QAction* SpBtn1 = nullptr;
    QAction* SpBtn2 = nullptr;
    QAction* SpChg = nullptr;
    QAction* SpGrid = nullptr;
    QAction* SpView4 = nullptr;
    QAction* SpView5 = nullptr;
    QAction* SpBtn4 = nullptr;
    QAction* SpBtn5 = nullptr;
    QAction* SpSortCD = nullptr;
    QAction* SpSortHin = nullptr;
    QAction* SpeedButton1 = nullptr;
    QWidget* Panel2 = nullptr;
    PanelGrid* DBCtrGrd2 = nullptr;
    QTableView* HinGrd1 = nullptr;
    QSplitter* PaGid4 = nullptr;
    QTableView* HmeGrd1 = nullptr;
    QTableView* ZaiGrd1 = nullptr;
    QSplitter* PaGid5 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QTableView* DbGrdHin1 = nullptr;

    int myCnt = 0;

    // ---- Lists: classes (TblHme5), the shared item list (TblGHin), the
    // items of the current class (QryHin2) and of the tree's kind (QryHin1).
    PagedRecords& TblHme5() { return *classes_; }
    PagedRecords& TblGHin() { return *items_; }
    PagedRecords& QryHin2() { return *classItems_; }
    PagedRecords& QryHin1() { return *kindItems_; }

    // ---- Behaviour.
    void DisplayMod(int tCode);
    void SelectGuideItem();
    void Button1Click();  // 検索開始
    void Button3Click();  // 条件クリア
    void SpBtn2Click();   // 検索 / 終了
    void SetGridMode(int flag);
    void SpChgClick(bool grid);
    void SpView4Click();
    void SpView5Click();
    void SpBtn4Click();
    void SpBtn5Click();
    void RBtn1Click();  // code order
    void RBtn2Click();  // part-number order
    void CreateTreeView();
    void SelectHinsyuNode(int kind);
    void SetQueryHinMod(int kind);
    // A title click of the kind tree's item grid: order by that column.
    void DbGrdHin1TitleClick(int column);
    void SetDBGridFont();
    void SetDBCtrGrdTextWidth();
    void FormResize();
    void SaveGridLayout();
    void LoadGridLayout();

    // The current item code of the visible view; 0 when none.
    int currentItemCode();
    // The current class of the class list (0 when none).
    int currentClass();
    // Puts the focus on the visible view's list.
    void focusList();
    // Reads the open lists again (after the item master was edited).
    void refreshLists();

protected:
    // While the guides follow the focus, the detail page keeps this guide.
    bool staysOnClose() const override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Height h with the frame's bottom edge at `bottom`.
    void setHeightKeepingBottom(int h, int bottom);
    void buildSearchPanel(QWidget* parent);
    void buildToolBar();
    void buildViews();
    void showView(View view);
    void openItems(const RecordQuery& query);
    void showItemsOfClass(int itemClass);
    void switchSharedList(bool items);
    void loadHinGrd1Columns();
    int hinsyuOfClass(int itemClass);
    std::optional<int> hinsyuOfItem(int code);
    int sharedRow() const;
    void setSharedRow(int row);
    void locateClass(int itemClass);
    void onClassChanged();
    MaterialSearch searchTexts() const;
    std::vector<RecordColumn> classColumns() const;
    std::vector<RecordColumn> itemColumns(bool kindTree) const;

    QString settingsFolder_;
    std::unique_ptr<PagedRecords> classes_;
    std::unique_ptr<PagedRecords> items_;
    std::unique_ptr<PagedRecords> classItems_;
    std::unique_ptr<PagedRecords> kindItems_;
    RecordModel hinGrdModel_;
    RecordModel hmeModel_;
    RecordModel zaiModel_;
    RecordModel kindItemModel_;
    View view_ = View::Panel;
    bool showingItems_ = false;
    bool byPartNumber_ = false;
    bool searchActive_ = false;
    int shownClass_ = 0;
    int LastHmeCD = 0;
    int kindShown_ = 0;
    std::vector<int> kindClasses_;
    std::map<int, int> classKinds_;  // class -> its kind, for the kind column
    bool building_ = false;
};

}  // namespace nm
