// TFrExpExl "エクセルファイル出力": the Excel export dialog. The user picks
// the paper layout, the options and the texts of the cover and the foot
// rows; "OK" asks for the file, keeps the choices in M7expexl.dat and
// writes the workbook. A failed export leaves the dialog open.
#pragma once

#include "app/excel/estimate_cover.h"
#include "app/excel/excel_estimate.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrmDbm;

// What the estimate window gives the dialog.
struct ExcelExportSource {
    TFrmDbm* dbm = nullptr;
    QString misNo;
    QString caption;       // the window's caption, the proposed file name
    QString settingsPath;  // work folder + "M7expexl.dat"
    bool hinUB = true;     // HinUBFlg of the registry
    ShownDate date;        // the submission date as the window shows it
    // After the output flags were recomputed: the window refreshes its items.
    std::function<void()> itemsChanged;
};

// The save dialog: the chosen name, empty when cancelled.
using AskExcelFile = std::function<QString(QWidget* owner, const QString& filter, const QString& proposed)>;
// The question before replacing an existing file: true to replace it.
using AskReplace = std::function<bool(const QString& path)>;

// The name the workbook is written under: ".xls" made ".xlsx", and ".xlsx"
// added to any other name that does not end in it, also to one with a dot
// of its own, as the proposed caption "R8.12 改修" has.
QString ExcelFileName(const QString& chosen);

class TFrExpExl : public QDialog {
    Q_OBJECT
public:
    TFrExpExl(ExcelExportSource source, AskExcelFile askFile = {}, AskReplace askReplace = {},
              QWidget* parent = nullptr);

    QComboBox* CbPaper = nullptr;
    QCheckBox *CbKeisen = nullptr, *CbSheet = nullptr, *CbPageBreak = nullptr, *CbSiki = nullptr,
              *CbSpeed1 = nullptr;
    QComboBox* CbHyodai = nullptr;
    QLabel* LbHyodai = nullptr;
    QLineEdit *EdHyodai = nullptr, *EdMMoji1 = nullptr, *EdMMoji2 = nullptr, *EdMMoji3 = nullptr,
              *EdJiyo = nullptr, *EdKei = nullptr, *EdZenyo = nullptr;
    QPushButton *BtOk = nullptr, *BtCancel = nullptr;
    bool HinUBFlg = true;

    ExcelOptions options() const;
    void applyOptions(const ExcelOptions& options);
    // EdHyodai and LbHyodai are enabled exactly when "表題文字入力" is chosen.
    void CbHyodaiChange();
    void BtOkClick();
    // Recomputes the output flags and writes the chosen layout to `path`.
    void ExportExcel(const QString& path);

private:
    ExcelExportSource source_;
    AskExcelFile askFile_;
    AskReplace askReplace_;
};

}  // namespace nm
