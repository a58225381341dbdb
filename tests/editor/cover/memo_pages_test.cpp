// The memo pages of the cover sheet: a row per tab, created when the tab is
// first shown and posted before the tab changes; the typed text; and the tab
// titles cut to sixteen Shift-JIS bytes.
#include "editor/cover_fixture.h"

#include <QApplication>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

namespace nm {
namespace {

class MemoPage : public test::CoverFixture {
protected:
    QVariant memoOf(int page) { return value("M9memo.db", {w->Name(), page}, "fMemo"); }
    bool hasRow(int page) { return value("M9memo.db", {w->Name(), page}, "fPage").isValid(); }
};

TEST_F(MemoPage, SecondTabCreatesItsRow) {
    w->state().SaveFlg = false;
    ASSERT_FALSE(hasRow(1));
    w->TabCtl1->setCurrentIndex(1);
    EXPECT_EQ(w->TblMem.State(), db::DataSetState::Insert);
    EXPECT_EQ(w->TblMem.FieldByName("fPage").AsInteger(), 1);
    EXPECT_TRUE(w->state().SaveFlg);
    w->DBMemo1->setPlainText("二枚目のメモ");
    // Back to the first tab: the second tab's row is posted.
    w->TabCtl1->setCurrentIndex(0);
    ASSERT_TRUE(hasRow(1));
    EXPECT_EQ(memoOf(1).toString(), "二枚目のメモ");
    EXPECT_EQ(w->DBMemo1->toPlainText(), "");
    w->DBMemo1->setPlainText("一枚目");
    w->PgcMisChanging();  // leaving the cover page posts the memo
    EXPECT_EQ(memoOf(0).toString(), "一枚目");
    w->TabCtl1->setCurrentIndex(1);
    EXPECT_EQ(w->DBMemo1->toPlainText(), "二枚目のメモ");
    EXPECT_EQ(w->TblMem.State(), db::DataSetState::Browse);  // found, not appended again
}

TEST_F(MemoPage, TitlesAreCutToSixteenBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"一二三四五六七八九十", "一二三四五六七八"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnop"},
        {"打合せ", "打合せ"},
    };
    for (const auto& [typed, title] : cases) {
        cover->setMemoTitle(1, QString::fromUtf8(typed));
        EXPECT_EQ(w->TabCtl1->tabText(1), QString::fromUtf8(title));
    }
    // Through the question, which starts from the current title.
    w->TabCtl1->setCurrentIndex(0);
    QString prompt, caption, start;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        prompt = d->labelText();
        caption = d->windowTitle();
        start = d->textValue();
        d->setTextValue(QString::fromUtf8("現場の連絡事項その他"));
        d->accept();
    });
    cover->SpTabMeiClick();
    EXPECT_EQ(caption, "メモ欄1のタイトル名入力");
    EXPECT_EQ(prompt, "メモ欄1のタイトル名（漢字8文字以内）を入力して下さい");
    EXPECT_EQ(start, "メモ1");
    EXPECT_EQ(w->TabCtl1->tabText(0), "現場の連絡事項そ");
}

}  // namespace
}  // namespace nm
