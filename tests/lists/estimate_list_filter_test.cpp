// The filter dialog of the estimate file list over a running data module:
// the OK checks, the code look-ups, the month buttons and Cancel.
#include "app/options_data_fixture.h"
#include "controls/nm_grid.h"
#include "lists/estimate_list_filter_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace nm {
namespace {

using namespace filelist;

// Each test starts from the scratch data module with two customers, one person and one company
// added. It also gets a fresh FileListFilter, which the dialog reads on creation and writes into
// on an accepted OK.
class FilterDialog : public test::DataModuleScratch {
protected:
    void SetUp() override {
        test::DataModuleScratch::SetUp();
        add(dbm->TblTis, {{"fTeiCD", 123}, {"fTei1", "山田建設"}, {"fTei2", "本社"}});
        // Customer 200 has an empty first name, so the creation test expects an empty name label
        // for it rather than a missing-code message.
        add(dbm->TblTis, {{"fTeiCD", 200}, {"fTei1", ""}, {"fTei2", "下の名"}});
        add(dbm->TblTnt, {{"fTanCD", 7}, {"fTMei", "佐藤"}});
        add(dbm->TblSya, {{"fCD", 1}, {"fMei1", "自社"}});
    }
    // Opens the table if it is not open, appends one record, sets each named field and posts it.
    static void add(db::Table& t, std::initializer_list<std::pair<const char*, QVariant>> values) {
        if (!t.Active()) t.Open();
        t.Append();
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
        t.Post();
    }
    // Today's date comes from the lambda, so the month buttons give fixed results; 2024-02-10 is
    // used unless a test passes another day.
    std::unique_ptr<TFrmSibo> dialog(QDate today = QDate(2024, 2, 10)) {
        return std::make_unique<TFrmSibo>(filter, *dbm, nullptr, [today] { return today; });
    }
    FileListFilter filter;
};

// Each row fills the six date boxes in DateBox order: start year, month and day, then end year,
// month and day. It expects either the first failing check's message and focused box, or the
// stored range. Empty month and day become 00 in the start and 12/31 in the end: "2024" to "2024"
// gives 20240000..20241231. "2025","2","" gives 20250231, so the end day is 31 whatever the month.
// A start with no end (row 7) fails like a start after the end.
TEST_F(FilterDialog, OkChecksInTheirOrder) {
    struct Case {
        std::array<const char*, 6> boxes;
        const char* message;
        DateBox focus;
        qint32 start, end;
    } cases[] = {
        {{"", "3", "", "", "", ""}, "\r\n開始年を入力してください。", kStrYY, 0, 0},
        {{"2024", "13", "", "", "", ""}, "\r\n０から１２の値で入力してください。", kStrMM, 0, 0},
        {{"2024", "1", "32", "", "", ""}, "\r\n０から３１の値で入力してください。", kStrDD, 0, 0},
        {{"2024", "", "", "", "", "5"}, "\r\n終了年を入力してください。", kEndYY, 0, 0},
        {{"2024", "", "", "2024", "13", ""}, "\r\n０から１２の値で入力してください。", kEndMM, 0, 0},
        {{"2024", "", "", "2024", "1", "32"}, "\r\n０から３１の値で入力してください。", kEndDD, 0, 0},
        {{"2024", "5", "1", "", "", ""}, "\r\n開始日付が終了日付より大きい。", kStrYY, 0, 0},
        {{"2024", "5", "1", "2024", "4", "30"}, "\r\n開始日付が終了日付より大きい。", kStrYY, 0, 0},
        {{"", "", "", "2024", "", ""}, "\r\n開始日付を入力してください。", kStrYY, 0, 0},
        {{"2024", "", "", "2024", "", ""}, nullptr, kStrYY, 20240000, 20241231},
        {{"2024", "0", "0", "2025", "2", ""}, nullptr, kStrYY, 20240000, 20250231},
        {{"", "", "", "", "", ""}, nullptr, kStrYY, 0, 0},
    };
    // A fresh recorder, filter and dialog per row keep one row's messages and writes out of the
    // next.
    for (const Case& c : cases) {
        recorder.clear();
        filter = {};
        auto d = dialog();
        for (int i = 0; i < 6; ++i) d->dateBox(static_cast<DateBox>(i))->setText(QString::fromUtf8(c.boxes[i]));
        d->Button1Click();
        if (c.message) {
            EXPECT_EQ(recorder.texts(), QStringList({QString::fromUtf8(c.message)})) << c.boxes[0] << c.boxes[1];
            EXPECT_EQ(d->focusWidget(), d->dateBox(c.focus)) << c.message;
            EXPECT_EQ(d->result(), 0);
            // The filter is only written on success, so the end date stays at the reset value 0.
            EXPECT_EQ(filter.gEndYMD, 0) << "nothing written";
        } else {
            EXPECT_TRUE(recorder.shown.empty());
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_EQ(filter.gStrYMD, c.start);
            EXPECT_EQ(filter.gEndYMD, c.end);
        }
    }
}

// The customer code is checked before the person code, and a failed check focuses the bad box
// without closing. Once 123 is accepted its name is already on the label when code 8 fails.
TEST_F(FilterDialog, UnknownCodesKeepTheFocus) {
    auto d = dialog();
    d->eTeiCD->setText("999");
    d->Button1Click();
    EXPECT_EQ(recorder.texts(), QStringList({"\r\n提出先コード 999 が見つかりません。"}));
    EXPECT_EQ(d->focusWidget(), d->eTeiCD);
    EXPECT_EQ(d->result(), 0);
    recorder.clear();
    d->eTeiCD->setText("123");
    d->eTanCD->setText("8");
    d->Button1Click();
    EXPECT_EQ(recorder.texts(), QStringList({"\r\n担当者コード 8 が見つかりません。"}));
    EXPECT_EQ(d->lTisMei->text(), "山田建設");
    EXPECT_EQ(d->focusWidget(), d->eTanCD);
    d->eTanCD->setText("7");
    d->eSyaCD->setText("1");
    // Radio index 1 is stored as gJyuKu 1, and unchecking CbV3 leaves kCurrentExtension as the
    // extension choice.
    d->rJyuKu->button(1)->setChecked(true);
    d->CbV3->setChecked(false);
    d->Button1Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(filter.gTeiCD, 123);
    EXPECT_EQ(filter.gTanCD, 7);
    EXPECT_EQ(filter.gSyaCD, 1);
    EXPECT_EQ(filter.gJyuKu, 1);
    EXPECT_EQ(filter.gExtStr, kCurrentExtension);
}

// The dialog fills its boxes and name labels from the filter. The kOlderExtensions choice shows as
// CbV3 checked and CbV4 unchecked.
TEST_F(FilterDialog, CreationShowsTheFilterAndTheGridSetsTheCode) {
    filter.gTeiCD = 200;
    filter.gTanCD = 7;
    filter.gStrYMD = 20240301;
    filter.gEndYMD = 20240331;
    filter.gExtStr = kOlderExtensions;
    auto d = dialog();
    EXPECT_EQ(d->eTeiCD->text(), "200");
    EXPECT_EQ(d->lTisMei->text(), "");
    EXPECT_EQ(d->lTMei->text(), "佐藤");
    EXPECT_EQ(d->dateBox(kStrMM)->text(), "3");
    EXPECT_EQ(d->dateBox(kEndDD)->text(), "31");
    EXPECT_FALSE(d->CbV4->isChecked());
    EXPECT_TRUE(d->CbV3->isChecked());
    // Moving the customer grid's data source to its first record (code 123) writes that code and
    // name into the boxes.
    d->dbTis->DataSource()->First();
    EXPECT_EQ(d->eTeiCD->text(), "123") << "moving in the grid picks that customer";
    EXPECT_EQ(d->lTisMei->text(), "山田建設");
}

// BtZenClick(0) fills the month of today, Feb 2024 giving 1 to 29 in the leap year. BtZenClick(1)
// fills the month before: 2024-03-31 gives an end day of 29, and 2025-01-05 gives December 2024.
TEST_F(FilterDialog, MonthButtonsAndCancel) {
    auto d = dialog(QDate(2024, 2, 10));
    d->BtZenClick(0);
    QStringList texts;
    for (int i = 0; i < 6; ++i) texts << d->dateBox(static_cast<DateBox>(i))->text();
    EXPECT_EQ(texts, QStringList({"2024", "2", "1", "2024", "2", "29"}));
    auto march = dialog(QDate(2024, 3, 31));
    march->BtZenClick(1);
    EXPECT_EQ(march->dateBox(kEndDD)->text(), "29");
    auto january = dialog(QDate(2025, 1, 5));
    january->BtZenClick(1);
    EXPECT_EQ(january->dateBox(kStrYY)->text(), "2024");
    EXPECT_EQ(january->dateBox(kEndDD)->text(), "31");
    january->BtCleClick();
    EXPECT_TRUE(january->dateBox(kEndDD)->text().isEmpty());

    // gMisKu is set before the dialog exists. Edits made in the dialog, then reject, must leave it
    // and the other fields as they were.
    filter.gMisKu = 2;
    auto cancelled = dialog();
    cancelled->eTeiCD->setText("123");
    cancelled->BtZenClick(0);
    cancelled->rMisKu->button(0)->setChecked(true);
    cancelled->reject();
    EXPECT_EQ(filter.gMisKu, 2);
    EXPECT_EQ(filter.gTeiCD, 0);
    EXPECT_EQ(filter.gStrYMD, 0);
}

// Typing "1a2" keeps the digits, drops the letter with exactly one beep, for code and date boxes
// alike.
TEST_F(FilterDialog, CodeAndDateBoxesTakeDigitsOnly) {
    auto d = dialog();
    for (QLineEdit* box : {d->eSyaCD, d->eTeiCD, d->dateBox(kStrYY)}) {
        recorder.clear();
        QTest::keyClicks(box, "1a2");
        EXPECT_EQ(box->text(), "12") << box->objectName().toStdString();
        EXPECT_EQ(recorder.beeps, 1);
    }
    d->eSyaCD->clear();
    // An inserted text with a non-digit is refused whole, not filtered down to "1".
    d->eSyaCD->insert("x1");
    EXPECT_EQ(d->eSyaCD->text(), "") << "a pasted text that is no number is refused";
}

}  // namespace
}  // namespace nm
