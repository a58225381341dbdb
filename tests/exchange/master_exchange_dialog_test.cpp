// The item export, item import and customer export dialogs: the byte sum
// and layout editing of the export, the file kinds and checks of the import,
// and "出力" of each with its messages and files.
#include "exchange/masters/customer_export_dialog.h"
#include "exchange/masters/item_export_dialog.h"
#include "exchange/masters/item_import_dialog.h"
#include "item_text_fixture.h"
#include "controls/sanumedit.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "support/fake_input_method.h"
#include "support/scratch.h"
#include "support/table_widget_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class MasterExchangeDialogs : public ItemTextFixture {
protected:
    void SetUp() override {
        ItemTextFixture::SetUp();
        addSampleItems();
        // askFile stands in for the file dialog: it records the filter index the dialog asked with
        // and answers with `typed`, a path without extension, to which the tests expect the dialog
        // to add ".dat" or ".csv".
        services.askFile = [this](QWidget*, const QString&, int index) {
            askedIndex = index;
            return typed;
        };
        // Overwrite is always confirmed, so an output file left from an earlier run never stops
        // the export.
        services.askOverwrite = [](const QString&) { return true; };
    }
    // An unopenable file reads as "<missing>", so a test can tell a file never written from one
    // written empty.
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    // Collects the texts of the messages the dialogs show; the tests clear it between runs.
    MessageRecorder recorder;
    ExportDialogServices services;
    QString typed;
    // The filter index of the last askFile call; its default of 0 is never a real answer in these
    // tests.
    int askedIndex = 0;
};

TEST_F(MasterExchangeDialogs, ItemExportShowsTheByteSumAndEditsTheLayout) {
    TFrmHOut d(*dbm, scratch.file("hinstrV6.dat"), services);
    // The first figure is the grid's byte sum and the second follows the record length box: 400
    // typed shows 398, and since 479 exceeds it the label turns red.
    EXPECT_EQ(d.LSum->text(), "479/479");
    EXPECT_EQ(d.StrGrd1->rowCount(), 22);
    d.eRecLn->SetText("400");
    d.ShowRecordSum();
    EXPECT_EQ(d.LSum->text(), "479/398");
    EXPECT_TRUE(d.LSum->styleSheet().contains("red"));

    // Moving the second row to the top swaps fCD and fMei, while the order column is renumbered 1,
    // 2, 3 rather than moved with the rows.
    d.moveRow(1, 0);
    EXPECT_EQ(ColumnTexts(d.StrGrd1, 3).mid(0, 2), QStringList({"fMei", "fCD"}));
    EXPECT_EQ(ColumnTexts(d.StrGrd1, 0).mid(0, 3), QStringList({"1", "2", "3"}));

    // List row 0 is fHinSu1, already in the grid, so adding it again leaves the count at 22.
    d.ListBox1->setCurrentRow(0);
    d.BtnAddClick();  // already listed
    EXPECT_EQ(d.StrGrd1->rowCount(), 22);
    // Deleting row 0 until one row is left shows that the last row can't be deleted: the button is
    // disabled then.
    while (d.StrGrd1->rowCount() > 1) {
        d.StrGrd1->setCurrentCell(0, 1);
        d.BtnDelClick();
    }
    EXPECT_FALSE(d.BtnDel->isEnabled());
    // The added field goes ahead of the remaining fCD and both rows are renumbered.
    d.BtnAddClick();
    EXPECT_EQ(ColumnTexts(d.StrGrd1, 3), QStringList({"fHinSu1", "fCD"}));
    EXPECT_EQ(ColumnTexts(d.StrGrd1, 0), QStringList({"1", "2"}));
}

