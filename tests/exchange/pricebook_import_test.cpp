// The price-book imports into the item master: the update and add passes of
// both books over files built from their layouts, the codes of new items,
// the logs, and hostile input that must be refused with the item master as
// it was.
#include "app/exchange/pricebooks/pricebook_import.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "pricebook_fixture.h"
#include "support/scratch.h"

#include <QFileInfo>
#include <vector>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Two SetUp items carry this code, so its price line tests which one of several matching items the
// update pass picks.
const QString kCodeA = QStringLiteral("0102030001");
// No SetUp item carries this code, so lines with it go to the add pass and get new item codes from
// the range row.
const QString kCodeNew = QStringLiteral("0102040001");

class KensetsuImportTest : public PriceBookFixture {
protected:
    // Each test starts from this master: classes 10 and 12, one range row from 010203 to 010299
    // into classes 10 to 12, and unit code 7 mapped to 式.
    void SetUp() override {
        PriceBookFixture::SetUp();
        setMessageService(&shown);
        {
            // The inserts share one transaction, committed at the end of the block before the unit
            // is added.
            db::Database::Transaction t(dbm->DbHin);
            for (int k : {10, 12}) addClass(k);
            // Items 10001 to 10999 fill class 10, so with class 11 absent the first code the range
            // row can give is 12001.
            for (int n = 1; n <= 999; ++n) addItem(10000 + n, {{"fMei", "満"}});
            // Two items carry code A: 1002 comes first by part number.
            addItem(1001, {{"fMei", "old1"}, {"fHinban", "B"}, {"fExpCD1", kCodeA}, {"fTanka", 1}});
            addItem(1002, {{"fMei", "old2"}, {"fHinban", "a"}, {"fExpCD1", kCodeA}, {"fTanka", 2}});
            addItem(1003, {{"fMei", "old3"}, {"fExpCD1", "0102030003"}, {"fTanka", 3}});
            // Neighbours in code order: an update of 1004 must not reach 1005.
            addItem(1004, {{"fMei", "old4"}, {"fExpCD1", "0102030004"}, {"fTanka", 4}});
            addItem(1005, {{"fMei", "old5"}, {"fExpCD1", "0102030005"}, {"fTanka", 5}});
            t.Commit();
        }
        // The lines with unit "07" expect 式 as their unit, so code 7 must be known before any
        // import.
        addUnit(7, "式");
        // Tests that need other ranges replace this row before they call load.
        settings.rows = {kbRow("010203", "010299", "10", "12")};
    }
    void TearDown() override {
        setMessageService(nullptr);
        PriceBookFixture::TearDown();
    }
    // The file name follows the kind, and the current settings are passed as they stand, so a
    // case's changes to settings must come before this call.
    PriceBookResult load(PriceFileKind kind, const QStringList& lines) {
        const QString path = writeLines(lines, kind == PriceFileKind::Csv ? "kb.csv" : "kb.dat");
        return LoadKensetsu(*dbm, path, kind, workFolder(), settings);
    }

    // SetUp installs it as the message service and TearDown removes it, so shown.texts() holds
    // only what the test's own imports reported.
    RecordingMessages shown;
    PriceBookSettings settings;
};

