// The item master editor's rules without widgets: typed codes and classes,
// proposed codes, the search, posting, the set rules after a post or a
// delete, class moves and deletion, and the numbering of set lines.
#include "app/masters/class_moves.h"
#include "app/masters/field_rules.h"
#include "app/masters/item_codes.h"
#include "app/masters/item_fields.h"
#include "app/masters/item_set_rules.h"
#include "app/masters/set_lines.h"
#include "platform/errors.h"
#include "platform/messages.h"

#include "app/calc/calc_master_fixture.h"
#include "app/masters/item_set_rows.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Fixture over the calc master databases. Its helpers add class, item and set rows directly and
// read back an item's flag, whether it exists and the set table, so each rule is checked against
// the stored rows.
class ItemMasterRulesTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        // Messages raised by the rules go to the shown recorder, whose texts can be read and whose
        // queued answers reply to questions.
        setMessageService(&shown);
    }
    void TearDown() override {
        // The service is cleared before the base teardown so it does not keep pointing at this
        // test's recorder.
        setMessageService(nullptr);
        CalcMasterFixture::TearDown();
    }
    // Class rows take a fixed fHinsyu of 100, and the default name is the one ClassListEntries
    // shows for class 3.
    void addClass(int code, const QString& name = QStringLiteral("分類")) {
        append(dbm->DbHin, "M9HIMST.DB", {{"fCD", code}, {"fHinsyu", 100}, {"fMei", name}});
    }
    // Extra values go after fCD and fMei. The name is built from the code, so 1003 is named 品1003.
    void addItem(int code, const Values& more = {}) {
        Values row = {{"fCD", code}, {"fMei", QStringLiteral("品%1").arg(code)}};
        row.insert(row.end(), more.begin(), more.end());
        append(dbm->DbHin, "M9HINMEI.DB", row);
    }
    // foCD and foHinCD repeat the set and component codes.
    void addSetLine(int set, int gyo, int component) {
        append(dbm->DbHin, "M9HINSET.DB",
               {{"fCD", set}, {"fGyo", gyo}, {"fHinCD", component}, {"foCD", set}, {"foHinCD", component}});
    }
    QString flag(int code) {
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        return t.FindKey({code}) ? t.FieldByName("fSetFlg").AsString() : QStringLiteral("<none>");
    }
    bool exists(int code) {
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        return t.FindKey({code});
    }
    // Each set row comes back as set/line:component, for example 5001/2:2002.
    QStringList setRows() { return test::ItemSetRows(dbm->DbHin); }
    RecordingMessages shown;
};

