// TFrmHin "品名管理": the modal window in which the current item master is
// maintained, on four pages: the items ("品名編集"), their classes
// ("分類登録"), the item kinds ("品種登録") and the registry of item master
// folders ("品名マスタ管理"). It holds its own cursors on the data module's
// databases; the rules without widgets are in app/masters/.
#pragma once

#include "app/masters/field_rules.h"
#include "controls/data_source.h"
#include "controls/nm_grid.h"
#include "platform/db/table.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace nm {

class TFrmDbm;
class TDBNavigator;
class TFrmSet1;

class TFrmHin : public QDialog {
    Q_OBJECT
public:
    enum Page { Tbs1, Tbs2, Tbs3, Tbs4 };

    TFrmHin(TFrmDbm& dbm, QWidget* owner = nullptr);
    ~TFrmHin() override;

    // The page change handler; the opener calls it after choosing the page.
    void PgcHinChange();
    void SetActivePage(Page page);
    Page ActivePage() const;

    // Components.
    QTabWidget* PgcHin = nullptr;
    TNMGrid* DBGrd5 = nullptr;  // items
    TNMGrid* DBGrd3 = nullptr;  // classes
    TNMGrid* DBGrd4 = nullptr;  // kinds beside the classes
    TNMGrid* DBGrd1 = nullptr;  // kinds
    TNMGrid* DBGrd2 = nullptr;  // formulas beside the kinds
    TNMGrid* DBGrd6 = nullptr;  // item master folders
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QAction* SpGyoSel = nullptr;
    QAction* SpHani = nullptr;
    QAction* SpCut = nullptr;
    QAction* SpCopy = nullptr;
    QAction* SpPaste = nullptr;
    QAction* SpAll = nullptr;
    QAction* SpAuto = nullptr;
    QAction* SpCdAdd = nullptr;
    QAction* SpClear = nullptr;
    QAction* SpSet = nullptr;
    QAction* SpTan1 = nullptr;
    QAction* SpTan2 = nullptr;
    QAction* SpTan3 = nullptr;
    QAction* SpKake1 = nullptr;
    QAction* SpRpl = nullptr;
    QAction* SpReset = nullptr;
    QAction* SpPic = nullptr;
    QAction* SpColEdit = nullptr;  // "表示設定"
    QPushButton* Button4 = nullptr;
    QPushButton* BtBackUp = nullptr;
    QPushButton* Button1 = nullptr;
    TDBNavigator* DBNav1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QWidget* PicPanel = nullptr;
    class TPicturePanel* PnImage = nullptr;  // the same panel
    QMenu* PopMn1 = nullptr;

    db::Table TblHin;   // items, with the events of the item page
    db::Table TblHin2;  // a second cursor for look-ups over the whole file
    db::Table TblHme;   // classes
    db::Table TblHsy;   // item kinds
    db::Table TblFuku;  // composite price formulas, read only
    db::Table TblHik;   // item master folders
    TDataSource* DsrHin = nullptr;
    TDataSource* DsrHme = nullptr;
    TDataSource* DsrHsy = nullptr;
    TDataSource* DsrHsy2 = nullptr;
    TDataSource* DsrFuku = nullptr;
    TDataSource* DsrHik = nullptr;

    // Behaviour, callable from tests.
    void LoadClassList();
    void Combo1Change();
    void ShowRecordCount();
    void Button4Click();                         // "品ｺｰﾄﾞ又は品番入力"
    void SearchFor(const QString& input);        // the search with its answer
    void SpGyoSelClick(bool on);                 // "行選択"
    void SpResetClick();                         // "表示を初期状態に戻す"
    void SpSetClick();                           // "ｾｯﾄ品番"
    void DeleteClassRow();                       // the class page's delete
    TFrmSet1* SetWindow() const;
    // The set window's tables were changed: the item grid reads again.
    void ItemsChanged();