// Line 1 is never imported; the first item in part-number order with the
// code gets the price / 100 and, for "する" with the long layout, the name;
// the rest are added with codes from the range (class 10 full, 11 missing:
// 12001 on) and their unit from the unit codes; a line no range takes goes
// to the log.
TEST_F(KensetsuImportTest, UpdateAndAddPassesOverEveryLayout) {
    // hinmei and hin go into the settings; updatedName and newName are what items 1002 and
    // 12001/12002 must hold afterwards. In these cases hin 0 joins name and grade with "_" and hin
    // 1 with the space setting "・", while hinmei 1 leaves the updated item's name alone.
    const struct {
        PriceFileKind kind;
        bool isLong;
        int hinmei;
        int hin;
        const char* updatedName;
        const char* newName;
    } cases[] = {
        {PriceFileKind::Csv, false, 0, 0, "old2", ""},
        {PriceFileKind::Csv, true, 0, 0, "新名_仕様", "追加_品"},
        {PriceFileKind::Csv, true, 1, 1, "old2", "追加・品"},
        {PriceFileKind::Fixed, false, 0, 0, "old2", ""},
        {PriceFileKind::Fixed, true, 0, 1, "新名・仕様", "追加・品"},
    };
    // The snapshot taken once lets each case prove that the reset below really restored SetUp's
    // master.
    const QStringList before = items();
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1 long %2 hinmei %3").arg(int(c.kind)).arg(c.isLong).arg(c.hinmei).toStdString());
        {
            // Back to the master of SetUp.
            db::Table t(dbm->DbHin, "M9HINMEI.DB");
            // Deleting the two added items and restoring the names and prices of 1001, 1002 and
            // 1004 undoes everything the previous case wrote.
            t.Open();
            for (int code : {12001, 12002})
                if (t.FindKey({code})) t.Delete();
            for (int code : {1001, 1002, 1004}) {
                ASSERT_TRUE(t.FindKey({code}));
                t.Edit();
                t.FieldByName("fMei").SetAsString(QStringLiteral("old%1").arg(code - 1000));
                t.FieldByName("fTanka").SetAsFloat(code - 1000);
                t.Post();
            }
        }
        ASSERT_EQ(items(), before);
        settings.hinmei = c.hinmei;
        settings.hin = c.hin;
        settings.space = QStringLiteral("・");
        // The lambda builds a line in the case's own kind and layout, so one list of records
        // drives every layout.
        auto line = [&c](const KbRecord& r) { return c.kind == PriceFileKind::Csv ? kbCsvLine(r, c.isLong) : kbFixedLine(r, c.isLong); };
        // Its code begins 099999, outside 010203 to 010299, so no row takes it and it must
        // reappear word for word as the log's second line.
        const QString unplaced = line({"0999990001", "無", "", "", "100"});
        // The header line carries an item's code and a huge price, yet it must change nothing. The
        // blank line is skipped. The two identical new-code lines each add an item, so duplicates
        // do not merge in the add pass.
        const PriceBookResult r = load(c.kind, {
                                                   line({"0102030003", "見出し", "", "", "999999"}),
                                                   line({"0102030001", "新名", "仕様", "W9", "12345"}),
                                                   line({"0102030004", "", "", "", "700"}),
                                                   QString(),
                                                   line({"0102040001", "追加", "品", "07", "500"}),
                                                   line({"0102040001", "追加", "品", "07", "500"}),
                                                   unplaced,
                                               });
        // The five counted lines are the three data lines before the blank and the three after it,
        // less the header: 2 + 3 = 5.
        EXPECT_EQ(r.read, 5);
        // The updated items are 1002 and 1004.
        EXPECT_EQ(r.updated, 2);
        EXPECT_EQ(r.added, 2);
        EXPECT_EQ(r.unprocessed, 1);
        // The price 12345 divided by 100 gives 123.45.
        EXPECT_EQ(item(1002, "fTanka"), "123.45");
        EXPECT_EQ(item(1002, "fMei"), QString::fromUtf8(c.updatedName));
        // 1001 shares code A with 1002 but keeps its price, so only the first matching item is
        // updated.
        EXPECT_EQ(item(1001, "fTanka"), "1");
        EXPECT_EQ(item(1003, "fTanka"), "3");  // line 1
        // 700 / 100 = 7.
        EXPECT_EQ(item(1004, "fTanka"), "7");
        // 1005's code follows 1004's in code order, and both its price and its name must stay.
        EXPECT_EQ(item(1005, "fTanka"), "5");
        EXPECT_EQ(item(1005, "fMei"), "old5");
        for (int code : {12001, 12002}) {
            EXPECT_EQ(item(code, "fMei"), QString::fromUtf8(c.newName));
            EXPECT_EQ(item(code, "fExpCD1"), kCodeNew);
            // 500 / 100 = 5. Added items also get cost 0 and an empty colour, whatever the line
            // holds.
            EXPECT_EQ(item(code, "fTanka"), "5");
            EXPECT_EQ(item(code, "fTani"), "式");
            EXPECT_EQ(item(code, "fGenka"), "0");
            EXPECT_EQ(item(code, "fColor"), "");
        }
        const QStringList log = workLines(KensetsuLogName());
        ASSERT_EQ(log.size(), 2);
        // The first log line is the run's start line. It is followed only by the lines that no row
        // placed.
        EXPECT_TRUE(log[0].startsWith(QStringLiteral("更新開始　20")));
        EXPECT_EQ(log[1], unplaced);
        // The import's work file must be gone after a successful run as well as after a refused
        // one.
        EXPECT_FALSE(workDatExists());
    }
}

