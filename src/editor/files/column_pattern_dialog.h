// TFrmMIni "明細項目の初期設定": the columns of a detail column pattern, in
// two modes. Default mode (SetIniMod, from the options dialog) edits the
// default pattern file of a pattern number in the settings folder. View mode
// (SetViewMod, the estimate window's "明細表示設定(&V)...") edits the columns
// the estimate shows, applies them to its grid layout rows and grid, and
// with "デフォルトにする" also makes them the default.
#pragma once

#include "editor/files/column_pattern_list.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nm {

class FileHost;

class TFrmMIni : public QDialog {
    Q_OBJECT
public:
    // `settingsFolder` empty: the folder of NMRAINI8.
    explicit TFrmMIni(QWidget* owner = nullptr, const QString& settingsFolder = {});

    int tPHyo = 1;                           // pattern number
    ColumnWidths kHaba = defaultColumnWidths();  // pixels at 96 dpi, by catalogue index
    QString myMeiPat;                        // user pattern name, set and read by the caller
    int OldIX = -1;                          // drop target row while dragging
    int ScreenDpi = 96;                      // the screen's logical dots per inch
    // The input box of "ﾊﾟﾀｰﾝ名称変更": caption, prompt, initial text;
    // nullopt on Cancel.
    std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)> askText;

    void SetIniMod(int myPHyo);
    void SetViewMod(int myPHyo, FileHost& window);
    // The default pattern file of tPHyo into the list and the widths; false
    // (the list untouched) when there is none. Raises nm::Error when it
    // cannot be read.
    bool LoadMeiPat();
    // The list with its widths into the file; raises nm::Error.
    void SaveMeiPat(const QString& file);
    void SetDefHaba();

    // The captions of the pattern list, in order.
    QStringList patternCaptions() const { return captions_; }
    // The path of the default pattern file of tPHyo.
    QString defaultFile() const;

    // Handlers, public so that callers and tests run them as the controls do.
    void BtnResClick();
    void LSrc1Click();
    void BtnInClick();
    void LDis1Click();
    void BtnOutClick();
    void BtnUpClick();
    void BtnDownClick();
    void LDis1DragDrop(int targetRow);
    void eHabaExit();
    void BtnOkClick();
    void BtnViewOkClick();
    void BtMeiPatClick();

    QListWidget *LSrc1 = nullptr, *LDis1 = nullptr;
    QPushButton *BtnIn = nullptr, *BtnOut = nullptr, *BtnUp = nullptr, *BtnDown = nullptr;
    QLineEdit* eHaba = nullptr;
    QPushButton *BtnRes = nullptr, *BtnOk = nullptr, *BtnViewOk = nullptr, *BtnCan = nullptr;
    QCheckBox* CbDef = nullptr;
    QPushButton* BtMeiPat = nullptr;
    QLabel* LbDis = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList(const std::vector<int>& selected = {});
    void paintSource();
    std::vector<int> selectedRows() const;
    int selectedColumn() const;  // catalogue index of the current pattern row, -1 none

    QString settingsFolder_;
    QStringList captions_;
    FileHost* window_ = nullptr;
    bool viewMode_ = false;
};

// The options dialog's "明細項目設定...": default mode for the pattern number
// with the user pattern's name; answers the name on OK, nullopt otherwise.
std::optional<QString> editDefaultDetailColumns(QWidget* owner, int pattern, const QString& name);

// K4Click "明細表示設定(&V)...": view mode for the estimate's current pattern.
void K4Click(FileHost& window);

}  // namespace nm
