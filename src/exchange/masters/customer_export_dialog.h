// TFrTisExp "提出先テキスト出力": writes the customers within a code range,
// with their group names, as tab text, CSV or a workbook. Nothing is
// remembered between runs.
#pragma once

#include "exchange/estimate_export_dialog.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace nm {

class TFrmDbm;

class TFrTisExp : public QDialog {
    Q_OBJECT
public:
    TFrTisExp(TFrmDbm& dbm, ExportDialogServices services = {}, QWidget* parent = nullptr);

    // "出力": the range check, the file, the writer.
    void BtnOkClick();
    // False when the user cancelled the file dialog or declined to replace
    // a file.
    bool SaveExportFile();

    QButtonGroup* rKind = nullptr;
    QLineEdit* eStrCD = nullptr;
    QLineEdit* eEndCD = nullptr;
    QCheckBox* CbHyousi = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    TFrmDbm& dbm_;
    ExportDialogServices services_;
    int strCD = 0;
    int endCD = 0;
};

}  // namespace nm
