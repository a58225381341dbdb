// TFrmExp: its catalogues and first choice, editing the chosen lists, and
// "出力" with the file question, the settings file and failures.
#include "export_fixture.h"

#include "app/exchange/export_catalogues.h"
#include "exchange/estimate_export_dialog.h"
#include "platform/cp932.h"
#include "platform/mail.h"
#include "support/scratch.h"
#include "support/table_widget_texts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Reads each row's vertical header text; a row without a header item gives an empty string, so a
// missing number shows in the comparison.
QStringList orderNumbers(const QTableWidget* grid) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem* h = grid->verticalHeaderItem(r);
        out << (h ? h->text() : QString());
    }
    return out;
}

class ExportDialog : public ExportFixture {
protected:
    // Everything the dialog reads from its caller: the data module, the estimate numbers, the
    // settings file in the scratch directory, the field catalogues, and callbacks that count item
    // changes and collect status texts.
    EstimateExportSource source() {
        EstimateExportSource s;
        s.dbm = dbm.get();
        s.misNo = kMisNo;
        s.misNo2 = QStringLiteral("M-001");
        s.settingsPath = settingsPath();
        s.detailCatalogue = detailCatalogue();
        // Of these eight names the dialog starts with five (fGyoNo, fHinCD, fMei, fKin, fHatMei),
        // as the first test checks.
        s.firstDetailChoice =
            firstDetailChoice({"fGyoNo", "fMisNo", "fHinCD", "fKouNo", "fMei", "fFSiki1", "fKin", "fHatMei"});
        s.shown.zSyori = QStringLiteral("自動計算する");
        s.itemsChanged = [this] { ++itemsChanged; };
        s.showProgress = [this](const QString& text) { progress << text; };
        return s;
    }
    QString settingsPath() const { return scratch.file("ExpMei50.dat"); }

    // Each call builds a new dialog, which reads the settings file when it is built; the services
    // answer from the fixture's fields and record what was asked.
    std::unique_ptr<TFrmExp> dialog() {
        ExportDialogServices services;
        // The index asked is the file-type filter; returning an empty `typed` stands for a
        // cancelled file dialog.
        services.askFile = [this](QWidget*, const QString&, int index) {
            askedIndex = index;
            return typed;
        };
        services.askMailChoice = [this](QWidget*) {
            ++mailAsked;
            return mailChoice;
        };
        services.askOverwrite = [this](const QString& path) {
            overwriteAsked << path;
            return overwrite;
        };
        return std::make_unique<TFrmExp>(source(), services);
    }

    QString typed;
    int askedIndex = 0;
    QStringList overwriteAsked;
    bool overwrite = false;
    int itemsChanged = 0;
    QStringList progress;
    int mailChoice = 0;
    int mailAsked = 0;
};

TEST_F(ExportDialog, OffersTheCataloguesAndTheGridColumnsFirst) {
    auto d = dialog();
    EXPECT_EQ(ColumnTexts(d->InGrd2, 1).join(' '),
              "fMisNo2 fNengo2 fGrpCD fGrpMei fTeiCD fTei1 fTei2 fKeisyo fTanKu fTRitsu fHasu fTanCD fTMei "
              "fKMei fKBasyo fKigen fBikou fGaiyo fHarai fJyo1 fJyo2 fJyo3 fJyo4 fJyo5 fJyo6 fHyodai fJyuKu "
              "fRoumu1 fZSyori fZRitsu fZHasu fMemo fSyaCD fKin fGenka fZei fZenSei fNyukin fTeiKin");
    // Every one of the 39 header fields starts chosen.
    EXPECT_EQ(ColumnTexts(d->ExpGrd2, 1), ColumnTexts(d->InGrd2, 1)) << "every header field is chosen first";
    EXPECT_EQ(ColumnTexts(d->InGrd1, 1).join(' '),
              "fKouNo fGyoNo fHinCD fGyoKu fHinsyu fHinban fMei fMSu fGSu fTani fKake fMTan fMasTan fMGen "
              "fMasGen fMKake1 fMKake2 fKin fGen fZai fZGen fRoumu fRGen fKeihi fKGen fEKei fEGen fEKei1 "
              "fEGen1 fEKei2 fEGen2 fEKei3 fEGen3 fEKei4 fEGen4 fBikou fRitsu1 fRitsu2 fHatCD fHatMei fURL "
              "fSouTan fSouKin fDate fMKake3 fMKake4 fMKake5 fTiiki fHokyu fBikou2 fKaMei0 fKaMei1 fKaMei2 "
              "fKaMei3 fKaMei4 fKaMei5 fExpCD1 fExpCD2 fTeiTan fTeiKin fBuKin fBuGen");
    EXPECT_EQ(ColumnTexts(d->ExpGrd1, 1), (QStringList{"fGyoNo", "fHinCD", "fMei", "fKin", "fHatMei"}));
    EXPECT_EQ(ColumnTexts(d->ExpGrd1, 0), (QStringList{"行", "コード", "名称", "金  額", "発注先名"}));
    EXPECT_EQ(orderNumbers(d->ExpGrd1), (QStringList{"1", "2", "3", "4", "5"}));
    // Column 1 holds the field names and is hidden; column 0 shows the labels.
    EXPECT_TRUE(d->ExpGrd1->isColumnHidden(1));
    EXPECT_EQ(d->rKind->checkedId(), 0);
    EXPECT_TRUE(d->CbHyousi->isChecked());
}