// At its default size the export's field grid shows its columns whole: the
// order, the field names and the byte column with its title "ﾊﾞｲﾄ数", in
// bold too (the title of the current cell's column), also when the
// fixed-length kind is chosen again.
TEST_F(MasterExchangeDialogs, ItemExportColumnsFitTheirTexts) {
    TFrmHOut d(*dbm, scratch.file("hinstrV6.dat"), services);
    // The grid is shown and events processed so the columns get their real widths before they are
    // measured.
    d.show();
    QApplication::processEvents();
    const QHeaderView* header = d.StrGrd1->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QFont bold = header->font();
    bold.setBold(true);
    // The byte title is measured in bold, since the current cell's column title is drawn bold,
    // plus the header margin on each side.
    const int needed = QFontMetrics(bold).horizontalAdvance(QStringLiteral("ﾊﾞｲﾄ数")) + 2 * margin;
    const QStringList names = {QStringLiteral("ﾏｽﾀ管理No."), QStringLiteral("外部ｺｰﾄﾞ1"), QStringLiteral("補給率")};
    // The second pass picks kind 1 and then kind 0 again, so the widths are checked after the
    // fixed-length kind is chosen a second time.
    for (bool again : {false, true}) {
        SCOPED_TRACE(again ? "chosen again" : "first");
        if (again) {
            d.rKind->button(1)->click();
            d.rKind->button(0)->click();
            QApplication::processEvents();
        }
        EXPECT_EQ(d.StrGrd1->horizontalHeaderItem(2)->text(), QStringLiteral("ﾊﾞｲﾄ数"));
        EXPECT_FALSE(d.StrGrd1->isColumnHidden(2));
        EXPECT_GE(d.StrGrd1->columnWidth(2), needed);
        for (const QString& name : names)
            EXPECT_GE(d.StrGrd1->columnWidth(1), d.StrGrd1->fontMetrics().horizontalAdvance(name)) << name.toStdString();
        // Each of columns 0 to 2 must end inside the viewport, so no column is cut off at the
        // right.
        for (int c = 0; c <= 2; ++c)
            EXPECT_LE(d.StrGrd1->columnViewportPosition(c) + d.StrGrd1->columnWidth(c), d.StrGrd1->viewport()->width())
                << c;
    }
}

TEST_F(MasterExchangeDialogs, ItemExportRangeErrorAndOutput) {
    TFrmHOut d(*dbm, scratch.file("hinstrV6.dat"), services);
    typed = scratch.file("items");
    // With 5000 as the start the range is refused: the message is shown and no "items.dat" is
    // written.
    d.eStrCD->SetText("5000");
    d.Button1Click();
    EXPECT_EQ(recorder.texts(), QStringList({"品ｺｰﾄﾞ範囲設定の誤り"}));
    EXPECT_EQ(read(scratch.file("items.dat")), "<missing>");

    recorder.clear();
    d.eStrCD->SetText("");
    d.eEndCD->SetText("1001");
    // Kind 2 is asked with filter index 3; the customer export below asks kind 1 with index 2, so
    // in both dialogs the index is one more than the kind id.
    d.rKind->button(2)->click();
    d.Button1Click();
    EXPECT_EQ(askedIndex, 3);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('\n').toStdString();
    EXPECT_TRUE(read(scratch.file("items.csv")).startsWith("1001,"));
    // The range ends at 1001, so the CSV holds a single record and a single CR LF.
    EXPECT_EQ(read(scratch.file("items.csv")).count("\r\n"), 1);

    // The next showing takes the settings back.
    TFrmHOut again(*dbm, scratch.file("hinstrV6.dat"), services);
    // A new dialog reads back the end code and kind that the run saved.
    EXPECT_EQ(again.eEndCD->GetText(), "1001");
    EXPECT_EQ(again.rKind->checkedId(), 2);
}

