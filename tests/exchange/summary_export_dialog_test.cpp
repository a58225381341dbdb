// TFrmExp2 and TFrmExp3 over a summary grid: their forms and first choice,
// "出力" with its settings file, and the mail roads through TFrSelMail and
// a recorded mail opener.
#include "summary_exports_fixture.h"

#include "exchange/mail_choice_dialog.h"
#include "exchange/order_export_dialog.h"
#include "exchange/summary_export_dialog.h"
#include "platform/cp932.h"
#include "platform/mail.h"
#include "platform/workbook/workbook.h"
#include "support/table_widget_texts.h"
#include "support/workbook_reader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Every URL handed to the mail opener is recorded in `mails`. The file, overwrite and mail-choice
// questions are answered from the fields below, so a test sets `typed` or `mailChoice` before it
// clicks a button.
class SummaryExportDialogs : public SummaryExportsFixture {
protected:
    void SetUp() override {
        SummaryExportsFixture::SetUp();
        // The opener returns true, so each send counts as opened. TearDown clears it before the
        // base teardown because the lambda captures `this`.
        SetUrlOpener([this](const QUrl& url) {
            mails << url;
            return true;
        });
    }
    void TearDown() override {
        SetUrlOpener({});
        SummaryExportsFixture::TearDown();
    }

    // Each of the page's 22 columns is 64 pixels wide; the workbook test derives its column width
    // of 9 from this value. The settings path lies in the scratch folder, so each test starts with
    // no settings file unless it writes one.
    SummaryExportSource source(const char* settingsFile) {
        SummaryExportSource s;
        s.dbm = dbm.get();
        s.misNo = kMisNo;
        s.misNo2 = QStringLiteral("M-047");
        s.settingsPath = scratch.file(settingsFile);
        s.grid = &grid;
        s.page = {"3", "配管", std::vector<int>(22, 64)};
        s.shown = shown;
        return s;
    }
    ExportDialogServices services() {
        ExportDialogServices s;
        // This records the filter and the kind index the dialog offered, then answers with `typed`
        // as the chosen path.
        s.askFile = [this](QWidget*, const QString& filter, int index) {
            askedFilter = filter;
            askedIndex = index;
            return typed;
        };
        s.askOverwrite = [](const QString&) { return true; };
        // In the tests, `mailChoice` 1 means "do not insert the text", 0 means "insert it", and -1
        // means the choice was cancelled.
        s.askMailChoice = [this](QWidget*) { return mailChoice; };
        return s;
    }
    // Each call builds a new dialog, and the dialog reads its settings file when it is created;
    // the OrderOutput test uses this to check what was stored.
    std::unique_ptr<TFrmExp2> order() {
        return std::make_unique<TFrmExp2>(source("ExpHat30.dat"), services());
    }
    std::unique_ptr<TFrmExp3> summary() {
        return std::make_unique<TFrmExp3>(source("ExpZai50.dat"), services());
    }
    // The subject and body lines of mail `i`.
    std::pair<QString, QStringList> mail(int i) const {
        // The subject and body are taken from the mail URL's query. The body is split on CR LF,
        // which leaves an empty piece after the last line. For example, "M-047\r\n3\tX\r\n" splits
        // into three pieces and keeps two, and an empty body leaves an empty list.
        const QUrlQuery query(mails.at(i));
        QStringList body = query.queryItemValue("body", QUrl::FullyDecoded).split("\r\n");
        body.removeLast();  // every line ends with CR LF
        return {query.queryItemValue("subject", QUrl::FullyDecoded), body};
    }

    QString typed;
    QString askedFilter;
    int askedIndex = 0;
    int mailChoice = 0;
    QList<QUrl> mails;
};

// The texts come in the button group's own order, so the comparisons below also check the order of
// the kinds.
QStringList buttonTexts(const QButtonGroup* group) {
    QStringList out;
    for (QAbstractButton* b : group->buttons()) out << b->text();
    return out;
}

