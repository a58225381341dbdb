// The memo pages below the cover sheet: one memo row of M9memo.db per tab
// (fPage = the tab index), created when its tab is first shown, posted
// before the tab changes; and the tab titles typed for this window. See
// cover_sheet.h.
#include "app/cover/cover_rules.h"
#include "controls/control_errors.h"
#include "editor/cover/cover_sheet.h"
#include "editor/window/faces/cover_host.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

namespace nm {

void CoverSheet::installMemoPages() {
    db::Table& mem = w_.TblMem;
    mem.AfterEdit = [this](db::Table&) { w_.state().SaveFlg = true; };
    mem.AfterInsert = [this](db::Table&) { w_.state().SaveFlg = true; };
    mem.BeforePost = [](db::Table& t) {
        if (t.FieldByName("fPage").IsNull()) t.FieldByName("fPage").SetAsInteger(0);
    };
    // The page builder's read-only display gives way to the editable pages.
    disconnect(w_.TabCtl1, &QTabBar::currentChanged, w_.hostWidget(), nullptr);
    w_.DsrMem.OnDataChange = [this](TDataSource&) { showMemoText(); };
    w_.DBMemo1->setReadOnly(false);
    connect(w_.TabCtl1, &QTabBar::currentChanged, this, [this](int page) {
        RunReported([&] {
            TabCtl1Changing();
            TabCtl1Change(page);
        });
    });
    connect(w_.DBMemo1, &QPlainTextEdit::textChanged, this, [this] { memoTextEdited(); });
    if (QPushButton* b = button(QStringLiteral("SpTabMei")))
        connect(b, &QPushButton::clicked, this, [this] { SpTabMeiClick(); });
}

void CoverSheet::TabCtl1Changing() {
    if (w_.TblMem.Editing()) w_.DsrMem.Post();
}

void CoverSheet::TabCtl1Change(int page) {
    db::Table& mem = w_.TblMem;
    if (!mem.Active()) return;
    if (!mem.Locate(QStringLiteral("fMisNo;fPage"), {w_.Name(), page})) {
        mem.Append();
        mem.FieldByName("fMisNo").SetAsString(w_.Name());
        mem.FieldByName("fPage").SetAsInteger(page);
    }
    w_.DsrMem.Resync();
    showMemoText();
}

// The memo of the shown tab: the record being typed, else the tab's row.
void CoverSheet::showMemoText() {
    db::Table& mem = w_.TblMem;
    QString text;
    if (mem.Active()) {
        const int page = w_.TabCtl1->currentIndex();
        if (mem.Editing()) {
            if (mem.FieldByName("fPage").AsInteger() == page) text = mem.FieldByName("fMemo").AsString();
        } else if (mem.Locate(QStringLiteral("fMisNo;fPage"), {w_.Name(), page})) {
            text = mem.FieldByName("fMemo").AsString();
        }
    }
    if (text == w_.DBMemo1->toPlainText()) return;
    loadingMemo_ = true;
    w_.DBMemo1->setPlainText(text);
    loadingMemo_ = false;
}

// Typing writes the memo of the shown tab, creating its row when needed.
void CoverSheet::memoTextEdited() {
    if (loadingMemo_) return;
    RunReported([this] {
        db::Table& mem = w_.TblMem;
        if (!mem.Active()) return;
        const int page = w_.TabCtl1->currentIndex();
        if (!mem.Editing()) {
            if (mem.Locate(QStringLiteral("fMisNo;fPage"), {w_.Name(), page})) {
                mem.Edit();
            } else {
                mem.Append();
                mem.FieldByName("fMisNo").SetAsString(w_.Name());
                mem.FieldByName("fPage").SetAsInteger(page);
            }
        }
        mem.FieldByName("fMemo").SetAsString(w_.DBMemo1->toPlainText());
    });
}

void CoverSheet::SpTabMeiClick() {
    const int page = w_.TabCtl1->currentIndex();
    const QString n = QString::number(page + 1);
    bool ok = false;
    const QString answer = QInputDialog::getText(
        w_.hostWidget(), QStringLiteral("メモ欄") + n + QStringLiteral("のタイトル名入力"),
        QStringLiteral("メモ欄") + n + QStringLiteral("のタイトル名（漢字8文字以内）を入力して下さい"),
        QLineEdit::Normal, w_.TabCtl1->tabText(page), &ok);
    if (ok) setMemoTitle(page, answer);
}

void CoverSheet::setMemoTitle(int page, const QString& answer) {
    w_.TabCtl1->setTabText(page, cover::CutMemoTitle(answer));
}

}  // namespace nm