TEST_F(MasterExchangeDialogs, ItemImportOpensByKindChecksAndReports) {
    // a.txt and a.TXT differ only by the case of the extension, yet are expected to open as
    // tab-separated and fixed-length respectively.
    const struct {
        const char* name;
        const char* bytes;
        ItemFileKind kind;
        const char* sum;
    } files[] = {
        {"a.txt", "1\t2\t3\r\n", ItemFileKind::Tab, "項目数 3"},
        {"a.csv", "1,2\r\n3,4\r\n", ItemFileKind::Csv, "項目数 2"},
        {"a.TXT", "1001 ab\r\n1002 cd\r\n", ItemFileKind::Fixed, "ﾚｺｰﾄﾞ長 9  ﾚｺｰﾄﾞ数 2"},
    };
    ItemImportTarget target;
    target.dbm = dbm.get();
    target.settingsPath = scratch.file("hinload.dat");
    int refreshed = 0;
    // afterWrite is counted, so the test can check it is called once per run that writes.
    target.afterWrite = [&refreshed] { ++refreshed; };
    for (const auto& f : files) {
        write(scratch.file(f.name), f.bytes);
        TFrmHLd d(target, [&](QWidget*) { return scratch.file(f.name); });
        d.Button3Click();
        EXPECT_EQ(gFileKind, f.kind) << f.name;
        EXPECT_EQ(d.LSum->text(), QString::fromUtf8(f.sum)) << f.name;
        // The grid's column 2 is shown only for the fixed-length kind.
        EXPECT_EQ(d.StrGrd1->isColumnHidden(2), f.kind != ItemFileKind::Fixed) << f.name;
    }

    // The fixed-length file, codes from the file.
    TFrmHLd d(target, [&](QWidget*) { return scratch.file("a.TXT"); });
    d.Button3Click();
    // Taking codes from the file needs the code's position, so the first run only shows the
    // message.
    d.RbHin2->click();
    d.Button1Click();
    EXPECT_EQ(recorder.texts(), QStringList({"入力ファイルの品ｺｰﾄﾞ位置が設定されていません"}));
    recorder.clear();
    // Row 0 is the code at byte 1 for 4 bytes and row 2 the name at byte 6 for 2 bytes: "1001 ab"
    // gives code 1001 and name "ab".
    d.StrGrd1->item(0, 1)->setText("1");
    d.StrGrd1->item(0, 2)->setText("4");
    d.StrGrd1->item(2, 1)->setText("6");
    d.StrGrd1->item(2, 2)->setText("2");
    d.Button1Click();
    EXPECT_EQ(recorder.texts(), QStringList({"処理終了\r\n読込み件数＝2件\r\n更新件数＝2件\r\n読み飛ばし数＝0件"}));
    EXPECT_EQ(itemValue(1001, "fMei"), "ab");
    EXPECT_EQ(itemValue(1002, "fMei"), "cd");
    EXPECT_EQ(refreshed, 1);
}

// While a delimited file is read, the list shows the count of records read
// and the record's line; the last record's stay.
TEST_F(MasterExchangeDialogs, ItemImportShowsTheRecordsReadAsItGoes) {
    ItemImportTarget target;
    target.dbm = dbm.get();
    target.settingsPath = scratch.file("hinload.dat");
    write(scratch.file("b.csv"), "x,鉄\r\ny,銅\r\nz,鉛\r\n");
    TFrmHLd d(target, [&](QWidget*) { return scratch.file("b.csv"); });
    d.Button3Click();
    // The name is taken from field 2 of each CSV line.
    d.StrGrd1->item(2, 1)->setText("2");
    d.Button1Click();
    EXPECT_EQ(recorder.texts(), QStringList({"処理終了\r\n読込み件数＝3件\r\n更新件数＝3件\r\n読み飛ばし数＝0件"}));
    // The list keeps only two lines, the count and the last line read, because each record
    // replaces the previous one.
    ASSERT_EQ(d.ListBox1->count(), 2);
    EXPECT_EQ(d.ListBox1->item(0)->text(), "3 件目リード");
    EXPECT_EQ(d.ListBox1->item(1)->text(), "z,鉛");
    EXPECT_EQ(itemValue(1003, "fMei"), "鉛");
}

