// Detail grid column layouts: the pattern files, the estimate's layout rows
// and the columns the grid shows of them.
#include "editor/window/grid_layout.h"
#include "editor/editor_fixture.h"

#include <QFile>
#include <QtEndian>

namespace nm {
namespace {

// Builds n pattern columns from the first n catalogue entries with widths 30, 31, 32 and so on, so
// the twenty-first column (index 20) is 50 wide; n must not exceed the catalogue's size.
std::vector<PatternColumn> columns(int n) {
    std::vector<PatternColumn> out;
    const auto& catalogue = columnCatalogue();
    for (int i = 0; i < n; ++i) out.push_back({QLatin1String(catalogue[size_t(i)].field), 30 + i});
    return out;
}

// A record is 220 bytes: twenty 9-byte name slots (180 bytes) followed by twenty little-endian
// 16-bit widths (40 bytes). No columns gives an empty file, and 21 or 25 columns need a second
// record, so 440 bytes.
TEST(PatternFile, RecordsOfTwentyColumns) {
    test::ScratchDir dir;
    struct Case {
        int columns;
        qint64 size;
    };
    for (const Case c : {Case{0, 0}, Case{20, 220}, Case{21, 440}, Case{25, 440}}) {
        const QString file = dir.file(QStringLiteral("p%1.dat").arg(c.columns));
        writePatternFile(file, columns(c.columns));
        EXPECT_EQ(QFileInfo(file).size(), c.size) << c.columns;
        EXPECT_EQ(readPatternFile(file), columns(c.columns)) << c.columns;
    }
    // The second record of 21 columns holds one slot; the rest is zero.
    const QByteArray bytes = dir.read("p21.dat");
    // The second record starts at byte 220, and its first slot holds column index 20, catalogue
    // name "fRoumu", padded with zeros to 9 bytes.
    EXPECT_EQ(bytes.mid(220, 9), QByteArray("fRoumu").leftJustified(9, '\0'));
    // Bytes 229 to 399 are the other nineteen name slots of the second record, and all of them
    // stay zero.
    EXPECT_EQ(bytes.mid(229, 171), QByteArray(171, '\0'));
    // The first width of the second record sits at 220 + 180 = 400, and holds 30 + 20 = 50.
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 400), 50);
}

// Reading stops at the first empty name of a record and goes on with the next full record. The
// trailing 100 bytes are fewer than 220, so they form no record and are skipped.
TEST(PatternFile, EmptyNameEndsItsRecordAndPartialRecordsAreIgnored) {
    test::ScratchDir dir;
    QByteArray rec(220, '\0');
    // Writes the name at byte slot*9 and the width as little-endian at byte 180 + slot*2, which is
    // the record layout checked above.
    auto put = [&](QByteArray& r, int slot, const char* name, qint16 width) {
        const QByteArray n(name);
        std::copy(n.begin(), n.end(), r.begin() + slot * 9);
        qToLittleEndian(width, r.data() + 180 + slot * 2);
    };
    QByteArray first = rec, second = rec;
    put(first, 0, "fGyoNo", 28);
    put(first, 1, "fHinCD", 46);
    put(first, 2, "fMei", 244);
    put(first, 4, "fKin", 70);  // after the empty slot 3: not read
    put(second, 0, "fBikou", 184);
    dir.write("x.dat", first + second + QByteArray(100, 'z'));
    const std::vector<PatternColumn> got = readPatternFile(dir.file("x.dat"));
    const std::vector<PatternColumn> want = {{"fGyoNo", 28}, {"fHinCD", 46}, {"fMei", 244}, {"fBikou", 184}};
    EXPECT_EQ(got, want);
    // Reading a file that does not exist throws Error rather than returning an empty list.
    EXPECT_THROW(readPatternFile(dir.file("missing.dat")), Error);
}

