// The dialogs of the two price-book imports, TFrLoadKB "建設物価データ入力"
// and TFrLoadSK "積算資料単価ﾃﾞｰﾀ入力": the input file, the options, the range
// table of new items with its entry fields and buttons, the run "更新" with
// its counts, and the logs opened by the desktop. One class serves both;
// what differs is in the book's table of entry fields and captions.
#pragma once

#include "app/exchange/pricebooks/pricebook_import.h"
#include "app/exchange/pricebooks/range_table.h"

#include <QDialog>
#include <functional>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace nm {

class ImportProgressBar;
class TFrmDbm;

struct PriceBookTarget {
    TFrmDbm* dbm = nullptr;
    QString settingsPath;  // item master folder + "hinload_KB.dat" / "hinload_SK.dat"
    QString workFolder;    // with trailing "/": the logs and "work.dat"
    QString masterName;    // LbHik: the current item master's name ("" keeps the design text)
    QString masterPath;    // LbPath
    std::function<void()> afterWrite;  // the guides show the new prices
};

// The open dialog (the chosen file, "" when cancelled) and the desktop's
// "open" of a log.
using AskPriceFile = std::function<QString(QWidget* owner, const QString& filter)>;
using OpenWithDesktop = std::function<void(const QString& path)>;

class TFrLoadPriceBook : public QDialog {
    Q_OBJECT
public:
    TFrLoadPriceBook(PriceBook book, PriceBookTarget target, AskPriceFile askFile, OpenWithDesktop open,
                     QWidget* parent);

    // "ﾌｧｲﾙを選択...".
    void BtOpenClick();
    // "追加", "修正", "削除" and a click on a row of the range table.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void StrGrd1Click();
    // "更新": the import.
    void BtAddClick();
    // "未処理表示" and (積算資料) "品名文字数ｵｰﾊﾞｰﾃﾞｰﾀ表示".
    void Button4Click();
    void Button7Click();
    // (積算資料) "設定を保存".
    void Button6Click();

    // The file chosen (what BtOpenClick stores).
    void setInputFile(const QString& path);
    QString inputFile() const { return myKBFile; }

    PriceBookSettings settings() const;
    void applySettings(const PriceBookSettings& settings);

    QTableWidget* StrGrd1 = nullptr;
    std::vector<QLineEdit*> entries;  // in the order MakeRangeRow checks them
    QButtonGroup* RgKind = nullptr;
    QButtonGroup* RgHinmei = nullptr;
    QButtonGroup* RgHin = nullptr;
    QLineEdit* EdSpace = nullptr;
    QLabel* LbHik = nullptr;
    QLabel* LbPath = nullptr;
    QLabel* LbKBFile = nullptr;
    QLabel* LbRead = nullptr;
    QLabel* LbUpd = nullptr;
    QLabel* LbAdd = nullptr;
    QLabel* LbNot = nullptr;
    QLabel* LbOver = nullptr;  // 積算資料 only
    QPushButton* BtOpen = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button6 = nullptr;  // 積算資料 only
    QPushButton* Button7 = nullptr;  // 積算資料 only
    QPushButton* BtAdd = nullptr;
    QPushButton* BtCancel = nullptr;
    // The bar of a run, read position of the input and then of "work.dat".
    ImportProgressBar* Progress = nullptr;

    // The entry field by name ("EdKB1S", ...).
    QLineEdit* entry(const char* name) const;

protected:
    PriceBook book_;

private:
    void buildEntries(QWidget* box);
    // Fills the grid row from the entry fields; false (after the beep and
    // the focus on the empty field) when one is empty.
    bool SetHaniRow(int row);
    void clearEntries();
    int cellCount() const;
    void renumber();
    void showCounts(const PriceBookResult* result);

    PriceBookTarget target_;
    AskPriceFile askFile_;
    OpenWithDesktop open_;
    QString myKBFile;
};

class TFrLoadKB : public TFrLoadPriceBook {
    Q_OBJECT
public:
    TFrLoadKB(PriceBookTarget target, AskPriceFile askFile = {}, OpenWithDesktop open = {},
              QWidget* parent = nullptr)
        : TFrLoadPriceBook(PriceBook::Kensetsu, std::move(target), std::move(askFile), std::move(open), parent) {}
};

class TFrLoadSK : public TFrLoadPriceBook {
    Q_OBJECT
public:
    TFrLoadSK(PriceBookTarget target, AskPriceFile askFile = {}, OpenWithDesktop open = {},
              QWidget* parent = nullptr)
        : TFrLoadPriceBook(PriceBook::Sekisan, std::move(target), std::move(askFile), std::move(open), parent) {}
};

}  // namespace nm