TEST(ExportCatalogue, LabelsLoseFullWidthSpacesAndFollowTheWindowsCaptions) {
    // The label lookup knows only fEKei1, and gives it with full-width spaces.
    const LabelOf labelOf = [](const QString& field) {
        return field == "fEKei1" ? QStringLiteral("運　搬　費") : QString();
    };
    const std::vector<FieldRow> rows = detailCatalogue(labelOf);
    auto labelOfField = [&](const char* f) {
        for (const FieldRow& r : rows)
            if (r.field == f) return r.label;
        return QString();
    };
    // Full-width spaces are removed from a looked-up label, while built-in captions for fields the
    // lookup does not know keep their ASCII spaces ("金  額").
    EXPECT_EQ(labelOfField("fEKei1"), "運搬費");
    EXPECT_EQ(labelOfField("fKin"), "金  額");
    EXPECT_EQ(labelOfField("fHatCD"), "発注");
}

// Editing the chosen detail list step by step: the fields after each step,
// and whether 項目削除 is enabled.
TEST_F(ExportDialog, AddingRemovingAndDraggingChosenFields) {
    auto d = dialog();
    d->PgCtrl1->setCurrentIndex(1);
    auto selectAvailable = [&](const char* field) {
        const QStringList fields = ColumnTexts(d->InGrd1, 1);
        d->InGrd1->setCurrentCell(static_cast<int>(fields.indexOf(QString::fromUtf8(field))), 0);
    };
    enum Op { Add, Del, Drag };
    // Each step records the chosen fields after it, and whether the delete button is enabled.
    const struct {
        Op op;
        const char* field;  // Add: the available field; Del: the chosen one
        int to;             // Drag: from the row of `field` to this row
        const char* fields;
        bool delEnabled;
    } steps[] = {
        {Add, "fMei", 0, "fGyoNo fHinCD fMei fKin fHatMei", true},  // already chosen
        {Del, "fHinCD", 0, "fGyoNo fMei fKin fHatMei", true},
        {Drag, "fHatMei", 0, "fHatMei fGyoNo fMei fKin", true},
        {Drag, "fHatMei", 2, "fGyoNo fMei fHatMei fKin", true},
        {Del, "fGyoNo", 0, "fMei fHatMei fKin", true},
        {Del, "fMei", 0, "fHatMei fKin", true},
        {Del, "fKin", 0, "fHatMei", true},
        {Del, "fHatMei", 0, "", false},  // the only row is emptied
        {Add, "fTani", 0, "fTani", true},  // an emptied list fills its row
        {Add, "fMSu", 0, "fTani fMSu", true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.field);
        // The row of the step's field in the chosen list; it is -1 for an Add of a field not yet
        // chosen, and unused then.
        const int row = static_cast<int>(ColumnTexts(d->ExpGrd1, 1).indexOf(QString::fromUtf8(s.field)));
        switch (s.op) {
        case Add:
            selectAvailable(s.field);
            d->BtnAddClick();
            break;
        case Del:
            d->ExpGrd1->setCurrentCell(row, 0);
            d->BtnDelClick();
            break;
        case Drag:
            // The row heading dragged, as the mouse does it.
            d->ExpGrd1->verticalHeader()->moveSection(row, s.to);
            break;
        }
        EXPECT_EQ(ColumnTexts(d->ExpGrd1, 1).join(' '), QString::fromUtf8(s.fields));
        EXPECT_EQ(d->BtnDel->isEnabled(), s.delEnabled);
        QStringList numbers;
        for (int n = 1; n <= d->ExpGrd1->rowCount(); ++n) numbers << QString::number(n);
        // Deleting the last field leaves one blank row numbered 1, which the next Add fills
        // instead of appending.
        EXPECT_EQ(orderNumbers(d->ExpGrd1), numbers);
        EXPECT_EQ(d->ExpGrd1->verticalHeader()->visualIndex(0), 0);
    }
    EXPECT_EQ(ColumnTexts(d->ExpGrd2, 1).size(), 39) << "the header tab is untouched";
}

