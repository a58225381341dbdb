// TFrmHyo4 "見積書一覧": the estimate files of one folder (and optionally its
// sub-folders) with the values of their headers, one row per file. From it
// the user opens estimates, deletes files, filters, searches, sorts, pages
// through large folders and writes the list as CSV. In backup mode
// ("バックアップファイル一覧") it lists only the backup copies ("~=").
//
// The opener sets BackUpFlg, maxCnt and RootPath, shows the window modally
// and, on Accepted, opens filesToOpen().
#pragma once

#include "estimatefile/filelist/list_filter.h"
#include "estimatefile/filelist/list_scan.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace nm {

class EstimateListModel;
class TFrmHyo4;

// What the window asks of its surroundings; empty members take the program's
// own (the data module's work folder and masters, the platform's dialogs,
// the desktop trash, the filter dialog TFrmSibo).
struct EstimateListServices {
    QString settingsFolder;  // M8HYO.dat and pathlog.dat
    QString datDir;          // the folder history's first entry when it is missing
    filelist::MasterNames names;
    std::function<QString(QWidget* owner, const QString& caption, const QString& start)> chooseFolder;
    std::function<std::optional<QString>(QWidget* owner, const QString& caption, const QString& prompt,
                                         const QString& initial)>
        askText;
    std::function<QString(QWidget* owner)> askCsvFile;  // empty: cancelled
    std::function<bool(const QString& path)> deleteFile;
    std::function<bool(TFrmHyo4& list)> editFilter;  // true on OK
};

class TFrmHyo4 : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHyo4(EstimateListServices services = {}, QWidget* owner = nullptr);
    ~TFrmHyo4() override;

    // Set by the opener before showing.
    bool BackUpFlg = false;
    int maxCnt = 0;
    QString RootPath;

    // Filter and search state (the filter dialog edits `filter`).
    bool SelectFlg = false;
    filelist::FileListFilter filter;
    QString gKMei, gTMei;
    int allFileCnt = 0;
    // Sort state.
    int lastSortColumn = filelist::kNoSortColumn;
    bool descending = false;

    // The files the opener opens on Accepted: in browse mode every marked
    // row's, else the current row's; in backup mode the current row's.
    QStringList filesToOpen() const;

    // Operations, as the buttons and the grid run them.
    void DisplayNMFiles2();
    void SortByColumn(int column);
    void titleClicked(int column);
    void pageClicked(bool next);
    void btnOpenClick();
    void BtnDeleteClick();
    void btnKenClick();
    void btnClearClick();
    void search(bool byCustomer);
    void BtExpCsvClick();
    // The list's print with its rows, folder and filter.
    void btnPrtClick();
    void changeFolder(const QString& folder);  // the folder box's choice or edit
    void btnFolderClick();
    void CbSubFldClick();
    void SetDefaultColWidths();
    // A press on the grid: in column 0 of a data row it marks rows.
    void pressCell(int row, int column, Qt::KeyboardModifiers modifiers);

    EstimateListModel& model() const { return *model_; }
    QTableView* grid() const { return StrGrd1; }
    int currentRow() const;
    void setCurrentRow(int row);
    QString statusText(int panel) const;
    const filelist::FileListPager& pager() const { return pager_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void loadSettings();
    void ShowFilterStatus();
    void UpdateButtons();
    filelist::RowRules rowRules() const;
    void listPage(bool next);
    void sortBySortBox();
    QString settingsFile(const char* name) const;

    EstimateListServices services_;
    EstimateListModel* model_ = nullptr;
    filelist::FileListPager pager_;
    int anchor_ = -1;
    bool shown_ = false;
    bool scanning_ = false;

    QComboBox* eFldName = nullptr;
    QCheckBox* CbSubFld = nullptr;
    QComboBox* cbSort = nullptr;
    QLabel* StHyoji1 = nullptr;
    QTableView* StrGrd1 = nullptr;
    QPushButton *btnOpen = nullptr, *BtnDelete = nullptr, *btnKen = nullptr, *btnClear = nullptr,
                *btnFolder = nullptr, *BtnIniHaba = nullptr, *btnPrt = nullptr, *BtExpCsv = nullptr,
                *btnPlay = nullptr, *btnEnd = nullptr, *btnClose = nullptr, *Button1 = nullptr,
                *Button2 = nullptr;
    QLabel* panels_[2] = {nullptr, nullptr};
};

}  // namespace nm
