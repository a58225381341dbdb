// TFrInpMei "見積明細テキスト入力": appends the records of a CSV file as
// detail lines to the construction item the estimate window shows. The
// user maps each field to its column in the file, chooses the lines to
// read, whether values are quoted, and the item code and kind of lines
// that bring none; the choice is kept in meiload.dat.
#pragma once

#include "app/exchange/detail_import.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace nm {

class ImportProgressBar;
class TFrmDbm;
class TSaNumEdit;

// What the estimate window gives the dialog.
struct DetailImportTarget {
    TFrmDbm* dbm = nullptr;
    QString misNo;
    int kouNo = 0;
    int firstGyoNo = 1;  // the item's shown line count + 1
    int kakeKu = 0;
    QString settingsPath;              // work folder + "meiload.dat"
    std::vector<FieldRow> catalogue;   // importCatalogue()
    // Before the first line is written: the window's undo snapshot.
    std::function<void()> beforeWrite;
    // After lines were written: the window shows the item again.
    std::function<void()> afterWrite;
};

// The file dialog: the chosen file, empty when cancelled.
using AskImportFile = std::function<QString(QWidget* owner)>;

class TFrInpMei : public QDialog {
    Q_OBJECT
public:
    TFrInpMei(DetailImportTarget target, AskImportFile askFile = {}, QWidget* parent = nullptr);

    // "ﾌｧｲﾙを開く": the file, its code page and the first lines.
    void BtFile1Click();
    // Opens a file as BtFile1Click does after the file dialog.
    void openFile(const QString& path);
    // "入力": checks, saves the settings, imports.
    void Button1Click();

    MeiLoadSettings settings() const;
    void SaveMeiLoad();
    void LoadMeiLoad();

    QTableWidget* InGrd1 = nullptr;
    TSaNumEdit* EdStart = nullptr;
    TSaNumEdit* EdEnd = nullptr;
    TSaNumEdit* EdHinCD = nullptr;
    TSaNumEdit* EdHsyCD = nullptr;
    QButtonGroup* RgKind = nullptr;
    QLabel* LFName = nullptr;
    QLabel* LSum = nullptr;
    QLabel* LbMojiCode = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BtFile1 = nullptr;
    // The bar of the import: bytes of the file read, then lines written.
    ImportProgressBar* Progress = nullptr;

    QString fileName() const { return fileName_; }
    int codePage() const { return codePage_; }

    // The preview's lines and the longest part of a line it shows.
    static constexpr int kPreviewLines = 10;
    static constexpr qsizetype kPreviewBytes = 4096;

private:
    void ImportMeisai();

    DetailImportTarget target_;
    AskImportFile askFile_;
    QString fileName_;
    int codePage_ = 0;
    QString myCCode;
};

}  // namespace nm