// With class 0, a code is checked only against the class rows, and its thousands part names the
// class. 3005 needs class 3, which exists, while 5001 needs class 5, which does not. With class 3
// selected, the code must lie in 3001 to 3999, so 3000 and 4001 are refused. Text that is no
// number is refused before either check.
TEST_F(ItemMasterRulesTest, TypedCodesFollowTheSelectedClass) {
    addClass(3);
    db::Table classes(dbm->DbHin, "M9HIMST.DB");
    classes.Open();
    const struct {
        const char* text;
        int cls;
        const char* message;  // "" accepted
    } cases[] = {
        {"3005", 0, ""},
        {"5001", 0, "このコードが属する分類 '5' がありません。分類 '5' を先に登録してください"},
        {"3999", 3, ""},
        {"4001", 3, "「4001」は項目「コード」の値として不正です。有効な範囲は 3001 から 3999 です。"},
        {"3000", 3, "「3000」は項目「コード」の値として不正です。有効な範囲は 3001 から 3999 です。"},
        {"12a", 0, "「12a」は項目「コード」の数値として正しくありません。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckItemCode(QString::fromUtf8(c.text), c.cls, classes), QString::fromUtf8(c.message)) << c.text;

    addClass(12, QStringLiteral("器具"));
    // The list starts with the class 0 entry and pads each code so the names line up: a one-digit
    // code takes two spaces and 12 takes one.
    EXPECT_EQ(ClassListEntries(classes),
              (QStringList{"0  全分類", "3  分類", "12 器具"}));
    EXPECT_EQ(ClassOfEntry("12 器具"), 12);
    EXPECT_EQ(ClassOfEntry("0  全分類"), 0);
}

// A proposal is the code after the previous item when a gap lies before the row: inserting before
// 3010 gives 3007 + 1 = 3008. With a class selected, the previous item must share the class, so
// before 3005 the item 2998 is passed over and the class's first code, 3001, is proposed. Without
// a class it gives 2998 + 1 = 2999.
TEST_F(ItemMasterRulesTest, ProposedCodesFillTheGapBeforeTheRow) {
    for (int code : {2998, 3005, 3007, 3010, 3020, 4001}) addItem(code);
    db::Table items(dbm->DbHin, "M9HINMEI.DB");
    items.Open();
    const struct {
        int insCD;
        bool down, classSelected;
        int expected;
    } cases[] = {
        {3010, false, true, 3008},  // after 3007
        {3005, false, true, 3001},  // previous item in another class
        {3005, false, false, 2999},
        {3007, false, true, 3006},
        {3010, true, true, 0},      // started by Down at the end
        {0, false, true, 0},        // empty list
        {4001, false, false, 0},    // ends in 001: nothing proposed
        {3099, false, true, 0},     // not an item
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedItemCode(items, c.insCD, c.down, c.classSelected), c.expected) << c.insCD;
    // 3009 closes the gap between 3007 and 3010, so nothing is proposed there.
    addItem(3009);
    EXPECT_EQ(ProposedItemCode(items, 3010, false, true), 0);  // no gap
}

// Four and five digits are read as a code, even 99999 with no item, while six digits such as
// 123456 are an item number found through ix2. ABC-1 reaching abc-1 shows letter case does not
// keep them apart. B%_' reaching 1003 shows that %, _ and the quote match as plain characters, and
// B_ reaches 1004 rather than 1003.
TEST_F(ItemMasterRulesTest, SearchTakesShortDigitsAsCodesAndElseItemNumbersLiterally) {
    addItem(1001, {{"fHinban", "abc-1"}});
    addItem(1002, {{"fHinban", "123456"}});
    addItem(1003, {{"fHinban", "B%_'x"}});
    addItem(1004, {{"fHinban", "Bzz"}});
    db::Table byNumber(dbm->DbHin, "M9HINMEI.DB");
    byNumber.SetIndexName("ix2");
    byNumber.Open();
    const struct {
        const char* input;
        bool byCode;
        int code;
    } cases[] = {
        {"1001", true, 1001}, {"99999", true, 99999}, {"123456", false, 1002},
        {"ABC-1", false, 1001}, {"B%_'", false, 1003}, {"B_", false, 1004},
    };
    for (const auto& c : cases) {
        const auto found = FindSearchTarget(byNumber, QString::fromUtf8(c.input));
        ASSERT_TRUE(found) << c.input;
        EXPECT_EQ(found->byCode, c.byCode) << c.input;
        EXPECT_EQ(found->code, c.code) << c.input;
    }
}

TEST_F(ItemMasterRulesTest, NumbersAreCheckedAndShownByTheirRule) {
    addItem(1001);
    db::Table items(dbm->DbHin, "M9HINMEI.DB");
    items.Open();
    // The item field rules are installed on this table's fields before any text is set, so SetText
    // and Text go through them.
    ApplyFieldRules(items, ItemFieldRules());
    items.Edit();
    items.FieldByName("fTanka").SetText("1,200");
    // A number that fails its rule shows the message and throws Abort, and the field keeps the
    // 1200 set from 1,200 just before.
    EXPECT_THROW(items.FieldByName("fTanka").SetText("12a"), Abort);
    EXPECT_EQ(shown.texts().last(), "「12a」は項目「単価」の数値として正しくありません。");
    EXPECT_DOUBLE_EQ(items.FieldByName("fTanka").AsFloat(), 1200);  // kept
    EXPECT_THROW(items.FieldByName("fHinsyu").SetText("10000"), Abort);
    items.FieldByName("fKake1").SetText("0.5");
    // 50 characters of two bytes each make the name 100 bytes, and the post preparation cuts it to
    // 40 whole characters.
    items.FieldByName("fMei").SetAsString(QString(50, QChar(0x914D)));  // 100 bytes
    items.FieldByName("fColor").SetAsInteger(255);
    // PrepareItemPost runs before Post. The checks below show what it does: fKake1 is shown with
    // four decimals, fGenka, never set here, is stored as 0 rather than null, and a colour of 255
    // is stored as null.
    PrepareItemPost(items);
    items.Post();
    EXPECT_EQ(items.FieldByName("fKake1").Text(), "0.5000");
    EXPECT_EQ(items.FieldByName("fKake2").Text(), "");  // zero shows nothing
    EXPECT_EQ(items.FieldByName("fHinsyu").Text(), "");
    EXPECT_DOUBLE_EQ(items.FieldByName("fGenka").Value().toDouble(), 0);
    EXPECT_FALSE(items.FieldByName("fGenka").IsNull());
    EXPECT_TRUE(items.FieldByName("fColor").IsNull());
    EXPECT_EQ(items.FieldByName("fMei").AsString().size(), 40);  // cut to whole characters
}

// The rules after a post, by old and new flag.
TEST_F(ItemMasterRulesTest, PostedFlagsKeepTheSetTableInStep) {
    // Arguments are {old code, old flag, new code, new flag}. Sets 5001 and 5002 share the
    // component 2002.
    for (int code : {1001, 1002, 2001, 2002, 2003}) addItem(code);
    addItem(5001, {{"fSetFlg", "1"}});
    addItem(5002, {{"fSetFlg", "1"}});
    addSetLine(5001, 1, 2001);
    addSetLine(5001, 2, 2002);
    addSetLine(5002, 1, 2002);
    addSetLine(5002, 2, 2003);

    // Rule 2: a new set item starts with no stale rows and opens the window.
    addSetLine(1001, 1, 2003);
    // An old code of 0 with no flag stands for a new row.
    EXPECT_TRUE(AfterItemPost(*dbm, {0, "", 1001, "1"}));
    EXPECT_FALSE(setRows().contains("1001/1:2003"));
    // Rule 4: a set item's new code takes its rows along.
    EXPECT_FALSE(AfterItemPost(*dbm, {5001, "1", 5011, "1"}));
    EXPECT_EQ(setRows(), (QStringList{"5002/1:2002", "5002/2:2003", "5011/1:2001", "5011/2:2002"}));
    // Rule 6: a component's new code replaces it in every set.
    AfterItemPost(*dbm, {2002, "2", 2012, "2"});
    EXPECT_EQ(setRows(), (QStringList{"5002/1:2012", "5002/2:2003", "5011/1:2001", "5011/2:2012"}));
    // Rule 5: a component leaves every set; the lines after it close up.
    AfterItemPost(*dbm, {2012, "2", 2012, ""});
    EXPECT_EQ(setRows(), (QStringList{"5002/1:2003", "5011/1:2001"}));
}

// 2001 belongs only to set 5001, while 2002 also belongs to 5002. Clearing 5001's flag therefore
// drops its two rows, clears 2001's component flag and leaves 2002 marked.
TEST_F(ItemMasterRulesTest, ClearingASetFlagDropsItsRowsAndUnmarksLoneComponents) {
    addItem(2001, {{"fSetFlg", "2"}});
    addItem(2002, {{"fSetFlg", "2"}});
    addItem(5001, {{"fSetFlg", "1"}});
    addItem(5002, {{"fSetFlg", "1"}});
    addSetLine(5001, 1, 2001);
    addSetLine(5001, 2, 2002);
    addSetLine(5002, 1, 2002);
    AfterItemPost(*dbm, {5001, "1", 5001, ""});
    EXPECT_EQ(setRows(), (QStringList{"5002/1:2002"}));
    EXPECT_EQ(flag(2001), "");
    EXPECT_EQ(flag(2002), "2");

    // Deleting 2002 with its component flag takes its last remaining line out of 5002.
    AfterItemDelete(*dbm, 2002, "2");
    EXPECT_TRUE(setRows().isEmpty());
}

// The arguments are the field, the entered text and the current flag. With Cancel queued, the
// question is shown and the flag stays 2. The next call, with no Cancel queued, clears it. An
// entry that starts with 1 followed by a label stores only the 1.
TEST_F(ItemMasterRulesTest, TheChildFlagIsClearedOnlyAfterTheQuestion) {
    addItem(2001, {{"fSetFlg", "2"}});
    db::Table items(dbm->DbHin, "M9HINMEI.DB");
    items.Open();
    items.Edit();
    shown.answers = {MsgResult::Cancel};
    EXPECT_FALSE(EnterSetFlag(items.FieldByName("fSetFlg"), "", "2"));
    EXPECT_EQ(items.FieldByName("fSetFlg").AsString(), "2");
    EXPECT_EQ(shown.texts().last(), "この品コードは子品番として使用されています。子品番を解除しますか？");
    EXPECT_TRUE(EnterSetFlag(items.FieldByName("fSetFlg"), "", "2"));
    EXPECT_EQ(items.FieldByName("fSetFlg").AsString(), "");
    EXPECT_TRUE(EnterSetFlag(items.FieldByName("fSetFlg"), QStringLiteral("1 セット"), ""));
    EXPECT_EQ(items.FieldByName("fSetFlg").AsString(), "1");
}

TEST_F(ItemMasterRulesTest, AClassMoveCarriesItsSetRowsAndADeletionRunsTheSetRules) {
    addClass(2);
    addClass(5);
    addItem(2001, {{"fSetFlg", "2"}});
    addItem(5001, {{"fSetFlg", "1"}});
    addItem(5002, {{"fSetFlg", "2"}});
    addItem(5999);
    addItem(6001, {{"fSetFlg", "1"}});
    addSetLine(5001, 1, 2001);
    addSetLine(5001, 2, 5002);
    addSetLine(6001, 1, 5002);
    // Moving class 5 to 7 keeps the last three digits, so 5001, 5002 and 5999 become 7001, 7002
    // and 7999. The set rows follow, both for the set 5001, now 7001, and for the component 5002
    // inside set 6001.
    MoveClassItems(*dbm, 5, 7);
    for (int code : {7001, 7002, 7999}) EXPECT_TRUE(exists(code)) << code;
    EXPECT_FALSE(exists(5001));
    EXPECT_EQ(setRows(), (QStringList{"6001/1:7002", "7001/1:2001", "7001/2:7002"}));

    EXPECT_EQ(DeleteClassQuestion(7), "分類コード '7' の品名マスタを全て削除します。");
    // Deleting class 7 removes its items and its class row. Every set row naming 7001 or 7002
    // goes, and 2001, now in no set, loses its flag.
    DeleteClass(*dbm, 7);
    EXPECT_FALSE(exists(7001));
    EXPECT_TRUE(setRows().isEmpty());
    EXPECT_EQ(flag(2001), "");
    db::Table classes(dbm->DbHin, "M9HIMST.DB");
    classes.Open();
    EXPECT_FALSE(classes.FindKey({7}));
}

TEST_F(ItemMasterRulesTest, SetLinesAreNumberedWithoutGaps) {
    addItem(2001);
    addItem(2002, {{"fHinSu1", 2.5}});
    addItem(5001, {{"fSetFlg", "1"}});
    for (int g = 1; g <= 3; ++g) addSetLine(5001, g, 2000 + g);
    append(dbm->DbHin, "M9HINSET.DB", {{"fCD", 5001}, {"fGyo", 0}, {"fHinCD", 2009}, {"foCD", 5001}, {"foHinCD", 2009}});
    NumberInsertedLine(*dbm, 5001, 2);
    EXPECT_EQ(setRows(), (QStringList{"5001/1:2001", "5001/2:2009", "5001/3:2002", "5001/4:2003"}));

    db::Table t(dbm->DbHin, "M9HINSET.DB");
    t.Open();
    ASSERT_TRUE(t.FindKey({5001, 2}));
    t.Delete();
    CloseUpLines(*dbm, 5001, 2);
    t.Close();
    EXPECT_EQ(setRows(), (QStringList{"5001/1:2001", "5001/2:2002", "5001/3:2003"}));

    // CheckComponent returns a refusal text, or an empty one with the component's fHinSu1 quantity
    // written into quantity.
    double quantity = 0;
    EXPECT_EQ(CheckComponent(*dbm, 5001, quantity),
              "品名ﾏｽﾀ ｺｰﾄﾞ '5001' はｾｯﾄ品番です。ｾｯﾄ品番は子品番として指定できません。");
    EXPECT_EQ(CheckComponent(*dbm, 2099, quantity), "品名ﾏｽﾀ ｺｰﾄﾞ '2099' は存在しません。");
    EXPECT_EQ(CheckComponent(*dbm, 2001, quantity), "");
    EXPECT_DOUBLE_EQ(quantity, 1);  // empty quantity
    EXPECT_EQ(CheckComponent(*dbm, 2002, quantity), "");
    EXPECT_DOUBLE_EQ(quantity, 2.5);
    // Mode 1 shows 2002's master quantity, 2.5, and ignores the given 0. Mode 0 formats the given
    // quantity with a thousands separator.
    EXPECT_EQ(SetLineQuantityText(*dbm, 1, 2002, 0), "2.5");
    EXPECT_EQ(SetLineQuantityText(*dbm, 0, 2002, 1234.5), "1,234.5");
    // The mode is the entry's leading digit, and an empty entry gives 0.
    EXPECT_EQ(QuantityModeOf("1 ﾏｽﾀ数量"), 1);
    EXPECT_EQ(QuantityModeOf(""), 0);
}

}  // namespace
}  // namespace nm::test
