// TFrmDrv: the options dialog "初期設定" of the main window's command
// "初期設定(&I)...".
//
// It shows the settings row of M10drv.DB, the folders and report files of
// NM101.ini and the preferences of the registry on six pages. The controls
// bound to the settings row change an edited copy of it (SettingsRow); OK
// checks the master folder and the expense code ranges, completes and posts
// the row, refreshes the settings globals and the open windows, writes the
// registry and the ini file and reconnects the masters to the chosen master
// folder. Cancel stores nothing. Closing settles the current directory.
#pragma once

#include "app/eras.h"
#include "app/options/options_values.h"
#include "app/options/settings_row.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace nm {

class ColourShape;
class TFrmDbm;
class TFrmMain;

// Dialogs of the master maintenance that the options dialog opens. Left
// empty, their buttons stay disabled.
struct OptionsDialogServices {
    // TFrmMIni, the detail column settings of a print kind (1, 2, 4 or 11-15)
    // with the pattern's name; answers the (possibly changed) pattern name on
    // OK, nullopt on Cancel.
    std::function<std::optional<QString>(QWidget* owner, int printKind, const QString& patternName)>
        editDetailColumns;
    // TFrMIni3, the detail fields not overwritten from the item master, as a
    // comma text; answers the new comma text on OK, nullopt on Cancel.
    std::function<std::optional<QString>(QWidget* owner, const QString& offHin)> editOverwriteFields;
};

// The report-file filter of SpBtn1 in the form of Qt's file dialog.
QStringList reportFileFilters();

class TFrmDrv : public QDialog {
    Q_OBJECT
public:
    // `main` may be null (the globals kept by the main window and its era
    // command are then left alone).
    TFrmDrv(TFrmDbm& dbm, TFrmMain* main, QWidget* owner = nullptr, OptionsDialogServices services = {});
    ~TFrmDrv() override;

    // Working fields.
    std::array<QColor, kLineKinds> MeiColor;
    std::array<QColor, kLineKinds> MeiBColor;
    std::array<bool, kLineKinds> MeiBold{};
    QString OldDir;   // the estimate folder shown at opening
    QString SaveDir;  // the current directory at opening

    // The edited copy of the settings row.
    const SettingsRow& row() const { return row_; }
    SettingsRow& row() { return row_; }

    // What the controls hold now, as OK stores it.
    OptionsStores currentStores() const;
    RowWorkingValues currentWorkingValues() const;

    // Handlers (public so that tests and callers can run them as a click would).
    void Button2Click();  // OK
    void Button1Click();  // ｷｬﾝｾﾙ
    void Button8Click();  // 初期設定に戻す
    void CbGengo1Change();
    void DbSyaCDExit();
    void List1Click();
    void RbMei1Click();
    void BtGengo1Click();
    void Button7Click();
    void BtMIni3Click();
    void SpBtn1Click();

    // The control bound to a column of the settings row, nullptr when none.
    QWidget* controlOf(const QString& field) const;

    QTabWidget* PageControl1 = nullptr;

protected:
    void done(int result) override;

private:
    // Building.
    void buildPages();
    QWidget* buildDrivePage();
    QWidget* buildSystemPage();
    QWidget* buildDetailPage();
    QWidget* buildExpensePage();
    QWidget* buildDisplayPage();
    QWidget* buildReportPage();

    // Bindings of controls to columns of the copy of the row.
    QLineEdit* boundEdit(const QString& name, const QString& field, bool digitsOnly, int maxLength);
    QButtonGroup* boundRadioGroup(QGroupBox* box, const QString& name, const QString& field,
                                  const QStringList& captions, const QStringList& values, int nullItem);
    QComboBox* boundCombo(const QString& name, const QString& field, const QStringList& items, int nullItem);
    QButtonGroup* radioGroup(QGroupBox* box, const QString& name, const QStringList& captions);

    // Opening.
    void FormCreate();
    void loadEras();
    void showGengoLabel();
    void showStores(const OptionsStores& stores);
    void showWorkingValues(const RowWorkingValues& values);
    void showGuidePreviews();
    void chooseFolder(QLineEdit* edit);
    void chooseShapeColour(ColourShape* shape);
    void chooseGuideColour(bool material, int which);
    void fillFontCombo(QComboBox* combo) const;
    void selectFont(QComboBox* combo, const QString& name) const;
    void selectSize(QComboBox* combo, int size) const;

    // OK.
    void refuse(const QString& message, QWidget* focus);
    void refreshGlobals();