// A bound outside 1..99 or a reversed range is reported once per row and
// run, not once per line; class 0 never gives codes below 1001.
TEST_F(KensetsuImportTest, ClassBoundsReportedOncePerRowAndRun) {
    // Class 0 exists here, so the start bound of "0" is refused by the bounds check, not by a
    // missing class.
    addClass(0);
    // The first row's start class 0 lies outside 1..99, and the second row's classes run backwards
    // (13 to 12).
    settings.rows = {kbRow("010000", "010999", "0", "12"), kbRow("020000", "020999", "13", "12")};
    const PriceBookResult r = load(PriceFileKind::Csv, {
                                                           kbCsvLine({"0"}, false),
                                                           kbCsvLine({"0100000001", "", "", "", "100"}, false),
                                                           kbCsvLine({"0100000002", "", "", "", "100"}, false),
                                                           kbCsvLine({"0200000001", "", "", "", "100"}, false),
                                                           kbCsvLine({"0200000002", "", "", "", "100"}, false),
                                                       });
    // Each of the two rows meets two lines, yet each message appears once.
    EXPECT_EQ(shown.texts(), QStringList({"start Hme error", "start Hme > end Hme error"}));
    // The first row's lines are still added, at 12001 and 12002. The second row's two lines stay
    // unprocessed.
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.unprocessed, 2);
    EXPECT_EQ(item(12001, "fExpCD1"), "0100000001");
    EXPECT_EQ(item(12002, "fExpCD1"), "0100000002");
    EXPECT_EQ(item(1, "fCD"), "<none>");
}

// Overlapping rows are tried in table order: a row whose classes are full
// passes the code on to the next row that covers it.
TEST_F(KensetsuImportTest, OverlappingRowsGiveTheFirstFreeCode) {
    // Code 010203 is covered by all three rows. Class 10 is full, so the first row passes the code
    // on. The second row gives 12001, and the third row's class 13 is never used.
    settings.rows = {kbRow("010203", "010203", "10", "10"), kbRow("010000", "019999", "12", "12"),
                     kbRow("010203", "010203", "13", "13")};
    addClass(13);
    const PriceBookResult r = load(PriceFileKind::Csv, {kbCsvLine({"0"}, false),
                                                        kbCsvLine({"0102030009", "", "", "", "100"}, false)});
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(item(12001, "fExpCD1"), "0102030009");
    // Passing a code to the next row is not an error and shows no message.
    EXPECT_TRUE(shown.texts().isEmpty());
}