TEST_F(SummaryExportDialogs, TheTwoFormsAndTheirFirstChoice) {
    auto d2 = order();
    EXPECT_EQ(d2->windowTitle(), "発注書ﾃｷｽﾄ出力");
    EXPECT_EQ(buttonTexts(d2->rKind), QStringList({"ﾃｷｽﾄ（ﾀﾌﾞ区切り) .txt", "CSV（ｶﾝﾏ区切り) .csv", "Webﾍﾟｰｼﾞ .htm"}));
    EXPECT_EQ(d2->InGrd1->rowCount(), 20);
    EXPECT_EQ(d2->InGrd2->rowCount(), 35);
    EXPECT_EQ(ColumnTexts(d2->ExpGrd1, 1), QStringList{""}) << "nothing preselected";
    EXPECT_EQ(ColumnTexts(d2->ExpGrd2, 1), QStringList{""});
    EXPECT_TRUE(d2->BtnMail->isEnabled());

    auto d3 = summary();
    EXPECT_EQ(d3->windowTitle(), "材料集計表テキスト出力");
    EXPECT_EQ(d3->Button1->text(), "キャンセル");
    EXPECT_EQ(buttonTexts(d3->rKind), QStringList({"テキスト（タブ区切り） .txt", "CSV（カンマ区切り）.csv",
                                                   "Webページ.htm", "エクセルファイル.xlsx"}));
    // The summary form starts with its export grids equal to the input grids, so the 19 and 34
    // rows match the sizes of the line and cover catalogues.
    EXPECT_EQ(ColumnTexts(d3->ExpGrd1, 1), ColumnTexts(d3->InGrd1, 1)) << "everything preselected";
    EXPECT_EQ(ColumnTexts(d3->ExpGrd2, 1), ColumnTexts(d3->InGrd2, 1));
    EXPECT_EQ(d3->ExpGrd1->rowCount(), 19);
    EXPECT_EQ(d3->ExpGrd2->rowCount(), 34);
    EXPECT_TRUE(d3->CbHyousi->isChecked());

    TFrSelMail mail;
    EXPECT_EQ(mail.windowTitle(), "ﾒｰﾙ送信");
    EXPECT_EQ(mail.choice(), 0);
    EXPECT_EQ(buttonTexts(mail.RbMail),
              QStringList({"メール本文に見積書の内容をテキストで挿入する", "メール本文に挿入しない"}));
}

TEST_F(SummaryExportDialogs, TheMailChoiceAnswersItsItemOrCancel) {
    // The zero-delay timer runs the click inside the modal loop that AskMailChoiceWithDialog
    // starts; a direct click would come before the dialog exists. Button1 returns the item passed
    // in as `selected`, and Button2 returns -1.
    auto answer = [](int selected, bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* d = qobject_cast<TFrSelMail*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            (ok ? d->Button1 : d->Button2)->click();
        });
        return AskMailChoiceWithDialog(nullptr, selected);
    };
    EXPECT_EQ(answer(1, true), 1);
    EXPECT_EQ(answer(0, true), 0);
    EXPECT_EQ(answer(1, false), -1);
}

TEST_F(SummaryExportDialogs, OrderOutputWritesTheFileAndItsSettings) {
    auto d = order();
    // On page 1, rows 0, 5 and 11 of InGrd1 add the codes 24, 26 and 30, which then appear in the
    // settings file and in the grid read back.
    d->PgCtrl1->setCurrentIndex(1);
    for (int row : {0, 5, 11}) {  // 行番号, 品名, 金額
        d->InGrd1->setCurrentCell(row, 0);
        d->BtnAddClick();
    }
    // Kind 1 is CSV. The file dialog is offered index 2, one more than the kind, and its filter
    // has no workbook entry on this form. The extension is added to the typed "order".
    d->rKind->button(1)->setChecked(true);
    typed = scratch.file("order");
    d->BtnOk->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(askedIndex, 2);
    EXPECT_FALSE(askedFilter.contains("xls"));
    EXPECT_EQ(scratch.read("order.csv"),
              cp932::encode(QStringLiteral("1,\"配管,継手\",1234\r\n2,<弁> & \"栓\",1000\r\n3,X,5\r\n")));
    EXPECT_EQ(scratch.read("ExpHat30.dat"),
              cp932::encode(QStringLiteral("1,1\r\n2004\r\n項目名,行番号,品名,金額\r\n,24,26,30\r\n")));

    // Read again on creation.
    auto again = order();
    EXPECT_EQ(again->rKind->checkedId(), 1);
    EXPECT_EQ(ColumnTexts(again->ExpGrd1, 1), QStringList({"24", "26", "30"}));
}

TEST_F(SummaryExportDialogs, DamagedSettingsGiveTheDefaults) {
    // A kind of "x" and a count of "20a4" are not numbers, so the order form falls back to kind 0
    // with nothing chosen. The summary file holds only its first line, yet its kind 3 and its
    // unchecked cover box are still taken from it.
    scratch.write("ExpHat30.dat", "x,1\r\n20a4\r\n項目名,a\r\n,24\r\n");
    auto d2 = order();
    EXPECT_EQ(d2->rKind->checkedId(), 0);
    EXPECT_EQ(ColumnTexts(d2->ExpGrd1, 1), QStringList{""});
    scratch.write("ExpZai50.dat", "3,0\r\n");
    auto d3 = summary();
    EXPECT_EQ(d3->rKind->checkedId(), 3);
    EXPECT_FALSE(d3->CbHyousi->isChecked());
}

