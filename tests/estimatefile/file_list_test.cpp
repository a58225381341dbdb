// The file list's filter, status texts, settings files, paging, sorting,
// searches and CSV output.
#include "estimate_file_builder.h"
#include "estimatefile/filelist/list_csv.h"
#include "estimatefile/filelist/list_scan.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

namespace nm::filelist {
namespace {

// Each case applies at most one condition to a fresh filter, so a wrong result points at the
// single condition MatchesFilter got wrong. The header date is 15 March 2024. It lies inside
// 20240301–20240315 but after an end of 20240314. The "year alone" case uses a start whose month
// and day digits are zero.
TEST(FileListFilter, EachConditionOnlyWhenSet) {
    EstimateHeader h;
    // The date is stored as separate year, month and day parts, but the cases compare it with
    // yyyymmdd numbers. The inside/after pair only passes if the parts are compared as the single
    // number 20240315.
    h.fPHyo = 1; h.fYY2 = 2024; h.fMM2 = 3; h.fDD2 = 15;
    // The stored fJyuKu of 0 is what the last case relies on: a filter gJyuKu of 1 does not match
    // it.
    h.fTeiCD = 12; h.fTanCD = 3; h.fSyaCD = 1; h.fJyuKu = 0;
    struct Case {
        const char* what;
        // Captureless lambdas convert to this plain function pointer, so the table needs no
        // std::function.
        void (*set)(FileListFilter&);
        bool matches;
    } cases[] = {
        {"no condition", [](FileListFilter&) {}, true},
        {"estimate kind", [](FileListFilter& f) { f.gMisKu = 1; }, true},
        {"other estimate kind", [](FileListFilter& f) { f.gMisKu = 2; }, false},
        {"date inside", [](FileListFilter& f) { f.gStrYMD = 20240301; f.gEndYMD = 20240315; }, true},
        {"date after the end", [](FileListFilter& f) { f.gStrYMD = 20240301; f.gEndYMD = 20240314; }, false},
        {"year alone", [](FileListFilter& f) { f.gStrYMD = 20240000; f.gEndYMD = 20241231; }, true},
        {"customer", [](FileListFilter& f) { f.gTeiCD = 12; }, true},
        {"other customer", [](FileListFilter& f) { f.gTeiCD = 13; }, false},
        {"other person", [](FileListFilter& f) { f.gTanCD = 4; }, false},
        {"other company", [](FileListFilter& f) { f.gSyaCD = 2; }, false},
        {"未定 never matches a stored 0", [](FileListFilter& f) { f.gJyuKu = 1; }, false},
    };
    // A new default filter on every pass keeps one case's condition out of the next. The "no
    // condition" case shows that a default filter matches anything.
    for (const Case& c : cases) {
        FileListFilter f;
        c.set(f);
        // c.what names the failing case in the test output, since all cases share one test.
        EXPECT_EQ(MatchesFilter(f, h), c.matches) << c.what;
    }
}

// Checks the two status-bar panels and the label that ShowFilterStatus builds for each filter
// piece. Master names come from lambdas: only customer code 5 has a name, every person code has
// one, and no company code has one.
TEST(FileListStatus, TextsOfEveryFilterPiece) {
    MasterNames names;
    // The "codes" case sets gTeiCD to 5, so the customer text shows this name. Any other code
    // would find nothing.
    names.customer = [](int code) -> std::optional<QString> { if (code == 5) return QString("山田"); return std::nullopt; };
    names.person = [](int) -> std::optional<QString> { return QString("佐藤"); };
    // Company lookups always fail. In the "codes" case the expected panel text ends right after
    // the company label, with no name after it.
    names.company = [](int) -> std::optional<QString> { return std::nullopt; };
    struct Case {
        const char* what;
        void (*set)(StatusInput&);
        const char* panel0;
        const char* panel1;
        // When the label is expected visible, the loop also requires its text to be the fixed
        // prefix followed by panel0.
        bool label;
    } cases[] = {
        {"no filter", [](StatusInput&) {}, "全て表示", "全ファイル数＝30 : 対象ファイル数＝20", false},
        {"no filter with paging", [](StatusInput& s) { s.maxCnt = 10; },
         "全て表示　１回の読込件数最大10件（次のファイル…次へ、前のファイル…前へ）", "全ファイル数＝30 : 対象ファイル数＝20", false},
        {"filter without values", [](StatusInput& s) { s.SelectFlg = true; }, "全て表示", "全ファイル数＝30 : 対象ファイル数＝20", false},
        {"kinds and dates", [](StatusInput& s) { s.SelectFlg = true; s.filter.gJyuKu = 4; s.filter.gMisKu = 3; s.filter.gStrYMD = 20240101; s.filter.gEndYMD = 20241231; },
         "（受注区分：請求前） （見積区分：その他） （提出日：2024/1/1～2024 /12/31） ", "全ファイル数＝30 : 対象ファイル数＝20", true},
        {"codes", [](StatusInput& s) { s.SelectFlg = true; s.filter.gTeiCD = 5; s.filter.gTanCD = 2; s.filter.gSyaCD = 9; },
         "（提出先：山田） （担当：佐藤） （自社：", "全ファイル数＝30 : 対象ファイル数＝20", true},
        {"construction search", [](StatusInput& s) { s.SelectFlg = true; s.gKMei = "改修"; },
         "（工事名：改修）", "全ファイル数＝30 : 対象ファイル数＝20 : 検索結果＝7", true},
        {"version 8 only", [](StatusInput& s) { s.SelectFlg = true; s.filter.gExtStr = kCurrentExtension; s.gTMei = "A"; },
         "（提出先名：A）（ファイルの種類：Ver.8）", "全ファイル数＝30 : 対象ファイル数＝20 : 検索結果＝7", true},
        {"older only", [](StatusInput& s) { s.SelectFlg = true; s.filter.gExtStr = kOlderExtensions; },
         "（ファイルの種類：Ver.1～7）", "全ファイル数＝30 : 対象ファイル数＝20", true},
    };
    // Every case starts from 30 paths, 20 listed files and 7 search hits. Only the cases that set
    // gKMei or gTMei add 検索結果＝7 to panel1; the rest show just the two counts.
    for (const Case& c : cases) {
        StatusInput in;
        // allFileCnt is the number printed as 検索結果 in the search cases, even though the other two
        // counts have different names.
        in.pathCount = 30; in.fileCnt = 20; in.allFileCnt = 7;
        // The case only adds to these counts; SelectFlg stays false unless the case sets it. With
        // no filter values set, SelectFlg alone leaves panel0 at 全て表示 and the label hidden.
        c.set(in);
        const StatusTexts t = ShowFilterStatus(in, names);
        EXPECT_EQ(t.panel0, QString::fromUtf8(c.panel0)) << c.what;
        EXPECT_EQ(t.panel1, QString::fromUtf8(c.panel1)) << c.what;
        EXPECT_EQ(t.labelVisible, c.label) << c.what;
        // A hidden label's text is not pinned, so only visible labels are compared with panel0.
        if (c.label) {
            EXPECT_EQ(t.label, QStringLiteral("　表示設定中　") + t.panel0) << c.what;
        }
    }
}

// Pins the binary settings record byte for byte against a golden array. It then checks that a file
// write, a read and a re-encode all reproduce it, and that decode rejects a short record and a
// sort column out of range.
TEST(FileListSettings, RecordOfFiftyTwoBytes) {
    ListSettings s;
    s.sortColumn = 3;
    s.descending = true;
    // Eleven distinct widths, so a width written at a shifted or swapped position shows up in the
    // byte comparison.
    for (int i = 0; i < 11; ++i) s.widths[i] = 100 + i;
    s.filter.gJyuKu = 2; s.filter.gMisKu = 1;
    s.filter.gStrYMD = 20240101; s.filter.gEndYMD = 20241231;
    s.filter.gTeiCD = 1234; s.filter.gTanCD = 56; s.filter.gSyaCD = 7;
    s.filter.gExtStr = kCurrentExtension;
    s.subFolders = true;
    const QByteArray golden = QByteArray::fromHex(
        "03000000" "01" "00"
        "6400" "6500" "6600" "6700" "6800" "6900" "6a00" "6b00" "6c00" "6d00" "6e00"
        "0000" "02" "01" "e5d63401" "4fdb3401" "d204" "3800" "0700" "01" "00" "01" "000000");
    // The golden array must be exactly one record long before comparing against it means anything.
    ASSERT_EQ(golden.size(), kListSettingsSize);
    EXPECT_EQ(encodeListSettings(s), golden);

    test::ScratchDir dir;
    // The file must hold exactly the encoded record, with nothing added before or after it.
    ASSERT_TRUE(writeListSettings(dir.file("M8HYO.dat"), s));
    EXPECT_EQ(dir.read("M8HYO.dat"), golden);
    // Re-encoding what was read must give the golden bytes again, so every field survives the
    // round trip. The extension kind is also checked directly because it is a string, not a
    // number.
    const auto back = readListSettings(dir.file("M8HYO.dat"));
    ASSERT_TRUE(back);
    EXPECT_EQ(encodeListSettings(*back), golden);
    EXPECT_EQ(back->filter.gExtStr, kCurrentExtension);

    // 51 bytes, one short of a record, decode to nothing rather than to a partly filled record.
    EXPECT_FALSE(decodeListSettings(golden.left(51))) << "short record";
    QByteArray column17 = golden;
    // Byte 0 holds the sort column; 17 lies outside 0–16 and the whole record is refused.
    column17[0] = 17;
    EXPECT_FALSE(decodeListSettings(column17)) << "sort column outside 0-16";
    // With both extension bytes, 46 and 47, set to zero, the record still decodes, and gExtStr
    // comes back as neither kind.
    QByteArray none = golden;
    none[0] = 99;
    none[46] = 0; none[47] = 0;
    ASSERT_TRUE(decodeListSettings(none));
    EXPECT_EQ(decodeListSettings(none)->filter.gExtStr, "") << "neither kind";
}

// The log holds kPathLogLines lines: the new path first, then the history in its order. Twelve
// history entries plus the new path are one too many, so /見積/11 drops off and the file ends with
// /見積/10.
TEST(FileListSettings, PathLogKeepsTwelveLines) {
    test::ScratchDir dir;
    QStringList history;
    for (int i = 0; i < 12; ++i) history << QStringLiteral("/見積/%1").arg(i);
    ASSERT_TRUE(writePathLog(dir.file("pathlog.dat"), "/新しい", history));
    const QByteArray bytes = dir.read("pathlog.dat");
    // The log is CP932 text, and every line ends with CR LF, the last included, as the check on
    // the end shows.
    EXPECT_TRUE(bytes.startsWith(cp932::encode("/新しい") + "\r\n/" + cp932::encode("見積") + "/0\r\n"));
    EXPECT_TRUE(bytes.endsWith("/10\r\n"));
    const QStringList back = readPathLog(dir.file("pathlog.dat"));
    ASSERT_EQ(back.size(), kPathLogLines);
    EXPECT_EQ(back.first(), "/新しい");
    EXPECT_EQ(back.last(), "/見積/10");
}

// Fixture of 25 estimate files, f00 to f24, plus five text files, paged ten rows at a time.
class FileListPagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 25; ++i) {
            const QString name = QStringLiteral("f%1.nm8").arg(i, 2, 10, QLatin1Char('0'));
            dir.write(name, test::sampleEstimateFile(".nm8", {}));
            // g0, g5, g10, g15 and g20 make five files that are not estimates. The listing holds
            // 30 paths, but only the 25 estimates become rows.
            if (i % 5 == 0) dir.write(QStringLiteral("g%1.txt").arg(i), "x");
        }
        // The pager gets the whole folder listing up front. Each scan then reads one page of it,
        // and the pager keeps its position between scans.
        pager.setFiles(listFolderFiles(dir.path(), false));
        pager.setMaxCnt(10);
    }
    // Runs one scan in the given direction and reduces the page to its lowest and highest
    // two-digit number plus the row count, such as {"00", "09", "10"}. An empty page gives an
    // empty list.
    QStringList page(bool next) {
        QStringList names;
        // mid(1, 2) takes the two digits after the leading f of a name like f07.nm8.
        auto sink = [&names](FileListRow&& r) { names << r.cells[kColFile].mid(1, 2); };
        next ? pager.scanNext({}, sink) : pager.scanPrev({}, sink);
        // Sorting here makes the result independent of the order in which the pager hands over
        // rows.
        names.sort();
        return names.isEmpty() ? QStringList() : QStringList{names.first(), names.last(), QString::number(names.size())};
    }
    test::ScratchDir dir;
    FileListPager pager;
};

