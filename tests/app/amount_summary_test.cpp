// The estimate's totals as the amount summary lists them and the invoice
// details compute them: the rows under each tax handling, an amount of 0,
// the labour rows, the captions of the optional classes, the invoice rows;
// sales and tax of an invoice and its running account.
#include "app/amounts/amount_summary.h"

#include <gtest/gtest.h>

#include <map>

namespace nm {
namespace {

// The rate is given in percent and zHasu is the tax rounding, 1 half up, 2 truncated, 3 rounded
// up, as the cases use them.
EstimateAmounts amounts(int zSyori, double kin, double rate, int zHasu) {
    EstimateAmounts a;
    a.zSyori = zSyori;
    a.kin = kin;
    a.zRitsu = rate;
    a.zHasu = zHasu;
    return a;
}

TEST(AmountSummary, RowsByTaxHandling) {
    struct Case {
        const char* name;
        EstimateAmounts a;
        std::map<int, QString> rows;  // row -> value text
    };
    EstimateAmounts computed = amounts(1, 10000, 10, 2);
    computed.genka = 6000;
    EstimateAmounts typed = amounts(2, 11000, 10, 1);
    typed.zei = 1000;
    typed.genka = 5000;
    EstimateAmounts inclusive = amounts(3, 100000, 10, 1);
    inclusive.souKin = 110000;
    EstimateAmounts roundedOut = amounts(3, 926, 8, 1);
    roundedOut.souKin = 1000;
    EstimateAmounts nothing = amounts(1, 0, 10, 1);
    nothing.genka = 300;
    EstimateAmounts unknown = amounts(0, 5000, 10, 1);
    unknown.genka = 1000;
    EstimateAmounts fraction = amounts(1, 7000, 10, 1);
    fraction.genka = 5358;
    const Case cases[] = {
        {"computed tax", computed, {{0, "10,000"}, {3, "4,000"}, {4, "40%"}, {13, "1,000"}, {14, "11,000"}}},
        {"typed tax lines", typed, {{0, "10,000"}, {3, "5,000"}, {4, "50%"}, {13, "1,000"}, {14, "11,000"}}},
        {"prices include tax", inclusive, {{0, "100,000"}, {13, "10,000"}, {14, "110,000"}}},
        {"tax taken out, half up", roundedOut, {{13, "74"}, {14, "1,000"}}},
        {"amount 0", nothing, {{0, "0"}, {3, "-300"}, {4, ""}, {13, "0"}, {14, "0"}}},
        // No tax handling: no amount to divide by, no tax, no total.
        {"unknown handling", unknown, {{0, "0"}, {3, "-1,000"}, {4, ""}, {13, ""}, {14, ""}}},
        {"rate with decimals", fraction, {{4, "23.457%"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SummaryRow> rows = AmountSummaryRows(c.a, {}, 1);
        // Without an invoice there are always 19 rows.
        ASSERT_EQ(rows.size(), 19u);
        for (const auto& [row, text] : c.rows) EXPECT_EQ(rows[static_cast<size_t>(row)].value, text) << "row " << row;
    }
}

TEST(AmountSummary, ClassesLabourAndCaptions) {
    EstimateAmounts a = amounts(1, 0, 10, 1);
    a.zai = 1200;
    a.rKin = 3400;
    a.kKin = 560;
    a.ta = {7, 11, 22, 33, 44};
    a.buKin = 1.23456;
    a.buKin2 = 2.5;
    a.roumu1 = 15000;
    // Truncation by the window's amount rounding: 1.23456 x 15000 = 18518.4.
    const std::vector<SummaryRow> rows = AmountSummaryRows(a, {"運搬費", "", "諸経費", ""}, 2);
    const std::vector<std::pair<QString, QString>> expected = {
        {"見積金額", "0"}, {"見積原価", "0"}, {"定価金額", "0"}, {"粗利益", "0"}, {"利益率", ""},
        {"材料費", "1,200"}, {"労務費", "3,400"}, {"経費", "560"},
        {"運搬費", "11"}, {"", "22"}, {"諸経費", "33"}, {"", "44"}, {"その他", "7"},
        {"消費税", "0"}, {"税込金額", "0"},
        {"歩掛合計", "1.2346"}, {"(複合含む）", "2.5"}, {"労務費", "18,518"}, {"(複合含む）", "37,500"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].caption, expected[i].first) << "row " << i;
        EXPECT_EQ(rows[i].value, expected[i].second) << "row " << i;
    }
}

TEST(AmountSummary, InvoiceRowsCarryTheAccount) {
    EstimateAmounts a = amounts(1, 10000, 10, 2);
    a.invoice = true;
    a.zenSei = 50000;
    a.nyukin = 30000;
    const std::vector<SummaryRow> rows = AmountSummaryRows(a, {}, 1);
    // An invoice adds four rows at 19 to 22.
    ASSERT_EQ(rows.size(), 23u);
    const std::vector<std::pair<QString, QString>> expected = {
        {"前月請求額", "50,000"}, {"当月入金額", "30,000"}, {"前月繰越額", "20,000"}, {"当月請求額", "31,000"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows[19 + i].caption, expected[i].first);
        EXPECT_EQ(rows[19 + i].value, expected[i].second);
    }
    // Without a known tax handling the billed amount holds no current sales.
    a.zSyori = 0;
    EXPECT_EQ(AmountSummaryRows(a, {}, 1)[22].value, "20,000");
}

TEST(InvoiceAccount, SalesTaxAndBalance) {
    struct Case {
        const char* name;
        EstimateAmounts a;
        double sales, tax;
    };
    EstimateAmounts inclusive = amounts(3, 0, 10, 1);
    inclusive.souKin = 11000;
    EstimateAmounts halfUp = amounts(3, 0, 8, 1);
    halfUp.souKin = 1000;
    EstimateAmounts typed = amounts(2, 11000, 10, 1);
    typed.zei = 1000;
    const Case cases[] = {
        {"computed, truncated", amounts(1, 10000, 10, 2), 10000, 1000},
        {"computed, rounded up", amounts(1, 10001, 10, 3), 10001, 1001},
        {"typed tax lines", typed, 10000, 1000},
        {"prices include tax", inclusive, 10000, 1000},
        {"net rounded half up", halfUp, 926, 74},
        {"unknown handling", amounts(5, 10000, 10, 1), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SalesAndTax st = InvoiceSalesAndTax(c.a);
        EXPECT_DOUBLE_EQ(st.sales, c.sales);
        EXPECT_DOUBLE_EQ(st.tax, c.tax);
    }
    // Arguments: previous bill, payments received, then the current sales and tax.
    const InvoiceAccount account = SeikyuKeisan(50000, 30000, {10000, 1000});
    EXPECT_DOUBLE_EQ(account.billed, 31000);
    EXPECT_DOUBLE_EQ(account.carried, 20000);
}

}  // namespace
}  // namespace nm
