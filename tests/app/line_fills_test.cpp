// The range inputs and the name replacement on a three-level estimate: which
// lines each fill writes (kinds, call lines, the range, the called items),
// that an item calling itself ends the descent, and the replacement with and
// without case, cut to the width of the name field.
#include "app/linetools/line_fills.h"
#include "app/calc/calc_recalc_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class LineFillsTest : public RecalcFixture {
protected:
    // Item 0: 1 kind 0, 2 call of item 5, 3 subtotal, 4 price as text,
    //         5 remark, 6 heading, 7 kind 0 with an empty code, 8 tax,
    //         9 kind 2
    // Item 5: 1 kind 1, 2 call of item 7 (destination 9)
    // Item 7: 1 kind 7, 2 a call of item 7 itself
    // Item 8: 1 kind 0, called by no line in the range
    void SetUp() override {
        RecalcFixture::SetUp();
        addEstimate();
        addItem(0, 0);
        addItem(5, 0);
        addItem(7, 5);
        addItem(8, 0);
        addLines();
    }
    void addLines() {
        line(0, 1, 0, "1001", "ABCabc");
        line(0, 2, 0, "5", "屋根工事");
        line(0, 3, 5, "91001", "小計abc");
        line(0, 4, 7, "1004", "単価文字");
        line(0, 5, 6, "91003", "備考abc");
        line(0, 6, 8, "1006", "見出しabc");
        line(0, 7, 0, "", "コードなし");
        line(0, 8, 4, "91002", "消費税");
        line(0, 9, 2, "1009", "ｱｲｳ");
        line(5, 1, 1, "1501", "瓦");
        line(5, 2, 0, "7", "下地", {{"fHatCD", 9}});
        line(7, 1, 7, "1701", "釘");
        line(7, 2, 0, "7", "下地の下地");
        line(8, 1, 0, "1801", "外構");
    }
    // The lines as SetUp wrote them, for the next case of a table.
    void resetLines() {
        db::Table t(dbm->DbIni, kLineFile);
        t.Open();
        t.EmptyTable();
        addLines();
    }
    void line(int kouNo, int gyoNo, int kind, const char* code, const char* name, Values more = {}) {
        more.insert(more.end(), {{"fGyoKu", kind}, {"fHinCD", code}, {"fMei", QString::fromUtf8(name)}});
        addLine(kouNo, gyoNo, more);
    }
    LineRange range(int kouNo, int first, int last) { return {dbm->DbIni, kMisNo, kouNo, first, last}; }
    QVariant field(int kouNo, int gyoNo, const char* name) {
        return rowValue(kLineFile, {kMisNo, kouNo, gyoNo}, QString::fromLatin1(name));
    }
    // The places whose order destination is set, as "item/line".
    QStringList withDestination() {
        QStringList places;
        db::Table t(dbm->DbIni, kLineFile);
        t.Open();
        for (; !t.Eof(); t.Next())
            if (!t.FieldByName("fHatCD").IsNull())
                places << QStringLiteral("%1/%2=%3")
                              .arg(t.FieldByName("fKouNo").AsInteger())
                              .arg(t.FieldByName("fGyoNo").AsInteger())
                              .arg(t.FieldByName("fHatCD").AsInteger());
        return places;
    }
};

