// The customer master export: the code range, the title row, rounding and
// group names, CSV quoting, and the data module's customer table left where
// it stood.
#include "app/exchange/customer_export.h"
#include "item_text_fixture.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

TEST(CustomerExportRange, EmptyEditsAndReversedRange) {
    expectCodeRanges(
        {
            {"", "", 0, 99999, ""},
            {"", "20", 0, 20, ""},
            {"5", "", 0, 0, "提出先ｺｰﾄﾞ範囲設定の誤り"},
            {"7", "7", 7, 7, ""},
            {"x", "7", 0, 0, "'x' は整数ではありません"},
        },
        [](const char* start, const char* end, int& first, int& last) {
            return customerExportRange(start, end, first, last);
        });
}

class CustomerExportTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        append(dbm->DbTbl, "M8GRP.DB", {{"fCD", 1}, {"fMei", "官公庁,市"}});
        append(dbm->DbTbl, "M8TIS.DB",
               {{"fTeiCD", 1}, {"fTei1", "東都市"}, {"fTei2", "建設課"}, {"fAdd1", "本町1,2"}, {"fTel1", "03-1"},
                {"fYubin", "100-0001"}, {"fTRitsu", 100}, {"fHasu", 2}, {"fCD2", 1}});
        append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 5}, {"fTei1", "西\"工務店\""}, {"fTRitsu", 90}, {"fHasu", 7}, {"fCD2", 4}});
        append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 9}, {"fTei1", "北商店"}, {"fHasu", 3}});
    }
    QString run(CustomerExportKind kind, bool titles, int first = 0, int last = 99999) {
        return cp932::decode(CustomerTextExport(*dbm, kind, titles, first, last));
    }
};

TEST_F(CustomerExportTest, TabTextWithTitlesRoundingAndGroups) {
    EXPECT_EQ(run(CustomerExportKind::Tab, true),
              "ｺｰﾄﾞ\t提出先上段\t提出先下段\t住所１\t住所２\t電話１\t電話２\t郵便番号\t単価率\tｺｰﾄﾞ\t端数処理\tｺｰﾄﾞ\tグループ\r\n"
              "1\t東都市\t建設課\t本町1,2\t\t03-1\t\t100-0001\t100\t2\t切り捨て\t1\t官公庁,市\r\n"
              "5\t西\"工務店\"\t\t\t\t\t\t\t90\t7\t\t4\t\r\n"
              "9\t北商店\t\t\t\t\t\t\t\t3\t切り上げ\t\t\r\n");
}

TEST_F(CustomerExportTest, CsvQuotesFreeTextHoldingACommaWithinTheRange) {
    EXPECT_EQ(run(CustomerExportKind::Csv, false, 1, 5),
              "1,東都市,建設課,\"本町1,2\",,03-1,,100-0001,100,2,切り捨て,1,\"官公庁,市\"\r\n"
              "5,西\"工務店\",,,,,,,90,7,,4,\r\n");
    EXPECT_EQ(run(CustomerExportKind::Csv, true, 2, 4).count("\r\n"), 1);  // the title row alone
}

TEST_F(CustomerExportTest, LeavesTheDataModulesCustomerTableWhereItStood) {
    dbm->TblTis.Open();
    ASSERT_TRUE(dbm->TblTis.FindKey({9}));
    EXPECT_TRUE(run(CustomerExportKind::Tab, false).startsWith("1\t"));
    EXPECT_TRUE(dbm->TblTis.Active());
    EXPECT_EQ(dbm->TblTis.FieldByName("fTeiCD").AsInteger(), 9);
}

}  // namespace
}  // namespace nm::test
