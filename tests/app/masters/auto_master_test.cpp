// The automatic master: which posted lines reach the item master and what
// they write; the default code of a code-less line; the picture copy.
#include "app/sets/auto_master.h"

#include "app/calc/calc_master_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class AutoMasterTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        setSettings({{"fHikCD", 1}, {"fAColor", 255}, {"fAHinCD", 0}, {"fAHsyCD", 0}});
        // The posted line lives in the settings database's line table; it stays open for the whole
        // test.
        line = std::make_unique<db::Table>(dbm->DbIni, "M9MEISAI.DB");
        line->Open();
    }
    void TearDown() override {
        // The line table is released before the base fixture tears down its databases.
        line.reset();
        CalcMasterFixture::TearDown();
    }

    void addItem(const Values& values) { append(dbm->DbHin, "M9HINMEI.DB", values); }

    // A line being posted: code, folder code 1, the given values.
    void editLine(const QString& code, const Values& values) {
        line->Append();
        for (const auto& [name, value] : Values{{"fMisNo", kMisNo}, {"fKouNo", 1}, {"fGyoNo", 1},
                                                {"fHinCD", code}, {"fHikCD", 1}, {"fGyoKu", 0},
                                                {"fMSu", "2"}, {"fTani", "本"}})
            line->FieldByName(name).SetValue(value);
        for (const auto& [name, value] : values) line->FieldByName(name).SetValue(value);
    }

    QVariant item(int code, const QString& field) {
        db::Table hin(dbm->DbHin, "M9HINMEI.DB");
        hin.Open();
        // A missing code returns "<missing>", so string comparisons can show that no item was
        // created.
        if (!hin.FindKey({code})) return QStringLiteral("<missing>");
        return hin.FieldByName(field).Value();
    }

    std::unique_ptr<db::Table> line;
};

TEST_F(AutoMasterTest, NewCodeCreatesTheItem) {
    editLine("12345", {{"fMei", QStringLiteral("新規配管")}, {"fTani", QStringLiteral("ｍ")},
                       {"fKake1", 3}, {"fKake", 0.25}, {"fMTan", "1200"}, {"fMGen", "900"},
                       {"fTeiTan", 1500.0}});
    // Customer rate 100 is the only rate at which prices reach the master (see the next test).
    AutoMasterMod(*dbm, *line, 100);
    EXPECT_EQ(item(12345, "fMei").toString(), QStringLiteral("新規配管"));
    EXPECT_EQ(item(12345, "fTani").toString(), QStringLiteral("ｍ"));
    // The line's "fKake" is stored in the item's "fKake3". The line's "fKake1" of 3 does not reach
    // "fKake1", which stays 0.
    EXPECT_DOUBLE_EQ(item(12345, "fKake3").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(item(12345, "fKake1").toDouble(), 0);
    EXPECT_DOUBLE_EQ(item(12345, "fTanka").toDouble(), 1200);
    EXPECT_DOUBLE_EQ(item(12345, "fGenka").toDouble(), 900);
    EXPECT_DOUBLE_EQ(item(12345, "fTeika").toDouble(), 1500);
    EXPECT_EQ(item(12345, "fColor").toInt(), 255);
    // An empty numeric field is stored as the double 0.0, not as null.
    EXPECT_EQ(item(12345, "fHokyu"), QVariant(0.0));  // empty numbers become 0
    // The same value is also written back into the line.
    EXPECT_DOUBLE_EQ(line->FieldByName("fMKake3").AsFloat(), 0.25);
}

// Whether the unit price and cost reach the master: only at customer rate
// 100, never from a price-as-text line or a single lump ("式" x 1).
TEST_F(AutoMasterTest, PricesOnlyAtFullRateAndForOrdinaryLines) {
    // In "one lump", the unit " 式" has a leading space and still counts as a lump at quantity 1.
    // "two lumps" shows that only quantity 1 blocks the prices.
    const struct {
        const char* what;
        int rate, kind;
        const char* mSu;
        const char* unit;
        bool written;
    } cases[] = {
        {"rate 100", 100, 0, "2", "本", true},
        {"rate 90", 90, 0, "2", "本", false},
        {"price-as-text", 100, 7, "2", "本", false},
        {"one lump", 100, 0, "1", " 式", false},
        {"two lumps", 100, 0, "2", "式", true},
    };
    // Each case gets its own item code, so no case sees another's writes.
    int code = 5000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++code;
        addItem({{"fCD", code}, {"fMei", QStringLiteral("旧")}, {"fTanka", 100.0}, {"fGenka", 80.0}});
        editLine(QString::number(code), {{"fMei", QStringLiteral("新")}, {"fGyoKu", c.kind}, {"fMSu", c.mSu},
                                         {"fTani", QString::fromUtf8(c.unit)}, {"fMTan", "150"}, {"fMGen", "120"}});
        AutoMasterMod(*dbm, *line, c.rate);
        line->Cancel();
        // The name is written in every case; only the prices depend on the rule.
        EXPECT_EQ(item(code, "fMei").toString(), QStringLiteral("新"));
        EXPECT_DOUBLE_EQ(item(code, "fTanka").toDouble(), c.written ? 150 : 100);
        EXPECT_DOUBLE_EQ(item(code, "fGenka").toDouble(), c.written ? 120 : 80);
    }
}

