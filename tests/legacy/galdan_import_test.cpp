// The import of ガルダン's files: the expense codes, the conversion of the
// import tables, whole imports of the generated samples read back as the
// estimate the main window opens, and imports that must leave nothing.
#include "legacy/galdan_import.h"
#include "legacy/read_galdan_form.h"

#include "app/data_module.h"
#include "app/galdan/galdan_conversion.h"
#include "app/schema/catalogue.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "platform/cp932.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "samples/foreign_sample.h"
#include "support/scratch.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace nm {
namespace {

using Values = std::vector<std::pair<QString, QVariant>>;
// The estimate key under which every import table row built below is filed in fMisNo, and under
// which the converted work rows are looked up again.
const QString kImportKey = kGaldanImportKey;

// The expense code ranges: range k (1 to 14) from `start` to `end`.
ExpenseRanges rangesOf(std::initializer_list<std::tuple<int, int, int>> ranges) {
    // Ranges not named in the list keep what ExpenseRanges starts with; the cases below rely on
    // those reading as empty.
    ExpenseRanges r;
    for (const auto& [k, start, end] : ranges) {
        // `k` is 1-based and is used unchecked as index k - 1, so it must lie in 1 to 14.
        r.start[size_t(k - 1)] = start;
        r.end[size_t(k - 1)] = end;
    }
    return r;
}

// The exact log texts for kind 1: one for no codes set in its ranges, one for a code past the end
// of its ranges.
const QString kNotSet1 = "経費区分1の品名コードは初期設定で設定されていません。材料明細として出力します。";
const QString kPast1 = "経費区分1で設定されている品名コードの範囲をこえました。範囲内の最大品名コードで出力します。";

// AssignExpenseCode is called step by step against one ExpenseCodes and one GivenExpenseCodes per
// case, and each returned code and the whole log are checked.
TEST(GaldanExpenseCodes, CodesComeFromTheCategoryRangesOfTheKind) {
    // One call: the line's kind, the other product's code, and the code expected back, or nullopt
    // when the line is left as a material line.
    struct Step {
        int kind;
        const char* otherCode;
        std::optional<int> code;
    };
    // The steps of a case run in order, so the counter and the remembered codes carry from one
    // step to the next.
    struct Case {
        const char* what;
        ExpenseRanges ranges;
        std::vector<Step> steps;
        QStringList log;
    };
    // Traces: in the first case 11, 12 and 13 take 9001 to 9003, 14 moves to range 2 and gets
    // 9100, and 11 again gets 9001 from the given codes. In the third, range 1 holds only 9001, so
    // 12 and 13 take 9100 and 9101; 14 and 15 stay at 9101 and each adds kPast1. Kind 5 takes
    // range 11 (9600), kind 6 range 13 (9700) and kind 7 range 9 (9500).
    const Case cases[] = {
        {"two ranges, a repeated code gets its first code again",
         rangesOf({{1, 9001, 9003}, {2, 9100, 9105}}),
         {{1, "11", 9001}, {1, "12", 9002}, {1, "13", 9003}, {1, "14", 9100}, {1, "11", 9001}},
         {}},
        {"one range: the counter moves to an empty second range",
         rangesOf({{1, 9001, 9002}}),
         {{1, "11", 9001}, {1, "12", 9002}, {1, "13", std::nullopt}},
         {kNotSet1}},
        {"past the end of range 2 the last code again, each time told",
         rangesOf({{1, 9001, 9001}, {2, 9100, 9101}}),
         {{1, "11", 9001}, {1, "12", 9100}, {1, "13", 9101}, {1, "14", 9101}, {1, "15", 9101}},
         {kPast1, kPast1}},
        {"the second range alone starts the counter",
         rangesOf({{2, 9100, 9105}}),
         {{1, "11", 9100}, {1, "12", 9101}},
         {}},
        {"a kind without any range",
         rangesOf({{1, 9001, 9003}}),
         {{3, "11", std::nullopt}, {3, "12", std::nullopt}},
         {"経費区分3の品名コードは初期設定で設定されていません。材料明細として出力します。",
          "経費区分3の品名コードは初期設定で設定されていません。材料明細として出力します。"}},
        {"kinds 5, 6 and 7 draw on categories 6, 7 and 5",
         rangesOf({{9, 9500, 9509}, {11, 9600, 9609}, {13, 9700, 9709}}),
         {{5, "11", 9600}, {6, "12", 9700}, {7, "13", 9500}},
         {}},
        {"kinds outside 1 to 7 give nothing and say nothing",
         rangesOf({{1, 9001, 9003}}),
         {{0, "11", std::nullopt}, {8, "12", std::nullopt}},
         {}},
    };
    // A fresh ExpenseCodes, given map and log per case, so no counter or remembered code leaks
    // into the next case.
    for (const Case& c : cases) {
        ExpenseCodes codes(c.ranges);
        GivenExpenseCodes given;
        QStringList log;
        for (const Step& s : c.steps)
            EXPECT_EQ(codes.AssignExpenseCode(s.kind, s.otherCode, given, log), s.code) << c.what << " " << s.otherCode;
        // The log is compared whole, so the number and order of messages matter; a kind without a
        // range logs again on every call.
        EXPECT_EQ(log, c.log) << c.what;
    }
}

// A data module over scratch folders with every table of the settings and
// master databases; the import tables filled by hand or by a reader.
class GaldanImportTables : public ::testing::Test {
protected:
    // Each alias is pointed at its scratch folder before CreateMissingTables, so the tables are
    // created inside the scratch directory.
    void SetUp() override {
        dbm = std::make_unique<TFrmDbm>();
        for (const auto& [alias, folder] : {std::pair{"NMRAINI8", "ini"}, std::pair{"NMRATBL8", "tbl"}}) {
            QDir().mkpath(scratch.file(folder));
            dbm->SetDatabaseFolder(alias, scratch.file(folder));
        }
        // The settings database gets the work and settings tables, the master database the master
        // tables.
        schema::CreateMissingTables(dbm->DbIni, schema::DatabaseKind::WorkAndSettings);
        schema::CreateMissingTables(dbm->DbTbl, schema::DatabaseKind::Masters);
        QDir().mkpath(scratch.file("work"));
        // The work folder lies inside the scratch directory, so the file tests can check that an
        // import leaves nothing in it.
        settings.workFolder = scratch.file("work");
        settings.reportFolder = QString();
        // The header settings that SetOlderImportHeader is handed in the older-header test, which
        // then expects fKinHa 3 and fTaniPer 1.
        settings.header = {3, 1};
    }
    // Closes the data module before the fixture's other members, the scratch directory among them,
    // are destroyed.
    void TearDown() override { dbm.reset(); }

