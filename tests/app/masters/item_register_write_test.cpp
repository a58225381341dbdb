// Writing a detail line into the item master by hand: the registration
// (estimate prices, the line's own labour rate, the picture) and the master
// update of the line properties (master prices, the rest of the item kept).
#include "app/sets/item_master_write.h"

#include "app/calc/calc_master_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Holds one detail line appended to M9MEISAI.DB and never posted. Its estimate prices, master
// prices and rates all differ, so each check shows which source a value came from.
class ItemRegisterWriteTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        line = std::make_unique<db::Table>(dbm->DbIni, "M9MEISAI.DB");
        line->Open();
        line->Append();
        const Values values = {
            {"fMisNo", kMisNo}, {"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "4001"},
            {"fMei", QStringLiteral("鋼管")}, {"fTani", QStringLiteral("本")}, {"fMTan", "1500"},
            {"fMGen", "1200"}, {"fMasTan", 1400.0}, {"fMasGen", 1100.0}, {"fTeiTan", 2000.0},
            {"fMKake1", 1.0}, {"fMKake2", 2.0}, {"fMKake3", 3.0}, {"fMKake4", 4.0}, {"fMKake5", 5.0},
            {"fKake1", 3}, {"fKake", 0.5}, {"fHinsyu", 12}, {"fHinban", "SGP-25"},
            {"fURL", "https://example.com/p"}, {"fImage", QByteArray("JPEGDATA")}, {"fHinSu", 4.0},
            {"fRitsu1", 5}, {"fExpCD1", "X1"}, {"fTiiki", QStringLiteral("関東")}};
        for (const auto& [name, value] : values) line->FieldByName(name).SetValue(value);
    }
    void TearDown() override {
        // The line is released before the base teardown.
        line.reset();
        CalcMasterFixture::TearDown();
    }
    // A missing item fails at the lookup rather than only on the value.
    QVariant item(int code, const QString& field) {
        db::Table hin(dbm->DbHin, "M9HINMEI.DB");
        hin.Open();
        EXPECT_TRUE(hin.FindKey({code}));
        return hin.FieldByName(field).Value();
    }
    std::unique_ptr<db::Table> line;
};

// 4005 exists as a set item with a colour and a quantity of 8. Registration takes the estimate
// prices 1500 and 1200, the 2000 of fTeiTan and the master rates 1 to 5. It then puts the line's
// own rate, 0.5, into the slot that fKake1 names, which is 3. The flag and fHinSu1 stay, the
// colour becomes null, fRi2 becomes 0 and TblHin is left inactive.
TEST_F(ItemRegisterWriteTest, RegistrationTakesEstimatePricesAndTheLinesRate) {
    append(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 4005}, {"fSetFlg", "1"}, {"fColor", 9}, {"fHinSu1", 8.0}});
    RegisterLineAsItem(*dbm, *line, 4005);
    EXPECT_EQ(item(4005, "fMei").toString(), QStringLiteral("鋼管"));
    EXPECT_DOUBLE_EQ(item(4005, "fTanka").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(item(4005, "fGenka").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(item(4005, "fTeika").toDouble(), 2000);
    const double rates[] = {1, 2, 0.5, 4, 5};
    for (int n = 1; n <= 5; ++n) EXPECT_DOUBLE_EQ(item(4005, QStringLiteral("fKake%1").arg(n)).toDouble(), rates[n - 1]);
    EXPECT_EQ(item(4005, "fImage").toByteArray(), QByteArray("JPEGDATA"));
    EXPECT_EQ(item(4005, "fHinban").toString(), QStringLiteral("SGP-25"));
    EXPECT_EQ(item(4005, "fSetFlg").toString(), QStringLiteral("1"));  // not a listed field
    EXPECT_DOUBLE_EQ(item(4005, "fHinSu1").toDouble(), 8);
    EXPECT_TRUE(item(4005, "fColor").isNull());
    EXPECT_EQ(item(4005, "fRi2"), QVariant(0));
    EXPECT_FALSE(dbm->TblHin.Active());
}

// The update takes the master prices 1400 and 1100, puts the line's quantity of 4 into fHinSu1 and
// takes fKake3 from fMKake3. The picture and flag stay, and the line is left in Insert. A code
// with no item, 4002, is added with the line's name.
TEST_F(ItemRegisterWriteTest, MasterUpdateTakesMasterPricesAndKeepsTheRest) {
    append(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 4001}, {"fSetFlg", "2"}, {"fImage", QByteArray("OLD")}});
    HinMasUpdate(*dbm, *line);
    EXPECT_DOUBLE_EQ(item(4001, "fTanka").toDouble(), 1400);
    EXPECT_DOUBLE_EQ(item(4001, "fGenka").toDouble(), 1100);
    EXPECT_DOUBLE_EQ(item(4001, "fHinSu1").toDouble(), 4);
    EXPECT_DOUBLE_EQ(item(4001, "fKake3").toDouble(), 3);  // the master rate, not the line's
    EXPECT_EQ(item(4001, "fImage").toByteArray(), QByteArray("OLD"));
    EXPECT_EQ(item(4001, "fSetFlg").toString(), QStringLiteral("2"));
    EXPECT_EQ(line->State(), db::DataSetState::Insert);  // the line is neither posted nor cancelled

    line->FieldByName("fHinCD").SetAsString("4002");
    HinMasUpdate(*dbm, *line);
    EXPECT_EQ(item(4002, "fMei").toString(), QStringLiteral("鋼管"));
}

// A code's class is its thousands part, so 4999 finds class 4 and 5001 finds none.
TEST_F(ItemRegisterWriteTest, ClassAndItemLookups) {
    append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 4}});
    append(dbm->DbHin, "M9HINMEI.DB", {{"fCD", 4001}});
    EXPECT_TRUE(ItemClassExists(*dbm, 4999));
    EXPECT_FALSE(ItemClassExists(*dbm, 5001));
    EXPECT_TRUE(ItemExists(*dbm, 4001));
    EXPECT_FALSE(ItemExists(*dbm, 4002));
}

}  // namespace
}  // namespace nm::test
