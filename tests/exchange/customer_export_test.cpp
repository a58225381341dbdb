// The customer master export: the code range, the title row, rounding and
// group names, CSV quoting, and the data module's customer table left where
// it stood.
#include "app/exchange/customer_export.h"
#include "item_text_fixture.h"
#include "platform/cp932.h"

#include "platform/workbook/workbook.h"
#include "platform/workbook/xlsx_writer.h"
#include "support/scratch.h"
#include "support/workbook_reader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Each row gives the start text, the end text, the first and last codes expected and the message
// expected. Both texts empty give the full 0..99999, and an empty start with end "20" gives 0..20.
// A start with an empty end, or a start that is not an integer, is refused with its message, and
// both codes come back 0.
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

// The fixture holds one group (code 1) and three customers. Customer 1 fills every field and
// belongs to group 1. Customer 5 has a name holding double quotes, rate 90, rounding code 7 and
// group 4, which has no group row. Customer 9 has only a name and rounding code 3.
class CustomerExportTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        // The group name holds a comma so the CSV case can show a quoted value in the last column.
        append(dbm->DbTbl, "M8GRP.DB", {{"fCD", 1}, {"fMei", "官公庁,市"}});
        append(dbm->DbTbl, "M8TIS.DB",
               {{"fTeiCD", 1}, {"fTei1", "東都市"}, {"fTei2", "建設課"}, {"fAdd1", "本町1,2"}, {"fTel1", "03-1"},
                {"fYubin", "100-0001"}, {"fTRitsu", 100}, {"fHasu", 2}, {"fCD2", 1}});
        // Neither rounding code 7 nor group 4 has a name, and the expected rows show both name
        // columns empty for this customer.
        append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 5}, {"fTei1", "西\"工務店\""}, {"fTRitsu", 90}, {"fHasu", 7}, {"fCD2", 4}});
        // No fTRitsu is given here, and the expected rows show the rate column empty rather than
        // 0.
        append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 9}, {"fTei1", "北商店"}, {"fHasu", 3}});
    }
    // The export returns CP932 bytes; decoding them lets the expected rows be written as plain
    // strings. The default range 0..99999 takes every customer.
    QString run(CustomerExportKind kind, bool titles, int first = 0, int last = 99999) {
        return cp932::decode(CustomerTextExport(*dbm, kind, titles, first, last));
    }
};

TEST_F(CustomerExportTest, TabTextWithTitlesRoundingAndGroups) {
    // "ｺｰﾄﾞ" heads three columns: the customer, the rounding code and the group code. Rounding
    // code 2 is named 切り捨て and 3 is named 切り上げ. Tab-separated values keep their commas unquoted,
    // and each row ends in CRLF.
    EXPECT_EQ(run(CustomerExportKind::Tab, true),
              "ｺｰﾄﾞ\t提出先上段\t提出先下段\t住所１\t住所２\t電話１\t電話２\t郵便番号\t単価率\tｺｰﾄﾞ\t端数処理\tｺｰﾄﾞ\tグループ\r\n"
              "1\t東都市\t建設課\t本町1,2\t\t03-1\t\t100-0001\t100\t2\t切り捨て\t1\t官公庁,市\r\n"
              "5\t西\"工務店\"\t\t\t\t\t\t\t90\t7\t\t4\t\r\n"
              "9\t北商店\t\t\t\t\t\t\t\t3\t切り上げ\t\t\r\n");
}

TEST_F(CustomerExportTest, CsvQuotesFreeTextHoldingACommaWithinTheRange) {
    // Only values holding a comma are quoted. Customer 5's double quotes pass as they are, neither
    // doubled nor quoted. The range 1..5 takes both end codes and leaves out customer 9.
    EXPECT_EQ(run(CustomerExportKind::Csv, false, 1, 5),
              "1,東都市,建設課,\"本町1,2\",,03-1,,100-0001,100,2,切り捨て,1,\"官公庁,市\"\r\n"
              "5,西\"工務店\",,,,,,,90,7,,4,\r\n");
    // No customer code lies in 2..4, so with titles on the output is the title row alone and its
    // single CRLF.
    EXPECT_EQ(run(CustomerExportKind::Csv, true, 2, 4).count("\r\n"), 1);  // the title row alone
}