    // Appends to the settings database only; fields not named keep the table's defaults. Values
    // are set in list order, so a later value for the same field wins.
    void append(const QString& file, const Values& values) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        t.Append();
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
        t.Post();
    }
    // Writes all 14 start and end codes into the first row of M10drv.DB, which must already exist.
    void setRanges(const ExpenseRanges& r) {
        db::Table drv(dbm->DbIni, "M10drv.DB");
        drv.Open();
        drv.First();
        drv.Edit();
        for (int k = 1; k <= 14; ++k) {
            drv.FieldByName(QString("fBunS%1").arg(k)).SetAsInteger(r.start[size_t(k - 1)]);
            drv.FieldByName(QString("fBunE%1").arg(k)).SetAsInteger(r.end[size_t(k - 1)]);
        }
        drv.Post();
    }
    // One field of the row of the key; invalid when there is no row.
    QVariant value(const QString& file, const QVariantList& key, const QString& field) {
        db::Table t(dbm->DbIni, file);
        t.Open();
        return t.FindKey(key) ? t.FieldByName(field).Value() : QVariant();
    }
    // Every row of a table file as text, in key order.
    QStringList rows(db::Database& database, const QString& file, const QString& key = {}) {
        db::Table t(database, file);
        t.Open();
        QStringList out;
        for (t.First(); !t.Eof(); t.Next()) {
            if (!key.isEmpty() && t.FieldByName("fMisNo").AsString() != key) continue;
            QStringList row;
            for (db::Field* f : t.Fields())
                if (f->FieldName() != "fMisNo" && f->FieldName() != "fPass")
                    row << f->FieldName() + "=" + (f->IsNull() ? "<null>" : f->AsString());
            out << row.join(' ');
        }
        return out;
    }

    // An import header and a line of item 0 with a code, a name and a kind.
    void importHeader(const Values& extra = {}) {
        // The default import header. Extra values are appended after these, so a field named again
        // in `extra` overrides its default.
        Values h = {{"fMisNo", kImportKey}, {"fKMei", "倉庫新築"}, {"fNengo2", ""}, {"fYY2", 2024}, {"fWa2", 0},
                    {"fYY1", 2024}, {"fMM1", 3}, {"fDD1", 15}, {"fRekiKu", "R"}, {"fKinHa", 2}};
        h.insert(h.end(), extra.begin(), extra.end());
        append("P3KENMEI.DB", h);
        // Item 0 with parent 0, the root item every header needs.
        append("P2KBN.DB", {{"fMisNo", kImportKey}, {"fKouNo", 0}, {"fOKouNo", 0}});
    }
    // A line defaults to code "100", a name, line kind 1 and product kind 500; `values` are
    // appended after and override these.
    void importLine(int kou, int gyo, const Values& values) {
        Values l = {{"fMisNo", kImportKey}, {"fKouNo", kou}, {"fGyoNo", gyo}, {"fHinCD", "100"}, {"fMei", "品"},
                    {"fGyoKu", 1}, {"fHinsyu", 500}};
        l.insert(l.end(), values.begin(), values.end());
        append("P3MEISAI.DB", l);
    }
    // Reads a converted line from the work detail table M9WMEI.DB by import key, item and line
    // number.
    QVariant line(int kou, int gyo, const QString& field) { return value("M9WMEI.DB", {kImportKey, kou, gyo}, field); }

