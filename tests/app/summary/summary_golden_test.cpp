// Every display cell of the material summary of one estimate, in the three
// modes: headings, summary rows, kind, major-kind, material, expense
// category, expense and grand totals, with the total lists and the labels.
//
// The estimate: the root item holds cables of kinds 100 and 101 (one lump
// line), a call of item 1 with quantity 3, a subtotal line, and expenses of
// kinds 9900 and 9901 (labour, overheads, and a code in no range, which
// counts under category 5, named "運搬"); item 1 holds a cable line of the
// same code and price as two root lines and a fitting of kind 200.
#include "app/summary/summary_fixture.h"

#include <optional>
#include <ostream>
#include <string>

namespace nm::test {
namespace {

class SummaryGoldenTest : public SummaryFixture {
protected:
    void SetUp() override {
        SummaryFixture::SetUp();
        addHeader({{"fKMei", "テスト工事"}});
        addItem(0, 0);
        addItem(1, 0);
        for (auto [code, name] : {std::pair{100, "電線類"}, {101, "ケーブル"}, {200, "器具"},
                                  {9900, "経費"}, {9901, "諸経費類"}})
            addKind(code, name);
        addHat(1, "A電材");
        addHat(2, "B照明");
        addHat(3, "C商会");
        setSettings({{"fBunS1", 5000}, {"fBunE1", 5999}, {"fBunS3", 6000}, {"fBunE3", 6999},
                     {"fBunMei3", "運搬"}});

        const Values vvf = {{"fKake", 0.05}, {"fMasTan", 120.0}, {"fMasGen", 70.0},
                            {"fTeiTan", 150.0}, {"fHatCD", 1}};
        Values first = vvf;
        first.insert(first.end(), {{"fHinban", "V-16"}, {"fExpCD1", "E1"}, {"fExpCD2", "E2"},
                                   {"fTeiKin", 1500.0}});
        addItemLine(0, 1, 100, "1001", "VVF1.6", "10", "m", "100", "60", "1000", 600, first);
        Values second = vvf;
        second.push_back({"fTeiKin", 750.0});
        addItemLine(0, 2, 100, "1001", "VVF1.6", "5", "m", "100", "60", "500", 300, second);
        addCallLine(0, 3, 1, "3");
        addItemLine(0, 4, 101, "1101", "CV", "2", "m", "250.5", "200", "501", 400, {{"fKake", 0.1}});
        addItemLine(0, 5, 101, "1102", "端末処理", "1", "式", "5000", "4000", "5000", 4000);
        addLine(0, 6, {{"fGyoKu", 5}, {"fHinsyu", 100}, {"fHinCD", "91001"}, {"fMSu", "1"},
                       {"fGSu", "5"}, {"fKin", "99999"}});
        addItemLine(0, 7, 9900, "5001", "電工", "2", "人", "20000", "15000", "40000", 30000);
        addItemLine(0, 8, 9901, "6001", "諸経費", "1", "式", "3000", "0", "3000", 0);
        addItemLine(0, 9, 9901, "8001", "運搬費", "1", "式", "1000", "500", "1000", 500);
        Values third = vvf;
        third.push_back({"fTeiKin", 300.0});
        addItemLine(1, 1, 100, "1001", "VVF1.6", "2", "m", "100", "60", "200", 120, third);
        addItemLine(1, 2, 200, "2001", "照明器具", "1", "台", "3333", "2000", "3333", 2000,
                    {{"fKake", 0.5}, {"fMasTan", 3500.0}, {"fMasGen", 2100.0},
                     {"fTeiTan", 4000.0}, {"fTeiKin", 4000.0}, {"fHatCD", 2}});
    }
};

// A total row: its label and the amount, cost amount, gross profit, margin,
// man-hours and list-price amount columns.
QString total(const QString& code, const QString& label, const char* kin, const char* gen,
              const char* profit, const char* margin, const char* hours, const char* tei) {
    return QStringList{code, label, "", "", "", "", kin, "", gen, profit, margin, hours,
                       "", "", "", "", "", "", tei, "", "", ""}
        .join('|');
}

QString heading(const QString& code, const QString& name) {
    QStringList cells{code, name};
    while (cells.size() < 22) cells << "";
    return cells.join('|');
}

TEST_F(SummaryGoldenTest, DetailsMode) {
    ASSERT_TRUE(build(kSummaryDetails));
    const QStringList expected = {
        heading("100", "電線類"),
        "1001|VVF1.6|21|21|m|100|2,100|60|1,260|840|40.0|1.0500|120|70|V-16|E1|E2|150|2,550|1|A電材|100",
        heading("101", "ケーブル"),
        "1101|CV|2|2|m|250.5|501|200|400|101|20.2|0.2000|0|0||||0|0|||101",
        "1102|端末処理|1|1|式|5,000|5,000|4,000|4,000|1,000|20.0|0.0000|0|0||||0|0|||101",
        total("", "小　分　類  計", "5,501", "4,400", "1,101", "20.0", "0.2000", "0"),
        total("", "品  種  小  計", "7,601", "5,660", "1,941", "25.5", "1.2500", "2,550"),
        heading("200", "器具"),
        "2001|照明器具|3|3|台|3,333|9,999|2,000|6,000|3,999|40.0|1.5000|3,500|2,100||||4,000|4,000|2|B照明|200",
        total("", "品  種  小  計", "9,999", "6,000", "3,999", "40.0", "1.5000", "4,000"),
        total("", "材　料　費　小　計", "17,600", "11,660", "5,940", "33.8", "2.7500", "6,550"),
        heading("9900", "経費"),
        "5001|電工|2|2|人|20,000|40,000|15,000|30,000|10,000|25.0|0.0000|0|0||||0|0|||9900",
        total("", "労　務　費　小　計", "40,000", "30,000", "10,000", "25.0", "0.0000", "0"),
        heading("9901", "諸経費類"),
        "6001|諸経費|1|1|式|3,000|3,000|0|0|3,000|100.0|0.0000|0|0||||0|0|||9901",
        total("", "諸　経　費　小　計", "3,000", "0", "3,000", "100.0", "0.0000", "0"),
        "8001|運搬費|1|1|式|1,000|1,000|500|500|500|50.0|0.0000|0|0||||0|0|||9901",
        total("", "運搬　小　計", "1,000", "500", "500", "50.0", "0.0000", "0"),
        total("", "経　費　合　計", "44,000", "30,500", "13,500", "30.7", "0.0000", "0"),
        total("", "合　  　    計", "61,600", "42,160", "19,440", "31.6", "2.7500", "6,550"),
    };
    EXPECT_EQ(lines(gridRows()), lines(expected));
    EXPECT_EQ(grid.RowCount(), 22);
    EXPECT_EQ(grid.Tag, kSummaryDetails);
    EXPECT_EQ(lines(grid.Totals), lines(QStringList{"17600", "11660", "5940", "40000", "30000", "10000", "3000",
                                        "0", "3000", "", "", "", "", "", "", "1000", "500", "500",
                                        "", "", "", "", "", ""}));
    EXPECT_EQ(lines(grid.MajorTotals), lines(QStringList{"7601", "5660", "1941", "9999", "6000", "3999"}));
    EXPECT_EQ(labels.LKouNo2, "0");
    EXPECT_EQ(labels.LKouName2.toStdString(), "テスト工事");
    EXPECT_EQ(labels.LKin2, "61,600");
    EXPECT_EQ(labels.LGen2, "42,160");
}

// The total rows that close the kinds and the major-kinds modes alike.
const QStringList kClosingTotals = {
    total("", "材　料　費　小　計", "17,600", "11,660", "5,940", "33.8", "2.7500", "6,550"),
    total("", "労　務　費　小　計", "40,000", "30,000", "10,000", "25.0", "0.0000", "0"),
    total("", "諸　経　費　小　計", "3,000", "0", "3,000", "100.0", "0.0000", "0"),
    total("", "運搬　小　計", "1,000", "500", "500", "50.0", "0.0000", "0"),
    total("", "経　費　合　計", "44,000", "30,500", "13,500", "30.7", "0.0000", "0"),
    total("", "合　  　    計", "61,600", "42,160", "19,440", "31.6", "2.7500", "6,550"),
};

// One row per kind (kinds mode) or per major kind (major-kinds mode), then
// the closing totals.
struct TotalsModeCase {
    const char* name;
    int mode;
    QStringList kindRows;
    // The major-kind totals, where the case checks them.
    std::optional<QStringList> majorTotals;
};

const TotalsModeCase kTotalsModeCases[] = {
    {"Kinds",
     kSummaryKinds,
     {total("100", "電線類", "7,601", "5,660", "1,941", "25.5", "1.2500", "2,550"),
      total("101", "ケーブル", "5,501", "4,400", "1,101", "20.0", "0.2000", "0"),
      total("200", "器具", "9,999", "6,000", "3,999", "40.0", "1.5000", "4,000")},
     QStringList{"7601", "5660", "1941", "9999", "6000", "3999"}},
    {"MajorKinds",
     kSummaryMajorKinds,
     {total("100", "電線類", "7,601", "5,660", "1,941", "25.5", "1.2500", "2,550"),
      total("200", "器具", "9,999", "6,000", "3,999", "40.0", "1.5000", "4,000")},
     std::nullopt},
};

void PrintTo(const TotalsModeCase& c, std::ostream* os) { *os << c.name; }

class SummaryGoldenTotalsTest : public SummaryGoldenTest,
                                public ::testing::WithParamInterface<TotalsModeCase> {};

TEST_P(SummaryGoldenTotalsTest, TotalRowsOfTheMode) {
    const TotalsModeCase& c = GetParam();
    ASSERT_TRUE(build(c.mode));
    EXPECT_EQ(lines(gridRows()), lines(c.kindRows + kClosingTotals));
    EXPECT_EQ(grid.Tag, c.mode);
    if (c.majorTotals) {
        EXPECT_EQ(lines(grid.MajorTotals), lines(*c.majorTotals));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SummaryGoldenTotalsTest, ::testing::ValuesIn(kTotalsModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nm::test
