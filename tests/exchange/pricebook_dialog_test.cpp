// The price-book dialogs: the range table's buttons and entry fields, the
// settings file they round-trip through, the run's refusal without a file,
// its counts, its progress bar and cancel, and the logs handed to the
// desktop.
#include "exchange/exchange_dialog_parts.h"
#include "exchange/pricebooks/pricebook_dialog.h"
#include "platform/messages.h"
#include "pricebook_fixture.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class PriceBookDialogTest : public PriceBookFixture {
protected:
    void SetUp() override {
        PriceBookFixture::SetUp();
        setMessageService(&shown);
    }
    void TearDown() override {
        setMessageService(nullptr);
        PriceBookFixture::TearDown();
    }
    PriceBookTarget target(const char* settingsName) {
        PriceBookTarget t;
        t.dbm = dbm.get();
        t.settingsPath = dbm->GetAliasPath("NMRAHIN8") + settingsName;
        t.workFolder = workFolder();
        return t;
    }
    OpenWithDesktop recordOpened() {
        return [this](const QString& path) { opened << path; };
    }
    static void type(TFrLoadPriceBook& d, const QStringList& texts) {
        for (size_t i = 0; i < d.entries.size(); ++i) d.entries[i]->setText(texts.value(qsizetype(i)));
    }
    static QStringList row(TFrLoadPriceBook& d, int r) {
        QStringList cells;
        for (int c = 0; c < d.StrGrd1->columnCount(); ++c)
            cells << (d.StrGrd1->item(r, c) ? d.StrGrd1->item(r, c)->text() : QString());
        return cells;
    }
    RecordingMessages shown;
    QStringList opened;
};

TEST_F(PriceBookDialogTest, KensetsuRangeTableAndItsSettingsFile) {
    auto dialog = std::make_unique<TFrLoadKB>(target("hinload_KB.dat"), nullptr, recordOpened());
    TFrLoadKB& d = *dialog;
    EXPECT_EQ(d.windowTitle(), "建設物価データ入力");

    // An empty field beeps and changes nothing.
    type(d, {"01", "02", "03", "", "05", "06", "10", "12"});
    d.Button1Click();
    EXPECT_EQ(shown.beeps, 1);
    EXPECT_EQ(d.StrGrd1->rowCount(), 1);
    EXPECT_EQ(row(d, 0).value(1), "");

    type(d, {"01", "02", "03", "04", "05", "06", "10", "12"});
    d.Button1Click();
    type(d, {"20", "00", "00", "20", "99", "99", "30", "30"});
    d.Button1Click();
    ASSERT_EQ(d.StrGrd1->rowCount(), 2);
    EXPECT_EQ(row(d, 0), QStringList({"1", "01-02-03 ～ 04-05-06", "→", "10 ～ 12", "010203", "040506", "10", "12"}));
    EXPECT_EQ(row(d, 1).value(0), "2");
    EXPECT_EQ(d.entry("EdKB1S")->text(), "");

    // A click fills the fields; "修正" writes them back into the row.
    d.StrGrd1->setCurrentCell(0, 1);
    d.StrGrd1Click();
    EXPECT_EQ(d.entry("EdKB3E")->text(), "06");
    EXPECT_EQ(d.entry("EdHmeE")->text(), "12");
    d.entry("EdHmeE")->setText("11");
    d.Button2Click();
    EXPECT_EQ(row(d, 0).value(3), "10 ～ 11");

    // The extension chooses the kind; the run writes the settings.
    d.setInputFile(writeLines({kbCsvLine({"0"}, false)}, "KB.CSV"));
    EXPECT_EQ(d.RgKind->checkedId(), 0);
    d.RgHinmei->button(1)->setChecked(true);
    d.BtAddClick();
    EXPECT_EQ(d.LbRead->text(), "読込件数　0");

    // "削除" moves the later rows up and renumbers them.
    d.StrGrd1->setCurrentCell(0, 1);
    d.Button3Click();
    ASSERT_EQ(d.StrGrd1->rowCount(), 1);
    EXPECT_EQ(row(d, 0).value(0), "1");
    EXPECT_EQ(row(d, 0).value(1), "20-00-00 ～ 20-99-99");

    TFrLoadKB again(target("hinload_KB.dat"));
    EXPECT_EQ(again.RgHinmei->checkedId(), 1);
    ASSERT_EQ(again.StrGrd1->rowCount(), 2);
    EXPECT_EQ(row(again, 0), QStringList({"1", "01-02-03 ～ 04-05-06", "→", "10 ～ 11", "010203", "040506", "10", "11"}));
    again.setInputFile("/x/book.dat");
    EXPECT_EQ(again.RgKind->checkedId(), 1);
}

// Presses "中止" of the bar as soon as a run shows it.
void cancelOnceShown(ImportProgressBar* progress, int tries = 500) {
    QTimer::singleShot(tries == 500 ? 0 : 2, [progress, tries] {
        if (!progress->isVisible() && tries > 0) return cancelOnceShown(progress, tries - 1);
        ASSERT_TRUE(progress->isVisible());
        progress->cancel->click();
    });
}

