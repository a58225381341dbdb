// The CSV import of detail lines: the records of a file, the rules each
// imported line follows, the settings file and its checks, and files that
// must import nothing.
#include "app/calc/calc_master_fixture.h"
#include "app/exchange/code_page.h"
#include "app/exchange/csv_records.h"
#include "app/exchange/detail_import.h"
#include "app/exchange/export_catalogues.h"
#include "platform/cp932.h"
#include "platform/errors.h"
#include "encoded_text.h"

#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace nm::test {
namespace {

// Each case gives a line, whether quotes are honoured, the values expected and whether a quote is
// left open. An empty line gives no values, while "," gives two empty ones. Text after a closing
// quote becomes a value of its own ("ab", "cd"). With quotes off, quote marks stay in the values.
// A quote inside an unquoted value is kept as it is.
TEST(SplitCsvLine, ValuesAsEachKindOfFileHoldsThem) {
    const struct {
        const char* line;
        bool quotes;
        QStringList values;
        bool open;
    } cases[] = {
        {"a,b,c", true, {"a", "b", "c"}, false},
        {" a , b ", true, {" a ", " b "}, false},
        {"a,", true, {"a", ""}, false},
        {"", true, {}, false},
        {",", true, {"", ""}, false},
        {"\"a,b\",c", true, {"a,b", "c"}, false},
        {"\"say \"\"hi\"\"\",x", true, {"say \"hi\"", "x"}, false},
        {"\"ab\"cd,e", true, {"ab", "cd", "e"}, false},
        {"\"ab\",", true, {"ab", ""}, false},
        {"x,\"open", true, {"x", "open"}, true},
        {"\"a,b\",c", false, {"\"a", "b\"", "c"}, false},
        {"2\"管,x", true, {"2\"管", "x"}, false},
    };
    for (const auto& c : cases) {
        // open is reset for each case, so each case's own result is what gets compared.
        bool open = false;
        EXPECT_EQ(SplitCsvLine(QString::fromUtf8(c.line), c.quotes, &open), c.values) << c.line;
        EXPECT_EQ(open, c.open) << c.line;
    }
}

class DetailImportTest : public CalcMasterFixture {
protected:
    void SetUp() override {
        CalcMasterFixture::SetUp();
        addHeader();
        for (int gyo : {1, 2})
            append(dbm->DbIni, "M9MEISAI.DB",
                   {{"fMisNo", kMisNo}, {"fKouNo", 0}, {"fGyoNo", gyo}, {"fHinCD", "1001"}, {"fMei", "既存"}});
        settings.start = "1";
        settings.end = "999";
        settings.hinCD = "90001";
        settings.hsyCD = "200";
    }

    // The positions of the import catalogue's rows from field -> column.
    void map(const std::map<QString, int>& columns) {
        // positions holds one entry per catalogue row, in catalogue order: the column number as
        // text, or empty for a field the map leaves out.
        settings.positions.clear();
        for (const FieldRow& r : importCatalogue()) {
            const auto it = columns.find(r.field);
            settings.positions << (it == columns.end() ? QString() : QString::number(it->second));
        }
    }

    DetailImportResult run(const QByteArray& bytes, int codePage = 932, int firstGyoNo = 3,
                           const ImportProgress& progress = {}) {
        scratch.write("in.csv", bytes);
        DetailImport r;
        r.path = scratch.file("in.csv");
        r.codePage = codePage;
        r.settings = settings;
        r.catalogue = importCatalogue();
        r.misNo = kMisNo;
        r.kouNo = 0;
        r.firstGyoNo = firstGyoNo;
        r.kakeKu = kakeKu;
        return ImportMeisai(*dbm, r, [this] { ++snapshots; }, progress);
    }
    DetailImportResult run(const char* utf8) { return run(cp932::encode(QString::fromUtf8(utf8))); }