TEST_F(ExportDialog, ANameWithoutExtensionGetsTheKindsAndTheSettingsAreKept) {
    auto d = dialog();
    // Kind 1 writes CSV.
    d->rKind->button(1)->setChecked(true);
    typed = scratch.file("out");
    ASSERT_TRUE(d->SaveExportFile());
    // The file question is asked with filter index 2 for kind 1.
    EXPECT_EQ(askedIndex, 2);
    EXPECT_TRUE(QFile::exists(scratch.file("out.csv")));
    EXPECT_FALSE(QFile::exists(scratch.file("out")));
    EXPECT_EQ(itemsChanged, 1);
    // A successful export writes the settings file, starting with the kind and the cover flag.
    EXPECT_TRUE(scratch.read("ExpMei50.dat").startsWith("1,1\r\n1040\r\n"));
    EXPECT_TRUE(scratch.read("out.csv").startsWith(cp932::encode(QStringLiteral("M-001\r\n"))));
    // A name with an extension keeps it whatever the kind.
    d->rKind->button(2)->setChecked(true);
    typed = scratch.file("page.txt");
    ASSERT_TRUE(d->SaveExportFile());
    EXPECT_TRUE(scratch.read("page.txt").startsWith("<html>"));
    // Neither file existed, so the overwrite question is never asked.
    EXPECT_TRUE(overwriteAsked.isEmpty());
}

// The text writer tells the status bar where it is, the mail body's comma
// text included; the HTML and workbook writers tell nothing.
TEST_F(ExportDialog, TheTextWriterTellsItsProgress) {
    // Kinds 0 and 1 go through the text writer and report its three steps, also when only building
    // the mail body; kinds 2 and 3 report nothing.
    const QStringList steps{"TblKen,Kbn,Mei OPEN", "表紙出力", "明細出力"};
    const struct {
        int kind;
        bool mail;
        QStringList told;
    } cases[] = {
        {0, false, steps}, {1, false, steps}, {2, false, {}}, {3, false, {}}, {1, true, steps}, {2, true, {}},
    };
    auto d = dialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.mail);
        progress.clear();
        d->rKind->button(c.kind)->setChecked(true);
        typed = scratch.file(QStringLiteral("progress%1").arg(c.kind));
        if (c.mail) EXPECT_FALSE(d->mailBodyLines().isEmpty());
        else ASSERT_TRUE(d->SaveExportFile());
        EXPECT_EQ(progress, c.told);
    }
}

TEST_F(ExportDialog, CancelAndADeclinedReplacementWriteNothing) {
    scratch.write("abc.csv", "old");
    auto d = dialog();
    d->rKind->button(1)->setChecked(true);
    typed.clear();
    // An empty answer from the file question cancels: nothing is written and false is returned.
    EXPECT_FALSE(d->SaveExportFile());
    // The question names the file that would be written.
    typed = scratch.file("abc");
    overwrite = false;
    EXPECT_FALSE(d->SaveExportFile());
    // The overwrite question names the path after the .csv extension is added, not the typed name.
    EXPECT_EQ(overwriteAsked, QStringList{scratch.file("abc.csv")});
    EXPECT_EQ(scratch.read("abc.csv"), "old");
    // A declined export leaves no settings file behind.
    EXPECT_FALSE(QFile::exists(settingsPath()));
    // The cancel button rejects the dialog and also writes no settings.
    d->Button1->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(settingsPath()));
    overwrite = true;
    EXPECT_TRUE(d->SaveExportFile());
    EXPECT_NE(scratch.read("abc.csv"), "old");
}