    // Each conversion gets a fresh ExpenseCodes, so expense code counters start again from the
    // fixture's ranges.
    void convert() {
        ExpenseCodes codes(ranges);
        ConvertGaldanTables(*dbm, codes, log);
    }

    test::ScratchDir scratch;
    test::MessageRecorder boxes;
    std::unique_ptr<TFrmDbm> dbm;
    GaldanImportSettings settings;
    // Category 1: range 1 is 9001 to 9003 and range 2 is 9100 to 9105.
    ExpenseRanges ranges = rangesOf({{1, 9001, 9003}, {2, 9100, 9105}});
    QStringList log;
};

// Every case is one line of item 0, and all of them are converted in a single run.
TEST_F(GaldanImportTables, LinesTakeTheRulesOfTheConversion) {
    importHeader();
    // The map sends the other product's kind 1203 to expense category 1. Kind 1204 is not in the
    // map, so its line stays as it was.
    append("M10GtoN.DB", {{"fCD", 1203}, {"fSubCD", 1}});
    struct Case {
        const char* what;
        Values line;
        std::map<QString, QVariant> expected;
    };
    // Because the cases share one run, the expense cases share one counter: code 77 gets 9001, 77
    // again gets 9001 from the given codes, and 78 gets 9002.
    const Case cases[] = {
        {"name and grade joined, blanks cut only at the ends",
         {{"fMei", "ABC"}, {"fSiyo", "  DEF "}},
         {{"fMei", "ABC_  DEF"}}},
        {"an empty grade leaves the name untouched",
         {{"fMei", " ABC "}, {"fSiyo", ""}},
         {{"fMei", " ABC "}}},
        {"line kind 10 becomes 0", {{"fGyoKu", 10}}, {{"fGyoKu", 0}}},
        {"other line kinds stay", {{"fGyoKu", 3}}, {{"fGyoKu", 3}}},
        {"a call takes the called item as its code", {{"fHinCD", "0"}, {"fCKouNo", 4}}, {{"fHinCD", "4"}}},
        {"the labour-rate name becomes the rate name", {{"fBuMei", "人工 a"}}, {{"fKaMei0", "人工 a"}}},
        {"numbers left empty become 0", {{"fKake", QVariant()}, {"fRitsu1", QVariant()}},
         {{"fKake", 0.0}, {"fRitsu1", 0.0}}},
        {"an expense kind of the map takes an expense code",
         {{"fHinsyu", 1203}, {"fHinCD", "77"}},
         {{"fHinCD", "9001"}, {"fHinsyu", kExpenseItemKind}}},
        {"the same code of the other product gets the same code",
         {{"fHinsyu", 1203}, {"fHinCD", "77"}},
         {{"fHinCD", "9001"}, {"fHinsyu", kExpenseItemKind}}},
        {"another code the next one", {{"fHinsyu", 1203}, {"fHinCD", "78"}}, {{"fHinCD", "9002"}}},
        {"a kind missing from the map keeps the line", {{"fHinsyu", 1204}, {"fHinCD", "79"}},
         {{"fHinCD", "79"}, {"fHinsyu", 1204}}},
    };
    // Lines are numbered 1 upward in case order; the check loop below counts the same way to find
    // each case's line.
    int gyo = 0;
    for (const Case& c : cases) importLine(0, ++gyo, c.line);
    convert();
    gyo = 0;
    for (const Case& c : cases) {
        ++gyo;
        for (const auto& [field, expected] : c.expected)
            EXPECT_EQ(line(0, gyo, field).toString(), expected.toString()) << c.what << " " << field.toStdString();
    }
    // No joined name here passes 80 bytes, so the conversion must log nothing.
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
    // The codes given, as the work map keeps them.
    EXPECT_EQ(rows(dbm->DbIni, "M10WGtoN.DB"), (QStringList{"fCD=77 fSubCD=9001", "fCD=78 fSubCD=9002"}));
}

// The file's fYusen, fTanKu and fPrtColor1 are replaced by fixed values, fPrtColor2 is set
// although the file never gave it, and a null fZRitsu becomes 0.
TEST_F(GaldanImportTables, TheHeaderTakesThisProgramsDefaults) {
    importHeader({{"fYusen", "2"}, {"fTanKu", "3"}, {"fZRitsu", QVariant()}, {"fPrtColor1", 5}});
    append("P2RepName.DB", {{"fMisNo", kImportKey}, {"fGyoNo", 2}, {"fName", "様式2"}});
    append("P3Memo.DB", {{"fMisNo", kImportKey}, {"fPage", 1}, {"fMemo", "二頁目"}});
    convert();
    const QVariantList key{kImportKey};
    EXPECT_EQ(value("M10WKEN.DB", key, "fKMei").toString(), "倉庫新築");
    EXPECT_EQ(value("M10WKEN.DB", key, "fYusen").toString(), "1");
    EXPECT_EQ(value("M10WKEN.DB", key, "fTanKu").toString(), "1");
    EXPECT_EQ(value("M10WKEN.DB", key, "fPrtColor1").toInt(), 255);
    EXPECT_EQ(value("M10WKEN.DB", key, "fPrtColor2").toInt(), 8388608);
    EXPECT_EQ(value("M10WKEN.DB", key, "fZRitsu"), QVariant(0));
    EXPECT_EQ(value("M10RepName.DB", {kImportKey, 2}, "fName").toString(), "様式2");
    EXPECT_EQ(value("M9memo.db", {kImportKey, 1}, "fMemo").toString(), "二頁目");
    EXPECT_EQ(value("M10WKBN.DB", {kImportKey, 0}, "fKouNo").toInt(), 0);
}