    // The imported lines (after the two there were), as "field=value" texts.
    QStringList imported(const QStringList& fields) {
        QStringList out;
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        t.SetRange({kMisNo, 0}, {kMisNo, 0});
        for (; !t.Eof(); t.Next()) {
            if (t.FieldByName("fGyoNo").AsInteger() <= 2) continue;
            QStringList row;
            for (const QString& f : fields) row << t.FieldByName(f).AsString();
            out << row.join('|');
        }
        return out;
    }

    void clearImported() {
        db::Table t(dbm->DbIni, "M9MEISAI.DB");
        t.Open();
        t.SetRange({kMisNo, 0}, {kMisNo, 0});
        while (!t.Eof()) {
            if (t.FieldByName("fGyoNo").AsInteger() > 2)
                t.Delete();
            else
                t.Next();
        }
    }

    MeiLoadSettings settings;
    int kakeKu = 0;
    int snapshots = 0;
};

// One table of the rules: the file, the map, the lines and the lines stored.
TEST_F(DetailImportTest, EachLineFollowsTheRules) {
    // Each expected text lists, in this order: line number, item code, fSHin, kind, name,
    // quantity, unit price, amount, fKake1 and fGyoKu.
    const QStringList shown{"fGyoNo", "fHinCD", "fSHin", "fHinsyu", "fMei", "fMSu", "fMTan", "fKin", "fKake1",
                            "fGyoKu"};
    const std::map<QString, int> codeNameQty{{"fHinCD", 1}, {"fMei", 2}, {"fMSu", 3}};
    const struct {
        const char* name;
        const char* file;
        std::map<QString, int> columns;
        const char* start;
        const char* end;
        int kind;
        int kakeKu;
        QStringList lines;
    } cases[] = {
        {"start 1, end 3 of 5", "1001,a,1\r\n1002,b,2\r\n1003,c,3\r\n1004,d,4\r\n1005,e,5\r\n", codeNameQty, "1", "3",
         0, 0,
         {"3|1001|1001|200|a|1|0|0|1|0", "4|1002|1002|200|b|2|0|0|1|0", "5|1003|1003|200|c|3|0|0|1|0"}},
        {"start past the end", "1001,a,1\r\n", codeNameQty, "7", "999", 0, 0, {}},
        {"codes", "500,a\r\n91000,b\r\n,c\r\n1001,d\r\n90999,e\r\n", codeNameQty, "1", "999", 0, 0,
         {"3|90001|90001|200|a|0|0|0|1|0", "4|90001|90001|200|b|0|0|0|1|0", "5|90001|90001|200|c|0|0|0|1|0",
          "6|1001|1001|200|d|0|0|0|1|0", "7|90999|90999|200|e|0|0|0|1|0"}},
        {"kinds", "50\r\n10000\r\n100\r\n9999\r\n\r\n", {{"fHinsyu", 1}}, "1", "999", 0, 3,
         {"3|90001|90001|200||0|0|0|3|0", "4|90001|90001|200||0|0|0|3|0", "5|90001|90001|100||0|0|0|3|0",
          "6|90001|90001|9999||0|0|0|3|0", "7|90001|90001|200||0|0|0|3|0"}},
        {"numbers", "\"1,234.5678\",007\r\nabc,１２\r\n-0.5,12345678901\r\n",
         {{"fMSu", 1}, {"fMTan", 2}}, "1", "999", 0, 0,
         {"3|90001|90001|200||1234.567|7|0|1|0", "4|90001|90001|200||0|0|0|1|0",
          "5|90001|90001|200||-0.5|123456789|0|1|0"}},
        {"commas only keep the quotes", "\"a,b\",x\r\n", {{"fMei", 1}, {"fBikou", 2}}, "1", "999", 1, 0,
         {"3|90001|90001|200|\"a|0|0|0|1|0"}},
        {"more values than mapped, fewer than a position", "1001,a,1,x,y,z\r\n1002\r\n", codeNameQty, "1", "999", 0, 0,
         {"3|1001|1001|200|a|1|0|0|1|0", "4|1002|1002|200||0|0|0|1|0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearImported();
        snapshots = 0;
        map(c.columns);
        settings.start = c.start;
        settings.end = c.end;
        settings.kind = c.kind;
        kakeKu = c.kakeKu;
        const DetailImportResult result = run(c.file);
        EXPECT_EQ(imported(shown), c.lines);
        EXPECT_EQ(result.imported, c.lines.size());
        // The snapshot is taken once, before the first write, and only when some line is written.
        EXPECT_EQ(snapshots, c.lines.isEmpty() ? 0 : 1);
        EXPECT_FALSE(result.capped);
    }
}

// A value its field cannot take, or a file that cannot be read as CSV:
// a message naming the line and the field, and not one line written.
TEST_F(DetailImportTest, ABadValueAnywhereImportsNothing) {
    // The five columns are item code, name, quantity, kind and date.
    const std::map<QString, int> columns{{"fHinCD", 1}, {"fMei", 2}, {"fMSu", 3}, {"fHinsyu", 4}, {"fDate", 5}};
    const struct {
        const char* name;
        QByteArray secondLine;
        int codePage;
        const char* message;  // a part of it
    } cases[] = {
        {"no date", "1002,b,1,200,2024/13/45", 932, "2 行目、「日付」"},
        {"a decimal kind", "1002,b,1,200.5,", 932, "2 行目、「品種」"},
        {"a kind beyond 16 bits", "1002,b,1,70000,", 932, "2 行目、「品種」"},
        {"a code with decimals", "1001.5,b,1,200,", 932, "2 行目、「コード」"},
        {"a quantity too long for its text", "1002,b,12345678.125,200,", 932, "2 行目、「見積数」"},
        {"a quoted line break", "1002,\"b\r\nc\",1", 932, "2 行目、「名称」"},
        {"a character CP932 lacks", "1002,\xF0\x9F\x98\x80,1", 65001, "2 行目、「名称」"},
        {"a control character", "1002,a\x01" "b,1", 932, "2 行目、「名称」"},
        {"an unterminated quote", "1002,\"b,1", 932, "2 行目の \""},
        {"bytes invalid in the code page", "1002,\xE3\x81,1", 65001, "2 行目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map(columns);
        // The first and third lines are valid and only the middle one is bad. Finding nothing
        // written shows the import checks the whole file before it writes.
        const QByteArray file = "1001,a,1,200,2024/04/01\r\n" + c.secondLine + "\r\n1003,c,1,200,\r\n";
        snapshots = 0;
        try {
            run(file, c.codePage);
            ADD_FAILURE() << "imported";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
        EXPECT_EQ(imported({"fGyoNo"}), QStringList());
        EXPECT_EQ(snapshots, 0);
        // After a refused file the detail table is left closed.
        EXPECT_FALSE(dbm->TblMei.Active());
    }
}

// Numbers the numeric edit would misread ("1e300" as 1) or drop ("inf"),
// and values beyond a column: refused naming the line and the field.
TEST_F(DetailImportTest, HostileNumbersImportNothing) {
    // The four columns are name, quantity, master unit price and kind. Each message tells a value
    // that cannot be read as a number apart from one that reads but is out of range.
    map({{"fMei", 1}, {"fMSu", 2}, {"fMasTan", 3}, {"fHinsyu", 4}});
    const struct {
        const char* secondLine;
        const char* message;
    } cases[] = {
        {"b,inf,1,200", "2 行目、「見積数」の値 'inf' は数値に変換できません。"},
        {"b,1,-Infinity,200", "2 行目、「ﾏｽﾀ単価」の値 '-Infinity' は数値に変換できません。"},
        {"b,nan,1,200", "2 行目、「見積数」の値 'nan' は数値に変換できません。"},
        {"b,1e300,1,200", "2 行目、「見積数」の値 '1e300' は範囲外です。"},
        {"b,1,-1e20,200", "2 行目、「ﾏｽﾀ単価」の値 '-1e20' は範囲外です。"},
        {"b,2.5E3,1,200", "2 行目、「見積数」の値 '2.5E3' は数値に変換できません。"},
        {"b,1,1,1e3", "2 行目、「品種」の値 '1e3' は数値に変換できません。"},
        {"b,1,1,99999", "2 行目、「品種」の値 '99999' は範囲外です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondLine);
        snapshots = 0;
        try {
            run(QByteArray("a,1,1,200\r\n") + c.secondLine + "\r\nc,1,1,200\r\n");
            ADD_FAILURE() << "imported";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
        EXPECT_EQ(imported({"fGyoNo"}), QStringList());
        EXPECT_EQ(snapshots, 0);
    }
}

// The import tells of every record read (bytes of the file) and then of
// every line written; a cancel at any of those steps imports nothing.
TEST_F(DetailImportTest, ACancelWhileReadingOrWritingImportsNothing) {
    // Each of the three records is 3 bytes of the 9-byte file. Reading reports 3, 6 and 9 of 9,
    // and writing then reports 1, 2 and 3 of 3. For at from 0 to 5 the report numbered at+1 throws
    // Abort. At 6 no report throws, so the import finishes and the loop ends there.
    map({{"fMei", 1}});
    const QByteArray file = "a\r\nb\r\nc\r\n";
    for (size_t at = 0; at < 20; ++at) {
        SCOPED_TRACE(at);
        std::vector<std::pair<qint64, qint64>> steps;
        try {
            run(file, 932, 3, [&steps, at](qint64 done, qint64 total) {
                steps.emplace_back(done, total);
                if (steps.size() == at + 1) throw Abort();
            });
        } catch (const Abort&) {
            EXPECT_EQ(imported({"fMei"}), QStringList());
            EXPECT_FALSE(dbm->TblMei.Active());
            continue;
        }
        EXPECT_EQ(at, 6u);
        EXPECT_EQ(steps, (std::vector<std::pair<qint64, qint64>>{{3, 9}, {6, 9}, {9, 9}, {1, 3}, {2, 3}, {3, 3}}));
        EXPECT_EQ(imported({"fMei"}), (QStringList{"a", "b", "c"}));
        return;
    }
    ADD_FAILURE() << "the import never completed";
}

// One three-line file in every encoding imports the same names.
TEST_F(DetailImportTest, EveryEncodingImportsTheSameNames) {
    map({{"fHinCD", 1}, {"fMei", 2}});
    const QString text = QStringLiteral("1001,配管ﾊﾟｲﾌﾟ\r\n1002,継手「エルボ」\r\n1003,バルブ①\r\n");
    for (const EncodedFile& f : encodedFiles(text)) {
        SCOPED_TRACE(f.name);
        clearImported();
        scratch.write("probe", f.bytes);
        const int codePage = DetectFileCodePage(scratch.file("probe"));
        EXPECT_EQ(codePage, f.codePage);
        // Code page 65002, UTF-8 found without a byte-order mark, is read as 65001.
        run(f.bytes, codePage == 65002 ? 65001 : codePage);
        EXPECT_EQ(imported({"fHinCD", "fMei"}),
                  (QStringList{"1001|配管ﾊﾟｲﾌﾟ", "1002|継手「エルボ」", "1003|バルブ①"}));
    }
}

// A line number taken already (the item's lines have a gap): the table
// refuses the second line and the first goes back with it.
TEST_F(DetailImportTest, AFailedWriteTakesBackTheLinesWrittenBefore) {
    append(dbm->DbIni, "M9MEISAI.DB", {{"fMisNo", kMisNo}, {"fKouNo", 0}, {"fGyoNo", 4}, {"fMei", "後"}});
    map({{"fMei", 1}});
    EXPECT_THROW(run("a\r\nb\r\n"), Error);
    EXPECT_EQ(imported({"fGyoNo", "fMei"}), QStringList{"4|後"});
    EXPECT_FALSE(dbm->TblMei.Active());
}

// Starting at 995 leaves room for 995 to 999, so five of the ten lines are written and capped
// reports the rest dropped.
TEST_F(DetailImportTest, LineNumbersEndAt999) {
    map({{"fMei", 1}});
    QByteArray file;
    for (int i = 0; i < 10; ++i) file += "line" + QByteArray::number(i) + "\r\n";
    const DetailImportResult result = run(file, 932, 995);
    EXPECT_TRUE(result.capped);
    EXPECT_EQ(imported({"fGyoNo", "fMei"}),
              (QStringList{"995|line0", "996|line1", "997|line2", "998|line3", "999|line4"}));
}

// The name is 10 MiB long; it is stored as its first 80 characters, and the quantity after it is
// still read as 3.
TEST_F(DetailImportTest, AHugeLineIsCutToItsFields) {
    map({{"fMei", 1}, {"fMSu", 2}});
    const QByteArray name(10 << 20, 'x');
    run(name + ",3\r\n");
    EXPECT_EQ(imported({"fMei", "fMSu"}), QStringList{QString(80, 'x') + "|3"});
}

// The first line is "位置" followed by one position per catalogue row, 35 here. The second line
// holds start, end, kind, item code and kind code.
TEST(MeiLoad, KeepsPositionsByCatalogueRow) {
    MeiLoadSettings s;
    s.positions = QStringList(35, QString());
    s.positions[0] = "1";
    s.positions[3] = "2";
    s.start = "2";
    s.end = "999";
    s.hinCD = "90001";
    s.hsyCD = "100";
    const QString text = cp932::decode(meiLoadBytes(s));
    EXPECT_TRUE(text.startsWith(QStringLiteral("位置,1,,,2,,")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n2,999,0,90001,100\r\n")));
    MeiLoadSettings back;
    readMeiLoad(meiLoadBytes(s), 35, back);
    EXPECT_EQ(back.positions, s.positions);
    EXPECT_EQ(back.start, "2");
    EXPECT_EQ(back.hinCD, "90001");
    // Positions that are not digits are not taken.
    readMeiLoad(cp932::encode(QStringLiteral("位置,x1, 3 ,-2\r\n1,2,9,a,100\r\n")), 3, back);
    EXPECT_EQ(back.positions, (QStringList{"", "3", ""}));
    EXPECT_EQ(back.kind, 0);
    EXPECT_EQ(back.hinCD, "");
}

// The checks run in this order: a position set, start not above end, item code within 1001..90999,
// kind code within 100..9999. The first that fails gives the message. A position of "0" counts as
// none set.
TEST(ImportSettingsChecks, RunInOrder) {
    const struct {
        bool position;
        const char* start;
        const char* end;
        const char* hinCD;
        const char* hsyCD;
        const char* message;
    } cases[] = {
        {false, "9", "1", "0", "0", "\r\n入力ファイルの項目位置を設定してください。"},
        {true, "9", "1", "0", "0", "\r\n入力レコードの開始行が終了行より大きい。"},
        {true, "1000", "", "0", "0", "\r\n入力レコードの開始行が終了行より大きい。"},
        {true, "", "", "1000", "0", "\r\n品ｺｰﾄﾞは1001～90999の範囲で入力して下さい。"},
        {true, "", "", "91000", "100", "\r\n品ｺｰﾄﾞは1001～90999の範囲で入力して下さい。"},
        {true, "", "", "90999", "99", "\r\n品種ｺｰﾄﾞは100～9999の範囲で入力して下さい。"},
        {true, "", "", "1001", "10000", "\r\n品種ｺｰﾄﾞは100～9999の範囲で入力して下さい。"},
        {true, "", "", "1001", "9999", ""},
    };
    for (const auto& c : cases) {
        MeiLoadSettings s;
        s.positions = QStringList{"", c.position ? "4" : "0"};
        s.start = c.start;
        s.end = c.end;
        s.hinCD = c.hinCD;
        s.hsyCD = c.hsyCD;
        EXPECT_EQ(checkImportSettings(s), QString::fromUtf8(c.message)) << c.message;
        // When every check passes, an empty start and end are written back into the settings as 1
        // and 999.
        if (!*c.message) {
            EXPECT_EQ(s.start, "1");
            EXPECT_EQ(s.end, "999");
        }
    }
}

}  // namespace
}  // namespace nm::test