// 25 estimates at ten a page give pages of 10, 10 and 5 rows. canPrev is false after the first
// page and true after the second; canNext is false once the last page is read.
TEST_F(FileListPagerTest, PagesOfTenTenAndFive) {
    EXPECT_EQ(page(true), QStringList({"00", "09", "10"}));
    EXPECT_TRUE(pager.canNext());
    EXPECT_FALSE(pager.canPrev());
    EXPECT_EQ(page(true), QStringList({"10", "19", "10"}));
    EXPECT_TRUE(pager.canPrev());
    EXPECT_EQ(page(true), QStringList({"20", "24", "5"}));
    EXPECT_FALSE(pager.canNext());
    // The listing still counts all 30 paths, text files included; only the row scans skip them.
    EXPECT_EQ(pager.files().size(), 30);
}

// After two forward pages, a backward scan returns the ten files before the current page (00–09),
// not the page before the last one shown. The next forward scan then continues from 10.
TEST_F(FileListPagerTest, PreviousShowsTheFilesBeforeThePage) {
    page(true);
    page(true);
    EXPECT_EQ(page(false), QStringList({"00", "09", "10"}));
    EXPECT_FALSE(pager.canPrev());
    EXPECT_EQ(page(true), QStringList({"10", "19", "10"}));
}