// Pattern 1 maps to B, 2 to C, 4 to E and 13 to "B13". Pattern 3 has no file name and gives an
// empty string.
TEST(PatternFile, NamesAndLookupWithoutRegardToCase) {
    test::ScratchDir dir;
    EXPECT_EQ(patternFileName(1), "M8DRV2B.DAT");
    EXPECT_EQ(patternFileName(2), "M8DRV2C.DAT");
    EXPECT_EQ(patternFileName(4), "M8DRV2E.DAT");
    EXPECT_EQ(patternFileName(13), "M8DRV2B13.DAT");
    EXPECT_EQ(patternFileName(3), "");
    dir.write("m8Drv2b.dat", "");
    // The lookup ignores case and returns the name found on disk. When no file matches, it returns
    // the directory joined with the requested name.
    EXPECT_EQ(findPatternFile(dir.path(), "M8DRV2B.DAT"), dir.file("m8Drv2b.dat"));
    EXPECT_EQ(findPatternFile(dir.path(), "M8DRV2C.DAT"), dir.file("M8DRV2C.DAT"));
    // Missing defaults are written; an existing one is left alone.
    ensureDefaultPatternFiles(dir.path());
    EXPECT_EQ(QFileInfo(dir.file("m8Drv2b.dat")).size(), 0);
    // The default files written are C with 15 columns and E with 18 columns, the last of which is
    // fFSiki2.
    EXPECT_EQ(readPatternFile(dir.file("M8DRV2C.DAT")).size(), 15u);
    EXPECT_EQ(readPatternFile(dir.file("M8DRV2E.DAT")).size(), 18u);
    EXPECT_EQ(readPatternFile(dir.file("M8DRV2E.DAT")).back().field, "fFSiki2");
}

TEST(GridColumns, WidthsScaleWithTheScreenAndTaxColumnsNeedTaxInclusivePrices) {
    // Widths scale by dpi/96 in both directions: 50 * 144 / 96 = 75, and 88 * 96 / 120 = 70.4,
    // which is stored as 70.
    EXPECT_EQ(toScreenWidth(50, 144), 75);
    EXPECT_EQ(toStoredWidth(75, 144), 50);
    EXPECT_EQ(toScreenWidth(70, 120), 88);  // 87.5: half to even
    EXPECT_EQ(toStoredWidth(88, 120), 70);
    // Each row lists the field, stored width, a flag, column colour, a fifth value and title
    // alignment, in the order the save test relies on.
    const std::vector<GridLayoutRow> rows = {
        {"fGyoNo", 28, false, 0, 0, 2}, {"fMTan", 70, false, 0, 0, 2}, {"fSouTan", 70, false, 0, 0, 2},
        {"fMei", 244, false, 0, 0, 0},  {"fSouKin", 70, true, 0, 0, 2}, {"fKaMei3", 92, false, 0, 0, 2}};
    // Under mode 1 the two fSou columns are left out, and fGyoNo, fMTan, fMei and fKaMei3 remain,
    // which fits the japaneseInput checks that follow. Mode 3 keeps all six columns.
    const auto plain = gridColumnsFor(rows, 1, 144);
    ASSERT_EQ(plain.size(), 4u);
    // A stored width of 28 at 144 dpi becomes 28 * 1.5 = 42.
    EXPECT_EQ(plain[0].width, 42);
    EXPECT_TRUE(plain[0].lineNumber);
    EXPECT_TRUE(plain[2].japaneseInput);
    EXPECT_TRUE(plain[3].japaneseInput);
    EXPECT_FALSE(plain[1].japaneseInput);
    EXPECT_EQ(gridColumnsFor(rows, 3, 96).size(), 6u);
}

