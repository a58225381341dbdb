// The amount summary of the open estimate as its header and the settings
// give it, and the print layout of the construction item shown: the stored
// choice preselected, OK storing and showing the new one, Cancel storing
// nothing.
#include "editor/line_window_fixture.h"
#include "editor/tools/estimate_info_commands.h"
#include "editortools/header/amount_summary_dialog.h"
#include "editortools/header/layout_choice_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace nm {
namespace {

// Fixture for the estimate info commands: each test gets an estimate window from LineWindowFixture
// with those commands registered. TearDown removes the two handlers the tests run, K6Click and
// MnLayoutClick, before the base teardown.
class EstimateInfoCommands : public test::LineWindowFixture {
protected:
    void SetUp() override {
        LineWindowFixture::SetUp();
        registerEstimateInfoCommands();
    }
    void TearDown() override {
        for (const char* h : {"K6Click", "MnLayoutClick"}) estimateCommands().remove(h);
        LineWindowFixture::TearDown();
    }
    // Acts on the next modal dialog of type D.
    template <class D>
    static void answer(std::function<void(D&)> act) {
        // The zero-delay timer fires only when an event loop runs, which is the modal dialog's own
        // loop started by the handler. So answer must be called before the handler that opens the
        // dialog. If the active modal widget is not a D, the cast yields null and the test fails.
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
        });
    }
    // Edits the window's own header table and posts it, so the summary shows the new values
    // without the estimate being reopened.
    void setHeader(TFrmMis& w, const test::Values& values) {
        w.TblKen.Edit();
        for (const auto& [name, v] : values) w.TblKen.FieldByName(name).SetValue(v);
        w.TblKen.Post();
    }
    // Reads fLayout straight from M10KBN.DB, keyed by the window's name and the item number, so
    // the check sees what was stored rather than what the window shows.
    int storedLayout(TFrmMis& w, int kouNo) { return value("M10KBN.DB", {w.Name(), kouNo}, "fLayout").toInt(); }
};

TEST_F(EstimateInfoCommands, AmountSummaryReadsTheHeaderAndClassNames) {
    TFrmMis* w = open("sum.nm8", {{0, 1, "1001", "鋼管"}}, {}, {{0, 1, 1000}});
    ASSERT_NE(w, nullptr);
    // Sets a caption in the settings. The summary shows it as the caption of row 8, and row 9 gets
    // an empty caption.
    setDrv("fBunMei1", "運搬費");
    // The expected figures below agree with these inputs: 40% with (100000 − 60000) / 100000,
    // 10,000 with 110000 − 100000, 24,000 with 12000 × 2, 30,000 with 50000 − 20000, and 140,000
    // with 110000 + 30000.
    setHeader(*w, {{"fZSyori", "3"}, {"fKin", 100000}, {"fSouKin", 110000}, {"fZRitsu", 10}, {"fZHasu", "1"},
                   {"fGenka", 60000}, {"fTa1Kin", 1500}, {"fTa0Kin", 250}, {"fPHyo", "2"}, {"fZenSei", 50000},
                   {"fNyukin", 20000}, {"fBuKin", 2}, {"fRoumu1", 12000}});
    QStringList captions, values;
    // Copies every caption and value out of the dialog's table while it is still open, then closes
    // it. The checks run after runHandler returns.
    answer<TFrmKinH>([&](TFrmKinH& d) {
        EXPECT_EQ(d.windowTitle(), "金額表示");
        for (int r = 0; r < d.StrKinH->rowCount(); ++r) {
            captions << d.StrKinH->item(r, 0)->text();
            values << d.StrKinH->item(r, 1)->text();
        }
        d.BtClose->click();
    });
    // Runs the handler under the sender name K6, as its button would. The call returns only after
    // the dialog above has been closed.
    w->runHandler(QStringLiteral("K6Click"), QStringLiteral("K6"));
    ASSERT_EQ(values.size(), 23);  // an invoice
    EXPECT_EQ(values[0], "100,000");
    EXPECT_EQ(values[4], "40%");
    EXPECT_EQ(captions[8], "運搬費");
    EXPECT_EQ(values[8], "1,500");
    EXPECT_EQ(captions[9], "");
    EXPECT_EQ(values[12], "250");
    EXPECT_EQ(values[13], "10,000");
    EXPECT_EQ(values[14], "110,000");
    EXPECT_EQ(values[17], "24,000");
    EXPECT_EQ(values[21], "30,000");
    EXPECT_EQ(values[22], "140,000");
    EXPECT_EQ(w->TblKen.FieldByName("fKin").AsFloat(), 100000);  // nothing written
}

TEST_F(EstimateInfoCommands, LayoutOfTheItemShown) {
    TFrmMis* w = open("lay.nm8", {{0, 1, "5", "電気工事"}, {5, 1, "1001", "鋼管"}}, {{5, 0}}, {{5, 1, 1000}});
    ASSERT_NE(w, nullptr);
    {
        // Stores layout 5 for item 5 directly in the table, before the window shows the item, so
        // the first dialog must preselect 5.
        db::Table kbn(dbm->DbIni, "M10KBN.DB");
        kbn.Open();
        ASSERT_TRUE(kbn.FindKey({w->Name(), 5}));
        kbn.Edit();
        kbn.FieldByName("fLayout").SetAsInteger(5);
        kbn.Post();
    }
    // Shows item 5, then refreshes TblKbn so the window picks up the layout written behind its
    // back.
    w->SetMeisai(5);
    w->TblKbn.Refresh();

    struct Case {
        const char* name;
        int choose;  // index in the list, -1 to cancel
        int stored;
    };
    // The cases run in order, and each one starts from the layout the previous case left: 5, then
    // 7, then 0.
    const Case cases[] = {
        {"cancel keeps 5", -1, 5},
        {"layout 7", 5, 7},
        {"unused stores 0", 0, 0},
    };
    int shownBefore = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer<TFrmLay>([&](TFrmLay& d) {
            // The combo lists the unused entry at index 0 and layout n at index n − 2. For
            // example, stored 5 is preselected at index 3, and choosing index 5 stores 7.
            const int expectedIndex = shownBefore == 0 ? 0 : shownBefore - 2;
            EXPECT_EQ(d.CbLayout->currentIndex(), expectedIndex);
            EXPECT_EQ(d.CbLayout->currentText(), shownBefore == 0 ? QString("使用しない") : QString::number(shownBefore));
            if (c.choose < 0) {
                d.BtCancel->click();
                return;
            }
            d.CbLayout->setCurrentIndex(c.choose);
            d.BtOK->click();
        });
        w->runHandler(QStringLiteral("MnLayoutClick"), QStringLiteral("MnLayout"));
        EXPECT_EQ(storedLayout(*w, 5), c.stored);
        // The LPNo label contains the layout text with its number only while a layout is stored.
        // After the unused entry (0) is chosen, it must not contain it.
        EXPECT_EQ(w->LPNo->text().contains(QStringLiteral("ﾚｲｱｳﾄ：%1").arg(c.stored)), c.stored != 0);
        shownBefore = c.stored;
    }
    EXPECT_EQ(storedLayout(*w, 0), 0);  // the root item untouched
}

}  // namespace
}  // namespace nm
