// The customer search: the dialog's OK and Cancel, and the code guide's
// list after a search by name parts, phone prefix and group, with typed
// wildcard and quote characters taken as they stand.
#include "guides_fixture.h"

#include "shell/guides/customer_search_dialog.h"
#include "support/fake_input_method.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace nm::test {
namespace {

TEST(CustomerSearchDialog, OkOnlyWithSomethingToLookFor) {
    struct Case {
        const char *tei1, *tei2, *tel1;
        bool accepted;
    };
    const Case cases[] = {
        {"", "", "", false},
        {"", "", "03", true},
        {"山", "", "", true},
        {"", "支店", "", true},
    };
    for (const Case& c : cases) {
        TFrSearchTis dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("提出先　検索"));
        dialog.EdTei1->setText(QString::fromUtf8(c.tei1));
        dialog.EdTei2->setText(QString::fromUtf8(c.tei2));
        dialog.EdTel1->setText(QString::fromUtf8(c.tel1));
        dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected) << c.tel1 << c.tei1;
    }
}

// The name boxes open the desktop's input method in hiragana, the phone box
// closes it; the dialog closing gives back the state the user had.
TEST(CustomerSearchDialog, NamesOpenTheInputMethodAndThePhoneClosesIt) {
    RecordingInputMethodSwitch ime(InputMethodState::Closed);
    TFrSearchTis dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QStringList met;
    for (QLineEdit* box : {dialog.EdTei1, dialog.EdTei2, dialog.EdTel1, dialog.EdTei1}) {
        box->setFocus(Qt::OtherFocusReason);
        met << (ime.State() == InputMethodState::Open ? "open" : "closed");
    }
    EXPECT_EQ(met.join(' ').toStdString(), "open open closed open");
    dialog.reject();
    EXPECT_EQ(ime.State(), InputMethodState::Closed);
}

TEST(CustomerSearchPattern, WildcardsOfTypedTextAreEscaped) {
    EXPECT_EQ(likeLiteral(QStringLiteral("50%_a!b'\"")), QStringLiteral("50!%!_a!!b'\""));
}

class CustomerSearchTest : public GuidesFixture {
protected:
    void SetUp() override {
        GuidesFixture::SetUp();
        const struct {
            int code;
            const char *tei1, *tei2, *tel1;
            int group;
        } rows[] = {
            {1, "山田建設", "本店", "03-1111-2222", 1},
            {2, "50%引き商会", "", "06-0303-0000", 1},
            {3, "A_B工業", "東京支店", "0312345678", 2},
            {4, "AXB工業", "大阪支店", "045-111", 2},
            {5, "O'Neil設備", "", "", 1},
            {6, "\"Q\"電気", "", "", 2},
            {7, "山本工務店", "支店", "03-9999", 2},
        };
        for (const auto& r : rows)
            master("M8TIS.DB", {{"fTeiCD", r.code}, {"fTei1", QString::fromUtf8(r.tei1)},
                                {"fTei2", QString::fromUtf8(r.tei2)}, {"fTel1", QString::fromUtf8(r.tel1)},
                                {"fCD2", r.group}});
        master("M8GRP.DB", {{"fCD", 1}, {"fMei", QStringLiteral("官公庁")}});
        master("M8GRP.DB", {{"fCD", 2}, {"fMei", QStringLiteral("民間")}});
        guides->ShowGide1();
    }
    QList<int> found() {
        TFrmGid& gid = *guides->FrmGid();
        QList<int> out;
        for (int r = 0; r < gid.Qry1().count(); ++r) out << gid.Qry1().value(r, 0).toInt();
        return out;
    }
};

TEST_F(CustomerSearchTest, FindsByNamePartPhonePrefixAndGroup) {
    TFrmGid& gid = *guides->FrmGid();
    struct Case {
        const char *tei1, *tei2, *tel1;
        int group;  // 0: no group filter
        QList<int> expected;
    };
    const Case cases[] = {
        {"山", "", "", 0, {1, 7}},
        {"", "支店", "", 0, {3, 4, 7}},
        {"山", "支店", "", 0, {7}},
        {"", "", "03", 0, {1, 3, 7}},   // starts with 03, not 06-0303
        {"", "", "03-", 0, {1, 7}},
        {"%", "", "", 0, {2}},          // the percent sign itself
        {"_", "", "", 0, {3}},          // not any one character
        {"A_B", "", "", 0, {3}},        // AXB does not match
        {"'", "", "", 0, {5}},
        {"\"", "", "", 0, {6}},
        {"工", "", "", 2, {3, 4, 7}},
        {"工", "", "", 1, {}},
        {"", "", "03", 2, {3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tei1) + "|" + c.tei2 + "|" + c.tel1);
        if (gid.BtGrp->isChecked() != (c.group != 0)) gid.BtGrp->trigger();
        if (c.group != 0) gid.DBGrid1->setCurrentIndex(gid.DBGrid1->model()->index(c.group - 1, 0));
        gid.searchCustomers({QString::fromUtf8(c.tei1), QString::fromUtf8(c.tei2), QString::fromUtf8(c.tel1)});
        EXPECT_EQ(found(), c.expected);
    }
}

// The search dialog stands centred on the main window, not on the code
// guide that owns it: at its first opening, and again after the main
// window has moved.
TEST_F(CustomerSearchTest, DialogStandsCentredOnTheMainWindow) {
    TFrmGid& gid = *guides->FrmGid();
    frame->setGeometry(100, 80, 600, 450);
    frame->show();
    gid.setGeometry(0, 0, 420, 160);
    gid.show();
    for (const QPoint mainAt : {QPoint(100, 80), QPoint(160, 120)}) {
        frame->move(mainAt);
        QRect shown;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<TFrSearchTis*>(QApplication::activeModalWidget())) {
                shown = dialog->frameGeometry();
                dialog->reject();
            }
        });
        gid.ToolButton5->trigger();
        ASSERT_FALSE(shown.isNull()) << "the dialog did not open";
        const QPoint offset = shown.center() - frame->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    }
}

TEST_F(CustomerSearchTest, AnEmptySearchLeavesTheListAsItWas) {
    TFrmGid& gid = *guides->FrmGid();
    gid.ToolButton2->trigger();
    const QList<int> before = found();
    gid.searchCustomers({});
    EXPECT_EQ(found(), before);
    EXPECT_EQ(before.size(), 7);
}

}  // namespace
}  // namespace nm::test