// Each hostile file either imports as stated or is refused naming its line,
// with the item master as before and "work.dat" gone.
TEST_F(KensetsuImportTest, HostileInput) {
    const QString header = kbCsvLine({"0"}, false);
    const QString good = kbCsvLine({"0102030001", "", "", "", "100"}, false);
    const struct {
        const char* what;
        QByteArray bytes;
        // A non-empty text marks a file that must be refused with a message containing that text.
        const char* refusal;  // "" accepted
        // This is the expected count of data lines read for an accepted file.
        int read;
    } cases[] = {
        {"empty file", "", "", 0},
        {"one line", cp932::encode(header), "", 0},
        {"trailing blank lines", cp932::encode(header + "\r\n" + good + "\r\n\r\n  \r\n"), "", 1},
        {"more fields than the layout", cp932::encode(header + "\r\n" + good + ",1,2,3,4,5,6,7,8"), "", 1},
        {"duplicate codes", cp932::encode(header + "\r\n" + good + "\r\n" + good), "", 2},
        {"short code", cp932::encode(header + "\r\n" + kbCsvLine({"12", "", "", "", "1"}, false)), "", 1},
        {"short line", cp932::encode(header + "\r\n" + good + "\r\n0102030001,x,x"), "3 行目: 項目が 3 個しかありません", 0},
        {"no code", cp932::encode(header + "\r\n" + kbCsvLine({""}, false)), "2 行目: 建設物価コードがありません", 0},
        {"code not digits", cp932::encode(header + "\r\n" + kbCsvLine({"AB0102", "", "", "", "1"}, false)),
         "2 行目: 建設物価コード「AB0102」の先頭６桁が数字ではありません", 0},
        {"price with a comma", cp932::encode(header + "\r\n" + kbCsvLine({"0102030001", "", "", "", "\"1,2\""}, false)),
         "2 行目: 単価「1,2」は数値ではありません", 0},
        {"price not a number", cp932::encode(header + "\r\n" + kbCsvLine({"0102030001", "", "", "", "abc"}, false)),
         "2 行目: 単価「abc」は数値ではありません", 0},
        {"invalid bytes", cp932::encode(header + "\r\n" + good + "\r\n") + "01\xff\x82,x\r\n", "3 行目に、文字コードに合わない文字", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = items();
        const QString path = writeBytes(c.bytes, "hostile.csv");
        // Every refused file must throw. A returned result is itself the failure.
        if (*c.refusal) {
            try {
                LoadKensetsu(*dbm, path, PriceFileKind::Csv, workFolder(), settings);
                ADD_FAILURE() << "not refused";
            } catch (const Error& e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << e.message().toStdString();
                // Every refusal message ends with the sentence saying the item master is
                // unchanged.
                EXPECT_TRUE(e.message().endsWith(QStringLiteral("品名マスタは変更されていません。")));
            }
            // A refusal on a later line must also undo the updates made by the good lines before
            // it.
            EXPECT_EQ(items(), before);
        } else {
            const PriceBookResult r = LoadKensetsu(*dbm, path, PriceFileKind::Csv, workFolder(), settings);
            EXPECT_EQ(r.read, c.read);
            // Even an empty file writes the start line to the log.
            EXPECT_EQ(workLines(KensetsuLogName()).value(0).left(5), "更新開始　");
        }
        EXPECT_FALSE(workDatExists());
    }
    // Both duplicate lines carry 100, and 100 / 100 = 1.
    EXPECT_EQ(item(1002, "fTanka"), "1");  // the duplicates: the last price stands

    // A fixed record shorter than its price field is refused.
    const QString shortRecord = firstBytes(kbFixedLine({"0102030001", "", "", "", "100"}, true), 91);
    const QString path = writeLines({kbFixedLine({"0"}, true), shortRecord}, "short.dat");
    EXPECT_THROW(LoadKensetsu(*dbm, path, PriceFileKind::Fixed, workFolder(), settings), Error);
    EXPECT_FALSE(workDatExists());
}

// Prices no item master column can hold, in both books: refused naming the
// line and the price, the item master as it was.
TEST_F(KensetsuImportTest, HostileNumbersInEitherBook) {
    // The list covers infinities, NaN in two spellings, magnitudes too large for a master column,
    // exponent notation and hex. Each must be refused by both books.
    for (const char* price : {"inf", "-inf", "nan", "NaN", "1e300", "-1e20", "99999999999999999999", "1.5e2", "0x10"}) {
        SCOPED_TRACE(price);
        const QStringList before = items();
        const QString refusal = QStringLiteral("単価「%1」は数値ではありません。").arg(QString::fromUtf8(price));
        const QString kb = writeLines({kbCsvLine({"0"}, false), kbCsvLine({"0102030001", "", "", "", "100"}, false),
                                       kbCsvLine({"0102030003", "", "", "", price}, false)},
                                      "kb.csv");
        try {
            LoadKensetsu(*dbm, kb, PriceFileKind::Csv, workFolder(), settings);
            ADD_FAILURE() << "建設物価 imported";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("3 行目: ") + refusal)) << e.message().toStdString();
        }
        const QString sk = writeLines({skLine({"S1", "", "", "", "5"}), skLine({"S2", "", "", "", price})}, "sk.csv");
        try {
            // Default settings suffice here because the second line is refused before any range
            // row is needed.
            LoadSekisan(*dbm, sk, workFolder(), PriceBookSettings{});
            ADD_FAILURE() << "積算資料 imported";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("2 行目: ") + refusal)) << e.message().toStdString();
        }
        EXPECT_EQ(items(), before);
        EXPECT_FALSE(workDatExists());
    }
}

