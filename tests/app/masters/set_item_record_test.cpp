// THinSetRec: its 32-byte layout, and the transfer of a set row of the item
// master to and from the record.
#include "app/calc/set_item_record.h"

#include "app/calc/calc_master_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// The bytes of a record as an undo file holds them, written out by offset.
TEST(HinSetRec, GoldenBytes) {
    const THinSetRec rec{-2, 0x01020304, 7, 90999, 3, -5, 0x7FFFFFFF, 1};
    const QByteArray expected = QByteArray::fromHex(
        "feff0000"    //  0 tag -2, padding
        "04030201"    //  4 fCD
        "07000000"    //  8 fGyo 7, padding
        "77630100"    // 12 fHinCD 90999
        "03000000"    // 16 fBai 3, padding
        "fbffffff"    // 20 foCD -5
        "ffffff7f"    // 24 foHinCD
        "01000000");  // 28 fKu1 1, padding
    EXPECT_EQ(HinSetRecBytes(rec), expected);

    THinSetRec back;
    ASSERT_TRUE(HinSetRecFromBytes(QByteArray("xx") + expected, 2, back));
    EXPECT_EQ(back, rec);
    EXPECT_FALSE(HinSetRecFromBytes(expected.left(31), 0, back));
    EXPECT_FALSE(HinSetRecFromBytes(expected, 1, back));
}

class SetItemRecordTest : public CalcMasterFixture {
protected:
    void addSetRow(int gyo, const QVariant& bai) {
        append(dbm->DbHin, "M9HINSET.DB",
               {{"fCD", 5001}, {"fGyo", gyo}, {"fHinCD", 1002}, {"fbai", bai},
                {"foCD", 4001}, {"foHinCD", 1003}, {"fKu1", 1}});
    }
};

// The multiplier is read as a whole number, ties to even, and 1 when empty;
// the tag stays the caller's.
TEST_F(SetItemRecordTest, GetHinSetRecRoundsTheMultiplier) {
    const struct {
        QVariant bai;
        int16_t whole;
    } cases[] = {{QVariant(), 1}, {2.5, 2}, {3.5, 4}, {2.4, 2}, {2.6, 3}, {0.0, 0}};
    int gyo = 0;
    for (const auto& c : cases) addSetRow(++gyo, c.bai);

    dbm->TblSet.Open();
    dbm->TblSet.First();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bai.toString().toStdString());
        THinSetRec rec;
        rec.tag = 9;
        GetHinSetRec(*dbm, rec);
        EXPECT_EQ(rec.fBai, c.whole);
        EXPECT_EQ(rec.tag, 9);
        EXPECT_EQ(rec.fCD, 5001);
        EXPECT_EQ(rec.fHinCD, 1002);
        EXPECT_EQ(rec.foCD, 4001);
        EXPECT_EQ(rec.foHinCD, 1003);
        EXPECT_EQ(rec.fKu1, 1);
        dbm->TblSet.Next();
    }
}

// Written back, the row holds the whole multiplier; without the flag the
// row keeps its own set code.
TEST_F(SetItemRecordTest, SetHinSetRecWritesTheRow) {
    addSetRow(1, 2.5);
    db::Table& set = dbm->TblSet;
    set.Open();
    THinSetRec rec;
    GetHinSetRec(*dbm, rec);
    rec.fCD = 6001;
    rec.fGyo = 2;

    set.Append();
    SetHinSetRec(*dbm, rec, false);
    set.FieldByName("fCD").SetAsInteger(7001);
    set.Post();
    set.Append();
    SetHinSetRec(*dbm, rec, true);
    set.Post();

    ASSERT_TRUE(set.FindKey({7001, 2}));
    EXPECT_DOUBLE_EQ(set.FieldByName("fbai").AsFloat(), 2.0);
    EXPECT_EQ(set.FieldByName("fHinCD").AsInteger(), 1002);
    EXPECT_EQ(set.FieldByName("foHinCD").AsInteger(), 1003);
    ASSERT_TRUE(set.FindKey({6001, 2}));
    EXPECT_EQ(set.FieldByName("fKu1").AsInteger(), 1);
}

}  // namespace
}  // namespace nm::test
