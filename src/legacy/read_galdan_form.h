// TFrReadGaldan "ガルダンのファイルを開く": the import form of the other
// product's estimate files. It explains what the import does (Memo2), lets
// the user choose one file ("ファイルを開く", OpenDlg2) and imports it
// (legacy/galdan_import.h); the estimate it makes is opened by the main
// window, which compares the totals. What did not carry over exactly is
// listed in the log MeLog1. One file per form: "ファイルを開く" stays
// disabled after its first use; a clean import closes the form.
//
// The form does not block the main window and frees itself when closed.
#pragma once

#include "app/galdan/galdan_conversion.h"
#include "legacy/galdan_import.h"

#include <QDialog>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace nm {

class TFrmDbm;
class TFrReadGaldan;

// The lines of Memo2.
const QStringList& ReadGaldanExplanation();

// The file filter of OpenDlg2.
inline const QString kGaldanFileFilter = QStringLiteral(
    "ガルダン ファイル (*.gd3 *.gd2 *.gd1);;ガルダン 3 (*.gd3);;ガルダン 2 (*.gd2);;ガルダン 1 (*.gd1)");

struct ReadGaldanHost {
    // OpenDlg2: the file chosen, empty when cancelled.
    std::function<QString(QWidget* owner, const QString& filter, const QString& defaultExt, const QString& folder)>
        chooseFile;
    // The main window's "ガルダン経費読込設定..." (MnGtoN).
    std::function<void()> openExpenseMap;
    // TFrmMain.OpenGaldanFile: opens the estimate file of the import as a
    // new estimate of the chosen file, adding to the log and clearing `ok`
    // when its recalculated total differs.
    std::function<void(TFrReadGaldan& form, const QString& estimateFile, bool& ok)> openEstimate;
    GaldanImportSettings settings;
};

// OpenDlg2 as a file dialog of the platform.
QString ChooseGaldanFile(QWidget* owner, const QString& filter, const QString& defaultExt, const QString& folder);

class TFrReadGaldan : public QDialog {
    Q_OBJECT
public:
    // FormCreate: the expense code counters from the settings row.
    TFrReadGaldan(TFrmDbm& dbm, ReadGaldanHost host, QWidget* owner = nullptr);

    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* MeLog1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BtOpen = nullptr;   // "ファイルを開く"
    QPushButton* BtKeihi = nullptr;  // "経費コード変換設定"
    QPushButton* Button1 = nullptr;  // "閉じる"

    // OpenDlg2's initial folder (the current folder when the form is made)
    // and the file chosen.
    QString InitialDir;
    QString FileName;

    // The reader's result of the last import (0 before any).
    int myVerNo = 0;
    // The path of the last import's temporary estimate file (gone once
    // opened).
    QString myTempName;

    // Adds a line to the log.
    void AddLog(const QString& line);

    void BtOpenClick();
    void BtKeihiClick();

private:
    TFrmDbm& dbm_;
    ReadGaldanHost host_;
    std::optional<ExpenseCodes> myKeihiCD_;
};

}  // namespace nm