// A header of a file before version 3: the calendar kind from its era
// fields, the creation date from its year, month and day, the rounding and
// percent handling of this program's settings.
TEST_F(GaldanImportTables, OlderHeadersTakeTheCalendarDateAndSettingsOfThisProgram) {
    // An era field of "X" and a null creation date make the header take its calendar kind and date
    // from this program's rules.
    importHeader({{"fRekiKu", "X"}, {"fKinHa", 2}, {"fTaniPer", 0}, {"fCrDate", QVariant()}});
    convert();
    // Runs after the conversion, on the work header it produced, with the same settings as the
    // fixture's header.
    SetOlderImportHeader(*dbm, kImportKey, {3, 1});
    const QVariantList key{kImportKey};
    EXPECT_EQ(value("M10WKEN.DB", key, "fRekiKu").toString(), "0");
    // The date is built from fYY1, fMM1 and fDD1 of importHeader: 2024, 3 and 15.
    EXPECT_EQ(value("M10WKEN.DB", key, "fCrDate").toDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(value("M10WKEN.DB", key, "fKinHa").toInt(), 3);
    EXPECT_EQ(value("M10WKEN.DB", key, "fTaniPer").toInt(), 1);
}

// The log must list each over-long joined name once, under one heading and one column line, and
// the stored name is cut to fit 80 bytes.
TEST_F(GaldanImportTables, OverLongNamesAreListedOnceUnderTheirHeadingsAndCut) {
    importHeader();
    const QString name = QString(30, QChar(0x898B));  // 見 x 30: 60 bytes
    const QString grade = QString(14, QChar(0x7A4D));  // 積 x 14: with "_" 91 bytes
    importLine(2, 5, {{"fHinCD", "1234"}, {"fMei", name}, {"fSiyo", grade}});
    const QString full = QString(40, QChar(0x8868));  // 表 x 40: 80 bytes
    importLine(2, 6, {{"fHinCD", "1235"}, {"fMei", full}, {"fSiyo", "ab"}});
    // 39 two-byte characters give 78 bytes; with "_" and "a" that is exactly 80, so the name is
    // neither logged nor cut.
    importLine(2, 7, {{"fMei", QString(39, QChar(0x8868))}, {"fSiyo", "a"}});  // 80 bytes joined: fits
    convert();
    const QString joined = name + "_" + grade;
    EXPECT_EQ(log, (QStringList{"品名文字数オーバー", "工事\t行\t品コード\t品名\t仕様", "2\t5\t1234\t" + joined,
                                "2\t6\t1235\t" + full + "_ab"}));
    // 60 bytes of name plus "_" is 61; nine more two-byte characters reach 79, and the next would
    // make 81, so the cut stops at 79.
    EXPECT_EQ(line(2, 5, "fMei").toString(), cp932::cutText(joined, 80));
    EXPECT_EQ(cp932::byteLength(line(2, 5, "fMei").toString()), 79);  // never half a character
    // 80 bytes plus "_ab" is 83, so the cut drops the whole grade and leaves the name alone.
    EXPECT_EQ(line(2, 6, "fMei").toString(), full);
    EXPECT_EQ(line(2, 7, "fMei").toString(), QString(39, QChar(0x8868)) + "_a");
}

// Item 1005 among items 1 and 2 becomes 3: both its children, its first
// calling line and all its own lines follow it.
TEST_F(GaldanImportTables, AnUnexpandedSetItemTakesTheFirstFreeNumber) {
    // Items 1 and 2 are taken, so 3 is the first free number for item 1005.
    importHeader();
    for (const auto& [kou, parent] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{1005, 1}, std::pair{6, 1005},
                                      std::pair{7, 1005}})
        append("P2KBN.DB", {{"fMisNo", kImportKey}, {"fKouNo", kou}, {"fOKouNo", parent}});
    // This first line calling 1005 gets the new number as its code, and its line kind and product
    // kind become 0.
    importLine(1, 1, {{"fHinCD", "0"}, {"fCKouNo", 1005}, {"fGyoKu", 1}, {"fHinsyu", 500}});
    importLine(1, 2, {{"fHinCD", "0"}, {"fCKouNo", 1005}});
    importLine(1005, 1, {{"fMei", "子1"}});
    importLine(1005, 2, {{"fMei", "子2"}});
    convert();
    // After renumbering, no item 1005 is left.
    EXPECT_FALSE(value("M10WKBN.DB", {kImportKey, 1005}, "fKouNo").isValid());
    EXPECT_EQ(value("M10WKBN.DB", {kImportKey, 3}, "fOKouNo").toInt(), 1);
    EXPECT_EQ(value("M10WKBN.DB", {kImportKey, 6}, "fOKouNo").toInt(), 3);
    EXPECT_EQ(value("M10WKBN.DB", {kImportKey, 7}, "fOKouNo").toInt(), 3);
    EXPECT_EQ(line(1, 1, "fHinCD").toString(), "3");
    EXPECT_EQ(line(1, 1, "fGyoKu").toInt(), 0);
    EXPECT_EQ(line(1, 1, "fHinsyu").toInt(), 0);
    // Only the first calling line is rewritten; the second keeps 1005.
    EXPECT_EQ(line(1, 2, "fHinCD").toString(), "1005");
    EXPECT_EQ(line(3, 1, "fMei").toString(), "子1");
    EXPECT_EQ(line(3, 2, "fMei").toString(), "子2");
}

