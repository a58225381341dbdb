// The expense category split of a detail line by item kind and by the code
// ranges of the settings, tested in their fixed order.
#include "app/calc/lines/expense_split.h"

#include "app/calc/calc_master_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

const QStringList kBreakdown = {"fZai",   "fZGen",  "fRoumu", "fRGen",  "fKeihi", "fKGen",
                                "fEKei",  "fEGen",  "fEKei1", "fEGen1", "fEKei2", "fEGen2",
                                "fEKei3", "fEGen3", "fEKei4", "fEGen4"};

class ExpenseSplitTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        // Range n covers the codes n*100 .. n*100+99, but range 9 covers
        // 350-999 and range 13 950-999: range 3 and 9 overlap on 350-399,
        // range 13 and 9 on 950-999.
        Values ranges;
        for (int n = 1; n <= 14; ++n) {
            ranges.push_back({"fBunS" + QString::number(n), n * 100});
            ranges.push_back({"fBunE" + QString::number(n), n * 100 + 99});
        }
        ranges.push_back({"fBunS9", 350});
        ranges.push_back({"fBunE9", 999});
        ranges.push_back({"fBunS13", 950});
        ranges.push_back({"fBunE13", 999});
        setSettings(ranges);
    }

    // Splits a line with amount 5000 and cost 4000 whose breakdown holds 7
    // everywhere; returns the fields that are not 0, as "field=value".
    QStringList split(const QVariant& kind, const QVariant& code) {
        deleteLine(1, 1);
        Values v = {{"fHinsyu", kind}, {"fHinCD", code}, {"fKin", "5000"}, {"fGen", 4000.0}};
        for (const QString& f : kBreakdown) v.push_back({f, 7.0});
        addLine(1, 1, v);
        auto line = openLine(1, 1);
        line->Edit();
        KeihiSetMod(*dbm, *line);
        line->Post();
        QStringList set;
        for (const QString& f : kBreakdown) {
            const double value = lineNumber(1, 1, f);
            if (value != 0) set << f + "=" + QString::number(value);
        }
        return set;
    }
};

TEST_F(ExpenseSplitTest, Categories) {
    const QStringList untouched = [] {
        QStringList all;
        for (const QString& f : kBreakdown) all << f + "=7";
        return all;
    }();
    const struct {
        const char* name;
        QVariant kind;
        QVariant code;
        QStringList set;
    } cases[] = {
        {"material", 100, "1001", {"fZai=5000", "fZGen=4000"}},
        {"last material kind", 9899, "150", {"fZai=5000", "fZGen=4000"}},
        {"labour range 1", 9900, "150", {"fRoumu=5000", "fRGen=4000"}},
        {"labour range 2", 9900, "250", {"fRoumu=5000", "fRGen=4000"}},
        {"range 3 before range 9", 9900, "360", {"fKeihi=5000", "fKGen=4000"}},
        {"overheads range 4", 9950, "499", {"fKeihi=5000", "fKGen=4000"}},
        {"category 1", 9900, "500", {"fEKei1=5000", "fEGen1=4000"}},
        {"category 2", 9900, "850", {"fEKei2=5000", "fEGen2=4000"}},
        {"category 3", 9900, "1150", {"fEKei3=5000", "fEGen3=4000"}},
        {"range 13 before range 9", 9900, "960", {"fEKei4=5000", "fEGen4=4000"}},
        {"category 4 range 14", 9900, "1450", {"fEKei4=5000", "fEGen4=4000"}},
        {"other range 9", 9900, "920", {"fEKei=5000", "fEGen=4000"}},
        {"other range 10", 9900, "1050", {"fEKei=5000", "fEGen=4000"}},
        {"expense in no range", 9900, "5000", {}},
        {"no item kind", 0, "1001", {}},
        {"empty item kind", QVariant(), "1001", {}},
        {"no code", 100, QVariant(), untouched},
        {"empty code", 9900, "", untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split(c.kind, c.code), c.set);
    }
}

// A range with an empty bound selects nothing.
TEST_F(ExpenseSplitTest, RangeWithEmptyBoundIsUnused) {
    setSettings({{"fBunS1", QVariant()}, {"fBunE2", QVariant()}});
    EXPECT_EQ(split(9900, "150"), QStringList());
    EXPECT_EQ(split(9900, "250"), QStringList());
    EXPECT_EQ(split(9900, "350"), QStringList({"fKeihi=5000", "fKGen=4000"}));
}

}  // namespace
}  // namespace nm::test
