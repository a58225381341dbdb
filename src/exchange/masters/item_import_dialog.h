// TFrmHLd "品名テキストファイル入力": reads items from a text file of another
// system into the current item master. The user maps each item field to a
// position in the file, chooses whether codes come from a code range or
// from the file, and runs the import; the choice is kept in hinload.dat.
#pragma once

#include "app/exchange/items/item_text_import.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace nm {

class TFrmDbm;
class TSaNumEdit;

// The file dialog: the chosen file, empty when cancelled.
using AskItemFile = std::function<QString(QWidget* owner)>;

struct ItemImportTarget {
    TFrmDbm* dbm = nullptr;
    QString settingsPath;  // work folder + "hinload.dat"
    QString masterName;    // the current item master's name
    // After items were written: the guides show them.
    std::function<void()> afterWrite;
};

// The kind of the file opened last; kept for the next showing.
extern ItemFileKind gFileKind;

class TFrmHLd : public QDialog {
    Q_OBJECT
public:
    TFrmHLd(ItemImportTarget target, AskItemFile askFile = {}, QWidget* parent = nullptr);

    // "ファイルを開く...": asks for the file and opens it.
    void Button3Click();
    // The file's code page, its first lines and its kind.
    void openFile(const QString& path);
    // "入力": the checks, the settings file, the import and its report.
    void Button1Click();
    void RbHin1Click();

    ItemLoadSettings settings() const;
    void applySettings(const ItemLoadSettings& settings);

    QLabel* LHName = nullptr;
    QLabel* LFName = nullptr;
    QLabel* LSum = nullptr;
    QLabel* LFKind = nullptr;
    QLabel* LbMojiCode = nullptr;
    QTableWidget* StrGrd1 = nullptr;
    TSaNumEdit* eStrCD = nullptr;
    TSaNumEdit* eEndCD = nullptr;
    TSaNumEdit* eRecLn = nullptr;
    TSaNumEdit* eHinCD1 = nullptr;
    TSaNumEdit* eHinCD2 = nullptr;
    QRadioButton* RbHin1 = nullptr;
    QRadioButton* RbHin2 = nullptr;
    QCheckBox* cTani = nullptr;
    QButtonGroup* RbCSV = nullptr;
    QButtonGroup* RgHin = nullptr;
    QLineEdit* EdSpace = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

    QString fileName() const { return fileName_; }

private:
    void showKind();

    ItemImportTarget target_;
    AskItemFile askFile_;
    QString fileName_;
    int codePage_ = 0;
    int commas_ = 0;  // the CSV field count's commas, kept from the file before
    QString myCCode;
};

}  // namespace nm