// Equal totals give no lines. Otherwise there are three lines: a heading, the saved amount and the
// recomputed amount, with numbers printed without trailing zeros.
TEST(GaldanTotals, ADifferenceIsToldInThreeLines) {
    EXPECT_TRUE(TotalDifferenceLines(12345.5, 12345.5).isEmpty());
    EXPECT_EQ(TotalDifferenceLines(12345, 12400.25),
              (QStringList{"保存ファイルの金額と読込後の金額が違います", "保存ファイルの金額 = 12345",
                           "読込後、再計算した金額 = 12400.25"}));
}

// ---- whole imports of files

struct Version {
    // A sample version: its product, its file extension, the writer of its sample bytes, and the
    // version code the import must report.
    samples::Product product;
    const char* extension;
    QByteArray (*bytes)(const samples::SampleModel&, bool);
    int code;
};
const Version kVersions[] = {
    {samples::Product::Galdan1, ".gd1", samples::gd1Bytes, 100},
    {samples::Product::Galdan2, ".gd2", samples::gd2Bytes, 200},
    {samples::Product::Galdan3, ".gd3", samples::gd3Bytes, 300},
};

// Adds whole-file imports to the table fixture: write a sample, import it, open the estimate file
// it gives, and save it again.
class GaldanFileImport : public GaldanImportTables {
protected:
    // Returns the full path of the file written in the scratch directory.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        scratch.write(name, bytes);
        return scratch.file(name);
    }
    // A fresh ExpenseCodes per import, as in convert().
    GaldanImportResult run(const QString& file) {
        ExpenseCodes codes(ranges);
        return ImportGaldanFile(*dbm, file, codes, settings, log);
    }
    // The estimate file read as the main window reads it, under `key`.
    int load(const QString& file, const QString& key, nm8::WindowState* window = nullptr) {
        db::Table ken(dbm->DbIni, "M10KENMEI.DB"), mei(dbm->DbIni, "M9MEISAI.DB"), kbn(dbm->DbIni, "M10KBN.DB"),
            mlog(dbm->DbIni, "M10MisLog.db"), grd(dbm->DbIni, "M7Grid.DB"), mem(dbm->DbIni, "M9memo.db"),
            rep(dbm->DbIni, "M10RepName.DB");
        for (db::Table* t : {&ken, &mei, &kbn, &mlog, &grd, &mem, &rep}) t->Open();
        return nm8::LoadMisFile8(file, key, {ken, mei, kbn, mlog, grd, mem, rep}, window);
    }
    // The header of `key` must exist; ASSERT_TRUE in a void method only returns from it, so the
    // calling test goes on.
    void save(const QString& key, const QString& file) {
        db::Table ken(dbm->DbIni, "M10KENMEI.DB"), mei(dbm->DbIni, "M9MEISAI.DB"), kbn(dbm->DbIni, "M10KBN.DB"),
            grd(dbm->DbIni, "M7Grid.DB"), mem(dbm->DbIni, "M9memo.db"), rep(dbm->DbIni, "M10RepName.DB");
        for (db::Table* t : {&ken, &mei, &kbn, &grd, &mem, &rep}) t->Open();
        ASSERT_TRUE(ken.FindKey({key}));
        nm8::SaveContext context(grd, mem, rep);
        context.reportFolder = QString();
        nm8::SaveMisFile8(file, nm8::kModeImport, ken, mei, kbn, context);
    }
    // Five tables of one estimate without fMisNo, so estimates under different keys can be
    // compared.
    QStringList estimate(const QString& key) {
        QStringList out;
        for (const char* file : {"M10KENMEI.DB", "M10KBN.DB", "M9MEISAI.DB", "M9memo.db", "M10RepName.DB"})
            out << rows(dbm->DbIni, file, key);
        return out;
    }
    // Hidden entries are included, so any file an import leaves behind shows up.
    QStringList workFiles() {
        return QDir(scratch.file("work")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Each version's sample becomes the model's estimate by the conversion's
// rules, and the estimate opened from the import's file is the one a save
// and a read give back.
TEST_F(GaldanFileImport, SamplesOfEveryVersionOpenAsTheModelsEstimate) {
    // The key the imported estimate is opened under in every version.
    const QString key = "FrmMis_5";
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.extension);
        const samples::SampleModel model = samples::foreignSmallModel(v.product);
        const QString file = writeFile(QString("見積%1").arg(v.extension), v.bytes(model, true));
        GaldanImportResult result = run(file);
        ASSERT_EQ(result.version, v.code);
        ASSERT_TRUE(result.estimate);
        // The estimate file must be named after the sample with .nm8, in a folder directly below
        // the work folder.
        const QString temporary = result.estimate->path();
        EXPECT_EQ(QFileInfo(temporary).fileName(), "見積.nm8");
        EXPECT_EQ(QFileInfo(temporary).absoluteDir().absolutePath().section('/', 0, -2),
                  QDir(settings.workFolder).absolutePath());
        nm8::WindowState window;
        ASSERT_EQ(load(temporary, key, &window), 801);
        // Releasing the result must remove its file and folder, leaving the work folder empty.
        result.estimate.reset();
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();

        // Lines by the rules; the log lists exactly the names over 80 bytes.
        QStringList longNames;
        // The expected log is rebuilt from the model: every line whose joined name passes 80
        // bytes, in model line order.
        for (const samples::SampleLine& l : model.lines) {
            const int kou = l.fields.at("fKouNo").toInt(), gyo = l.fields.at("fGyoNo").toInt();
            const QString joined = JoinedGaldanName(l.fields.at("fMei").toString(), l.fields.at("fSiyo").toString());
            if (cp932::byteLength(joined) > 80)
                longNames << QString("%1\t%2\t%3\t%4").arg(kou).arg(gyo).arg(l.fields.at("fHinCD").toString(), joined);
            db::Table mei(dbm->DbIni, "M9MEISAI.DB");
            mei.Open();
            ASSERT_TRUE(mei.FindKey({key, kou, gyo})) << kou << "/" << gyo;
            EXPECT_EQ(mei.FieldByName("fMei").AsString(), cp932::cutText(joined, 80));
            const int called = l.fields.at("fCKouNo").toInt();
            // A calling line takes the called item's number as its code; any other line keeps its
            // own code.
            EXPECT_EQ(mei.FieldByName("fHinCD").AsString(),
                      called ? QString::number(called) : l.fields.at("fHinCD").toString());
            EXPECT_EQ(mei.FieldByName("fKaMei0").AsString(), l.fields.at("fBuMei").toString());
        }
        // The two headings come first, and only when some name is listed.
        if (!longNames.isEmpty()) longNames = QStringList{kLongNameHeading, kLongNameColumns} + longNames;
        EXPECT_EQ(log, longNames);
        // The import counts as ok exactly when nothing was logged.
        EXPECT_EQ(result.ok, longNames.isEmpty());
        // One item row per model item.
        EXPECT_EQ(rows(dbm->DbIni, "M10KBN.DB", key).size(), model.items.size());

        // The header: this program's era, date and settings before version 3,
        // the file's own from version 3 on; the memo pages and captions.
        db::Table ken(dbm->DbIni, "M10KENMEI.DB");
        ken.Open();
        ASSERT_TRUE(ken.FindKey({key}));
        EXPECT_EQ(ken.FieldByName("fKMei").AsString(), model.header.at("fKMei").toString());
        EXPECT_EQ(ken.FieldByName("fYusen").AsString(), "1");
        EXPECT_EQ(ken.FieldByName("fPrtColor2").AsInteger(), 8388608);
        // Version codes below 300 (.gd1 and .gd2) take this program's settings; only .gd3 keeps
        // the file's own rounding, era and second memo page.
        if (v.code < 300) {
            EXPECT_EQ(ken.FieldByName("fKinHa").AsInteger(), 3);
            EXPECT_EQ(ken.FieldByName("fTaniPer").AsInteger(), 1);
        } else {
            EXPECT_EQ(ken.FieldByName("fKinHa").AsInteger(), model.header.at("fKinHa").toInt());
            EXPECT_EQ(ken.FieldByName("fRekiKu").AsString(), model.header.at("fRekiKu").toString());
            EXPECT_EQ(value("M9memo.db", {key, 1}, "fMemo").toString(), model.memo[1]);
        }
        EXPECT_EQ(window.memoTab1, model.memoTab1);
        EXPECT_EQ(window.memoTab2, model.memoTab2);
        EXPECT_EQ(value("M9memo.db", {key, 0}, "fMemo").toString(), model.memo[0]);

        // Saved as .nm8 and read back, nothing changes.
        const QStringList opened = estimate(key);
        // A save under the first key and a read under FrmMis_6 must give the same five tables.
        save(key, scratch.file("again.nm8"));
        ASSERT_EQ(load(scratch.file("again.nm8"), "FrmMis_6"), 801);
        EXPECT_EQ(estimate("FrmMis_6"), opened);
        // Both keys are deleted from all seven tables, so the next version starts from empty work
        // tables.
        for (const QString& k : {key, QString("FrmMis_6")})
            for (const char* file : {"M10KENMEI.DB", "M10KBN.DB", "M9MEISAI.DB", "M9memo.db", "M10RepName.DB",
                                     "M7Grid.DB", "M10MisLog.db"}) {
                db::Table t(dbm->DbIni, file);
                t.Open();
                t.SetRange({k}, {k});
                t.DeleteRange();
            }
    }
}