TEST_F(ExportDialog, StoredSettingsReopenTheDialogAsLeft) {
    // The first line gives kind 2 with the cover off; the two lines after it are the labels and
    // the field names of the chosen detail list, each with an empty first column.
    scratch.write("ExpMei50.dat", cp932::encode(QStringLiteral("2,0\r\n2003\r\n項目名,品番,単位\r\n,fHinban,fTani\r\n")));
    auto d = dialog();
    EXPECT_EQ(d->rKind->checkedId(), 2);
    EXPECT_FALSE(d->CbHyousi->isChecked());
    EXPECT_EQ(ColumnTexts(d->ExpGrd1, 1), (QStringList{"fHinban", "fTani"}));
    // The stored file names no header fields, and the header list still holds all 39.
    EXPECT_EQ(ColumnTexts(d->ExpGrd2, 1).size(), 39);
}

// A settings file naming a field the detail table lacks: an error box, the
// dialog stays open, nothing written, tables and cursor back.
TEST_F(ExportDialog, AFieldTheTableLacksGivesAnErrorAndWritesNothing) {
    const QByteArray stored = cp932::encode(QStringLiteral("0,1\r\n2003\r\n項目名,品番,x\r\n,fHinban,fNoSuch\r\n"));
    scratch.write("ExpMei50.dat", stored);
    auto d = dialog();
    typed = scratch.file("out.txt");
    // The unknown field is found when the export reads the tables, before any output file is
    // created.
    d->BtnOkClick();
    EXPECT_NE(d->result(), QDialog::Accepted);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].icon, MsgIcon::Error);
    EXPECT_TRUE(recorder.shown[0].text.contains("fNoSuch"));
    EXPECT_FALSE(QFile::exists(scratch.file("out.txt")));
    // The settings file is left exactly as it was, not rewritten.
    EXPECT_EQ(scratch.read("ExpMei50.dat"), stored);
    // The busy cursor set during the export is restored after the error.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(dbm->TblKen.Active());
    EXPECT_FALSE(dbm->TblMei.Active());
    EXPECT_FALSE(dbm->TblKbn.Active());
}

TEST_F(ExportDialog, AWorkbookThatCannotBeWrittenLeavesNoFileAndTheDialogOpen) {
    auto d = dialog();
    d->rKind->button(3)->setChecked(true);
    // The directory does not exist, so the workbook cannot be created.
    typed = scratch.file("gone/out.xls");
    d->BtnOkClick();
    EXPECT_NE(d->result(), QDialog::Accepted);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_TRUE(recorder.shown[0].text.contains("を作成できません")) << recorder.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(scratch.file("gone/out.xlsx")));
    // A failed write does not save the settings.
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(dbm->TblKen.Active());
    EXPECT_FALSE(dbm->TblMei.Active());
}

TEST_F(ExportDialog, MailModeNeverTouchesTheSettingsFile) {
    auto d = dialog();
    // With OwnerSW 1, InOutStrGrd(0) must not write the settings file and InOutStrGrd(1) must not
    // read it: the kind stays 0 although the file says 2.
    d->OwnerSW = 1;
    d->InOutStrGrd(0);
    EXPECT_FALSE(QFile::exists(settingsPath()));
    scratch.write("ExpMei50.dat", "2,0\r\n");
    d->InOutStrGrd(1);
    EXPECT_EQ(d->rKind->checkedId(), 0);
}