// A row with only the file, kColKMei and two kColTei cells set; every other cell keeps its
// default.
FileListRow row(const char* file, const char* kMei, const char* tei1 = "", const char* tei2 = "") {
    FileListRow r;
    r.cells[kColFile] = QString::fromUtf8(file);
    r.cells[kColKMei] = QString::fromUtf8(kMei);
    r.cells[kColTei1] = QString::fromUtf8(tei1);
    r.cells[kColTei2] = QString::fromUtf8(tei2);
    return r;
}

// Lists each row's file cell in row order, so a whole sort or search result can be compared at
// once.
QStringList files(const std::vector<FileListRow>& rows) {
    QStringList s;
    for (const auto& r : rows) s << r.cells[kColFile];
    return s;
}

// Sorting on kColKMei ignores letter case. apple (b) and APPLE (d) tie, and ordinals 0 and 2 put b
// first when ascending. Descending is the exact reverse, ties included, so d comes before b.
TEST(FileListRows, SortIgnoresCaseAndKeepsFolderOrderForTies) {
    std::vector<FileListRow> rows{row("b", "apple"), row("a", "Banana"), row("d", "APPLE"), row("c", "cherry")};
    for (int i = 0; i < 4; ++i) rows[i].ordinal = i;
    // Marks row d so the test can check that a mark travels with its row rather than staying at a
    // position.
    rows[2].marked = true;
    sortRows(rows, kColKMei, false);
    EXPECT_EQ(files(rows), QStringList({"b", "d", "a", "c"}));
    // After the ascending sort, index 1 holds row d.
    EXPECT_TRUE(rows[1].marked) << "the mark moves with its row";
    sortRows(rows, kColKMei, true);
    EXPECT_EQ(files(rows), QStringList({"c", "a", "d", "b"}));
}