TEST_F(LineFillsTest, OrderDestinationGoesToItemLinesOnlyAndIntoCalledItemsWhenAsked) {
    struct Case {
        const char* what;
        int first, last;
        bool intoCalled;
        QStringList expected;
    };
    const Case cases[] = {
        {"whole item, without called items", 1, 999, false, {"0/1=3", "0/4=3", "0/7=3", "0/9=3", "5/2=9"}},
        // Item 5 and item 7 below it are filled; the call lines keep their
        // destination, and item 7 calling itself ends the descent.
        {"whole item, into called items", 1, 999, true,
         {"0/1=3", "0/4=3", "0/7=3", "0/9=3", "5/1=3", "5/2=9", "7/1=3"}},
        {"a range without the call line", 3, 4, true, {"0/4=3", "5/2=9"}},
        {"first above last", 4, 3, true, {"5/2=9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetLines();
        FillOrderDestination(range(0, c.first, c.last), 3, c.intoCalled);
        EXPECT_EQ(withDestination(), c.expected);
    }
}

TEST_F(LineFillsTest, ClearingTheDestinationEmptiesItAndCountsTheLinesChanged) {
    EXPECT_EQ(FillOrderDestination(range(5, 1, 999), std::nullopt, false), 0);
    EXPECT_EQ(FillOrderDestination(range(5, 1, 999), 4, false), 1);
    EXPECT_EQ(FillOrderDestination(range(5, 1, 999), std::nullopt, false), 1);
    EXPECT_EQ(withDestination(), QStringList{"5/2=9"});
}

TEST_F(LineFillsTest, PriceTextsGoToPriceAsTextLinesOfTheRangeOnly) {
    EXPECT_EQ(FillPriceTexts(range(0, 1, 3), "別途", "別途"), 0);
    EXPECT_EQ(FillPriceTexts(range(0, 1, 999), "一式", "ｻｰﾋﾞｽ"), 1);
    EXPECT_EQ(field(0, 4, "fTanStr").toString(), "一式");
    EXPECT_EQ(field(0, 4, "fKinStr").toString(), "ｻｰﾋﾞｽ");
    EXPECT_TRUE(field(0, 1, "fTanStr").isNull());
    EXPECT_TRUE(field(7, 1, "fTanStr").isNull());  // called items are not filled
}

TEST_F(LineFillsTest, ReplacementTakesEveryKindOfLineWithOrWithoutCase) {
    struct Case {
        bool matchCase;
        int changed;
        const char* first;
    };
    const Case cases[] = {{false, 4, "XX"}, {true, 4, "ABCX"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchCase);
        resetLines();
        const NameReplacement r = ReplaceNames(range(0, 1, 999), "abc", "X", c.matchCase);
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(r.cut, 0);
        EXPECT_EQ(field(0, 1, "fMei").toString(), QString::fromUtf8(c.first));
        EXPECT_EQ(field(0, 3, "fMei").toString(), "小計X");
        EXPECT_EQ(field(0, 5, "fMei").toString(), "備考X");
        EXPECT_EQ(field(0, 6, "fMei").toString(), "見出しX");
    }
}

TEST_F(LineFillsTest, ReplacementOfNothingFoundOrOutsideTheRangeChangesNothing) {
    EXPECT_EQ(ReplaceNames(range(0, 1, 999), "存在しない", "X", false).changed, 0);
    EXPECT_EQ(ReplaceNames(range(0, 2, 2), "abc", "X", false).changed, 0);
    EXPECT_EQ(ReplaceNames(range(0, 1, 999), "", "X", false).changed, 0);
    EXPECT_EQ(field(0, 1, "fMei").toString(), "ABCabc");
}

TEST_F(LineFillsTest, ANameThatGrowsPastItsFieldIsCutWithoutSplittingACharacter) {
    // 80 bytes: "瓦" (2 bytes) becomes 41 double-byte characters (82 bytes)
    // and is cut to 40 of them; "ｱｲｳ" stays within the width.
    const QString long41 = QString(41, QChar(0x74E6));
    // The preview tells the same and writes nothing.
    const NameReplacement preview = PreviewNameReplacement(range(5, 1, 1), "瓦", long41, true);
    EXPECT_EQ(preview.changed, 1);
    EXPECT_EQ(preview.cut, 1);
    EXPECT_EQ(field(5, 1, "fMei").toString(), "瓦");
    const NameReplacement r = ReplaceNames(range(5, 1, 1), "瓦", long41, true);
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.cut, 1);
    EXPECT_EQ(field(5, 1, "fMei").toString(), QString(40, QChar(0x74E6)));
    // An odd byte left: 79 single bytes then a double-byte character that
    // no longer fits whole.
    const QString mixed = QString(79, QLatin1Char('a')) + QChar(0x74E6);
    const NameReplacement r2 = ReplaceNames(range(0, 9, 9), "ｱｲｳ", mixed, true);
    EXPECT_EQ(r2.cut, 1);
    EXPECT_EQ(field(0, 9, "fMei").toString(), QString(79, QLatin1Char('a')));
}

}  // namespace
}  // namespace nm::test