    // The row commands (row selection on; item_rows.cpp).
    void SpAllClick();                 // "すべて選択"
    void CutOrCopyRows(bool cut);      // "切り取り", "ｺﾋﾟｰ"
    void DeleteRows();                 // "削除(&D)", Ctrl+Delete: asks, then cuts
    void SpPasteClick();               // "貼り付け"
    void UndoRows();                   // "元に戻す(&U)", Ctrl+Z
    void SpHaniClick();                // "範囲指定"
    void SpCdAddClick();               // "ｺｰﾄﾞ変更"
    void SpClearClick();               // "ﾃﾞｰﾀ削除"
    void SpTanClick(int target);       // "単価変更" 0, "原価変更" 1, "定価変更" 2
    void SpKake1Click();               // "歩掛１変更"
    void SpRplClick();                 // "置換"
    void BtBackUpClick();              // "品名ﾊﾞｯｸｱｯﾌﾟ"
    void SpColEditClick();             // "表示設定"
    // F1 in the unit or kind column: the pick list, shown modally.
    void OpenPickList();
    // UndoSw: greater than 0 while an operation can be undone.
    int UndoSw() const { return undoSw_; }
    // The set window's edits and a change of class end the undo.
    void EndUndo() { undoSw_ = 0; }
    // The codes of the selected rows, in row order.
    std::vector<int> SelectedCodes();

    // The column layouts built in.
    static std::vector<TColumn> ItemColumns();
    static std::vector<TColumn> KindColumns();

    // The folder page and the item master list (folders/folder_page.cpp,
    // folders/master_switch.cpp).
    QPushButton* BtnPath = nullptr;   // "ﾊﾟｽ参照..."
    QPushButton* BtnHCopy = nullptr;  // "品名ﾏｽﾀ ｺﾋﾟｰ"
    QPushButton* BtnNew = nullptr;    // "新規作成"
    QLabel* LaHik = nullptr;          // beside "現在使用中のマスタ ："
    void ShowCurrentMaster();
    // Points NMRAHIN8 at the folder and opens the item tables again; on a
    // failure the messages are shown, the former folder is taken back and
    // the answer is false.
    bool OpenHinMaster(const QString& folder);
    // Combo2 filled from the registry, the current master's entry selected.
    void FillMasterList();
    // Combo2 closed on `index` after a drop-down: the switch of the master.
    void Combo2CloseUp(int index);
    void BtnPathClick();
    void BtnNewClick();
    void BtnHCopyClick();
    // The folder dialog (a test puts an answer in place); "" for Cancel.
    std::function<QString(const QString& caption, const QString& start)> chooseFolder;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildItemPage(QWidget* page);
    void buildClassPage(QWidget* page);
    void buildKindPage(QWidget* page);
    void buildFolderPage(QWidget* page);
    void installItemEvents();
    void buildItemPopup();
    void installClassEvents();
    void installKindEvents();
    void openTables();
    void leavePage(Page page);
    void columnEntered(TNMGrid& grid, const FieldRules& rules);
    void drawItemCell(const TDrawCellArgs& args, TCellPaint& paint);
    TDataSource* pageSource() const;
    TNMGrid* pageGrid() const;
    void formClose();
    void installRowCommands(QToolBar* tools);
    bool rowKey(int key, Qt::KeyboardModifiers shift);
    // Prepares a range dialog: row selection on, the selected range put in.
    void openRange(class TFrmHani2& dialog);
    // Before a bulk change: the chosen codes (the range selection runs when
    // row selection is off); empty when nothing is chosen.
    std::vector<int> chosenForChange();
    void afterRowsChanged();
    QString workFolder() const;
    void installFolderEvents();
    void rebuildMasterList();
    int currentHikCD();
    QString currentMasterFolder();
    void emptyHinMaster();
    void createHinMaster(const QString& folder);

    TFrmDbm& dbm_;
    Page lastPage_ = Tbs1;
    bool closed_ = false;
    bool resetFlg_ = false;
    int insCD_ = 0;
    int lastKey_ = 0;
    int browseCode_ = 0;     // code of the last row shown in browse state
    int oldHinCD_ = 0;
    QString oldSetFlg_;
    int oldBunCD_ = 0;
    int undoSw_ = 0;
    std::unique_ptr<db::Database::Transaction> classMove_;  // a class code change until its row is posted
    QPointer<TFrmSet1> setWindow_;
    int oldItemIndex_ = -1;
};

}  // namespace nm
