// The print lines of the material summary: one row per counted line under
// the window's name + "z", pointing at the grid row it was counted into,
// rebuilt by every build and left alone for other keys; and a build that
// fails half-way, which keeps the old print lines and grid.
#include "app/calc/delete_estimate.h"
#include "app/summary/summary_lines.h"
#include "app/summary/summary_fixture.h"

namespace nm::test {
namespace {

class SummaryPrintLinesTest : public SummaryFixture {
protected:
    void SetUp() override {
        SummaryFixture::SetUp();
        addHeader();
        addItem(0, 0);
        addItem(1, 0);
        addKind(100, "電線");
        addKind(200, "器具");
        addItemLine(0, 1, 100, "1001", "VVF", "10", "m", "100", "60", "1000", 600,
                    {{"fHinban", "V-1"}, {"fKake", 0.5}, {"fKake1", 2}, {"fMasTan", 120.0},
                     {"fHatCD", 1}, {"fBikou", "備考"}, {"fBikou2", "備考2"}, {"fMGen", "60"}});
        addCallLine(0, 2, 1, "3");
        addItemLine(0, 3, 100, "1001", "VVF", "5", "m", "100", "60", "500", 300, {{"fHatCD", 12}});
        addLine(0, 4, {{"fGyoKu", 6}, {"fHinsyu", 100}, {"fHinCD", "1001"}, {"fMei", "注釈"}});
        addItemLine(1, 1, 200, "2001", "器具", "1", "台", "3000", "2000", "3000", 2000,
                    {{"fHatCD", 1}});
        // Print lines of the estimate print and of another window's summary.
        for (const char* key : {"FrmMis", "FrmMis_1z"})
            append(dbm->DbIni, "M10PrtMei.DB", {{"fMisNo", key}, {"fKouNo", 0}, {"fGyoNo", 1}});
    }
};

TEST_F(SummaryPrintLinesTest, OneRowPerCountedLineRebuiltEachTime) {
    ASSERT_TRUE(build(kSummaryDetails));
    // Details: heading 100 at row 1, the merged VVF row at 2, kind and major
    // subtotals, heading 200 at 4, the fitting at 5.
    EXPECT_EQ(lines(printLines("FrmMisz")), lines({"0/1>2", "0/3>2", "1/1>5"}));
    EXPECT_EQ(grid.Cell(0, 2).toStdString(), "1001");
    EXPECT_EQ(grid.Cell(0, 5).toStdString(), "2001");

    ASSERT_TRUE(build(kSummaryKinds));
    EXPECT_EQ(lines(printLines("FrmMisz")), lines({"0/1>2", "0/3>2", "1/1>3"}));

    // Other keys stay.
    EXPECT_EQ(printLines("FrmMis").size(), 1);
    EXPECT_EQ(printLines("FrmMis_1z").size(), 1);

    // The copied fields and the master price in fSouTan.
    db::Table t(dbm->DbIni, "M10PrtMei.DB");
    t.Open();
    ASSERT_TRUE(t.FindKey({"FrmMisz", 0, 1}));
    const struct {
        const char* field;
        const char* value;
    } copied[] = {{"fHinCD", "1001"}, {"fGyoKu", "0"},   {"fHinsyu", "100"}, {"fHinban", "V-1"},
                  {"fMei", "VVF"},    {"fMSu", "10"},    {"fGSu", "10"},     {"fTani", "m"},
                  {"fMTan", "100"},   {"fMGen", "60"},   {"fKin", "1000"},   {"fGen", "600"},
                  {"fKake1", "2"},    {"fKake", "0.5"},  {"fHatCD", "1"},    {"fBikou", "備考"},
                  {"fBikou2", "備考2"}, {"fSouTan", "120"}, {"fOverP1", "2"}};
    for (const auto& c : copied)
        EXPECT_EQ(t.FieldByName(c.field).AsString().toStdString(), c.value) << c.field;
    EXPECT_TRUE(t.FieldByName("fMei2").IsNull());
}

// The old print lines go whatever the other keys beside them: before the
// summary's key, after it, or none (the table emptied at once).
TEST_F(SummaryPrintLinesTest, OtherKeysStayWhereverTheySort) {
    DeletePrtMeiFile(*dbm, "FrmMis");
    DeletePrtMeiFile(*dbm, "FrmMis_1z");
    ASSERT_TRUE(build());
    ASSERT_TRUE(build());
    EXPECT_EQ(lines(printLines("FrmMisz")), lines({"0/1>2", "0/3>2", "1/1>5"}));

    append(dbm->DbIni, "M10PrtMei.DB", {{"fMisNo", "FrmMiszz"}, {"fKouNo", 0}, {"fGyoNo", 1}});
    ASSERT_TRUE(build(kSummaryKinds));
    EXPECT_EQ(lines(printLines("FrmMisz")), lines({"0/1>2", "0/3>2", "1/1>3"}));
    EXPECT_EQ(printLines("FrmMiszz").size(), 1);
}

// The order destination is compared as a number: destination 1 takes the
// lines of 1, not those of 12.
TEST_F(SummaryPrintLinesTest, OrderDestinationFilter) {
    request.hatCD = 1;
    ASSERT_TRUE(build());
    EXPECT_EQ(lines(printLines("FrmMisz")), lines({"0/1>2", "1/1>5"}));
    EXPECT_EQ(lines(summaryRows()), lines({"1001 10 100 1,000 600", "2001 3 3,000 9,000 6,000"}));

    request.hatCD = 12;
    ASSERT_TRUE(build());
    EXPECT_EQ(lines(printLines("FrmMisz")), lines({"0/3>2"}));

    request.hatCD = 7;
    EXPECT_FALSE(build());
    EXPECT_TRUE(printLines("FrmMisz").isEmpty());
}

// A line whose quantity is no number stops the build: the print lines, the
// grid and the labels of the last build stay, and the tables are closed.
TEST_F(SummaryPrintLinesTest, AFailedBuildKeepsTheLastOne) {
    ASSERT_TRUE(build());
    const QStringList rowsBefore = gridRows();
    const QStringList printBefore = printLines("FrmMisz");
    const QString kinBefore = labels.LKin2;

    setLine(1, 1, {{"fMSu", "x"}});
    EXPECT_THROW(build(kSummaryKinds), Error);
    EXPECT_EQ(lines(gridRows()), lines(rowsBefore));
    EXPECT_EQ(grid.Tag, kSummaryDetails);
    EXPECT_EQ(lines(printLines("FrmMisz")), lines(printBefore));
    EXPECT_EQ(labels.LKin2, kinBefore);
    for (db::Table* t : {&dbm->TblMei, &dbm->TblMei4, &dbm->TblKen, &dbm->TblKbn, &dbm->TblPMei})
        EXPECT_FALSE(t->Active()) << t->TableName().toStdString();
    EXPECT_EQ(dbm->TblMei4.IndexName().toStdString(), "MeiIX4");
    EXPECT_EQ(dbm->TblMei.IndexName().toStdString(), "");
}

// After a build the line tables are closed, the line table without an
// index name and the call-line cursor back on "MeiIX4".
TEST_F(SummaryPrintLinesTest, TablesAfterABuild) {
    ASSERT_TRUE(build());
    for (db::Table* t : {&dbm->TblMei, &dbm->TblMei4, &dbm->TblKen, &dbm->TblKbn, &dbm->TblPMei})
        EXPECT_FALSE(t->Active()) << t->TableName().toStdString();
    EXPECT_EQ(dbm->TblMei4.IndexName().toStdString(), "MeiIX4");
    EXPECT_EQ(dbm->TblMei.IndexName().toStdString(), "");
}

}  // namespace
}  // namespace nm::test