// "ﾒｰﾙ送信..." of the export dialog: the mail handed over (a link, or the
// desktop's mail command for an attached file, a stand-in recording its
// arguments), the settings and whether the dialog closes.
TEST_F(ExportDialog, MailRoadByChoiceAndKind) {
    // Each case gives the choice's answer, the kind and the typed name, and expects the link body,
    // the attachment, the settings and the dialog result.
    const struct {
        const char* name;
        int ownerSW;
        int choice;    // the mail choice's answer; -1 cancelled
        int kind;
        const char* typed;  // the file name typed for choice 1, "" cancels
        const char* body;   // the link's body, decoded; null when no link
        bool attached;      // the written file went to the mail command
        bool settingsWritten;
        bool accepted;
    } cases[] = {
        {"cancelled choice", 0, -1, 0, "", nullptr, false, false, false},
        {"tab text in the body", 0, 0, 0, "", "1\t1\t基礎工事\t12000\t\r\n", false, true, true},
        {"workbook kind: comma text unquoted", 0, 0, 3, "", "1,1001,配管,継手,3000,東都設備\r\n", false, true, true},
        {"html source in the body", 0, 0, 2, "", "<html>", false, true, true},
        {"file attached", 0, 1, 3, "out", nullptr, true, true, true},
        {"file dialog cancelled", 0, 1, 3, "", nullptr, false, false, false},
        {"mail mode, subject alone", 1, 1, 0, "", "", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settingsPath());
        ScratchDir bin;
        const QString record = bin.file("args");
        {
            // A script named xdg-email that writes each argument on its own line into `record`.
            QFile script(bin.file("xdg-email"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n").toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray oldPath = qgetenv("PATH");
        // PATH is set to the scratch directory alone, so the mail command found is this script.
        qputenv("PATH", bin.file("").toLocal8Bit());
        QStringList links;
        // mailto links are caught and stored decoded instead of being opened.
        SetUrlOpener([&](const QUrl& url) {
            links << QUrl::fromPercentEncoding(url.toEncoded());
            return true;
        });
        recorder.shown.clear();
        auto d = dialog();
        d->OwnerSW = c.ownerSW;
        d->MailChoice = c.choice;
        mailChoice = c.choice;
        d->rKind->button(c.kind)->setChecked(true);
        typed = *c.typed ? scratch.file(c.typed) : QString();
        d->BtnMailClick();
        // The opener and PATH are put back right after the click, so later cases and tests run
        // with the normal ones.
        SetUrlOpener({});
        qputenv("PATH", oldPath);

        // The mail choice is asked only when OwnerSW is 0; in mail mode the dialog uses its
        // MailChoice, which is set to the same answer.
        EXPECT_EQ(mailAsked > 0, c.ownerSW == 0);
        mailAsked = 0;
        EXPECT_TRUE(recorder.shown.empty()) << (recorder.shown.empty() ? "" : recorder.shown[0].text.toStdString());
        if (c.body) {
            ASSERT_EQ(links.size(), 1);
            // The subject is the estimate's display number, and the body carries the exported
            // text.
            EXPECT_TRUE(links[0].startsWith("mailto:?subject=M-001&body=")) << links[0].toStdString();
            EXPECT_TRUE(links[0].contains(QString::fromUtf8(c.body))) << links[0].toStdString();
        } else {
            EXPECT_TRUE(links.isEmpty());
        }
        if (c.attached) {
            const QString file = scratch.file("out.xlsx");
            EXPECT_TRUE(QFile::exists(file));
            QFile args(record);
            ASSERT_TRUE(args.open(QIODevice::ReadOnly));
            // The script's record shows the command got UTF-8 mode, the subject and the written
            // workbook as an attachment, in that order.
            EXPECT_EQ(QString::fromUtf8(args.readAll()), "--utf8\n--subject\nM-001\n--attach\n" + file + "\n");
        } else {
            EXPECT_FALSE(QFile::exists(record));
        }
        // Settings are written only when something is actually sent, never in mail mode.
        EXPECT_EQ(QFile::exists(settingsPath()), c.settingsWritten);
        EXPECT_EQ(d->result() == QDialog::Accepted, c.accepted);
    }
}

TEST_F(ExportDialog, MailSettingsOfferTheTextKindsWithTheMailButtonInPlaceOfOutput) {
    const struct {
        int stored;
        int shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        scratch.write("ExpMei50.dat", QByteArray::number(c.stored) + ",1\r\n");
        auto d = dialog();
        d->OwnerSW = 1;
        d->enterMailSettings();
        EXPECT_EQ(d->windowTitle(), "ﾒｰﾙ送信設定");
        EXPECT_EQ(d->rKind->checkedId(), c.shown);
        EXPECT_EQ(d->rKind->buttons().size(), 2);
        // The output button is hidden, and the mail button takes its place as the default,
        // followed in focus order by Button1.
        EXPECT_TRUE(d->BtnOk->isHidden());
        EXPECT_TRUE(d->BtnMail->isDefault());
        EXPECT_EQ(d->BtnMail->nextInFocusChain(), d->Button1);
    }
}

}  // namespace
}  // namespace nm::test
