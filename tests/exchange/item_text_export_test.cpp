// The item master text export: the code range, fixed-length records cut
// and padded in CP932 bytes, the delimited kinds and their quoting, and the
// settings file.
#include "app/exchange/items/item_text_export.h"
#include "item_text_fixture.h"
#include "platform/cp932.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

ItemOutSettings layout(std::initializer_list<std::pair<const char*, int>> fields, int kind) {
    ItemOutSettings s;
    s.kind = kind;
    for (const auto& [f, n] : fields) s.rows.push_back({findItemOutField(f)->label, f, n});
    s.recLn = QString::number(byteSum(s.rows) + 2);
    return s;
}

TEST(ItemOutFields, DefaultLayoutSumsTo479AndRecordLength481) {
    const ItemOutSettings s = defaultItemOutSettings();
    EXPECT_EQ(s.rows.size(), 22u);  // every field of the item table and the master number
    EXPECT_EQ(byteSum(s.rows), 479);
    EXPECT_EQ(s.recLn, "481");
    EXPECT_EQ(recordLimit(s), 479);
}

TEST(ItemOutRange, EmptyEndsAndReversedRange) {
    expectCodeRanges(
        {
            {"", "", 0, 99999, ""},
            {"", "2000", 0, 2000, ""},
            {"5000", "", 5000, 0, "品ｺｰﾄﾞ範囲設定の誤り"},
            {"1002", "1002", 1002, 1002, ""},
        },
        [](const char* start, const char* end, int& first, int& last) {
            ItemOutSettings s;
            s.strCD = start;
            s.endCD = end;
            return itemOutRange(s, first, last);
        });
}

class ItemTextExportTest : public ItemTextFixture {
protected:
    void SetUp() override {
        ItemTextFixture::SetUp();
        addSampleItems();
    }
    QByteArray run(const ItemOutSettings& s, int first = 0, int last = 99999) {
        return ItemTextExport(dbm->DbHin, s, first, last, 3);
    }
};

TEST_F(ItemTextExportTest, FixedRecordsAreCutAndPaddedInBytes) {
    // 7 bytes end inside the fourth double-byte character: it is left out.
    ItemOutSettings s = layout({{"fCD", 5}, {"fMei", 7}, {"fTani", 4}, {"fHikCD", 2}}, 0);
    s.recLn = "22";  // 18 bytes of fields, padded to 20, then CR LF
    const QByteArray out = run(s, 2500, 2500);
    EXPECT_EQ(out, cp932::encode(QStringLiteral("2500 ＡＢＣ     3   \r\n")));

    s.gyoKu = 1;
    s.recLn = "18";
    const QByteArray all = run(s);
    EXPECT_EQ(all.size(), 3 * 18);
    EXPECT_EQ(all.left(18), cp932::encode(QStringLiteral("1001 塩ビ管_m   3 ")));

    // A record longer than the record length is written whole.
    s.recLn = "10";
    EXPECT_EQ(run(s, 1001, 1001).size(), 18);
}

TEST_F(ItemTextExportTest, FixedWithoutRecordLengthWritesNothing) {
    ItemOutSettings s = layout({{"fCD", 5}}, 0);
    s.recLn.clear();
    EXPECT_THROW(run(s), Error);
}

TEST_F(ItemTextExportTest, DelimitedKindsQuoteOnlyFreeTextHoldingAComma) {
    const ItemOutSettings csv = layout({{"fCD", 5}, {"fMei", 80}, {"fTani", 4}, {"fTanka", 10}, {"fURL", 128}}, 2);
    EXPECT_EQ(cp932::decode(run(csv, 1001, 1002)),
              QStringLiteral("1001,塩ビ管_VP50,m,1250.5,\r\n1002,\"継手,エルボ\",個,,80,\"http://x/?a=1,2\"\r\n"));
    const ItemOutSettings tab = layout({{"fMei", 80}, {"fHikCD", 4}, {"fKake1", 10}, {"fRi2", 10}}, 1);
    EXPECT_EQ(cp932::decode(run(tab, 1001, 1001)), QStringLiteral("塩ビ管_VP50\t3\t0.125\t\r\n"));
}

TEST(Hinstr, SettingsComeBackAndForeignFieldNamesAreDropped) {
    ItemOutSettings s;
    s.strCD = "1000";
    s.endCD = "2000";
    s.kind = 2;
    s.recLn = "120";
    s.gyoKu = 1;
    s.rows = {{"品名", "fMei", 40}, {"ｺｰﾄﾞ", "fCD", 5}};
    ItemOutSettings back = defaultItemOutSettings();
    readHinstr(hinstrBytes(s), back);
    EXPECT_EQ(back.strCD, "1000");
    EXPECT_EQ(back.kind, 2);
    EXPECT_EQ(back.recLn, "120");
    EXPECT_EQ(back.gyoKu, 1);
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].field, "fMei");
    EXPECT_EQ(back.rows[0].bytes, 40);

    // A name the item table lacks, and rows after the first empty label.
    const QByteArray file = cp932::encode(QStringLiteral(
        "1,2,1,99,0\r\n項目名,品名,悪,単位,,単価\r\nﾊﾞｲﾄ数,10,5,4,,10\r\n,fMei,\"fCD;drop table\",fTani,,fTanka\r\n"));
    ItemOutSettings hostile = defaultItemOutSettings();
    readHinstr(file, hostile);
    ASSERT_EQ(hostile.rows.size(), 2u);
    EXPECT_EQ(hostile.rows[0].field, "fMei");
    EXPECT_EQ(hostile.rows[1].field, "fTani");
}

}  // namespace
}  // namespace nm::test
