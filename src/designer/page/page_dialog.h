// TFrmPage "ﾍﾟｰｼﾞ設計": the page and band settings of the layout being
// designed, on five tabs. It edits the main window's page value and nothing
// else: each showing fills the controls from it, OK writes them back and
// lays the page out again (the window's BtOkClick). The layout table is
// edited on a working copy, so Use and Not used reach the page only with OK.
// One instance lives as long as the main window.
#pragma once

#include "designer/page/page_host.h"
#include "designer/page/page_model.h"
#include "device/device_mode.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace nm::designer {

class TFrmPage : public QDialog {
public:
    explicit TFrmPage(PageHost& owner);

    // Each showing: the controls from the page value, the layout CurPage
    // selected in CbReport.
    void FormShow();
    // OK: checks the edits, writes them into the page value and lays the
    // page out; the dialog stays open when an edit is refused.
    void BtOkClick();
    // The entries of CbReport from the page value's layout table (the
    // dialog's own edits of it dropped), the selection kept where it can be.
    void SetKaisouMei();
    // The selected layout's row in the band edits, and the enabled states.
    void SetKaisouEdit();
    void CbReportChange();
    void BtUseClick();
    void BtUnUseClick();
    // "ﾌﾟﾘﾝﾀの設定...": the main window's printer set-up.
    void BtPrtClick();

    // True when the text is empty or digits with at most one ".".
    static bool IsNumText(const QString& text);

    // Where "使用" asks for the layout name; an input box unless a test
    // sets another. Nothing on Cancel.
    std::function<std::optional<QString>(QWidget*)> AskLayoutName;
    // Where "ﾌﾟﾘﾝﾀの設定..." runs the printer set-up; the device layer's
    // print dialog unless a test sets another. False on Cancel.
    std::function<bool(QWidget*, DeviceMode&)> EditPrinterSetup;

    QTabWidget* PageControl1;
    // Tab "用紙".
    QComboBox* cPgSize;
    QLineEdit *ePgWidth, *ePgHeigh;
    std::array<QLineEdit*, 4> eYohaku{};  // eYohaku1 to eYohaku4: left, top, right, bottom
    QLineEdit *ePgSta, *ePgInt;
    QComboBox* Combo2;
    QComboBox* CbReport;
    QPushButton *BtUse, *BtUnUse;
    QGroupBox* GbBand;
    QLineEdit *eHeadP1, *eGHeadP1, *eDetailP1, *eFootP1;
    QCheckBox* CbGHead;
    QGroupBox* GbGyo;
    QLineEdit* eGyoCnt1;
    QCheckBox* CbAuto1;
    // Tab "明細".
    QLineEdit *eJiyoM1, *eJiyoM2, *eZenM1, *eRepStr;
    QButtonGroup* rYMD1;
    QLineEdit* EdKugiri;
    // Tab "数値".
    QButtonGroup *rSu1, *rSyou0, *rSu0, *rTan0, *rKin0;
    QCheckBox* cSyouSu;
    // Tab "見積文字": eMisM1-3, eSeiM1-3, eTaM1-3, and the side captions.
    std::array<QLineEdit*, 9> documentTexts{};
    std::array<QLabel*, 3> sideCaptions{};
    // Tab "その他".
    QButtonGroup* rBtn;  // rBtn1 to rBtn3
    QLabel* LbTitle2;
    QLineEdit* eTitle2;
    QCheckBox* cRuiKu;
    QPushButton *BtPrt, *BtOk, *BtCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPaperTab();
    void BuildDetailTab();
    void BuildNumberTab();
    void BuildTextTab();
    void BuildOtherTab();
    void cPgSizeChange();
    void UpdateTitleEdit();
    // The layout table row the band edits belong to (KouGrd1's current row).
    void StoreEdits();
    // An edit that checks its number on leaving: its hint, whether an empty
    // text becomes "0". False (after the message, the focus back on the
    // edit) when the text is refused.
    bool CheckNumber(QLineEdit* edit);
    void FillControls(const TDesignPage& page);
    void StoreControls(TDesignPage& page) const;

    PageHost& owner_;
    // The layout table being edited and the row the band edits show.
    std::array<KouRow, 7> kou_{};
    int kouRow_ = 0;
};

}  // namespace nm::designer