// The run shows its progress bar; "中止" ends it with the item master as it
// was, without a message, and the dialog stays for another run.
TEST_F(PriceBookDialogTest, ACancelledRunChangesNothing) {
    addItem(1001, {{"fMei", "旧"}, {"fExpCD1", "0102030001"}, {"fTanka", 1}});
    for (int book = 0; book < 2; ++book) {
        SCOPED_TRACE(book);
        std::unique_ptr<TFrLoadPriceBook> d;
        if (book == 0) {
            d = std::make_unique<TFrLoadKB>(target("hinload_KB.dat"), nullptr, recordOpened());
            d->setInputFile(writeLines({kbCsvLine({"0"}, false), kbCsvLine({"0102030001", "", "", "", "500"}, false)},
                                       "kb.csv"));
        } else {
            d = std::make_unique<TFrLoadSK>(target("hinload_SK.dat"), nullptr, recordOpened());
            d->setInputFile(writeLines({skLine({"S1", "", "", "", "5"})}, "sk.csv"));
        }
        d->show();
        EXPECT_FALSE(d->Progress->isVisible());
        const QStringList before = items();
        shown.clear();
        cancelOnceShown(d->Progress);
        d->BtAddClick();
        EXPECT_EQ(items(), before);
        EXPECT_TRUE(shown.texts().isEmpty()) << shown.texts().join('|').toStdString();
        EXPECT_FALSE(d->Progress->isVisible());
        EXPECT_TRUE(d->BtAdd->isEnabled());
        EXPECT_FALSE(workDatExists());
    }
    // Not cancelled, the same run updates the item.
    TFrLoadKB d(target("hinload_KB.dat"), nullptr, recordOpened());
    d.setInputFile(writeLines({kbCsvLine({"0"}, false), kbCsvLine({"0102030001", "", "", "", "500"}, false)}, "kb.csv"));
    d.BtAddClick();
    EXPECT_EQ(item(1001, "fTanka"), "5");
}

TEST_F(PriceBookDialogTest, RunRefusedWithoutFileCountsAndLogs) {
    TFrLoadKB d(target("hinload_KB.dat"), nullptr, recordOpened());
    d.BtAddClick();
    EXPECT_EQ(shown.texts(), QStringList({"\r\n入力ファイルを選択してください"}));
    EXPECT_FALSE(QFile::exists(dbm->GetAliasPath("NMRAHIN8") + "hinload_KB.dat"));

    addItem(1001, {{"fExpCD1", "0102030001"}});
    d.setInputFile(writeLines({kbCsvLine({"0"}, false), kbCsvLine({"0102030001", "", "", "", "250"}, false),
                               kbCsvLine({"0999990001", "", "", "", "1"}, false)}));
    shown.clear();
    d.BtAddClick();
    EXPECT_EQ(shown.texts(), QStringList());
    EXPECT_EQ(d.LbRead->text(), "読込件数　2");
    EXPECT_EQ(d.LbUpd->text(), "更新件数　1");
    EXPECT_EQ(d.LbAdd->text(), "追加件数　0");
    EXPECT_EQ(d.LbNot->text(), "未処理件数　1");
    EXPECT_EQ(item(1001, "fTanka"), "2.5");
    d.Button4Click();
    EXPECT_EQ(opened, QStringList({workFolder() + "建設物価未処理データ.txt"}));

    // A range row the run cannot read refuses it before anything changes.
    d.StrGrd1->setItem(0, 1, new QTableWidgetItem("x"));
    d.StrGrd1->setItem(0, 6, new QTableWidgetItem("a"));
    shown.clear();
    d.BtAddClick();
    ASSERT_EQ(shown.texts().size(), 1);
    EXPECT_TRUE(shown.texts()[0].contains("1 行目のコードまたは分類コードが正しくありません"));
}

TEST_F(PriceBookDialogTest, SekisanEntriesRunAndRememberedCodes) {
    TFrLoadSK d(target("hinload_SK.dat"), nullptr, recordOpened());
    EXPECT_EQ(d.windowTitle(), "積算資料単価ﾃﾞｰﾀ入力");
    EXPECT_FALSE(d.BtAdd->isEnabled());

    // 分類２ takes digits and is padded to four on leaving; 表コード takes
    // letters in capitals.
    QTest::keyClicks(d.entry("EdKB1S"), "1a2");
    EXPECT_EQ(d.entry("EdKB1S")->text(), "12");
    emit d.entry("EdKB1S")->editingFinished();
    EXPECT_EQ(d.entry("EdKB1S")->text(), "0012");
    QTest::keyClicks(d.entry("EdKB2S"), "ab-1");
    EXPECT_EQ(d.entry("EdKB2S")->text(), "AB1");
    d.entry("EdKB1E")->setText("0012");
    d.entry("EdKB2E")->setText("AB999");
    d.entry("EdHmeS")->setText("5");
    d.entry("EdHmeE")->setText("5");
    d.Button1Click();
    EXPECT_EQ(row(d, 0), QStringList({"1", "0012-AB100 ～ 0012-AB999", "→", "5 ～ 5", "0012AB100", "0012AB999", "5", "5", ""}));

    addClass(5);
    d.setInputFile(writeLines({skLine({"S1", "名", "", "", "10", "", "0012", "AB500"})}, "sk.csv"));
    EXPECT_TRUE(d.BtAdd->isEnabled());
    d.BtAddClick();
    EXPECT_EQ(d.LbAdd->text(), "追加件数　1");
    EXPECT_EQ(d.LbOver->text(), "品名ｵｰﾊﾞｰ件数　0");
    EXPECT_EQ(row(d, 0).value(8), "5001");
    d.Button7Click();
    EXPECT_EQ(opened, QStringList({workFolder() + "積算資料品名オーバーデータ.txt"}));

    // "設定を保存" keeps the rows but never the remembered code.
    d.Button6Click();
    TFrLoadSK again(target("hinload_SK.dat"));
    EXPECT_EQ(row(again, 0).value(4), "0012AB100");
    EXPECT_EQ(row(again, 0).value(8), "");
}

}  // namespace
}  // namespace nm::test
