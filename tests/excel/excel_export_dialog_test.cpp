// The Excel export dialog: its first-use state, the settings it restores,
// and OK with the file dialog cancelled, answered and failing.
#include "app/calc/calc_master_fixture.h"
#include "common/rounding.h"
#include "app/excel/excel_settings.h"
#include "excel/excel_export_dialog.h"
#include "platform/cp932.h"
#include "platform/replace_file.h"
#include "support/workbook_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

using namespace nm;
using namespace nm::test;

namespace {

// Each test has a header, one item (fKouNo 0, fFLG 1) and one line in group 0 worth 3000. The
// sheets below are checked against this data.
class ExcelDialogTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        addHeader();
        append(dbm->DbIni, "M10KBN.DB", {{"fMisNo", kMisNo}, {"fKouNo", 0}, {"fFLG", 1}, {"fOKouNo", 0}});
        addLine(0, 1, {{"fGyoKu", 0}, {"fMei", QStringLiteral("配線工事")}, {"fMSu", "2"},
                       {"fTani", QStringLiteral("式")}, {"fMTan", "1500"}, {"fKin", "3000"}});
    }
    ExcelExportSource source() {
        ExcelExportSource s;
        s.dbm = dbm.get();
        s.misNo = kMisNo;
        s.caption = QStringLiteral("見積１");
        // The settings file lives in the scratch ini folder, so each test starts with no settings
        // unless it writes them.
        s.settingsPath = settingsPath();
        s.hinUB = false;
        return s;
    }
    QString settingsPath() const { return scratch.file("ini/M7expexl.dat"); }
    // A dialog whose file dialog answers `answer` and records what it proposed.
    std::unique_ptr<TFrExpExl> dialog(const QString& answer) {
        // The first callback stands in for the file dialog. It records the filter and proposed
        // name into `asked` and returns `answer`; an empty answer acts as a cancel.
        return std::make_unique<TFrExpExl>(
            source(),
            [this, answer](QWidget*, const QString& filter, const QString& proposed) {
                asked << filter << proposed;
                return answer;
            },
            [](const QString&) { return true; });
    }
    QStringList asked;
    MessageRecorder messages;
};

TEST_F(ExcelDialogTest, FirstUseShowsTheDefaultsWithTheWrittenLayout) {
    auto d = dialog({});
    EXPECT_EQ(d->windowTitle(), QStringLiteral("エクセルファイル出力"));
    // Every layout can be chosen; the first is the default.
    EXPECT_EQ(d->CbPaper->count(), 8);
    EXPECT_EQ(d->CbPaper->currentText(), QStringLiteral("Ａ4横備考つき（品名及び仕様別）"));
    auto* model = qobject_cast<QStandardItemModel*>(d->CbPaper->model());
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(model->item(i)->isEnabled()) << i;
    EXPECT_TRUE(d->CbKeisen->isChecked());
    EXPECT_TRUE(d->CbPageBreak->isChecked());
    for (QCheckBox* off : {d->CbSheet, d->CbSiki, d->CbSpeed1}) EXPECT_FALSE(off->isChecked());
    EXPECT_EQ(d->CbHyodai->currentText(), QStringLiteral("明細設定"));
    EXPECT_FALSE(d->EdHyodai->isEnabled());
    EXPECT_FALSE(d->LbHyodai->isEnabled());
    EXPECT_EQ(d->EdMMoji1->text(), QStringLiteral("下記の通りお見積り申し上げます。"));
    EXPECT_EQ(d->EdJiyo->text(), QStringLiteral("次　葉　繰　越"));
    EXPECT_EQ(d->EdKei->text(), QStringLiteral("合　　計"));
    EXPECT_EQ(d->EdZenyo->text(), QString());
    EXPECT_EQ(d->EdHyodai->maxLength(), 12);
    EXPECT_EQ(d->EdMMoji2->maxLength(), 64);
    EXPECT_EQ(d->EdZenyo->maxLength(), 30);
    // The title edit follows the title source.
    d->CbHyodai->setCurrentIndex(0);
    EXPECT_TRUE(d->EdHyodai->isEnabled());
    EXPECT_TRUE(d->LbHyodai->isEnabled());
    d->CbHyodai->setCurrentIndex(1);
    EXPECT_FALSE(d->EdHyodai->isEnabled());
}

