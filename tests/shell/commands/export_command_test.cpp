// "見積書テキスト出力(&E)..." of the estimate window: the totals check first,
// then the export dialog over the window's estimate, grid and cover.
#include "editor/editor_fixture.h"
#include "editor/files/open_estimate.h"
#include "exchange/estimate_export_dialog.h"
#include "platform/mail.h"
#include "shell/wiring/exchange_wiring.h"

#include <QFile>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QUrl>

#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

namespace nm {
namespace {

class ExportCommand : public test::EditorFixture {
protected:
    // fZSyori and fJyuKu are set in the header so the window's EditZei and EditJMei show text; the
    // first test checks that the source copies that shown text, trimmed.
    TFrmMis* openSample() {
        const QString file = writeEstimate("sample.nm8", {{0, 1, "1001", "配管"}}, {},
                                           {{"fZSyori", "1"}, {"fJyuKu", "1"}});
        registerExchangeCommands();
        return OpenMisFile(file, kOpenNormal);
    }
};

TEST_F(ExportCommand, OpensTheDialogOverTheWindowsEstimate) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    const EstimateExportSource source = exportSourceOf(*w);
    EXPECT_EQ(source.misNo, w->Name());
    EXPECT_EQ(source.settingsPath, scratch.file("ini") + "/ExpMei50.dat");
    EXPECT_EQ(source.shown.zSyori, w->findChild<QLineEdit*>("EditZei")->text().trimmed());
    EXPECT_FALSE(source.shown.zSyori.isEmpty());
    EXPECT_EQ(source.shown.jyuKu, w->findChild<QLineEdit*>("EditJMei")->text().trimmed());
    QStringList gridFields, chosen;
    // Grid fields, leaving out fKouNo and fMisNo: every field of the first detail choice must be
    // one of them, and fMei must be among them.
    for (const TColumn& c : w->DBGrd1->Columns())
        if (c.FieldName != "fKouNo" && c.FieldName != "fMisNo") gridFields << c.FieldName;
    for (const FieldRow& r : source.firstDetailChoice) chosen << r.field;
    for (const QString& f : chosen) EXPECT_TRUE(gridFields.contains(f)) << f.toStdString();
    EXPECT_TRUE(chosen.contains("fMei"));

    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFrmExp*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_EQ(d->windowTitle(), "見積書ﾃｷｽﾄ出力設定");
        // OwnerSW is 0 when the form opens for the export; the mail test expects 1.
        EXPECT_EQ(d->OwnerSW, 0);
        d->reject();
    });
    w->runHandler("MnExpClick", "MnExp");
    EXPECT_TRUE(shown);
    // The stored totals match the lines, so no message box comes before the dialog.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ExportCommand, StopsAtTheTotalsCheck) {
    TFrmMis* w = openSample();
    ASSERT_TRUE(w);
    // A stored header total of 999 differs from the lines' sum. The handler must then stop with
    // the totals message, and the timer below fails the test if any modal dialog opens instead.
    storeHeaderTotal(w->Name(), 999);
    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a dialog was shown";
            d->close();
        }
    });
    w->runHandler("MnExpClick", "MnExp");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("総合計と明細の合計が違います。"));
}

// "送信(&D)...": the mail choice, then the subject alone without a dialog,
// or the mail settings form whose "ﾒｰﾙ送信..." puts the export in the body;
// the settings file is read but never written.
TEST_F(ExportCommand, SendMailsTheEstimateByTheChoice) {
    // fMisNo2 holds an ampersand, so the link must show it encoded as %26 in the subject and at
    // the start of the body.
    const QString file = writeEstimate("mail.nm8", {{0, 1, "1001", "配管"}}, {},
                                       {{"fZSyori", "1"}, {"fMisNo2", "Q-7&8"}});
    registerExchangeCommands();
    TFrmMis* w = OpenMisFile(file, kOpenNormal);
    ASSERT_TRUE(w);
    const QString settings = scratch.file("ini") + "/ExpMei50.dat";
    const struct {
        const char* name;
        int choice;
        bool dialog;
        const char* link;  // the start of the link; null for none
    } cases[] = {
        {"cancelled", -1, false, nullptr},
        {"subject alone", 1, false, "mailto:?subject=Q-7%268&body="},
        {"export in the body", 0, true, "mailto:?subject=Q-7%268&body=Q-7%268%0D%0A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList links;
        // Each link is collected as encoded text and the opener reports success; it is reset after
        // each case.
        SetUrlOpener([&](const QUrl& url) {
            links << QString::fromLatin1(url.toEncoded());
            return true;
        });
        bool shown = false;
        // A timer of this case only: one left over would click the next
        // case's dialog.
        QTimer answer;
        answer.setSingleShot(true);
        // No export form is modal when the choice is cancelled or is the subject alone, so the
        // callback then returns at once. Otherwise it picks the first kind and presses the mail
        // button.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<TFrmExp*>(QApplication::activeModalWidget());
            if (!d) return;
            shown = true;
            EXPECT_EQ(d->windowTitle(), "ﾒｰﾙ送信設定");
            EXPECT_EQ(d->OwnerSW, 1);
            EXPECT_TRUE(d->BtnOk->isHidden());
            d->rKind->button(0)->setChecked(true);
            d->BtnMail->click();
        });
        answer.start(0);
        // The callback answers the mail choice: -1 cancels, 1 sends the subject alone, 0 opens the
        // mail settings form.
        Send1Click(*w, [&](QWidget*) { return c.choice; });
        SetUrlOpener({});
        EXPECT_EQ(shown, c.dialog);
        if (c.link) {
            ASSERT_EQ(links.size(), 1);
            // Only the start is compared, because the body after it differs between the cases.
            EXPECT_TRUE(links[0].startsWith(c.link)) << links[0].toStdString();
            // The cover block, then the line as tab text.
            EXPECT_EQ(links[0].contains("%0D%0A1%091001%09%E9%85%8D%E7%AE%A1%09"), c.dialog);
        } else {
            EXPECT_TRUE(links.isEmpty());
        }
        // Neither a cancelled choice nor a sent mail writes the settings file.
        EXPECT_FALSE(QFile::exists(settings));
        EXPECT_TRUE(boxes.shown.empty());
    }
}

}  // namespace
}  // namespace nm