// Case folding covers Latin letters only: full-width ｏｆｆｉｃｅ does not match office. The flag picks
// the field. With false, kColKMei is searched, so row 4, whose office is in kColTei2, is not
// found. With true, the two kColTei cells are searched.
TEST(FileListRows, SearchesFoldOnlyLatinLetters) {
    const std::vector<FileListRow> rows{row("1", "Office tower"), row("2", "OFFICE"), row("3", "ｏｆｆｉｃｅ"),
                                        row("4", "x", "東京", "office"), row("5", "y", "東", "京")};
    EXPECT_EQ(files(searchRows(rows, "office", false)), QStringList({"1", "2"}));
    EXPECT_EQ(files(searchRows(rows, "OFFICE", true)), QStringList({"4"}));
    // Row 5 matches only because the upper and lower names are searched as one text: 東 followed by
    // 京.
    EXPECT_EQ(files(searchRows(rows, "東京", true)), QStringList({"4", "5"})) << "upper and lower name joined";
}

// Golden CSV from two estimates read by the pager, a damaged row and a blank row, written in CP932
// with CR LF after every line.
TEST(FileListCsv, GoldenFile) {
    test::ScratchDir dir;
    test::SampleEstimate s;
    // The comma in the name makes the writer quote the field. The quotes in tei1 are doubled
    // inside the quoted field.
    s.kMei = cp932::encode(QStringLiteral("工事,A"));
    s.tei1 = "say \"hi\"";
    // The expected lines show a tax of 1234 and a total of 13579 for kin 12345 at rate 10. 12345 ×
    // 10% is 1234.5, written as 1234, and 12345 + 1234 = 13579.
    s.zSyori = 1; s.zRitsu = 10; s.zHasu = 2; s.kin = 12345; s.genka = 1000.25;
    dir.write("a.nm8", test::sampleEstimateFile(".nm8", s));
    // An upper-case .NM7 extension is still listed and read, as row 2 of the expected text shows.
    dir.write("b.NM7", test::sampleEstimateFile(".nm7", s));
    std::vector<FileListRow> rows;
    FileListPager pager;
    pager.setFiles(listFolderFiles(dir.path(), false));
    pager.scanNext({}, [&rows](FileListRow&& r) { rows.push_back(std::move(r)); });
    ASSERT_EQ(rows.size(), 2u);
    // Both timestamp cells are overwritten with fixed text, so the golden lines do not depend on
    // when the files were written.
    for (auto& r : rows) r.cells[kColBirth] = r.cells[kColWritten] = "2024/01/02";
    // A copy of a read row with every cell cleared, then only the file, folder and damaged flag
    // set. No file c.nm8 is ever created.
    FileListRow damaged = rows[0];
    damaged.cells.fill({});
    damaged.cells[kColFile] = "c.nm8";
    damaged.cells[kColFolder] = dir.path();
    // A damaged row prints its number, name, folder and the 1 under 警告, and stops there with no
    // amount columns. The blank row likewise stops after 警告.
    damaged.cells[kColDamaged] = "1";
    rows.push_back(damaged);
    rows.push_back(FileListRow{});

    // The 警告 column follows the folder column, and %1 puts the scratch folder path into each line.
    const QString f = dir.path();
    const QString expected = QStringLiteral(
        "No.,ファイル名,見積No.,\"工 事 名\",\"提 出 先（上）\",\"提 出 先（下）\",提出日,担当者,受区,見積区分,"
        "見積作成日,見積修正日,見積印刷日,作成日時,更新日時,フォルダ名,警告,合計金額,消費税,原価金額\r\n"
        "1,a.nm8,A-001,\"工事,A\",\"say \"\"hi\"\"\",tei2,05/12/31,tmei,受注,見積書,,,,2024/01/02,2024/01/02,%1,,13579,1234,1000.25\r\n"
        "2,b.NM7,A-001,\"工事,A\",\"say \"\"hi\"\"\",tei2,05/12/31,tmei,受注,見積書,,,,2024/01/02,2024/01/02,%1,,13579,1234,1000.25\r\n"
        "3,c.nm8,,,,,,,,,,,,,,%1,1\r\n"
        "4,,,,,,,,,,,,,,,,\r\n").arg(f);
    // The writer reads each listed estimate for the amount columns. The next test shows that
    // failing when a file is gone.
    writeFileListCsv(dir.file("out.csv"), rows);
    EXPECT_EQ(dir.read("out.csv"), cp932::encode(expected));
    // c.nm8 never existed, yet the write succeeded, so the damaged row's file was not opened.
    EXPECT_FALSE(QFile::exists(dir.file("c.nm8"))) << "a damaged row is never read";
}