// Imports that must leave nothing: no estimate file, nothing to open, the
// cursor back, and the open estimates, the masters and the expense map as
// they were. The expense map made unreadable breaks the conversion, so it
// comes last.
TEST_F(GaldanFileImport, RefusedAndFailingImportsLeaveNothing) {
    // An estimate already open under FrmMis_1, which no import may touch.
    append("M10KENMEI.DB", {{"fMisNo", "FrmMis_1"}, {"fKMei", "開いている見積"}});
    append("M9MEISAI.DB", {{"fMisNo", "FrmMis_1"}, {"fKouNo", 0}, {"fGyoNo", 1}, {"fMei", "行"}});
    // A map row whose file bytes must stay as they were after each import.
    append("M10GtoN.DB", {{"fCD", 500}, {"fSubCD", 1}});
    const samples::SampleModel small1 = samples::foreignSmallModel(samples::Product::Galdan1);
    // A .gd1 sample with the bytes at these offsets changed so the reader reports version code 2.
    QByteArray version2 = samples::gd1Bytes(small1, true);
    version2[328] = 2;
    version2[329] = 0;
    QByteArray damaged = samples::gd2Bytes(samples::foreignSmallModel(samples::Product::Galdan2), true);
    damaged[0] = 3;  // a line before the header

    // A plain file used as the work folder, so saving the estimate file fails.
    const QString notWork = writeFile("notAFolder", "x");
    struct Case {
        const char* what;
        QString name;
        QByteArray bytes;
        int version;                  // the reader's result, -1 when an error is raised
        QString message;              // the box shown, if any
        std::function<void()> before; // what breaks the run
    };
    // A version of -1 means the import must throw. The conversion error writes junk over the map,
    // which the other cases need readable, so it is last.
    const std::vector<Case> cases = {
        {"a .gd1 of a wrong size", "a.gd1", QByteArray(514 * 2 + 1, '\0'), 1, "ガルダンV1のファイルではありません", {}},
        {"a .gd2 of a wrong size", "a.gd2", QByteArray(539 * 2 + 1, '\0'), 1, "ガルダンV2のファイルではありません", {}},
        {"a .gd3 of a wrong size", "a.gd3", QByteArray(729 * 20 + 1, '\0'), 1, "ガルダンV3のファイルではありません", {}},
        {"a damaged file", "b.gd2", damaged, -1, {}, {}},
        {"another extension", "c.nm8", samples::gd1Bytes(small1, true), 0, kGaldanOtherVersionMessage, {}},
        {"no header record", "d.gd1", QByteArray(), 0, kGaldanOtherVersionMessage, {}},
        {"version code 2", "e.gd1", version2, 2, kGaldanOtherVersionMessage, {}},
        {"a save error", "g.gd1", samples::gd1Bytes(small1, true), -1, {}, [&] { settings.workFolder = notWork; }},
        {"a conversion error", "f.gd1", samples::gd1Bytes(small1, true), -1, {},
         [&] { scratch.write("ini/M10GtoN.DB", QByteArray(4096, 'x')); }},
    };
    // Snapshots of the open estimate and the masters, taken before any import and compared after
    // each one.
    const QStringList open = rows(dbm->DbIni, "M10KENMEI.DB", "FrmMis_1") + rows(dbm->DbIni, "M9MEISAI.DB", "FrmMis_1");
    const auto mapBytes = [&] {
        QFile f(scratch.file("ini/M10GtoN.DB"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QStringList masters = rows(dbm->DbTbl, "M10Rki.db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The work folder is restored after each case, so the save error's folder does not carry
        // into the next one.
        const QString workFolder = settings.workFolder;
        if (c.before) c.before();
        // Read after `before`, so the case that overwrites the map compares the broken bytes with
        // themselves.
        const QByteArray map = mapBytes();
        boxes.clear();
        const QString file = writeFile(c.name, c.bytes);
        std::optional<GaldanImportResult> result;
        // A throwing import leaves `result` empty, so only the checks after this branch apply.
        if (c.version < 0) {
            EXPECT_ANY_THROW(result = run(file));
        } else {
            result = run(file);
            EXPECT_EQ(result->version, c.version);
            EXPECT_FALSE(result->estimate);
            EXPECT_FALSE(result->ok);
        }
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes.texts(), QStringList{c.message});
        } else {
            EXPECT_TRUE(boxes.shown.empty());
        }
        // The busy cursor must be gone even after an import that threw.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(' ').toStdString();
        EXPECT_EQ(rows(dbm->DbIni, "M10KENMEI.DB", "FrmMis_1") + rows(dbm->DbIni, "M9MEISAI.DB", "FrmMis_1"), open);
        EXPECT_EQ(mapBytes(), map);
        EXPECT_EQ(rows(dbm->DbTbl, "M10Rki.db"), masters);
        settings.workFolder = workFolder;
    }
}

// The form: its texts, the file dialog it asks, one import per form, the
// estimate handed to the opener while its file exists, and a close only
// after a clean import.
TEST_F(GaldanFileImport, TheFormImportsOneFileAndClosesOnlyWhenClean) {
    // The form is driven through ReadGaldanHost callbacks that record what it asks and what it
    // opens.
    struct Asked {
        QString filter, defaultExt, folder;
    };
    std::vector<Asked> asked;
    QString answer;
    bool mapOpened = false;
    std::vector<bool> openedWhileThere;
    bool totalsDiffer = false;
    ReadGaldanHost host;
    // Records the filter, default extension and folder of each request; an empty answer acts as a
    // cancel.
    host.chooseFile = [&](QWidget*, const QString& filter, const QString& ext, const QString& folder) {
        asked.push_back({filter, ext, folder});
        return answer;
    };
    host.openExpenseMap = [&] { mapOpened = true; };
    // Records whether the estimate file exists when the opener gets it. With totalsDiffer, it
    // writes the three difference lines to the form's log and marks the import not ok.
    host.openEstimate = [&](TFrReadGaldan& form, const QString& file, bool& ok) {
        openedWhileThere.push_back(QFileInfo::exists(file));
        if (totalsDiffer) {
            for (const QString& line : TotalDifferenceLines(100, 110)) form.AddLog(line);
            ok = false;
        }
    };
    host.settings = settings;

    // Checks the form's texts, clicks Open once cancelled (Open must stay enabled), then once with
    // a written .gd1.
    const auto runForm = [&](const QByteArray& bytes) {
        // QPointer becomes null if the form deletes itself when it closes.
        QPointer<TFrReadGaldan> form = new TFrReadGaldan(*dbm, host);
        form->show();
        EXPECT_FALSE(form->isModal());
        EXPECT_EQ(form->windowTitle(), "ガルダンのファイルを開く");
        EXPECT_EQ(form->Memo2->toPlainText().split('\n'), ReadGaldanExplanation());
        EXPECT_EQ(form->BtOpen->text(), "ファイルを開く");
        EXPECT_EQ(form->BtKeihi->text(), "経費コード変換設定");
        EXPECT_EQ(form->Button1->text(), "閉じる");
        EXPECT_EQ(form->InitialDir, QDir::currentPath());
        answer.clear();
        form->BtOpen->click();  // cancelled
        EXPECT_TRUE(form->BtOpen->isEnabled());
        answer = writeFile("見積.gd1", bytes);
        form->BtOpen->click();
        return form;
    };

    // An empty model imports cleanly, so the form must close, as either deleted or hidden.
    QPointer<TFrReadGaldan> clean = runForm(samples::gd1Bytes(samples::foreignEmptyModel(samples::Product::Galdan1), true));
    QApplication::processEvents();
    EXPECT_TRUE(clean.isNull() || !clean->isVisible());
    // Two requests: the cancelled one and the real one.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].filter, "ガルダン ファイル (*.gd3 *.gd2 *.gd1);;ガルダン 3 (*.gd3);;ガルダン 2 (*.gd2);;ガルダン 1 (*.gd1)");
    EXPECT_EQ(asked[1].defaultExt, "gd2");
    EXPECT_EQ(asked[1].folder, QDir::currentPath());
    // One estimate opened, while its file still existed, and nothing left in the work folder
    // afterwards.
    EXPECT_EQ(openedWhileThere, std::vector<bool>{true});
    EXPECT_TRUE(workFiles().isEmpty());

    totalsDiffer = true;
    QPointer<TFrReadGaldan> told = runForm(samples::gd1Bytes(samples::foreignEmptyModel(samples::Product::Galdan1), true));
    QApplication::processEvents();
    ASSERT_FALSE(told.isNull());
    EXPECT_TRUE(told->isVisible());
    // After an import that is not clean, the form stays open and Open is disabled: one import per
    // form.
    EXPECT_FALSE(told->BtOpen->isEnabled());
    EXPECT_EQ(told->myVerNo, 100);
    EXPECT_EQ(told->MeLog1->toPlainText().split('\n'), TotalDifferenceLines(100, 110));
    // The expense map button goes through the host's openExpenseMap.
    told->BtKeihi->click();
    EXPECT_TRUE(mapOpened);
    // Only the close button closes the form after an import that is not clean.
    told->Button1->click();
    QApplication::processEvents();
    EXPECT_TRUE(told.isNull() || !told->isVisible());
    EXPECT_TRUE(workFiles().isEmpty());
}

}  // namespace
}  // namespace nm