// The result is true only when the dialog is editing, the recall is restricted and the field name
// appears anywhere in the list text. A plain substring test makes "fKin" match inside "fKinStr",
// and an empty list or empty field gives false.
TEST(GridColumns, ProtectedColumnsOfTheItemMasterRecall) {
    struct Case {
        bool editing, restricted;
        const char* list;
        const char* field;
        bool result;
    };
    const Case cases[] = {
        {true, true, "fMTan,fKinStr", "fMTan", true},
        {true, true, "fMTan,fKinStr", "fKin", true},  // a part of a listed name
        {true, true, "fMTan", "fMGen", false},
        {false, true, "fMTan", "fMTan", false},
        {true, false, "fMTan", "fMTan", false},
        {true, true, "", "fMTan", false},
        {true, true, "fMTan", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckJyogaiHin(c.editing, c.restricted, c.list, c.field), c.result) << c.list << " " << c.field;
}

class GridRows : public test::EditorFixture {
protected:
    // Reads back, in stored order, the field names of one pattern of the "FrmMis" form.
    QStringList fields(int pattern) {
        QStringList out;
        for (const GridLayoutRow& r : readGridLayout(dbm->TblGrd, "FrmMis", pattern)) out << r.field;
        return out;
    }
};

// Loading a pattern replaces only the rows of that pattern number: pattern 2 keeps its 8 rows
// after pattern 1 is reloaded with 5. The grid table is left closed afterwards.
TEST_F(GridRows, LoadingAPatternReplacesTheEstimatesRows) {
    const QString eight = scratch.file("eight.dat"), five = scratch.file("five.dat"), many = scratch.file("many.dat");
    writePatternFile(eight, columns(8));
    writePatternFile(five, columns(5));
    writePatternFile(many, columns(25));
    LoadGridIniData(dbm->TblGrd, "FrmMis", eight, 1);
    LoadGridIniData(dbm->TblGrd, "FrmMis", eight, 2);
    LoadGridIniData(dbm->TblGrd, "FrmMis", five, 1);
    EXPECT_EQ(fields(1).size(), 5);
    EXPECT_EQ(fields(2).size(), 8);
    EXPECT_FALSE(dbm->TblGrd.Active());
    // Read-only and title alignment come from the column's kind.
    const auto rows = readGridLayout(dbm->TblGrd, "FrmMis", 1);
    EXPECT_EQ(rows[2].field, "fMei");
    EXPECT_EQ(rows[2].titleAlign, 0);
    EXPECT_EQ(rows[1].titleAlign, 2);
    LoadGridIniData(dbm->TblGrd, "FrmMis", many, 1);
    const auto all = readGridLayout(dbm->TblGrd, "FrmMis", 1);
    ASSERT_EQ(all.size(), 25u);
    // The 21st row, whose key is pattern 1 and position 21, carries the first column of the file's
    // second record.
    EXPECT_EQ(value("M7Grid.DB", {"FrmMis", 1, 21}, "fFldName").toString(), "fRoumu");
    EXPECT_TRUE(all[9].readOnly);  // fGen
    // A missing file changes nothing.
    LoadGridIniData(dbm->TblGrd, "FrmMis", scratch.file("none.dat"), 1);
    EXPECT_EQ(fields(1).size(), 25);
}

// Saving replaces the 9 loaded rows with the 7 given. The last one keeps width 40 + 6 = 46, colour
// 5 and alignment 1.
TEST_F(GridRows, SavingStoresTheColumnsAndDropsTheRest) {
    writePatternFile(scratch.file("nine.dat"), columns(9));
    LoadGridIniData(dbm->TblGrd, "FrmMis", scratch.file("nine.dat"), 11);
    std::vector<GridLayoutRow> seven;
    for (int i = 0; i < 7; ++i) seven.push_back({QLatin1String(columnCatalogue()[size_t(i)].field), 40 + i, false, 5, 6, 1});
    SaveGridData(dbm->TblGrd, "FrmMis", 11, seven);
    const auto rows = readGridLayout(dbm->TblGrd, "FrmMis", 11);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6].width, 46);
    EXPECT_EQ(rows[6].columnColor, 5);
    EXPECT_EQ(rows[6].titleAlign, 1);
}

// Converting moves the rows of pattern 3 over those of pattern 1 and empties pattern 3. When
// pattern 3 has no rows, pattern 1 is left as it was.
TEST_F(GridRows, PatternThreeBecomesPatternOne) {
    writePatternFile(scratch.file("a.dat"), columns(4));
    writePatternFile(scratch.file("b.dat"), columns(2));
    LoadGridIniData(dbm->TblGrd, "FrmMis", scratch.file("a.dat"), 1);
    ConvertGridPHyo3(dbm->TblGrd, "FrmMis");
    EXPECT_EQ(fields(1).size(), 4);  // no pattern 3: unchanged
    LoadGridIniData(dbm->TblGrd, "FrmMis", scratch.file("b.dat"), 3);
    ConvertGridPHyo3(dbm->TblGrd, "FrmMis");
    EXPECT_EQ(fields(1), (QStringList{"fGyoNo", "fHinCD"}));
    EXPECT_TRUE(fields(3).isEmpty());
}

}  // namespace
}  // namespace nm