// An estimate that went away after the list was read ends the output with an
// error naming it; the lines before its row stay in the file.
TEST(FileListCsv, AnEstimateThatCannotBeOpenedEndsTheOutputNamingIt) {
    // Three estimates, listed and scanned before the middle one is deleted, so the rows still name
    // it.
    test::ScratchDir dir;
    dir.write("a.nm8", test::sampleEstimateFile(".nm8", test::SampleEstimate{}));
    dir.write("b.nm8", test::sampleEstimateFile(".nm8", test::SampleEstimate{}));
    dir.write("c.nm8", test::sampleEstimateFile(".nm8", test::SampleEstimate{}));
    std::vector<FileListRow> rows;
    FileListPager pager;
    pager.setFiles(listFolderFiles(dir.path(), false));
    pager.scanNext({}, [&rows](FileListRow&& r) { rows.push_back(std::move(r)); });
    ASSERT_EQ(rows.size(), 3u);
    // rows[1] is b.nm8, the second row; its file goes away after the list was read.
    ASSERT_TRUE(QFile::remove(rows[1].path()));
    try {
        writeFileListCsv(dir.file("out.csv"), rows);
        FAIL() << "the output reported success";
    } catch (const Error& e) {
        // The error message must contain the missing file's path.
        EXPECT_TRUE(e.message().contains(rows[1].path())) << e.message().toStdString();
    }
    // Splitting on LF gives the title line, row 1 and the empty piece after the last line end. Row
    // 2's line was never written, and row 3 was never reached.
    const QList<QByteArray> lines = dir.read("out.csv").split('\n');
    ASSERT_EQ(lines.size(), 3) << "the title line and the first row, each ended";
    EXPECT_TRUE(lines[1].startsWith("1,a.nm8,"));
    EXPECT_TRUE(lines[2].isEmpty());
}

// A target inside a folder that does not exist makes the writer throw Error, and no file is left
// at that path.
TEST(FileListCsv, UnwritableTargetRaisesAndLeavesNothing) {
    test::ScratchDir dir;
    EXPECT_THROW(writeFileListCsv(dir.file("missing/out.csv"), {FileListRow{}}), Error);
    EXPECT_FALSE(QFile::exists(dir.file("missing/out.csv")));
}

}  // namespace
}  // namespace nm::filelist