// The ditto unit is never written: an existing item keeps "本", and a new item gets an empty unit.
TEST_F(AutoMasterTest, DittoUnitNeverReachesTheMaster) {
    addItem({{"fCD", 5001}, {"fTani", QStringLiteral("本")}});
    editLine("5001", {{"fTani", QStringLiteral("〃")}});
    AutoMasterMod(*dbm, *line, 100);
    EXPECT_EQ(item(5001, "fTani").toString(), QStringLiteral("本"));
    line->Cancel();
    editLine("5002", {{"fTani", QStringLiteral("〃")}, {"fMei", QStringLiteral("新規")}});
    AutoMasterMod(*dbm, *line, 100);
    EXPECT_TRUE(item(5002, "fTani").toString().isEmpty());
}

// Lines the automatic master leaves alone, and a line that changes nothing
// (the item is not stamped with the colour).
TEST_F(AutoMasterTest, LinesThatDoNotWrite) {
    // The item already equals the line in name, prices and unit. Nothing changes, so colour 7 is
    // not replaced by the settings' 255.
    addItem({{"fCD", 5001}, {"fMei", QStringLiteral("同じ")}, {"fTani", QStringLiteral("本")},
             {"fTanka", 150.0}, {"fGenka", 120.0}, {"fColor", 7}});
    editLine("5001", {{"fMei", QStringLiteral("同じ")}, {"fMTan", "150"}, {"fMGen", "120"}});
    AutoMasterMod(*dbm, *line, 100);
    EXPECT_EQ(item(5001, "fColor").toInt(), 7);
    line->Cancel();

    const struct {
        const char* code;
        int hikCD;
    } untouched[] = {{"999", 1}, {"90000", 1}, {"", 1}, {"6001", 2}};
    for (const auto& c : untouched) {
        SCOPED_TRACE(c.code);
        editLine(QString::fromLatin1(c.code), {{"fHikCD", c.hikCD}, {"fMei", QStringLiteral("x")}});
        AutoMasterMod(*dbm, *line, 100);
        line->Cancel();
    }
    EXPECT_EQ(item(6001, "fMei").toString(), QStringLiteral("<missing>"));
    EXPECT_EQ(item(90000, "fMei").toString(), QStringLiteral("<missing>"));
}

// Only the picture's byte size is compared. "old!" (4 bytes) is replaced by "new picture" (11
// bytes), while "NEW PICTURE" (also 11) is not copied.
TEST_F(AutoMasterTest, PictureCopiedWhenItsSizeDiffers) {
    addItem({{"fCD", 5001}, {"fImage", QByteArray("old!")}});
    editLine("5001", {{"fImage", QByteArray("new picture")}});
    AutoMasterMod(*dbm, *line, 100);
    EXPECT_EQ(item(5001, "fImage").toByteArray(), QByteArray("new picture"));
    line->Cancel();
    // Same size: left as it is.
    editLine("5001", {{"fImage", QByteArray("NEW PICTURE")}});
    AutoMasterMod(*dbm, *line, 100);
    EXPECT_EQ(item(5001, "fImage").toByteArray(), QByteArray("new picture"));
}

TEST_F(AutoMasterTest, DefaultCodeForCodelessLine) {
    // Class 7 with kind 320. Per the case comments, default code 7001 takes its kind from class 7
    // unless the settings give a kind, and 8001 finds no class 8.
    append(dbm->DbHin, "M9HIMST.DB", {{"fCD", 7}, {"fHinsyu", 320}});
    const struct {
        int aHinCD, aHsyCD;
        const char* before;
        const char* code;
        int kind;
    } cases[] = {
        {7001, 0, "", "7001", 320},   // kind of the class
        {7001, 55, "", "7001", 55},   // the settings' kind
        {0, 0, "", "", 0},            // no default code
        {7001, 0, "3002", "3002", 0}, // a line with a code keeps it
        {8001, 0, "", "8001", 0},     // class 8 missing: kind unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aHinCD);
        setSettings({{"fAHinCD", c.aHinCD}, {"fAHsyCD", c.aHsyCD}});
        editLine(QString::fromLatin1(c.before), {{"fHinsyu", 0}});
        int validated = 0;
        // The hook counts validations: SetAutoHinCD must set the code without firing it, and the
        // handler must still be in place afterwards.
        line->FieldByName("fHinCD").OnValidate = [&validated](db::Field&) { ++validated; };
        SetAutoHinCD(*dbm, *line);
        EXPECT_EQ(line->FieldByName("fHinCD").AsString(), QString::fromLatin1(c.code));
        EXPECT_EQ(line->FieldByName("fHinsyu").AsInteger(), c.kind);
        EXPECT_EQ(validated, 0);
        EXPECT_TRUE(line->FieldByName("fHinCD").OnValidate);
        // Cleared because the handler refers to a local that goes out of scope at the end of each
        // pass.
        line->FieldByName("fHinCD").OnValidate = nullptr;
        line->Cancel();
    }
}

}  // namespace
}  // namespace nm::test