TEST_F(ExcelDialogTest, RestoresTheSettingsFileWithTheTitleEditFollowingItsSource) {
    // The file is CP932 text. The first line's first digit picks layout 2 and its later digits set
    // check boxes, as the expectations below show. The last line's leading 0 picks title source 0,
    // and the rest of that line is the title text.
    scratch.write("ini/M7expexl.dat", cp932::encode(QStringLiteral(
                                          "201010\r\n一\r\n二\r\n三\r\n次\r\n計\r\n前\r\n0見積内訳\r\n")));
    auto d = dialog({});
    EXPECT_EQ(d->CbPaper->currentIndex(), 2);
    EXPECT_FALSE(d->CbKeisen->isChecked());
    EXPECT_TRUE(d->CbPageBreak->isChecked());
    EXPECT_TRUE(d->CbSiki->isChecked());
    EXPECT_EQ(d->CbHyodai->currentIndex(), 0);
    EXPECT_EQ(d->EdHyodai->text(), QStringLiteral("見積内訳"));
    EXPECT_TRUE(d->EdHyodai->isEnabled());
    EXPECT_EQ(d->EdZenyo->text(), QStringLiteral("前"));
}

TEST_F(ExcelDialogTest, CancellingTheFileDialogWritesNothingAndStaysOpen) {
    auto d = dialog({});
    // The empty answer cancels. The filter and the caption were still proposed, but no settings
    // file and no workbook were written.
    d->BtOkClick();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("ｴｸｾﾙﾌｧｲﾙ (*.xlsx)"), QStringLiteral("見積１")}));
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_TRUE(QDir(scratch.path()).entryList({"*.xls*"}, QDir::Files).isEmpty());
}

TEST_F(ExcelDialogTest, OkKeepsTheSettingsAndWritesTheWorkbookUnderItsXlsxName) {
    // The user picks an .xls name. The workbook is written under the .xlsx name, and no .xls file
    // appears.
    auto d = dialog(scratch.file("見積１.xls"));
    d->CbSiki->setChecked(true);
    d->BtOkClick();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    // The check box set before OK reached the settings file.
    EXPECT_EQ(LoadExcelSettings(settingsPath()).siki, true);
    EXPECT_FALSE(QFile::exists(scratch.file("見積１.xls")));
    const QJsonObject read = ReadWorkbook(scratch.file("見積１.xlsx"));
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    const QJsonObject cells = read["sheets"].toArray()[0].toObject()["cells"].toObject();
    EXPECT_EQ(cells["B22"].toObject()["value"].toString(), QStringLiteral("配線工事"));
    EXPECT_EQ(cells["H22"].toObject()["value"].toDouble(), 3000);
    // With one line, the total label lands at B30.
    EXPECT_EQ(cells["B30"].toObject()["value"].toString(), QStringLiteral("合　　計"));
    // The output flags were recomputed on the way.
    EXPECT_EQ(rowValue("M10KBN.DB", {kMisNo, 0}, "fFLG").toInt(), 1);
}