TEST_F(KensetsuImportTest, ProgressOverBothPassesAndACancelAnywhereChangesNothing) {
    const QString path = writeLines({kbCsvLine({"0"}, false), kbCsvLine({"0102030001", "", "", "", "700"}, false),
                                     kbCsvLine({"0102030009", "", "", "", "800"}, false),
                                     kbCsvLine({"0102030004", "", "", "", "900"}, false),
                                     kbCsvLine({"0102030010", "", "", "", "950"}, false)},
                                    "kb.csv");
    // The file's size is passed along with a callable that runs the import under the given
    // progress.
    expectProgressAndCancelAnywhere(QFileInfo(path).size(), [&](const ImportProgress& progress) {
        const PriceBookResult r = LoadKensetsu(*dbm, path, PriceFileKind::Csv, workFolder(), settings, progress);
        EXPECT_EQ(r.updated, 2);
        EXPECT_EQ(r.added, 2);
    });
}

// A line of 10 MB imports with its name cut to the field; a 1 GB file of
// one endless line is refused without being read whole.
TEST_F(KensetsuImportTest, HugeLinesAndFiles) {
    const QString header = kbCsvLine({"0"}, true);
    // 10 << 20 is 10,485,760 characters.
    const QString longName(10 << 20, QLatin1Char('N'));
    // The long name replaces the empty name field that directly follows the code.
    const QString path = writeLines({header, kbCsvLine({"0102030001", "", "", "", "100"}, true).replace(
                                                 QStringLiteral("0102030001,,"), QStringLiteral("0102030001,") + longName + ",")});
    const PriceBookResult r = LoadKensetsu(*dbm, path, PriceFileKind::Csv, workFolder(), settings);
    EXPECT_EQ(r.updated, 1);
    // Only the first 80 characters of the name are kept.
    EXPECT_EQ(item(1002, "fMei"), QString(80, QLatin1Char('N')));

    const QString huge = scratch.file("huge.csv");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The empty file is grown to 1 << 30 = 1,073,741,824 bytes without writing a single line
        // break.
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    }
    const QStringList before = items();
    // The import must throw on this file and leave the master as it was.
    EXPECT_THROW(LoadKensetsu(*dbm, huge, PriceFileKind::Csv, workFolder(), settings), Error);
    EXPECT_EQ(items(), before);
    QFile::remove(huge);
}

class SekisanImportTest : public PriceBookFixture {
protected:
    void SetUp() override {
        PriceBookFixture::SetUp();
        setMessageService(&shown);
        // The item's Sekisan code is S1, so S1 lines update it. Kind 1 is the name option the test
        // expects: the name stays full-width when it fits.
        addClass(5);
        addItem(1001, {{"fMei", "旧"}, {"fExpCD2", "S1"}, {"fTanka", 1}});
        settings.kind = 1;
        // Keys from 0012AB000 to 0012AB100 are added into classes 5 to 6. The first free code is
        // 5001.
        settings.rows = {skRow("0012AB000", "0012AB100", "5", "6")};
    }
    void TearDown() override {
        setMessageService(nullptr);
        PriceBookFixture::TearDown();
    }
    PriceBookResult load(const QStringList& lines) {
        return LoadSekisan(*dbm, writeLines(lines, "sk.csv"), workFolder(), settings);
    }
    RecordingMessages shown;
    PriceBookSettings settings;
};