// Esc typed into "品名テキストファイル入力" closes it, wherever the focus
// stands, and reads nothing: a cell being edited takes back its text first.
TEST_F(MasterExchangeDialogs, EscClosesTheItemImportWithoutReading) {
    write(scratch.file("b.TXT"), "1001 zz\r\n");
    ItemImportTarget target;
    target.dbm = dbm.get();
    target.settingsPath = scratch.file("hinload.dat");
    const struct {
        const char* focus;
        int escapes;  // to close
    } cases[] = {{"", 1}, {"eStrCD", 1}, {"eRecLn", 1}, {"StrGrd1", 2}, {"ListBox1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        TFrmHLd d(target, [&](QWidget*) { return scratch.file("b.TXT"); });
        d.Button3Click();
        d.RbHin2->click();
        d.StrGrd1->item(0, 1)->setText("1");
        d.StrGrd1->item(0, 2)->setText("4");
        d.StrGrd1->item(2, 1)->setText("6");
        d.StrGrd1->item(2, 2)->setText("2");
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // An empty focus name leaves the focus wherever showing the dialog put it.
        if (*c.focus) {
            QWidget* target = d.findChild<QWidget*>(QString::fromLatin1(c.focus));
            ASSERT_NE(target, nullptr);
            target->setFocus();
            if (target == d.StrGrd1) {
                d.StrGrd1->setCurrentCell(1, 1);
                d.StrGrd1->editItem(d.StrGrd1->item(1, 1));
            }
        }
        QApplication::processEvents();
        for (int i = 0; i < c.escapes; ++i) {
            EXPECT_TRUE(d.isVisible()) << i;
            // The key goes to the focus widget, or to the dialog when nothing has focus.
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
            QTest::keyClick(focus, Qt::Key_Escape);
            QApplication::processEvents();
        }
        EXPECT_FALSE(d.isVisible());
        // b.TXT with positions set would rename item 1001 to "zz", so an unchanged name shows that
        // nothing was read.
        EXPECT_EQ(itemValue(1001, "fMei"), "塩ビ管_VP50");
    }
    EXPECT_TRUE(recorder.shown.empty());
}

TEST_F(MasterExchangeDialogs, CustomerExportRangeAndOutput) {
    append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 3}, {"fTei1", "南建設"}});
    TFrTisExp d(*dbm, services);
    typed = scratch.file("tis");
    // A start of 5 with no end is refused, and the kind buttons stay enabled after the refusal.
    d.eStrCD->setText("5");
    d.BtnOk->click();
    EXPECT_EQ(recorder.texts(), QStringList({"提出先ｺｰﾄﾞ範囲設定の誤り"}));
    EXPECT_TRUE(d.rKind->button(2)->isEnabled());

    recorder.clear();
    d.eStrCD->clear();
    d.eEndCD->setText("3");
    d.CbHyousi->setChecked(false);
    d.rKind->button(1)->click();
    d.BtnOk->click();
    EXPECT_EQ(askedIndex, 2);
    // The file is written in CP932: the one customer in range 3, followed by empty fields up to 13
    // in all.
    EXPECT_EQ(cp932::decode(read(scratch.file("tis.csv"))), "3,南建設,,,,,,,,,,,\r\n");
}

// The code range boxes close the desktop's input method; leaving them gives
// back the state the user had.
TEST_F(MasterExchangeDialogs, CustomerExportCodeBoxesCloseTheInputMethod) {
    // The switch starts with the input method open, so the test can see it closed and then given
    // back.
    RecordingInputMethodSwitch ime(InputMethodState::Open);
    TFrTisExp d(*dbm, services);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (QLineEdit* box : {d.eStrCD, d.eEndCD}) {
        box->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(ime.State(), InputMethodState::Closed) << box->objectName().toStdString();
    }
    d.CbHyousi->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ime.State(), InputMethodState::Open);
}

}  // namespace
}  // namespace nm::test