// With choice 1 the mail carries only the subject, taken from `misNo2`. The dialog stays open, and
// no settings file is written.
TEST_F(SummaryExportDialogs, OrderMailWithoutTextSendsTheSubjectAloneAndStays) {
    auto d = order();
    mailChoice = 1;
    d->BtnMail->click();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mail(0), std::make_pair(QString("M-047"), QStringList()));
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(scratch.file("ExpHat30.dat")));

    mailChoice = -1;
    d->BtnMail->click();
    EXPECT_EQ(mails.size(), 1) << "a cancelled choice sends nothing";
}

TEST_F(SummaryExportDialogs, OrderMailWithTextPutsTheExportInTheBody) {
    // Kind 0 (tab text) and the cover item with code 1 put "M-047" first in the body, ahead of the
    // rows' codes and names.
    scratch.write("ExpHat30.dat", cp932::encode(QStringLiteral("0,1\r\n1002\r\n項目名,見積No.\r\n,1\r\n"
                                                               "2003\r\n項目名,行番号,品名\r\n,24,26\r\n")));
    auto d = order();
    d->BtnMail->click();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mail(0).second, QStringList({"M-047", "1\t配管,継手", "2\t<弁> & \"栓\"", "3\tX"}));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(scratch.read("ExpHat30.dat").startsWith("0,1\r\n")) << "the text writer keeps the choice";

    // The HTML kind: the page's lines, the settings untouched.
    QFile::remove(scratch.file("ExpHat30.dat"));
    d->rKind->button(2)->setChecked(true);
    d->BtnMail->click();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_TRUE(mail(1).second.first().startsWith("<html>"));
    EXPECT_EQ(mail(1).second.last(), "</table></body></html>");
    EXPECT_FALSE(QFile::exists(scratch.file("ExpHat30.dat")));
}

TEST_F(SummaryExportDialogs, SummaryOutputByKind) {
    auto d = summary();
    d->CbHyousi->setChecked(false);
    // The cover box is off, so the file holds only the 7 grid rows; the final CR LF adds the
    // eighth, empty piece. Row 2's texts "1,234.5" and "-11,106" come out as 1234.5 and -11106.
    typed = scratch.file("sum.txt");
    d->BtnOk->click();
    EXPECT_EQ(d->result(), QDialog::Accepted) << "text closes the dialog";
    const QStringList lines = cp932::decode(scratch.read("sum.txt")).split("\r\n");
    EXPECT_EQ(lines.size(), 7 + 1);
    EXPECT_TRUE(lines[1].startsWith("1001\t配管,継手\t1234.5\t1000\tm\t\t1234\t10\t12340\t-11106\t12.5\t1234.25"));
    // Each settings file begins with the kind and then the cover box: "0,0" means tab text with no
    // cover.
    EXPECT_TRUE(scratch.read("ExpZai50.dat").startsWith("0,0\r\n1035\r\n"));

    auto html = summary();
    html->rKind->button(2)->setChecked(true);
    typed = scratch.file("sum");
    html->BtnOk->click();
    EXPECT_NE(html->result(), QDialog::Accepted) << "an HTML page leaves the dialog open";
    // Kind 2 is HTML, so index 3 is offered. The page holds the page label "3" that `source` sets
    // after a line break.
    EXPECT_EQ(askedIndex, 3);
    EXPECT_TRUE(scratch.read("sum.htm").contains("<br>\r\n3 "));
    EXPECT_TRUE(scratch.read("ExpZai50.dat").startsWith("2,0\r\n")) << "written after the page as well";
}