// Every line is data; keys compare as text (0012AB1 lies between 0012AB000
// and 0012AB100); names over 80 bytes are cut and listed; long units take
// half-width forms; a second run continues after the codes the rows gave.
TEST_F(SekisanImportTest, UpdateAddNamesAndContinuedCodes) {
    // 50 × U+9244 exceeds the 80-byte name, so this item is both added and listed as over.
    const QString kanji(50, QChar(0x9244));  // 100 bytes
    // The kanji name is inserted into the empty name field, just after the code's fields.
    const QString overLine = skLine({"S3", "", "", "ＡＢ／Ｃ", "7", "大阪", "0012", "AB050"}).replace(
        QStringLiteral(",,,ＡＢ／Ｃ"), QStringLiteral(",") + kanji + QStringLiteral(",,ＡＢ／Ｃ"));
    // Key 0013AA001 lies outside the range row, so this line goes to the log.
    const QString unplaced = skLine({"S4", "", "", "", "1", "", "0013", "AA001"});
    // S1 is updated with its price at divisor 1 (250.5). S2's "Ａ", "_" and 40 full-width B come to
    // 83 bytes, so its name is made half-width. The over-long line becomes 5002.
    const PriceBookResult r = load({
        skLine({"S1", "ＡＢＣ", "１２３", "ｍ", "250.5"}),
        skLine({"S2", "Ａ", QString(40, QChar(0xFF22)).toUtf8().constData(), "本", "12", "東京", "0012", "AB1"}),
        overLine,
        unplaced,
    });
    EXPECT_EQ(r.read, 4);
    EXPECT_EQ(r.updated, 1);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.unprocessed, 1);
    EXPECT_EQ(r.over, 1);
    EXPECT_EQ(item(1001, "fTanka"), "250.5");
    EXPECT_EQ(item(1001, "fMei"), "ＡＢＣ_１２３");  // option 1: it fits
    EXPECT_EQ(item(5001, "fExpCD2"), "S2");
    EXPECT_EQ(item(5001, "fMei"), "A_" + QString(40, QLatin1Char('B')));  // 83 bytes made to fit
    EXPECT_EQ(item(5001, "fTani"), "本");
    EXPECT_EQ(item(5001, "fTiiki"), "東京");
    EXPECT_EQ(item(5001, "fTanka"), "12");
    EXPECT_EQ(item(5002, "fMei"), QString(40, QChar(0x9244)));
    // The full-width unit becomes half-width.
    EXPECT_EQ(item(5002, "fTani"), "AB/C");
    // The over list starts with its heading line, followed by the given item code, a tab and the
    // whole input line.
    EXPECT_EQ(workLines(SekisanOverName()), QStringList({"品名ｺｰﾄﾞ        読込データ", "5002\t" + overLine}));
    EXPECT_EQ(workLines(SekisanLogName()).value(1), unplaced);
    // Column 8 of the range row records the last code the row gave.
    EXPECT_EQ(r.rows[0][8], "5002");
    EXPECT_FALSE(workDatExists());

    // The next run of the dialog starts after 5002, though 5001 is free again.
    {
        db::Table t(dbm->DbHin, "M9HINMEI.DB");
        t.Open();
        ASSERT_TRUE(t.FindKey({5001}));
        t.Delete();
    }
    // Feeding the returned rows back carries 5002 in column 8, so the next code is 5003 even
    // though 5001 was deleted.
    settings.rows = r.rows;
    const PriceBookResult second = load({skLine({"S9", "", "", "", "1", "", "0012", "AB099"})});
    EXPECT_EQ(second.added, 1);
    EXPECT_EQ(item(5003, "fExpCD2"), "S9");
    EXPECT_EQ(item(5001, "fCD"), "<none>");
}

TEST_F(SekisanImportTest, ProgressOverBothPassesAndACancelAnywhereChangesNothing) {
    // S1 updates item 1001, and S2 and S3 are added, so progress runs over both passes.
    const QString path = writeLines({skLine({"S1", "", "", "", "5"}), skLine({"S2", "", "", "", "6"}),
                                     skLine({"S3", "", "", "", "7"})},
                                    "sk.csv");
    expectProgressAndCancelAnywhere(QFileInfo(path).size(), [&](const ImportProgress& progress) {
        const PriceBookResult r = LoadSekisan(*dbm, path, workFolder(), settings, progress);
        EXPECT_EQ(r.updated, 1);
        EXPECT_EQ(r.added, 2);
    });
}

TEST_F(SekisanImportTest, RefusedLinesChangeNothing) {
    const struct {
        QStringList lines;
        const char* refusal;
    } cases[] = {
        {{skLine({"S1", "", "", "", "5"}), "a,b,S1,c"}, "2 行目: 項目が 4 個しかありません（7 個必要です）"},
        {{"a,b,S7,c,d,e,5"}, "1 行目: 項目が 7 個しかありません（新規追加には 19 個必要です）"},
        {{skLine({"S1", "", "", "", "1.5.0"})}, "1 行目: 単価「1.5.0」は数値ではありません"},
        {{skLine({"", "", "", "", "5"})}, "1 行目: 積算資料コードがありません"},
    };
    const QStringList before = items();
    for (const auto& c : cases) {
        try {
            load(c.lines);
            ADD_FAILURE() << c.refusal;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.refusal))) << e.message().toStdString();
        }
        // Each case is checked against the snapshot taken before the loop, so no refusal may leave
        // a trace for the next one.
        EXPECT_EQ(items(), before);
        EXPECT_FALSE(workDatExists());
    }
}

}  // namespace
}  // namespace nm::test
