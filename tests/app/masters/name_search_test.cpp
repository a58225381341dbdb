// The item name search: the depth-first order of the whole estimate forward
// and backward, the shown item alone, the first search testing its own
// line, case, and an estimate whose items call themselves or have an empty
// code, which must still be searched to the end.
#include "app/linetools/name_search.h"
#include "app/calc/calc_recalc_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class NameSearchTest : public RecalcFixture {
protected:
    // Item 0: 1 "釘 a", 2 call of 5, 3 "釘 b", 4 call of 7 (called twice)
    // Item 5: 1 "釘 c", 2 call of 7, 3 "釘 d"
    // Item 7: 1 "釘 e", 2 call of 7 itself "釘 f", 3 empty code "釘 g",
    //         4 code 0 "釘 h"
    void SetUp() override {
        RecalcFixture::SetUp();
        addEstimate();
        line(0, 1, "1001", "釘 a");
        line(0, 2, "5", "屋根");
        line(0, 3, "1003", "釘 b");
        line(0, 4, "7", "下地");
        line(5, 1, "1501", "釘 c");
        line(5, 2, "7", "下地");
        line(5, 3, "1503", "釘 d");
        line(7, 1, "1701", "釘 e");
        line(7, 2, "7", "釘 f");
        line(7, 3, "", "釘 g");
        line(7, 4, "0", "釘 h");
    }
    void line(int kouNo, int gyoNo, const char* code, const char* name) {
        addLine(kouNo, gyoNo, {{"fGyoKu", 0}, {"fHinCD", code}, {"fMei", QString::fromUtf8(name)}});
    }
    // Every line found by repeated searches from `from`, the first search
    // testing `from` itself, as "item/line".
    QStringList all(NameSearch s, LinePlace from) {
        QStringList found;
        bool past = false;
        while (auto hit = FindLineByName(dbm->DbIni, kMisNo, s, from, past)) {
            found << QStringLiteral("%1/%2").arg(hit->kouNo).arg(hit->gyoNo);
            from = *hit;
            past = true;
            if (found.size() > 50) break;  // a search that loops fails below
        }
        return found;
    }
};

TEST_F(NameSearchTest, RepeatedSearchesWalkTheTreeDepthFirstInBothDirections) {
    struct Case {
        const char* what;
        SearchScope scope;
        bool forward;
        LinePlace from;
        const char* text;
        QStringList expected;
    };
    const QStringList forwardAll = {"0/1", "5/1", "7/1", "7/2", "7/3", "7/4", "5/3", "0/3"};
    QStringList backwardAll = forwardAll;
    std::reverse(backwardAll.begin(), backwardAll.end());
    const Case cases[] = {
        {"whole estimate forward", SearchScope::WholeEstimate, true, {0, 1}, "釘", forwardAll},
        {"whole estimate backward", SearchScope::WholeEstimate, false, {0, 4}, "釘", backwardAll},
        // Backward from a call line searches the called item before the line.
        {"backward from a call line", SearchScope::WholeEstimate, false, {0, 2}, "釘", {"5/3", "7/4", "7/3", "7/2", "7/1", "5/1", "0/1"}},
        // Forward from inside an item climbs out to the line after the call.
        {"forward from inside", SearchScope::WholeEstimate, true, {7, 3}, "釘", {"7/3", "7/4", "5/3", "0/3"}},
        {"a call line's own name", SearchScope::WholeEstimate, true, {0, 1}, "下地", {"5/2", "0/4"}},
        {"shown item only", SearchScope::ShownItem, true, {5, 1}, "釘", {"5/1", "5/3"}},
        {"shown item backward", SearchScope::ShownItem, false, {5, 3}, "釘", {"5/3", "5/1"}},
        {"empty text", SearchScope::WholeEstimate, true, {0, 1}, "", {}},
        {"no such line", SearchScope::WholeEstimate, true, {0, 9}, "釘", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(all({QString::fromUtf8(c.text), false, c.scope, c.forward}, c.from), c.expected);
    }
}

TEST_F(NameSearchTest, CaseCountsOnlyWhenAskedAndWidthsAlwaysDiffer) {
    struct Case {
        const char* name;
        const char* text;
        bool matchCase;
        bool matches;
    };
    const Case cases[] = {
        {"ABC", "abc", false, true}, {"ABC", "abc", true, false}, {"xAbCx", "aBc", false, true},
        {"ＡＢＣ", "ABC", false, false}, {"ｱｲｳ", "アイウ", false, false}, {"", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.text);
        EXPECT_EQ(NameMatches(QString::fromUtf8(c.name), QString::fromUtf8(c.text), c.matchCase), c.matches);
    }
}

}  // namespace
}  // namespace nm::test
