// Sorting and merging the lines of a range, and the batch changes over a
// range: the order and numbers after a sort, the merge cases with lump-sum
// lines, the values written by each kind of batch change and the inputs the
// batch dialogs refuse.
#include "app/linetools/batch_change.h"
#include "app/linetools/line_sort.h"
#include "app/calc/calc_recalc_fixture.h"

#include <gtest/gtest.h>

namespace nm::test {
namespace {

class LineToolsTest : public RecalcFixture {
protected:
    // The tax rate 110 makes the tax-inclusive values 1.1 times the plain ones, e.g. a price of 55
    // becomes fSouTan 60.5 in PriceSourcesAndTheKindTheyLeave.
    void SetUp() override {
        RecalcFixture::SetUp();
        addEstimate({{"fTRitsu", 110}});
    }
    // An item line named `name` of kind 0.
    void item(int gyoNo, const char* name, int hinsyu, int code, const char* tan, const char* gen,
              const Values& more = {}) {
        // The code goes into both fHinCD (as text) and fSHin (as a number), and the prices are
        // written as text.
        Values v = {{"fGyoKu", 0}, {"fHinCD", QString::number(code)}, {"fSHin", code}, {"fHinsyu", hinsyu},
                    {"fMei", name}, {"fMTan", tan}, {"fMGen", gen}};
        // Extra fields go after the defaults.
        v.insert(v.end(), more.begin(), more.end());
        addLine(0, gyoNo, v);
    }
    // Lets each case of a table-driven test start from a line table with no lines.
    void clearLines() {
        db::Table t(dbm->DbIni, kLineFile);
        t.EmptyTable();
    }
    // A field of a line of item 0, read as a double.
    double num(int gyoNo, const char* field) { return rowValue(kLineFile, {kMisNo, 0, gyoNo}, field).toDouble(); }
    // "number:name" of every line of item 0, in line order.
    std::vector<QString> lines(const char* extra = nullptr) {
        std::vector<QString> out;
        db::Table t(dbm->DbIni, kLineFile);
        t.Open();
        t.SetRange({kMisNo, 0}, {kMisNo, 0});
        // A field that is empty still adds its separating space, so two empty extras give "1:head"
        // followed by two spaces.
        for (; !t.Eof(); t.Next()) {
            QString s = t.FieldByName("fGyoNo").AsString() + ':' + t.FieldByName("fMei").AsString();
            if (extra)
                for (const QString& f : QString::fromLatin1(extra).split(','))
                    s += ' ' + t.FieldByName(f).AsString();
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(LineToolsTest, SortWithoutMergeOrdersTheRangeAndKeepsItsNumbers) {
    addLine(0, 1, {{"fGyoKu", 8}, {"fHinCD", "91004"}, {"fSHin", 91004}, {"fMei", "head"}});
    item(2, "b-200", 2, 1500, "200", "0");
    addLine(0, 3, {{"fGyoKu", 5}, {"fHinCD", "91001"}, {"fSHin", 91001}, {"fHinsyu", 0}, {"fMei", "sub"},
                   {"fMSu", "1"}, {"fGSu", "2"}});
    item(4, "b-1000", 2, 1500, "1000", "0");
    item(5, "a", 1, 2000, "5", "0");
    addLine(0, 6, {{"fGyoKu", 0}, {"fHinCD", "3"}, {"fSHin", 3}, {"fHinsyu", 0}, {"fMei", "call"}});
    item(7, "outside", 0, 1000, "1", "0");

    // Without merging the sort returns 0 here and the range keeps five lines.
    EXPECT_EQ(SortItemLines(dbm->DbIni, kMisNo, 0, 2, 6, false), 0);
    // Kind, code, then the prices as text: "1000" before "200". The subtotal
    // keeps the range stored in it.
    EXPECT_EQ(lines("fMSu,fGSu"), (std::vector<QString>{"1:head  ", "2:call  ", "3:sub 1 2", "4:a  ",
                                                        "5:b-1000  ", "6:b-200  ", "7:outside  "}));
}

// Every ranged line has the same fHinsyu 3 and code 1200, so only the unit, price and lump-sum
// state decide what merges.
TEST_F(LineToolsTest, MergeCases) {
    struct Line {
        const char* name;
        const char* qty;
        const char* unit;
        const char* tan;
        double kin;
    };
    struct Case {
        const char* what;
        std::vector<Line> range;  // lines 1.., all of one kind, code and cost
        std::vector<QString> expected;  // "number:name qty price amount"
    };
    const Case cases[] = {
        {"three equal lines become one; the following lines move up",
         {{"x1", "2", "m", "100", 200}, {"y", "1", "m", "300", 300}, {"x2", "3", "m", "100", 300},
          {"x3", "1.5", "m", "100", 150}},
         {"1:x1 6.5 100 650", "2:y 1 300 300", "3:after 1 5 5"}},
        {"two lump sums: quantity 1, prices the summed amounts",
         {{"l1", "1", "式", "100", 100}, {"l2", "1", " 式", "100", 100}},
         {"1:l1 1 200 200", "2:after 1 5 5"}},
        {"a kept lump sum takes no other quantity; the other line becomes the kept one",
         {{"l1", "1", "式", "100", 100}, {"n1", "2", "式", "100", 200}, {"n2", "3", "m", "100", 300}},
         {"1:l1 1 100 100", "2:n1 5 100 500", "3:after 1 5 5"}},
        {"a lump sum merges into a kept normal line by its quantity",
         {{"n1", "2", "m", "100", 200}, {"l1", "1", "式", "100", 100}},
         {"1:n1 3 100 300", "2:after 1 5 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty table, so line numbers start again at 1.
        clearLines();
        int n = 0;
        // The ranged lines get fGSu equal to the quantity, fGen half the amount and fSouKin equal
        // to the amount, so the merged cost and tax-inclusive sums can be checked.
        for (const Line& l : c.range)
            item(++n, l.name, 3, 1200, l.tan, "50",
                 {{"fMSu", l.qty}, {"fGSu", l.qty}, {"fTani", l.unit}, {"fKin", QString::number(l.kin)},
                  {"fGen", l.kin / 2}, {"fSouKin", l.kin}});
        // "after" has another code and fHinsyu and lies outside the range. Its new number shows
        // how far the following lines moved up.
        item(n + 1, "after", 0, 1000, "5", "0", {{"fMSu", "1"}, {"fKin", "5"}});
        SortItemLines(dbm->DbIni, kMisNo, 0, 1, n, true);
        // Lump sums are "式" or " 式"; the leading space does not stop the two from merging.
        EXPECT_EQ(lines("fMSu,fMTan,fKin"), c.expected);
    }
    // The merged amounts carry the cost side and the tax-inclusive amount too.
    EXPECT_DOUBLE_EQ(num(1, "fGen"), 150);
    EXPECT_DOUBLE_EQ(num(1, "fSouKin"), 300);
}

TEST_F(LineToolsTest, MergeLeavesLinesOutsideTheRangeAndOtherKindsAlone) {
    item(1, "out", 3, 1200, "100", "50", {{"fMSu", "1"}, {"fKin", "100"}});
    item(2, "in", 3, 1200, "100", "50", {{"fMSu", "2"}, {"fKin", "200"}});
    addLine(0, 3, {{"fGyoKu", 4}, {"fHinCD", "91002"}, {"fSHin", 1200}, {"fHinsyu", 3}, {"fMTan", "100"},
                   {"fMGen", "50"}, {"fMei", "tax"}, {"fMSu", "1"}, {"fGSu", "2"}});
    item(4, "in2", 3, 1200, "100", "50", {{"fMSu", "3"}, {"fKin", "300"}});
    SortItemLines(dbm->DbIni, kMisNo, 0, 2, 4, true);
    EXPECT_EQ(lines("fMSu"), (std::vector<QString>{"1:out 1", "2:in 5", "3:tax 1"}));
}

TEST(BatchValues, RoundingOfEachKindOfChange) {
    // Labour factors at 110 % by every rounding mode, to four decimals.
    for (int mode : {1, 2, 3}) EXPECT_DOUBLE_EQ(ScaledFactor(0.123, 110, mode), 0.1353) << mode;
    // 0.12345 × 1.1 = 0.135795: mode 2 gives 0.1357 and modes 1 and 3 give 0.1358.
    EXPECT_DOUBLE_EQ(ScaledFactor(0.12345, 110, 1), 0.1358);
    EXPECT_DOUBLE_EQ(ScaledFactor(0.12345, 110, 2), 0.1357);
    EXPECT_DOUBLE_EQ(ScaledFactor(0.12345, 110, 3), 0.1358);
    struct Case {
        double b;
        int percent;
        std::optional<int> digit;
        int hasu;
        double expected;
    };
    // The digit counts integer places: 0 keeps units and 2 keeps hundreds (1234.56 → 1200). With
    // hasu 1, 1650 at digit 3 becomes 2000; with hasu 2 it becomes 1000. Percent multiplies, so
    // −10 % of 1000 is −100, and 333 × 1.1 = 366.3 becomes 370 at digit 1. With no digit, 1234.56
    // comes out as 1234.6.
    const Case prices[] = {
        {1234.56, 100, 0, 1, 1235},    {1234.56, 100, 2, 1, 1200}, {1650, 100, 3, 1, 2000},
        {1650, 100, 3, 2, 1000},       {1234.56, 100, {}, 1, 1234.6}, {1000, -10, 0, 1, -100},
        {333, 110, 1, 3, 370},
    };
    for (const Case& c : prices)
        EXPECT_DOUBLE_EQ(ScaledPrice(c.b, c.percent, c.digit, c.hasu, 1), c.expected) << c.b << " " << c.percent;
    // 5 at 200 % is 10, and 1.2345 at 100 % with two decimals is 1.23.
    EXPECT_DOUBLE_EQ(ScaledQuantity(5, 200, 1, 3), 10);
    EXPECT_DOUBLE_EQ(ScaledQuantity(1.2345, 100, 2, 2), 1.23);
}

TEST(BatchValues, InputsRefusedWithTheirTexts) {
    struct Case {
        BatchTarget target;
        const char *first, *last, *percent, *digit;
        const char* error;
    };
    // Every error text starts with CR LF, and an accepted input has an empty error. Price digits
    // may be 0 to 6 and quantity digits 0 to 3, while a negative labour percent is accepted.
    const Case cases[] = {
        {BatchTarget::Price, "5", "3", "100", "", "\r\n行範囲指定の誤り"},
        {BatchTarget::Price, "1", "3", "10.5", "", "\r\n'10.5' は整数ではありません"},
        {BatchTarget::Price, "1", "3", "100", "7", "\r\n端数処理桁は 0 から 6 の範囲が許されます"},
        {BatchTarget::Cost, "1", "3", "100", "6", ""},
        {BatchTarget::Quantities, "1", "3", "100", "4", "\r\n小数点以下桁は 0 から 3 の範囲が許されます"},
        {BatchTarget::CostQuantity, "1", "3", "100", "4", "\r\n小数点以下桁は 0 から 3 の範囲が許されます"},
        {BatchTarget::LabourFactor, "1", "3", "-10", "", ""},
    };
    for (const Case& c : cases) {
        // 20 is the item's line count and 2 its quantity decimals; the empty-box checks below
        // depend on both.
        const BatchInput in = ReadBatchInput(c.target, QString::fromUtf8(c.first), QString::fromUtf8(c.last),
                                             QString::fromUtf8(c.percent), QString::fromUtf8(c.digit), 20, 2);
        EXPECT_EQ(in.error, QString::fromUtf8(c.error)) << c.percent << " " << c.digit;
    }
    // Empty boxes: the first line, the line count, 100 %; a quantity change
    // without a digit takes the quantity decimals, a price change none.
    BatchInput in = ReadBatchInput(BatchTarget::EstimateQuantity, "", "", "", "", 20, 2);
    EXPECT_EQ(std::tie(in.first, in.last, in.options.percent), std::make_tuple(1, 20, 100));
    EXPECT_EQ(in.options.digit, 2);
    in = ReadBatchInput(BatchTarget::Price, "3", "999", "", "", 20, 2);
    EXPECT_EQ(in.last, 20);
    EXPECT_FALSE(in.options.digit);
}

class BatchWalkTest : public LineToolsTest {
protected:
    void SetUp() override {
        LineToolsTest::SetUp();
        // The master row's fCD 200 equals the composite line's fHinsyu below, and its fFTanCD 1
        // equals the fCD of the formula row "A*T" / "B".
        append(dbm->DbTbl, "M7HINCD.DB", {{"fCD", 200}, {"fFTanCD", 1}});
        append(dbm->DbTbl, "M9FUK.DB", {{"fCD", 1}, {"fSiki1", "A*T"}, {"fSiki2", "B"}});
    }
    // Opens the header and the line table, loads the header's values into the rounding context and
    // runs the change over lines first to last of item 0. The tests compare the result with the
    // number of lines changed.
    int run(const BatchOptions& o, int first = 1, int last = 99) {
        db::Table header(dbm->DbIni, kHeaderFile);
        header.Open();
        EXPECT_TRUE(header.FindKey({kMisNo}));
        db::Table t(dbm->DbIni, kLineFile);
        t.Open();
        BatchRounding r;
        LoadHeaderValues(r.ctx, header);
        return RunBatchChange(*dbm, r, header, t, kMisNo, 0, first, last, o);
    }
    QString text(int gyoNo, const char* field) { return rowValue(kLineFile, {kMisNo, 0, gyoNo}, field).toString(); }
};

TEST_F(BatchWalkTest, PriceSourcesAndTheKindTheyLeave) {
    const Values composite = {{"fGyoKu", 1}, {"fHinsyu", 200}, {"fMTan", "50"}, {"fMGen", "40"},
                              {"fMasTan", 1234}, {"fMasGen", 30}, {"fMKake2", 2}, {"fKake", 3}, {"fKake1", 2},
                              {"fKaMei2", "労務2"}};
    struct Case {
        int source, percent, mode;
        const char* tan;   // fMTan after
        int kind;          // fGyoKu after
        double kake;       // fKake after
    };
    // kSrcPrice takes the entered 50 × 1.1 = 55 and keeps kind 1. kSrcMaster takes 1234 × 1.1 =
    // 1357.4 and leaves kind 0. Composite mode 2 takes 50 × 1.1 × 3 = 165 and keeps fKake 3.
    const Case cases[] = {
        {kSrcPrice, 110, 0, "55", 1, 3},
        {kSrcMaster, 110, 0, "1357.4", 0, 3},
        // A*T with the line's column 2: master 1234 × 1.1 × 2, entered 50 × 1.1 × 3.
        {kSrcComposite, 100, 0, "2714.8", 1, 2},
        {kSrcComposite, 100, 1, "2714.8", 1, 2},
        {kSrcComposite, 100, 2, "165", 1, 3},
        {kSrcList, 200, 0, "", 1, 3},  // no list price: skipped
    };
    for (const Case& c : cases) {
        // Source and mode as one number, which stays distinct while mode is below 10.
        SCOPED_TRACE(c.source * 10 + c.mode);
        clearLines();
        addLine(0, 1, [&] {
            Values v = composite;
            v.insert(v.end(), {{"fHinCD", "1500"}});
            return v;
        }());
        BatchOptions o;
        o.source = c.source;
        o.percent = c.percent;
        o.compositeMode = c.mode;
        run(o);
        // An empty expected price means the line was skipped and keeps its 50.
        EXPECT_EQ(text(1, "fMTan"), c.tan[0] ? QString::fromUtf8(c.tan) : QStringLiteral("50"));
        EXPECT_EQ(text(1, "fGyoKu").toInt(), c.kind);
        EXPECT_DOUBLE_EQ(num(1, "fKake"), c.kake);
        // The tax-inclusive price follows at the estimate's 10 %.
        if (c.source == kSrcPrice) {
            EXPECT_DOUBLE_EQ(num(1, "fSouTan"), 60.5);
        }
        // Composite modes 0 and 1 take column 2, giving fKake 2 from fMKake2 and fKaMei0 from
        // fKaMei2.
        if (c.source == kSrcComposite) {
            EXPECT_EQ(text(1, "fKaMei0"), QStringLiteral("労務2"));
        }
    }
}

TEST_F(BatchWalkTest, QuantitiesAndWhichLinesAreChanged) {
    addLine(0, 1, {{"fGyoKu", 0}, {"fHinCD", "1500"}, {"fMSu", "5"}, {"fGSu", ""}, {"fKake", 0.12345}});
    addLine(0, 2, {{"fGyoKu", 2}, {"fHinCD", "1501"}, {"fMSu", "5"}, {"fGSu", "5"}, {"fKake", 1}});
    addLine(0, 3, {{"fGyoKu", 0}, {"fHinCD", "7"}, {"fMSu", "5"}, {"fGSu", "5"}, {"fKake", 1}});
    addLine(0, 4, {{"fGyoKu", 1}, {"fHinCD", "1502"}, {"fMSu", "0"}, {"fGSu", "2"}});
    BatchOptions o;
    o.target = BatchTarget::Quantities;
    o.percent = 200;
    o.digit = 3;
    EXPECT_EQ(run(o), 2);
    EXPECT_EQ(text(1, "fMSu"), "10");
    EXPECT_EQ(text(1, "fGSu"), "0");
    EXPECT_EQ(text(2, "fMSu"), "5");  // a formula line
    EXPECT_EQ(text(3, "fMSu"), "5");  // a call line
    EXPECT_EQ(text(4, "fGSu"), "4");

    // The cost quantity from the estimate quantity; a zero source is skipped
    // only with the option.
    o.target = BatchTarget::CostQuantity;
    o.source = 0;
    o.percent = 50;
    o.skipZero = true;
    run(o);
    EXPECT_EQ(text(1, "fGSu"), "5");
    EXPECT_EQ(text(4, "fGSu"), "4");
    o.skipZero = false;
    run(o, 4, 4);
    EXPECT_EQ(text(4, "fGSu"), "0");

    o.target = BatchTarget::LabourFactor;
    o.percent = 110;
    o.factorRounding = 2;
    EXPECT_EQ(run(o), 1);  // lines without a factor are left alone
    EXPECT_DOUBLE_EQ(num(1, "fKake"), 0.1357);
}

}  // namespace
}  // namespace nm::test
