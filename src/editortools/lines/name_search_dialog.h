// TFrHinFnd "品名検索": finds the next or previous line whose name contains
// a text, in the construction item shown or through the whole estimate
// (app/linetools/name_search.h), and shows it in the estimate window. It
// stays open between searches; after the first line found every further
// search starts next to the window's current line.
#pragma once

#include "app/linetools/name_search.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace nm {

namespace db {
class Database;
}

// What the search asks of the estimate window.
class NameSearchHost {
public:
    virtual ~NameSearchHost() = default;
    // The item and line number of the window's current line.
    virtual LinePlace currentLine() = 0;
    // Shows the line: the window switched to its item when needed, the
    // line made current and the only selected row.
    virtual void showLine(LinePlace line) = 0;
    virtual void clearSelectedRows() = 0;
    // The window's controls off while a search runs.
    virtual void setControlsEnabled(bool enabled) = 0;
};

class TFrHinFnd : public QDialog {
    Q_OBJECT
public:
    TFrHinFnd(QWidget* owner, db::Database& db, QString misNo, NameSearchHost& host);

    QLineEdit* EdMei = nullptr;     // 検索文字
    QButtonGroup* Rg1 = nullptr;    // 0 表示中の明細, 1 見積書全体
    QCheckBox* Cb1 = nullptr;       // 大文字と小文字を区別する
    QPushButton* BtNext = nullptr;  // 次を検索
    QPushButton* BtPrev = nullptr;  // 前を検索
    QPushButton* BtCancel = nullptr;

    void BtNextClick() { search(true); }
    void BtPrevClick() { search(false); }
    int findCnt() const { return findCnt_; }

private:
    void search(bool forward);

    db::Database& db_;
    QString misNo_;
    NameSearchHost& host_;
    int findCnt_ = 0;
};

}  // namespace nm
