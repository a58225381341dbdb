// The print kind of an estimate: its title, order status, invoice button and
// grid pattern; payments that keep an invoice an invoice; the order states
// each kind allows; and the condition names taken over from the master.
#include "editor/cover_fixture.h"
#include "platform/settings/registry_settings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace nm {
namespace {

class PrintKind : public test::CoverFixture {
protected:
    void SetUp() override {
        CoverFixture::SetUp();
        // Pattern 2, the invoice columns, differs from the window's columns.
        {
            db::Table grid(dbm->DbIni, "M7Grid.DB");
            grid.Open();
            // Limits the table to this estimate's pattern-2 rows. Deleting the first row until the
            // range is empty removes them all, wherever the cursor lands after each delete.
            grid.SetRange({w->Name(), 2}, {w->Name(), 2});
            while (!grid.IsEmpty()) {
                grid.First();
                grid.Delete();
            }
        }
        // fNo runs from 1 to 5 in the order of the list, which is the column order the grid is
        // expected to show.
        int no = 1;
        for (const char* field : {"fGyoNo", "fHinCD", "fMei", "fMSu", "fKin"})
            append("M7Grid.DB", {{"fMisNo", w->Name()}, {"fPHyo", 2}, {"fNo", no++}, {"fFldName", field},
                                 {"fWidth", 60}});
    }
    QStringList columns() {
        QStringList names;
        for (const TColumn& c : w->DBGrd1->Columns()) names << c.FieldName;
        return names;
    }
};

TEST_F(PrintKind, EstimateToInvoiceAndBack) {
    setHeader({{"fPHyo", "1"}, {"fJyuKu", "2"}});
    const QStringList estimateColumns = columns();
    ASSERT_FALSE(estimateColumns.isEmpty());
    // The answer is used up by the condition-name question that the kind change asks.
    boxes.answers = {MsgResult::Cancel};  // keep the condition names
    ASSERT_TRUE(type("fPHyo", "2"));
    EXPECT_EQ(boxes.texts(), QStringList{"\r\n条件名を変更しますか？"});
    // Status 2 becomes 4 when the estimate turns into an invoice.
    EXPECT_EQ(value("fJyuKu"), "4");
    EXPECT_EQ(shown("EdHyodai2"), "請求書");
    EXPECT_EQ(shown("EditJMei"), "請求前");
    // The stored title equals the registry setting, and the next check expects that setting to
    // read 御請求書.
    EXPECT_EQ(value("fHyodai"), RegSettings::Hyodai2Str());
    EXPECT_EQ(value("fHyodai"), "御請求書");
    EXPECT_TRUE(cover->button("BtSei")->isEnabled());
    // Passes when the menu item is absent or disabled.
    EXPECT_FALSE(w->menuItem("MnMeiPat") && w->menuItem("MnMeiPat")->isEnabled());
    // The grid now shows the pattern-2 columns written in SetUp, in fNo order.
    EXPECT_EQ(columns(), (QStringList{"fGyoNo", "fHinCD", "fMei", "fMSu", "fKin"}));
    EXPECT_EQ(w->GetMeisaiPattern(), 2);

    // An invoice that was sent (status 5) becomes an estimate again.
    setHeader({{"fJyuKu", "5"}});
    boxes.answers = {MsgResult::Cancel};
    ASSERT_TRUE(type("fPHyo", "1"));
    EXPECT_EQ(value("fJyuKu"), "1");
    EXPECT_EQ(shown("EditJMei"), "未定");
    EXPECT_EQ(value("fHyodai"), "御見積書");
    EXPECT_FALSE(cover->button("BtSei")->isEnabled());
    EXPECT_EQ(columns(), estimateColumns);
    // Checked only where the window has this menu item.
    if (QAction* normal = w->menuItem("MnPat0")) {
        EXPECT_TRUE(normal->isChecked());
    }
    // Kind 3 changes neither the status nor the grid.
    boxes.answers = {MsgResult::Cancel};
    // Kind 3 is accepted: the status stays 1 and the title is emptied.
    ASSERT_TRUE(type("fPHyo", "3"));
    EXPECT_EQ(shown("EdHyodai2"), "その他");
    EXPECT_EQ(value("fHyodai"), "");
    EXPECT_EQ(value("fJyuKu"), "1");
    EXPECT_EQ(columns(), estimateColumns);
}

TEST_F(PrintKind, RefusedKinds) {
    // Mode 0 with a payment of 5,000 is the payment-by-lines state that the refusals below rely
    // on.
    setHeader({{"fPHyo", "2"}, {"fNyuKu", 0}, {"fNyukin", 5000}});
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {{"4", "\r\n印刷表題コードの誤り"},
                 {"0", "\r\n印刷表題コードの誤り"},
                 {"1", "明細に入金行が入力されています。入金行を削除してから印刷表題を変更してください。"},
                 {"3", "明細に入金行が入力されています。入金行を削除してから印刷表題を変更してください。"}};
    // Codes 4 and 0 are refused as wrong codes, and 1 and 3 as changes away from an invoice with
    // payment lines. In every case fPHyo stays 2.
    for (const Case& c : cases) {
        boxes.clear();
        EXPECT_FALSE(type("fPHyo", c.text)) << c.text;
        EXPECT_EQ(boxes.texts(), QStringList{c.message}) << c.text;
        EXPECT_EQ(value("fPHyo"), "2");
    }
    // A typed payment (kind 1) or no payment lets the invoice change.
    setHeader({{"fNyuKu", 1}});
    boxes.answers = {MsgResult::Cancel};
    EXPECT_TRUE(type("fPHyo", "1"));
}

TEST_F(PrintKind, OrderStatusIsCheckedOnLeavingTheField) {
    struct Case {
        const char* kind;
        const char* status;
        bool ok;
        const char* name;
    } cases[] = {{"1", "4", false, ""},     {"1", "3", true, "失注"}, {"1", "", true, "未定"},
                 {"2", "3", false, ""},     {"2", "5", true, "請求済"}, {"3", "4", true, "請求前"},
                 {"3", "1", true, "未定"}};
    // Kind 1 refuses status 4 but accepts 3 and empty; kind 2 refuses 3; kind 3 accepts 4 and 1.
    // An accepted status shows its name and raises no box.
    for (const Case& c : cases) {
        setHeader({{"fPHyo", c.kind}, {"fJyuKu", c.status}});
        boxes.clear();
        EXPECT_EQ(cover->EditJyuKuExit(), c.ok) << c.kind << "/" << c.status;
        if (c.ok) {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(shown("EditJMei"), QString::fromUtf8(c.name));
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{"\r\n受注区分コードの誤り"});
        }
    }
}