// The workbook kind, read back: the sheets by the cover box and the cover
// items chosen, the heading widths from the grid's pixels, every grid row
// with its number texts as numbers; the dialog stays open.
TEST_F(SummaryExportDialogs, SummaryWorkbookBySheetsAndRows) {
    // The sheet names depend only on the cover box. With it checked there is a cover sheet "件名"
    // followed by "材料集計"; without it there is a single "明細1". Clearing the cover items through
    // applySettings keeps the cover sheet, but leaves it empty.
    const struct {
        bool cover;
        bool coverItems;
        const char* sheets;
    } cases[] = {
        {true, true, "件名 材料集計"},
        {true, false, "件名 材料集計"},
        {false, true, "明細1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheets);
        auto d = summary();
        d->rKind->button(3)->setChecked(true);
        d->CbHyousi->setChecked(c.cover);
        if (!c.coverItems) {
            ExportSettings s = d->settings();
            s.header.assign({});
            d->applySettings(s);
        }
        // The typed ".xls" name is read back as "sum.xlsx", so the workbook's own extension is
        // used.
        typed = scratch.file("sum.xls");
        d->BtnOk->click();
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_TRUE(scratch.read("ExpZai50.dat").startsWith("3,"));
        const QJsonObject read = ReadWorkbook(scratch.file("sum.xlsx"));
        ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
        const QJsonArray sheets = read["sheets"].toArray();
        QStringList names;
        for (const QJsonValue& v : sheets) names << v.toObject()["name"].toString();
        EXPECT_EQ(names.join(' '), QString::fromUtf8(c.sheets));
        if (c.cover) {
            const QJsonObject cover = sheets[0].toObject()["cells"].toObject();
            if (c.coverItems) {
                EXPECT_EQ(cover["A1"].toObject()["value"].toString(), "見積No.");
                EXPECT_EQ(cover["B1"].toObject()["value"].toString(), "M-047");
            } else {
                EXPECT_TRUE(cover.isEmpty());
            }
        }
        const QJsonObject sheet = sheets[sheets.size() - 1].toObject();
        const QJsonObject cells = sheet["cells"].toObject();
        // 64 pixels div 8 + 1.
        EXPECT_NEAR(StoredWidthInCharacters(sheet["cols"].toObject()["A"].toDouble()), 9, 0.01);
        EXPECT_EQ(cells["A1"].toObject()["value"].toString(), d->ExpGrd1->item(0, 0)->text());
        // Grid row 2 on sheet row 3: its code a number, "1,234" a grouped number.
        bool groupedFound = false;
        // The scan runs over as many sheet columns as there are chosen lines, starting at column 1
        // (A), and looks for any cell holding the grouped 1234.
        for (int col = 1; col <= d->ExpGrd1->rowCount(); ++col) {
            const QJsonObject cell = cells[xlsx::ColumnLetters(col) + "3"].toObject();
            if (cell["value"].toDouble() == 1234 && cell["format"].toString() == "#,##0") groupedFound = true;
        }
        EXPECT_TRUE(groupedFound);
        EXPECT_EQ(cells["A3"].toObject()["value"].toDouble(), 1001);
        EXPECT_EQ(cells["B3"].toObject()["value"].toString(), "配管,継手");
        EXPECT_EQ(cells["B8"].toObject()["value"].toString(), "合　  　    計");
    }
}

TEST_F(SummaryExportDialogs, SummaryWithoutHeaderWritesNoFileButTheSettings) {
    auto d = summary();
    // Pointing the header's fMisNo elsewhere leaves no header row for kMisNo. The export then
    // fails with an error message and no output file, but the settings file is still written.
    setRow("M10KENMEI.DB", {kMisNo}, {{"fMisNo", "FrmMis_gone"}});
    typed = scratch.file("none.txt");
    d->BtnOk->click();
    EXPECT_EQ(recorder.texts(), QStringList{"ファイルの出力に失敗しました。"});
    EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(QFile::exists(scratch.file("none.txt")));
    EXPECT_TRUE(QFile::exists(scratch.file("ExpZai50.dat")));
    EXPECT_NE(d->result(), QDialog::Accepted);

    d->BtnMail->click();
    EXPECT_TRUE(mails.isEmpty()) << "no mail without the estimate";
}

TEST_F(SummaryExportDialogs, SummaryMailBodyByKindAndNoSettings) {
    // With the cover box off, the body holds just the 7 grid rows. The CSV form quotes "配管,継手",
    // and a mail send never writes the settings file.
    auto d = summary();
    d->CbHyousi->setChecked(false);
    d->rKind->button(1)->setChecked(true);
    d->BtnMail->click();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mail(0).first, "M-047");
    EXPECT_EQ(mail(0).second.size(), 7);
    EXPECT_TRUE(mail(0).second[1].startsWith("1001,\"配管,継手\",1234.5,"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(scratch.file("ExpZai50.dat")));

    // Kind 2 mails the plain comma form, not the HTML page, so names that contain commas are left
    // unquoted.
    d->rKind->button(2)->setChecked(true);
    d->BtnMail->click();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_TRUE(mail(1).second[1].startsWith("1001,配管,継手,1234.5,")) << "HTML kind: text without quoting";
}

}  // namespace
}  // namespace nm::test