// Each layout with a writer, chosen and written: its paper and orientation,
// the line in its own columns, and the dialog opened again on it.
TEST_F(ExcelDialogTest, EveryLayoutWrittenAndChosenAgainNextTime) {
    struct Case {
        int paper;
        int paperSize;
        const char* orientation;
        const char* name;    // the line's name cell
        const char* amount;  // its amount cell
    };
    // Each case pairs a layout index with its page size code, orientation, and the cells holding
    // the line's name and amount.
    const Case cases[] = {
        {0, 9, "landscape", "B22", "H22"}, {1, 9, "landscape", "B22", "H22"},
        {2, 9, "portrait", "B22", "H22"},  {3, 9, "portrait", "B22", "H22"},
        {4, 13, "portrait", "B22", "H22"}, {5, 13, "landscape", "B20", "H20"},
        {6, 13, "landscape", "B33", "J33"}, {7, 13, "landscape", "B20", "H20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        const QString file = scratch.file(QStringLiteral("paper%1.xlsx").arg(c.paper));
        auto d = dialog(file);
        d->CbPaper->setCurrentIndex(c.paper);
        d->BtOkClick();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        const QJsonObject sheet = ReadWorkbook(file)["sheets"].toArray()[0].toObject();
        EXPECT_EQ(sheet["page"].toObject()["paper"].toInt(), c.paperSize);
        EXPECT_EQ(sheet["page"].toObject()["orientation"].toString(), c.orientation);
        const QJsonObject cells = sheet["cells"].toObject();
        EXPECT_EQ(cells[c.name].toObject()["value"].toString(), QStringLiteral("配線工事"));
        EXPECT_EQ(cells[c.amount].toObject()["value"].toDouble(), 3000);
        // A new dialog opens on the layout just written, because OK stored it in the settings
        // file.
        EXPECT_EQ(dialog({})->CbPaper->currentIndex(), c.paper);
    }
}

TEST_F(ExcelDialogTest, AFailedExportTellsTheUserAndLeavesTheDialogOpen) {
    struct Case {
        const char* what;
        const char* file;
        bool overflow;  // two amounts whose running sum leaves the fixed-point range
        bool earlier;   // a workbook of an earlier export stands there
        bool readOnly;  // and may not be written
        QString message;
    };
    const Case cases[] = {
        {"a folder that does not exist", "none/見積１.xlsx", false, false, false, QStringLiteral("を作成できません。")},
        {"a running sum beyond the fixed-point range", "見積１.xlsx", true, true, false, kMsgCalcOverflow},
        {"a read-only earlier workbook", "見積１.xlsx", false, true, true,
         QStringLiteral("を作成できません。\n") + kReadOnlyTargetMessage},
    };
    // A second line, so there are two amounts whose sum can leave the range.
    addLine(0, 2, {{"fGyoKu", 0}, {"fMei", QStringLiteral("配管工事")}, {"fMSu", "1"}, {"fMTan", "3000"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The settings file is removed per case, so its presence afterwards proves this OK wrote
        // it.
        QFile::remove(settingsPath());
        for (int gyoNo : {1, 2})
            setRow("M9MEISAI.DB", {kMisNo, 0, gyoNo}, {{"fKin", c.overflow ? "900000000000000" : "3000"}});
        // A workbook of an earlier export stands where the new one would go.
        const QString target = scratch.file(QString::fromUtf8(c.file));
        if (c.earlier) {
            // Write permission is restored first, because the previous case left this file
            // read-only.
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier");
            old.close();
            if (c.readOnly) QFile::setPermissions(target, QFileDevice::ReadOwner);
        }
        auto d = dialog(target);
        d->BtOkClick();
        EXPECT_NE(d->result(), QDialog::Accepted);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts()[0].contains(c.message)) << messages.texts()[0].toStdString();
        // The settings were kept before the export.
        EXPECT_TRUE(QFile::exists(settingsPath()));
        // A failed export must not leave the wait cursor set.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // The earlier file stays whole and no half file is left beside it.
        if (c.earlier) {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "earlier");
            // Hidden files are listed too, so a hidden half-written file beside the target would
            // be caught.
            EXPECT_EQ(QDir(scratch.path()).entryList({"*.xls*"}, QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("見積１.xlsx")});
        }
        // The walk gave the item table back without its order and filter.
        EXPECT_FALSE(dbm->TblKbn.Filtered());
        EXPECT_TRUE(dbm->TblKbn.IndexName().isEmpty());
    }
}

TEST(ExcelFileNames, XlsxAddedOrCompleted) {
    // Only a trailing .xls or .xlsx, in any case, counts as the workbook's extension. A trailing
    // .xls gets an "x" added and keeps its case, so b.XLS becomes b.XLSx. Any other name gets
    // .xlsx appended after the whole name.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/見積", "/a/見積.xlsx"},
        {"/a/b.xls", "/a/b.xlsx"},
        {"/a/b.XLS", "/a/b.XLSx"},
        {"/a/b.xlsx", "/a/b.xlsx"},
        {"/a/b.XLSX", "/a/b.XLSX"},
        // A caption with a dot of its own, and other extensions, are not
        // the workbook's extension.
        {"/a/R8.12 改修", "/a/R8.12 改修.xlsx"},
        {"/a/見積.v2", "/a/見積.v2.xlsx"},
        {"/a/b.txt", "/a/b.txt.xlsx"},
        {"/a.d/見積", "/a.d/見積.xlsx"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(ExcelFileName(QString::fromUtf8(chosen)), QString::fromUtf8(written)) << chosen;
}

}  // namespace