    TFrmDbm& dbm_;
    TFrmMain* main_;
    OptionsDialogServices services_;
    SettingsRow row_;
    std::map<QString, QWidget*> columnControls_;  // by lower-case column name
    std::vector<std::function<void()>> rowViews_;  // show the copy of the row again
    std::vector<EraRow> eras_;                      // CbGengo1's eras after its entry 0, "西暦"
    QString ownFont_;
    int ownFontSize_ = 9;

public:
    // Controls, by their names.
    QLineEdit *eMstDir = nullptr, *eDatDir = nullptr, *eRepDir = nullptr, *eHbkDir = nullptr;
    QPushButton *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button6 = nullptr;
    QLineEdit* DBEdit7 = nullptr;
    QButtonGroup *rZHasu = nullptr, *rZSyori = nullptr, *rJyun = nullptr;
    QLineEdit *DbSyaCD = nullptr, *EdSyaMei = nullptr;
    QComboBox* CbGengo1 = nullptr;
    QLineEdit* DBEdit1 = nullptr;
    QPushButton* BtGengo1 = nullptr;
    QLabel* LbGengo1 = nullptr;
    QLineEdit* DbBkDay = nullptr;
    QButtonGroup* rFName = nullptr;
    QCheckBox* CbDirect = nullptr;
    std::array<QLineEdit*, 3> EdHyodai{};
    std::array<QLineEdit*, 2> EdMemo{};
    QLineEdit* EdHyoMax = nullptr;
    QLineEdit *DBEdit5 = nullptr, *DBEdit6 = nullptr;
    QComboBox *cSuSyo = nullptr, *cTanSyo = nullptr;
    QButtonGroup *rKouRen = nullptr, *rTaniMd = nullptr, *rSuHa = nullptr, *rKinHa = nullptr, *rGSyori = nullptr,
                 *rYusen = nullptr;
    QLineEdit *DbAHinCD = nullptr, *DbAHsyCD = nullptr;
    std::array<QComboBox*, kPriceBands> ComboT{};
    QPushButton* Button8 = nullptr;
    QLineEdit *DbTanStr = nullptr, *DbKinStr = nullptr;
    QPushButton* BtMIni3 = nullptr;
    std::array<QLineEdit*, 5> DBRou{};  // DBEdit3, DBEdit4, DBEdit8, DBEdit9, DBEdit10
    QLineEdit* EdSum = nullptr;
    QComboBox* cKakeKu = nullptr;
    QButtonGroup* rTaniPer = nullptr;
    std::array<QLineEdit*, 4> DBunMei{};
    std::array<QLineEdit*, 14> DBunS{};
    std::array<QLineEdit*, 14> DBunE{};
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QListWidget* List1 = nullptr;
    ColourShape *ShCol1 = nullptr, *ShCol2 = nullptr, *shAuto = nullptr;
    QCheckBox* cBold = nullptr;
    QComboBox *cbFont2 = nullptr, *cbSize2 = nullptr, *CbKenFont = nullptr, *CbKenSize = nullptr;
    QComboBox *cbZFont = nullptr, *cbZFSize = nullptr, *cbCFont = nullptr, *cbCFSize = nullptr;
    QPushButton *SpGBack = nullptr, *SpGFont = nullptr, *SpGSelect = nullptr;
    QPushButton *SpCBack = nullptr, *SpCFont = nullptr, *SpCSelect = nullptr;
    QLabel *LbGFont = nullptr, *LbGSelect = nullptr, *LbCFont = nullptr, *LbCSelect = nullptr;
    ColourShape *ShGBack = nullptr, *ShCBack = nullptr, *ShGyoF = nullptr, *ShgyoB = nullptr;
    QCheckBox* cGyoBold = nullptr;
    QRadioButton *RbMei1 = nullptr, *RbMei2 = nullptr, *RbMei3 = nullptr;
    QComboBox* CbMeiPat = nullptr;
    QPushButton* Button7 = nullptr;
    std::array<QLineEdit*, kReportSlots> ePPat{};
    QToolButton* SpBtn1 = nullptr;
    QCheckBox* CbHin1 = nullptr;
    QPushButton *Button2 = nullptr, *Button1 = nullptr;

private:
    // Colours of the guide previews being edited.
    QColor zaiText_, zaiSelect_, codeText_, codeSelect_;
    QLineEdit* lastReportSlot_ = nullptr;
};

}  // namespace nm
