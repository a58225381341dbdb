// The item editor's range commands: the range check, code change with set
// rows following, paste of the row clipboard and field clearing.
#include "app/masters/bulk/code_change.h"
#include "app/masters/bulk/field_clearing.h"
#include "app/masters/bulk/hin_files.h"
#include "app/masters/bulk/item_paste.h"
#include "app/masters/bulk/range_check.h"
#include "app/masters/bulk/row_clipboard.h"

#include "app/masters/item_rows_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace nm::test {
namespace {

// codes() keeps the first space-separated part of each items() row, which is the item code.
class ItemRangeOpsTest : public ItemRowsFixture {
protected:
    QStringList codes() {
        QStringList out;
        for (const QString& row : items()) out << row.section(' ', 0, 0);
        return out;
    }
    // The second part of each paste field box is a field name, so allFields pastes every field.
    QStringList allFields() {
        QStringList out;
        for (const auto& box : PasteFieldBoxes()) out << box.second;
        return out;
    }
    QByteArray undoFile() {
        QFile f(work + kHinUndoFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};

// Class 3 allows 3001 to 3999 and class 0 allows 1001 to 90999, with each end checked on its own,
// and a start above the end is refused. Empty text, a minus sign and the letter O in 3O01 all
// count as no integer. Every refusal text starts with CR LF.
TEST_F(ItemRangeOpsTest, RangeCheckRefusesCodesOutsideTheClassAndNonDigits) {
    const struct {
        const char *start, *end;
        int cls;
        const char* message;  // "" accepted
    } cases[] = {
        {"3001", "3005", 3, ""},
        {"2999", "3005", 3, "\r\n開始品ｺｰﾄﾞは 3001 から 3999 までの値が許されます"},
        {"3001", "4000", 3, "\r\n終了品ｺｰﾄﾞは 3001 から 3999 までの値が許されます"},
        {"3005", "3001", 3, "\r\n開始品ｺｰﾄﾞが終了品ｺｰﾄﾞより大きい"},
        {"1000", "2000", 0, "\r\n開始品ｺｰﾄﾞは 1001 から 90999 までの値が許されます"},
        {"3O01", "3005", 3, "\r\n'3O01' は整数ではありません"},
        {"3001", "", 3, "\r\n'' は整数ではありません"},
        {"3001", "-3005", 3, "\r\n'-3005' は整数ではありません"},
    };
    for (const auto& c : cases) {
        CodeRange range;
        const auto refused = CheckCodeRange(QString::fromUtf8(c.start), QString::fromUtf8(c.end), c.cls, range);
        EXPECT_EQ(refused ? refused->message : QString(), QString::fromUtf8(c.message)) << c.start << ".." << c.end;
    }

    addClass(3);
    for (int code : {2999, 3001, 3003, 3005, 3006}) addItem(code);
    db::Table items(dbm->DbHin, "M9HINMEI.DB");
    items.Open();
    // The table is limited to 3001..3999, so 2999 lies outside it. RowsInRange then gives
    // bookmarks for 3001, 3003 and 3005 and skips 3006.
    items.SetRange({3001}, {3999});
    QStringList chosen;
    // The bookmarks are resolved on a second table over the same file.
    db::Table look(dbm->DbHin, "M9HINMEI.DB");
    look.Open();
    for (const db::Bookmark& b : RowsInRange(items, {3001, 3005})) {
        look.GotoBookmark(b);
        chosen << look.FieldByName("fCD").AsString();
    }
    EXPECT_EQ(chosen, (QStringList{"3001", "3003", "3005"}));
}

// Without renumbering, the range shifts by the new code minus the start and keeps its gaps: 1001
// to 2001 is +1000, so 1005 and 1010 become 2005 and 2010. Renumbering packs them into 2001, 2002
// and 2003. Shifting 1001..1003 by +1 onto their own codes is allowed. With 1004 present, 1003
// would land on an item outside the range, so everything is refused. Shifting 1998..1999 by +1
// would reach 2000 and leave class 1.
TEST_F(ItemRangeOpsTest, CodeChangeShiftsOrRenumbersAndRefusesWhatWouldLeaveTheClass) {
    addClass(1);
    addClass(2);
    const struct {
        std::vector<int> existing;
        CodeRange range;
        const char* newCode;
        bool renumber;
        const char* refusal;  // "" done
        QStringList after;
    } cases[] = {
        {{1001, 1002, 1003}, {1001, 1003}, "1002", false, "", {"1002", "1003", "1004"}},
        {{1001, 1002, 1003, 1004}, {1001, 1003}, "1002", false, "\r\n変更後の品ｺｰﾄﾞと同じ品名ﾏｽﾀが存在します",
         {"1001", "1002", "1003", "1004"}},
        {{1001, 1005, 1010}, {1001, 1010}, "2001", true, "", {"2001", "2002", "2003"}},
        {{1001, 1005, 1010}, {1001, 1999}, "2001", false, "", {"2001", "2005", "2010"}},
        {{1998, 1999}, {1998, 1999}, "1999", false, "\r\n変更後の品ｺｰﾄﾞが同じ分類内に収まりません", {"1998", "1999"}},
        {{1001}, {1001, 2005}, "1002", false, "\r\n開始と終了の品名ﾏｽﾀは同じ分類でなければなりません", {"1001"}},
        {{1001}, {1001, 1001}, "91000", false, "\r\n新ｺｰﾄﾞは 1001 から 90999 の範囲で入力して下さい", {"1001"}},
        {{1002}, {1001, 1005}, "1010", false, "\r\n開始品ｺｰﾄﾞが存在しません", {"1002"}},
        {{1001}, {1001, 1001}, "5001", false, "\r\n新ｺｰﾄﾞの分類が存在しません", {"1001"}},
        {{1001}, {1001, 1001}, "1x", false, "\r\n'1x' は整数ではありません", {"1001"}},
    };
    for (const auto& c : cases) {
        // Each case empties the item table and adds its own items, while the class rows stay.
        db::Table wipe(dbm->DbHin, "M9HINMEI.DB");
        wipe.EmptyTable();
        for (int code : c.existing) addItem(code);
        const QByteArray undoBefore = undoFile();
        const auto refused = ChangeItemCodes(*dbm, work, c.range, QString::fromUtf8(c.newCode), c.renumber);
        EXPECT_EQ(refused ? refused->message : QString(), QString::fromUtf8(c.refusal)) << c.newCode;
        EXPECT_EQ(codes(), c.after) << c.newCode;
        if (refused) {
            EXPECT_EQ(undoFile(), undoBefore) << "a refusal leaves the undo files";
        }
    }
}

// Renumbering 1001..1010 from 2001 turns 1001, 1005 and 1010 into 2001, 2002 and 2003, while 1050
// and 1060 lie outside the range. Set 1001's lines move to 2001 with their components renamed and
// the 0.5 kept. 1050's line naming 1005 now names 2002.
TEST_F(ItemRangeOpsTest, CodeChangeMovesMarkedSetRowsOnlyAndKeepsHalfQuantities) {
    addClass(1);
    addClass(2);
    addItem(1001, {{"fSetFlg", "1"}});
    addItem(1005, {{"fSetFlg", "2"}});
    addItem(1010, {{"fSetFlg", "2"}});
    addItem(1050, {{"fSetFlg", "1"}});
    addItem(1060, {{"fSetFlg", "2"}});
    addSetLine(1001, 1, 1005, 0.5);
    addSetLine(1001, 2, 1010);
    addSetLine(1050, 1, 1005);
    // A row whose copy of its set code is stale (as a master made elsewhere may hold).
    append(dbm->DbHin, "M9HINSET.DB",
           {{"fCD", 1050}, {"fGyo", 2}, {"fHinCD", 1060}, {"fbai", 2}, {"foCD", 1001}, {"foHinCD", 1060}});

    ASSERT_FALSE(ChangeItemCodes(*dbm, work, {1001, 1010}, "2001", true));
    // Rows read as set/line:component*quantity.
    EXPECT_EQ(setQuantities(), (QStringList{"1050/1:2002*1", "1050/2:1060*2", "2001/1:2002*0.5", "2001/2:2003*1"}));
    db::Table stale(dbm->DbHin, "M9HINSET.DB");
    stale.Open();
    ASSERT_TRUE(stale.FindKey({1050, 2}));
    EXPECT_EQ(stale.FieldByName("foCD").AsInteger(), 1001) << "an unmarked row is not rewritten";
    ASSERT_TRUE(stale.FindKey({2001, 1}));
    // The moved row's foCD and foHinCD follow the new codes.
    EXPECT_EQ(stale.FieldByName("foCD").AsInteger(), 2001);
    EXPECT_EQ(stale.FieldByName("foHinCD").AsInteger(), 2002);
}

// 4001 has a five-byte picture and colour 255, and 4005 is a component. CopyItemRows writes the
// clipboard under work, where each plan reads it.
TEST_F(ItemRangeOpsTest, PasteLandsRowsOneAfterAnotherOrKeepingTheirSpacing) {
    for (int c : {4, 5, 7}) addClass(c);
    addItem(4001, {{"fImage", QByteArray("\xFF\xD8pic", 5)}, {"fColor", 255}});
    addItem(4005, {{"fSetFlg", "2"}});
    addItem(4009);
    addItem(5500, {{"fMei", "既存"}, {"fTanka", 1.0}, {"fImage", QByteArray("\xFF\xD8old", 5)}});
    CopyItemRows(*dbm, work, {4001, 4005, 4009});

    const struct {
        int dest;
        bool spacing;
        bool overflows;
        QStringList pasted;
    } plans[] = {
        {5001, true, false, {"5001", "5005", "5009"}},
        {5001, false, false, {"5001", "5002", "5003"}},
        {7998, false, true, {"7998", "7999"}},
    };
    // The plans run on the same tables, so the second pastes over the rows the first wrote from
    // 5001. With spacing, the codes keep their distance from 4001, giving 5001, 5005 and 5009.
    // Without spacing they run on one after another. From 7998 only two codes remain up to 7999,
    // so the plan overflows and the question is asked.
    for (const auto& p : plans) {
        const PastePlan plan = PlanPaste(work, p.dest, p.spacing);
        EXPECT_EQ(plan.overflows(), p.overflows) << p.dest;
        if (plan.overflows()) {
            EXPECT_EQ(PasteOverflowQuestion(plan),
                      QStringLiteral("複写先の品ｺｰﾄﾞが 7999 を越えます。全てのﾚｺｰﾄﾞを複写できません。続行しますか？"));
        }
        const QStringList before = codes();
        const int last = PasteItemRows(*dbm, work, p.dest, allFields(), p.spacing);
        // The result is the last code written.
        EXPECT_EQ(last, p.pasted.last().toInt());
        QStringList added = codes();
        // Taking out the earlier codes and the expected ones must leave nothing, so no code beyond
        // the plan was written.
        for (const QString& c : before) added.removeOne(c);
        for (const QString& c : p.pasted) added.removeOne(c);
        EXPECT_TRUE(added.isEmpty()) << p.dest << ": more than " << p.pasted.join(',').toStdString();
        for (const QString& c : p.pasted) EXPECT_TRUE(codes().contains(c)) << c.toStdString();
    }
    const QStringList now = items();
    EXPECT_TRUE(now.contains("5001 品4001 40010 - 5 255")) << now.join('\n').toStdString();
    EXPECT_TRUE(now.contains("5005 品4005 40050 - 0 -")) << "a component arrives without its mark";

    // Unchecked fields of an existing row are kept, its picture too.
    CopyItemRows(*dbm, work, {4001});
    PasteItemRows(*dbm, work, 5500, {"fTanka"}, false);
    EXPECT_TRUE(items().contains("5500 既存 40010 - 5 255")) << items().join('\n').toStdString();
}

// A destination must lie in 1001 to 90999, have last three digits from 1 to 999 and name an
// existing class. 5000 ends in 000, and class 6 has no row.
TEST_F(ItemRangeOpsTest, PasteRefusesDestinationsOutsideTheItemCodes) {
    addClass(5);
    const struct {
        int dest;
        const char* message;
    } cases[] = {
        {999, "品ｺｰﾄﾞは 1001 ～ 90999 の値が許されます。"},
        {91000, "品ｺｰﾄﾞは 1001 ～ 90999 の値が許されます。"},
        {5000, "品ｺｰﾄﾞの下3桁は 1 ～ 999 の値が許されます。"},
        {6001, "分類ｺｰﾄﾞ 6 がありません。分類を登録してからこの処理を行って下さい。"},
        {5001, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckPasteDestination(*dbm, c.dest), QString::fromUtf8(c.message)) << c.dest;
}

// Pasting 1001 onto itself must leave its three lines as they were. Pasting 1001 and 1005 at 1005
// without spacing writes 1001's row at 1005 and 1005's at 1006. Set 1005 then gets 1001's lines,
// and 1006 gets 1102, the line that 1005 held before the paste.
TEST_F(ItemRangeOpsTest, PastedSetsKeepTheLinesTheirCodesHadBeforeThePaste) {
    addClass(1);
    addSet1001();
    addItem(1102, {{"fSetFlg", "2"}});
    addItem(1005, {{"fSetFlg", "1"}});
    addSetLine(1005, 1, 1102);
    addItem(1006);

    CopyItemRows(*dbm, work, {1001});
    PasteItemRows(*dbm, work, 1001, allFields(), false);
    EXPECT_EQ(setQuantities(), (QStringList{"1001/1:1002*1", "1001/2:1003*0.5", "1001/3:1004*1", "1005/1:1102*1"}))
        << "pasted on itself";
    EXPECT_TRUE(items().contains("1003 品1003 10030 2 0 -"));

    CopyItemRows(*dbm, work, {1001, 1005});
    PasteItemRows(*dbm, work, 1005, allFields(), false);
    EXPECT_EQ(setQuantities(), (QStringList{"1001/1:1002*1", "1001/2:1003*0.5", "1001/3:1004*1", "1005/1:1002*1",
                                            "1005/2:1003*0.5", "1005/3:1004*1", "1006/1:1102*1"}));
    EXPECT_TRUE(items().contains("1006 品1005 10050 1 0 -")) << items().join('\n').toStdString();
    EXPECT_TRUE(items().contains("1102 品1102 11020 2 0 -"));
}

// Clearing fTanka for 1001..1002 sets that column to 0 and clears the colour of each row in the
// range, while 1003 keeps both.
TEST_F(ItemRangeOpsTest, FieldClearingZeroesTheRangeAndItsColours) {
    addClass(1);
    addItem(1001, {{"fColor", 255}});
    addItem(1002, {{"fColor", 255}, {"fImage", QByteArray("\xFF\xD8", 2)}});
    addItem(1003, {{"fColor", 255}});
    EXPECT_FALSE(ClearItemFields(*dbm, work, {1001, 1002}, {"fTanka"}));
    EXPECT_EQ(items(), (QStringList{"1001 品1001 0 - 0 -", "1002 品1002 0 - 2 -", "1003 品1003 10030 - 0 255"}));
    // Clearing fMei and fImage on 1002 alone empties its name and its picture.
    ClearItemFields(*dbm, work, {1002, 1002}, {"fMei", "fImage"});
    EXPECT_EQ(items()[1], "1002  0 - 0 -");

    // An empty field list and a start code with no item are both refused, and the rows stay as
    // they were.
    const QStringList before = items();
    const auto none = ClearItemFields(*dbm, work, {1001, 1003}, {});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->message, "\r\n削除項目を選択してください");
    const auto missing = ClearItemFields(*dbm, work, {1004, 1009}, {"fTanka"});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message, "\r\n開始品ｺｰﾄﾞが存在しません");
    EXPECT_EQ(items(), before);
}

}  // namespace
}  // namespace nm::test