TEST_F(PrintKind, ConditionQuestionCopiesTheNames) {
    // Replaces any row with fCD 2, the code whose names kind 2 copies, then writes its six names.
    putMaster("M6JYOMEI.DB", "fCD", {{"fCD", 2}, {"fMei", "請求書"}, {"fMei1", "件名"}, {"fMei2", "納品場所"},
                           {"fMei3", "支払期日"}, {"fMei4", "備考"}, {"fMei5", "振込先"}, {"fMei6", "支払条件"}});
    setHeader({{"fPHyo", "1"}, {"fJyo1", "工事名"}});
    boxes.answers = {MsgResult::Ok};
    ASSERT_TRUE(type("fPHyo", "2"));
    const char* names[] = {"件名", "納品場所", "支払期日", "備考", "振込先", "支払条件"};
    // Each name goes both to fJyo1 to fJyo6 and to the matching DBJyo label.
    for (int i = 0; i < 6; ++i) {
        // The temporary QByteArray lives until the end of the full expression, so the pointer
        // passed to value stays valid for that call.
        EXPECT_EQ(value(QStringLiteral("fJyo%1").arg(i + 1).toLatin1().constData()), QString::fromUtf8(names[i]));
        EXPECT_EQ(w->coverLabels[QStringLiteral("DBJyo%1").arg(i + 1)]->text(), QString::fromUtf8(names[i]));
    }
    // Cancel, or a kind the master lacks, keeps the captions.
    boxes.answers = {MsgResult::Cancel};
    // Cancel keeps the names copied before.
    ASSERT_TRUE(type("fPHyo", "1"));
    EXPECT_EQ(value("fJyo1"), "件名");
    {
        db::Table names(dbm->DbTbl, "M6JYOMEI.DB");
        names.Open();
        // Without a row for code 3, OK has nothing to copy.
        if (names.FindKey({3})) names.Delete();
    }
    boxes.answers = {MsgResult::Ok};
    ASSERT_TRUE(type("fPHyo", "3"));
    EXPECT_EQ(value("fJyo1"), "件名");
}

}  // namespace
}  // namespace nm
