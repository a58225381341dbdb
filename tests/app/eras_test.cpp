// Eras: the system's era list, era rows made from it, and the calendar kind of
// estimate headers written by older versions.
#include "app/eras.h"

#include "app/schema/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/errors.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm {
namespace {

// The era table as the program walks it: newest era first.
const std::vector<EraRow> kEras = {
    {"令和", "R", 2018}, {"平成", "H", 1988}, {"昭和", "S", 1925},
    {"大正", "T", 1911},  {"明治", "M", 1867},
};

// systemEras lists eras oldest first, so index 0 is Meiji and index 4 is Reiwa; the size check
// keeps these indexes in range when a newer era follows Reiwa.
TEST(Eras, SystemListGivesTheModernErasInTheirTextForm) {
    // Five eras today; a later calendar may add one after Reiwa.
    const std::vector<SystemEra> eras = systemEras();
    ASSERT_GE(eras.size(), 5u);
    // Each entry pairs a first day written "YYYY MM DD" with a data text of four parts joined by
    // underscores: name, narrow form, English name and letter.
    EXPECT_EQ(eras[3].firstDay, "1989 01 08");
    EXPECT_EQ(eras[3].data, "平成_平_Heisei_H");
    EXPECT_EQ(eras[4].firstDay, "2019 05 01");
    EXPECT_EQ(eras[4].data, "令和_令_Reiwa_R");
    // English names as plain Latin letters, like the other entries.
    EXPECT_EQ(eras[1].data, "大正_大_Taisho_T");
    EXPECT_EQ(eras[2].data, "昭和_昭_Showa_S");
    // Only prefixes are checked for Meiji, so its data and first day may carry more text after
    // these parts.
    EXPECT_TRUE(eras[0].data.startsWith("明治_明_Meiji_M"));
    EXPECT_TRUE(eras[0].firstDay.startsWith("1868 "));
}

TEST(Eras, RowsFromSystemListHaveNameLetterAndOffset) {
    // Both the system list and the built-in list must give the same rows.
    for (const auto& source : {systemEras(), builtInEras()}) {
        std::vector<EraRow> rows = eraRowsFrom(source);
        // The rows come oldest first, so cutting to five drops any era after Reiwa, and reversing
        // gives the newest-first order of kEras. A row's offset is its first year minus one:
        // Heisei begins in 1989, so its offset is 1988.
        rows.resize(5);
        std::reverse(rows.begin(), rows.end());
        EXPECT_EQ(rows, kEras);
    }
    EXPECT_EQ(builtInEras().size(), 5u);
}

// The input is given newest first, and eraRowsFrom sorts it by first day, so Heisei comes before
// Reiwa.
TEST(Eras, RowsAreOrderedByFirstDayWhateverTheInputOrder) {
    const std::vector<EraRow> rows =
        eraRowsFrom({{"2019 05 01", "令和_令_Reiwa_R"}, {"1989 01 08", "平成_平_Heisei_H"}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].letter, "H");
    EXPECT_EQ(rows[1].letter, "R");
}

// As the cases show, a narrow form that is a single Latin letter is used as it stands. Otherwise
// the letter is the first letter of the English name, with Ō taken as O. It is empty when neither
// text starts with a Latin letter.
TEST(Eras, LetterOfAnEraIsTheNarrowFormOrTheFirstLetterOfItsEnglishName) {
    const struct {
        const char* narrow;
        const char* english;
        const char* letter;
    } cases[] = {
        {"R", "Reiwa", "R"},
        {"Keiō (1865–1868)", "Keio (1865–1868)", "K"},  // ICU repeats the abbreviated name
        {"", "Ōei", "O"},
        {"令", "令和", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eraLetter(QString::fromUtf8(c.narrow), QString::fromUtf8(c.english)), QString::fromUtf8(c.letter))
            << c.narrow;
}

// Refused in turn: a day of two parts, a month in words, an empty day, data of three parts, data
// with an empty letter, and a list where only the later entry is bad. The last case shows that a
// single bad entry makes the whole call throw.
TEST(Eras, MalformedSystemEntriesAreRefused) {
    const std::vector<SystemEra> bad[] = {
        {{"1989 01", "平成_平_Heisei_H"}},
        {{"1989 Jan 08", "平成_平_Heisei_H"}},
        {{"", "平成_平_Heisei_H"}},
        {{"1989 01 08", "平成_平_Heisei"}},
        {{"1989 01 08", "平成_平_Heisei_"}},
        {{"2019 05 01", "令和_令_Reiwa_R"}, {"x 01 08", "平成_平_Heisei_H"}},
    };
    for (const auto& entries : bad)
        EXPECT_THROW(eraRowsFrom(entries), Error) << entries.back().firstDay.toStdString();
}

// The shown year is the stored year minus the stored offset. A known era name gives that era's
// letter, the shown year plus the era's offset, and that offset: 15−0+1988 gives 2003, and
// 2020−2018 = 2 under Showa gives 1927. A four-digit shown year is Western ("0") whatever the
// name, e.g. 3003−1000 = 2003. An unknown name falls back to the row whose offset matches.
TEST(Eras, CalendarKindOfOlderHeaders) {
    struct Case {
        const char* what;
        EraDate date;
        std::optional<RekiKubun> expected;
    };
    const Case cases[] = {
        {"no era name, four-digit year: Western, offset removed",
         {"", 2003, 0}, RekiKubun{"0", 2003, 0}},
        {"no era name, four-digit year with a stale offset",
         {"", 2003, 1988}, RekiKubun{"0", 15, 0}},
        {"no era name and no offset", {"", 15, 0}, RekiKubun{"0", 15, 0}},
        {"shown year of four digits despite an era name",
         {"平成", 3003, 1000}, RekiKubun{"0", 2003, 0}},
        {"era name found: its letter and offset", {"平成", 15, 0}, RekiKubun{"H", 2003, 1988}},
        {"era name found, stored with an old offset", {"昭和", 1989, 1925}, RekiKubun{"S", 1989, 1925}},
        {"name unknown, offset of a row", {"ＸＸ", 2020, 2018}, RekiKubun{"R", 2020, 2018}},
        {"name wins over a matching offset", {"昭和", 2020, 2018}, RekiKubun{"S", 1927, 1925}},
        {"neither name nor offset known", {"ＸＸ", 10, 500}, std::nullopt},
        {"no era name, offset unknown, short year", {"", 10, 500}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deriveRekiKubun(c.date, kEras), c.expected) << c.what;
}

TEST(Eras, CalendarKindWithEmptyEraTable) {
    // With no rows no era name can be found, even with a consistent offset, but a four-digit
    // Western year needs no table.
    EXPECT_EQ(deriveRekiKubun({"平成", 15, 1988}, {}), std::nullopt);
    EXPECT_EQ(deriveRekiKubun({"", 2003, 0}, {}), (RekiKubun{"0", 2003, 0}));
}

// The Western kind "0" is known without any era row. Letters must match a row exactly, case
// included, and an empty kind is unknown.
TEST(Eras, CheckOfTheCalendarKind) {
    EXPECT_EQ(checkRekiKubun("0", {}), kEraKnown);
    EXPECT_EQ(checkRekiKubun("R", kEras), kEraKnown);
    EXPECT_EQ(checkRekiKubun("X", kEras), kEraUnknown);
    EXPECT_EQ(checkRekiKubun("r", kEras), kEraUnknown);
    EXPECT_EQ(checkRekiKubun("", kEras), kEraUnknown);
}

// The same routines on the era table and an estimate header row.
class ErasOnTables : public ::testing::Test {
protected:
    // Creates the era and header tables, fills the era table from the built-in list, and appends
    // the single header row that setHeader later edits.
    void SetUp() override {
        for (const char* file : {"M10Rki.db", "M10KENMEI.DB"})
            database.CreateTable(*schema::FindTableDef(file));
        loadSystemEras(rki, builtInEras());
        ken.Open();
        ken.Append();
        ken.FieldByName("fMisNo").SetAsString("FrmMis");
        ken.Post();
    }
    // Edits and posts the fixture's one header row; the table stays open after SetUp, so no Open
    // is needed here.
    void setHeader(const QString& nengo, int yy, int wa, const QString& rekiKu) {
        ken.Edit();
        ken.FieldByName("fNengo2").SetAsString(nengo);
        ken.FieldByName("fYY2").SetAsInteger(yy);
        ken.FieldByName("fWa2").SetAsInteger(wa);
        ken.FieldByName("fRekiKu").SetAsString(rekiKu);
        ken.Post();
    }

    test::ScratchDir scratch;
    db::Database database{scratch.path(), db::Durability::Durable};
    db::Table rki{database, "M10Rki.db"};
    db::Table ken{database, "M10KENMEI.DB"};
};

// readEraRows gives the rows newest first, like kEras, and leaves the era table closed afterwards.
TEST_F(ErasOnTables, EraTableIsReadNewestFirstAndLeftClosed) {
    const std::vector<EraRow> rows = readEraRows(rki);
    EXPECT_EQ(rows, kEras);
    EXPECT_FALSE(rki.Active());
}

// A list with any malformed entry throws and leaves the rows as they were, and an empty list also
// keeps them. A valid list replaces every row, here leaving a single row.
TEST_F(ErasOnTables, ReloadReplacesTheRowsAndAMalformedListChangesNothing) {
    EXPECT_THROW(loadSystemEras(rki, {{"2019 05 01", "令和_令_Reiwa_R"}, {"1989", "平成_平_Heisei_H"}}),
                 Error);
    EXPECT_EQ(readEraRows(rki), kEras);
    loadSystemEras(rki, {});
    EXPECT_EQ(readEraRows(rki), kEras);
    loadSystemEras(rki, {{"2019 05 01", "令和_令_Reiwa_R"}});
    EXPECT_EQ(readEraRows(rki), (std::vector<EraRow>{{"令和", "R", 2018}}));
}

// A derivable kind is written together with the recomputed year and offset, and the row is posted.
// After Refresh the row is in Browse state, with Heisei 15 stored as year 2003 and offset 1988.
TEST_F(ErasOnTables, SetRekiKubunPostsTheHeader) {
    setHeader("平成", 15, 0, "");
    EXPECT_TRUE(SetRekiKubun(ken, rki));
    ken.Refresh();
    EXPECT_EQ(ken.State(), db::DataSetState::Browse);
    EXPECT_EQ(ken.FieldByName("fRekiKu").AsString(), "H");
    EXPECT_EQ(ken.FieldByName("fYY2").AsInteger(), 2003);
    EXPECT_EQ(ken.FieldByName("fWa2").AsInteger(), 1988);

    // An underivable header makes SetRekiKubun return false and leaves its kind and year
    // unchanged.
    setHeader("ＸＸ", 10, 500, "");
    EXPECT_FALSE(SetRekiKubun(ken, rki));
    EXPECT_EQ(ken.FieldByName("fRekiKu").AsString(), "");
    EXPECT_EQ(ken.FieldByName("fYY2").AsInteger(), 10);
}

TEST_F(ErasOnTables, CheckRekiKubunOfTheHeader) {
    const std::pair<const char*, int> cases[] = {{"0", kEraKnown}, {"R", kEraKnown}, {"X", kEraUnknown}};
    for (const auto& [kind, expected] : cases) {
        // The stored kind is checked against the era rows; the year plays no part in the check.
        setHeader("", 2020, 0, kind);
        EXPECT_EQ(CheckRekiKubun(ken, rki), expected) << kind;
    }
}

}  // namespace
}  // namespace nm