// The workbook read back: codes, rate and rounding code numbers, telephone
// numbers and postal codes texts; the title row alone for an empty range.
TEST_F(CustomerExportTest, WorkbookKeepsTextsAndNumbersApart) {
    // Customer 12 has values that look like numbers: a name with leading zeros, a hyphenated
    // telephone and a postal code. The cells below expect all three as strings.
    append(dbm->DbTbl, "M8TIS.DB", {{"fTeiCD", 12}, {"fTei1", "0012"}, {"fTel1", "03-1234-5678"},
                                    {"fYubin", "1000001"}, {"fTRitsu", 85}});
    // The full range gives the title row plus customers 1, 5, 9 and 12 in code order, so 5 rows;
    // 2..4 gives the title row only.
    const struct {
        int first, last;
        int rows;  // with the title row
    } ranges[] = {{0, 99999, 5}, {2, 4, 1}};
    for (const auto& r : ranges) {
        xlsx::Workbook book;
        CustomerWorkbook(book, *dbm, true, r.first, r.last);
        ScratchDir dir;
        xlsx::WriteWorkbook(book, dir.file("tis.xlsx"));
        const QJsonObject read = ReadWorkbook(dir.file("tis.xlsx"));
        ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
        const QJsonObject cells = read["sheets"].toArray()[0].toObject()["cells"].toObject();
        int lastRow = 0;
        // Every address here is one column letter followed by the row, so mid(1) is the row
        // number; "M5", for example, gives 5. The largest one is the last row written.
        for (const QString& address : cells.keys()) lastRow = std::max(lastRow, address.mid(1).toInt());
        EXPECT_EQ(lastRow, r.rows);
        EXPECT_EQ(cells["B1"].toObject()["value"].toString(), "提出先上段");
        EXPECT_EQ(cells["M1"].toObject()["value"].toString(), "グループ");
        if (r.rows == 1) continue;
        const struct {
            const char* address;
            const char* type;
            const char* text;  // for "s"
            double number;     // for "n"
        } cells_[] = {
            {"A2", "n", "", 1},       {"B2", "s", "東都市", 0}, {"H2", "s", "100-0001", 0},
            {"I2", "n", "", 100},     {"J2", "n", "", 2},       {"K2", "s", "切り捨て", 0},
            {"L2", "n", "", 1},       {"M2", "s", "官公庁,市", 0}, {"A5", "n", "", 12},
            {"B5", "s", "0012", 0},   {"F5", "s", "03-1234-5678", 0}, {"H5", "s", "1000001", 0},
            {"I5", "n", "", 85},
        };
        // Cells of type "s" are compared as text and the others as numbers; row 2 is customer 1
        // and row 5 is customer 12.
        for (const auto& c : cells_) {
            const QJsonObject cell = cells[c.address].toObject();
            EXPECT_EQ(cell["type"].toString(), c.type) << c.address;
            if (*c.type == 's')
                EXPECT_EQ(cell["value"].toString(), QString::fromUtf8(c.text)) << c.address;
            else
                EXPECT_EQ(cell["value"].toDouble(), c.number) << c.address;
        }
    }
}

// The customer table is opened and placed on code 9 before the export, which writes code 1 first.
// Afterwards the table must still be open and still on code 9.
TEST_F(CustomerExportTest, LeavesTheDataModulesCustomerTableWhereItStood) {
    dbm->TblTis.Open();
    ASSERT_TRUE(dbm->TblTis.FindKey({9}));
    EXPECT_TRUE(run(CustomerExportKind::Tab, false).startsWith("1\t"));
    EXPECT_TRUE(dbm->TblTis.Active());
    EXPECT_EQ(dbm->TblTis.FieldByName("fTeiCD").AsInteger(), 9);
}

}  // namespace
}  // namespace nm::test
