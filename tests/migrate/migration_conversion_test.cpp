// The migration tool's conversion of one file: every version's sample
// converted, written by the tool's writer and read back whole; the header's
// defaults, eras, grid layouts, detached items, memo pages and extraction;
// and the files it refuses or does not convert.
#include "app/calc/calc_support.h"
#include "app/grid_patterns.h"
#include "app/schema/catalogue.h"
#include "legacy/estimate_rows.h"
#include "estimatefile/legacy/reading_rules.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/work_tables_fixture.h"
#include "migrate/conversion.h"
#include "migrate/converted_file.h"
#include "platform/settings/registry.h"
#include "platform/settings/registry_settings.h"
#include "samples/dos_sample.h"
#include "samples/legacy_sample.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace nm {
// A namespace of its own: the test programs are built as unity sources,
// beside the other migration tests' helpers.
namespace conversion_test {

using migrate::kMyMisName;
using samples::SampleVersion;

using test::kEstimateTables;
using test::rowsOf;

// A work folder of the estimate program with its settings row, the tool's
// tables on it and a registry of the test's own.
struct ToolWork {
    ToolWork() : tables(dir.path()), converter(tables, state, dir.path() + "/") {
        schema::CreateMissingTables(tables.DB1, schema::DatabaseKind::WorkAndSettings);
        Registry::SetStorePathForTesting(dir.file("registry.conf"));
    }
    ~ToolWork() { Registry::SetStorePathForTesting({}); }

    migrate::ConvertOutcome convert(const QString& name, const QByteArray& bytes) {
        dir.write(name, bytes);
        return converter.ConvertOneFile(dir.file(name), layoutFolder());
    }
    QString layoutFolder() const { return dir.file("layouts/"); }

    db::Table& header() {
        if (!tables.TblKen.Locate("fMisNo", {kMyMisName})) throw std::logic_error("no header row");
        return tables.TblKen;
    }
    QString headerText(const char* field) { return header().FieldByName(field).AsString(); }

    void setSetting(const char* field, const QString& value) {
        db::Table drv(tables.DB1, "M10drv.DB");
        drv.Open();
        drv.First();
        drv.Edit();
        drv.FieldByName(field).SetAsString(value);
        drv.Post();
    }

    test::ScratchDir dir;
    migrate::ToolState state;
    migrate::ConvTables tables;
    migrate::FileConverter converter;
};

// One kind of sample: its extension, bytes and version word.
struct Sample {
    const char* what;
    QString ext;
    std::function<QByteArray()> bytes;
    int version;
};

QByteArray legacy(const samples::SampleModel& m, SampleVersion v) { return samples::legacyBytes(m, v); }

// The small sample with amounts whose totals stay within the fixed-point
// range (the sample's own reach 15 digits).
samples::SampleModel smallModel() { return samples::withModestAmounts(samples::smallModel()); }

std::vector<Sample> everyVersion() {
    std::vector<Sample> out;
    for (SampleVersion v : {SampleVersion::V7, SampleVersion::V6, SampleVersion::V5, SampleVersion::V4,
                            SampleVersion::V3, SampleVersion::V2, SampleVersion::V1}) {
        const samples::SampleFormat& f = samples::sampleFormat(v);
        out.push_back({f.extension, QString(".") + f.extension,
                       [v] { return legacy(smallModel(), v); }, f.versionCode});
    }
    out.push_back({"nv4", ".nv4", [] { return samples::nv4Bytes(samples::smallNv4Model()); }, migrate::kDosVersion});
    return out;
}

// The columns the repair of the totals and labour totals may recompute.
QStringList recomputedLineFields() {
    QStringList out;
    for (const char* f : kLineBlockFields) out << f;
    out << QStringList{"fMTan", "fMGen", "fMKake1", "fMasTan", "fMasGen", "fMKake4", "fMKake5", "fBuKin", "fBuGen"};
    return out;
}
QStringList recomputedItemFields() {
    QStringList out;
    for (const char* f : kItemBlockFields) out << f;
    for (const char* f : kItemFurtherFields) out << f;
    return out;
}

const std::vector<PatternColumn> kPatternB = {{"fGyoNo", 28}, {"fMei", 200}, {"fGen", 70}, {"fEKei3", 64}};
const std::vector<PatternColumn> kPatternC = {{"fHinCD", 46}, {"fBikou2", 150}};

// Every version's sample converts, and the .nm8 the tool writes of it
// reads back to the converted tables; against the same file merely read,
// the conversion changes what its rules say and nothing else.
TEST(MigrationConversion, EveryVersionByItsRules) {
    for (const Sample& s : everyVersion()) {
        SCOPED_TRACE(s.what);
        // The file merely read, as the reference.
        ToolWork plain;
        plain.tables.openWorkTables();
        plain.dir.write("in" + s.ext, s.bytes());
        ASSERT_EQ(migrate::ReadOldFile(plain.dir.file("in" + s.ext), plain.tables, plain.state).version, s.version);
        db::Table& read = plain.header();

        ToolWork tool;
        tool.setSetting("fKinHa", "3");
        tool.setSetting("fYusen", "2");
        RegSettings::SetTaniPer(1);
        tool.state.gKinHa = 2;
        writePatternFile(tool.dir.file("M8DRV2B.DAT"), kPatternB);
        writePatternFile(tool.dir.file("M8DRV2C.DAT"), kPatternC);

        const migrate::ConvertOutcome outcome = tool.convert("in" + s.ext, s.bytes());
        ASSERT_EQ(outcome.version, s.version) << outcome.refusal.toStdString();
        EXPECT_TRUE(outcome.refusal.isEmpty());
        EXPECT_FALSE(outcome.unversioned);
        const int v = s.version;

        // Header: defaults by version, eras, no colours.
        db::Table& ken = tool.header();
        const auto readText = [&](const char* f) { return read.FieldByName(f).AsString(); };
        EXPECT_EQ(tool.headerText("fTanKu"), v < 600 ? "1" : readText("fTanKu"));
        EXPECT_EQ(tool.headerText("fYusen"), v < 600 ? "2" : readText("fYusen"));
        EXPECT_EQ(tool.headerText("fKinHa"), v < 700 ? "3" : readText("fKinHa"));
        EXPECT_EQ(tool.headerText("fTaniPer"), v < 700 ? "1" : readText("fTaniPer"));
        for (const char* f : {"fPPatNo", "fZSyori", "fPHyo", "fZHasu"})
            EXPECT_EQ(tool.headerText(f), readText(f).isEmpty() ? "1" : readText(f)) << f;
        EXPECT_NE(ken.FieldByName("fHasu").AsInteger(), 0);
        EXPECT_EQ(ken.FieldByName("fPrtColor1").AsInteger(), 536870911);
        EXPECT_EQ(ken.FieldByName("fPrtColor2").AsInteger(), 536870911);
        EXPECT_EQ(ken.FieldByName("fYY2").AsInteger() - ken.FieldByName("fWa2").AsInteger(),
                  read.FieldByName("fYY2").AsInteger() - read.FieldByName("fWa2").AsInteger());
        if (readText("fNengo2") == "平成") {
            EXPECT_EQ(tool.headerText("fRekiKu"), "H");
            EXPECT_EQ(ken.FieldByName("fWa2").AsInteger(), 1988);
        }
        for (const db::Field* f : ken.Fields())
            if (db::IsNumericType(f->DataType())) {
                EXPECT_FALSE(f->IsNull()) << f->FieldName().toStdString();
            }

        // Items: the root item, and otherwise as read but for the totals.
        ASSERT_TRUE(tool.tables.TblKbn.Locate("fMisNo;fKouNo", {kMyMisName, 0}));
        std::vector<std::string> items = rowsOf(tool.tables.DB1, "M10KBN.DB", kMyMisName, recomputedItemFields());
        std::vector<std::string> readItems = rowsOf(plain.tables.DB1, "M10KBN.DB", kMyMisName, recomputedItemFields());
        if (items.size() == readItems.size() + 1) items.erase(items.begin());  // the root item added
        EXPECT_EQ(items, readItems);
        // Lines: version 7 as read; older ones but for the totals.
        const QStringList lineLeft = v >= 700 ? QStringList() : recomputedLineFields();
        EXPECT_EQ(rowsOf(tool.tables.DB1, "M9MEISAI.DB", kMyMisName, lineLeft),
                  rowsOf(plain.tables.DB1, "M9MEISAI.DB", kMyMisName, lineLeft));
        if (v < 700) {
            // Labour quantities of every line: call lines their item's.
            db::Table mei(tool.tables.DB1, "M9MEISAI.DB");
            mei.Open();
            for (mei.First(); !mei.Eof(); mei.Next()) {
                if (mei.FieldByName("fMisNo").AsString() != kMyMisName) continue;
                const int code = mei.FieldByName("fHinCD").AsString().toInt();
                const int kind = mei.FieldByName("fGyoKu").AsInteger();
                if (code < 1 || code > 999 || kind > 3) continue;
                EXPECT_EQ(mei.FieldByName("fBuKin").AsFloat(), mei.FieldByName("fMKake4").AsFloat());
                EXPECT_EQ(mei.FieldByName("fBuGen").AsFloat(), mei.FieldByName("fMKake5").AsFloat());
            }
        }

        // Grid rows: a print kind without rows takes its pattern file
        // below version 6.
        for (int kind : {1, 2}) {
            SCOPED_TRACE(kind);
            std::vector<GridLayoutRow> expected = readGridLayout(plain.tables.TblGrd, kMyMisName, kind);
            if (expected.empty() && v < 600) {
                for (const PatternColumn& c : kind == 1 ? kPatternB : kPatternC)
                    expected.push_back({c.field, c.width, migrate::isToolReadOnlyColumn(c.field), 0, 0,
                                        isTextColumn(c.field) ? 0 : 2});
            }
            const std::vector<GridLayoutRow> rows = readGridLayout(tool.tables.TblGrd, kMyMisName, kind);
            ASSERT_EQ(rows.size(), expected.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].field, expected[i].field);
                EXPECT_EQ(rows[i].width, expected[i].width);
                EXPECT_EQ(rows[i].readOnly, expected[i].readOnly) << rows[i].field.toStdString();
                EXPECT_EQ(rows[i].titleAlign, expected[i].titleAlign);
            }
        }

        // Memo: the first page is page 0 below version 7.
        std::vector<std::string> memo = rowsOf(tool.tables.DB1, "M9memo.db", kMyMisName);
        std::vector<std::string> readMemo = rowsOf(plain.tables.DB1, "M9memo.db", kMyMisName, {"fPage"});
        EXPECT_EQ(rowsOf(tool.tables.DB1, "M9memo.db", kMyMisName, {"fPage"}), readMemo);
        if (v < 700 && !memo.empty()) {
            EXPECT_NE(memo.front().find("fPage=0|"), std::string::npos);
        }

        // Written by the tool's writer and read back: the converted tables.
        tool.tables.openWorkTables();
        tool.header();
        migrate::WriteConvertedFile(tool.dir.file("out.nm8"), tool.tables, tool.state, tool.layoutFolder());
        test::WorkTables back;
        ASSERT_GT(nm8::LoadMisFile8(tool.dir.file("out.nm8"), "FrmMis_back", back.loadTargets()), 1);
        for (const QString& table : kEstimateTables) {
            SCOPED_TRACE(table.toStdString());
            EXPECT_EQ(rowsOf(back.db, table, "FrmMis_back", {"fPass"}, true),
                      rowsOf(tool.tables.DB1, table, kMyMisName, {"fPass"}, true));
        }
    }
}

// Empty print and tax settings and a rounding of 0 become 1 in every
// version (the files store the tax rounding fZHasu as a digit, never empty).
TEST(MigrationConversion, EmptyHeaderSettingsBecomeOne) {
    samples::SampleModel m = smallModel();
    for (const char* f : {"fPPatNo", "fZSyori", "fPHyo"}) m.header[f] = QString();
    m.header["fHasu"] = 0;
    for (SampleVersion v : {SampleVersion::V7, SampleVersion::V5, SampleVersion::V4}) {
        const char* ext = samples::sampleFormat(v).extension;
        SCOPED_TRACE(ext);
        ToolWork tool;
        ASSERT_GT(tool.convert(QString("in.") + ext, legacy(m, v)).version, 1);
        for (const char* f : {"fPPatNo", "fZSyori", "fPHyo", "fHasu"}) EXPECT_EQ(tool.headerText(f), "1") << f;
    }
}

// A DOS file's totals are recomputed from its lines, the call lines'
// amounts rounded by the tool's amount rounding (read at its start).
TEST(MigrationConversion, DosTotalsRoundedByTheToolsRounding) {
    samples::Nv4Model m;
    m.header = samples::smallNv4Model().header;
    m.records = {{true, {{"marker", 121}, {"fKouNo", 0}, {"fOKouNo", 0}, {"fPNo", 1}}},
                 {false, {{"fGyoKu", 0}, {"fHinCD", 1}, {"fMSu", 1.5}, {"fGSu", 1.5}, {"fKin", 0.0}}},
                 {true, {{"marker", 121}, {"fKouNo", 1}, {"fOKouNo", 0}, {"fPNo", 2}}},
                 {false, {{"fGyoKu", 0}, {"fHinCD", 2000}, {"fMSu", 1.0}, {"fGSu", 1.0}, {"fMTan", 101.0},
                          {"fKin", 101.0}}}};
    // 1.5 x 101 = 151.5: half up, truncated, up.
    for (auto [kinHa, amount] : {std::pair{1, "152"}, {2, "151"}, {3, "152"}}) {
        SCOPED_TRACE(kinHa);
        ToolWork tool;
        tool.state.gKinHa = kinHa;
        ASSERT_EQ(tool.convert("in.nv4", samples::nv4Bytes(m)).version, migrate::kDosVersion);
        db::Table& mei = tool.tables.TblMei;
        ASSERT_TRUE(mei.Locate("fMisNo;fKouNo;fGyoNo", {kMyMisName, 0, 1}));
        EXPECT_EQ(mei.FieldByName("fKin").AsString(), amount);
        EXPECT_EQ(tool.header().FieldByName("fKin").AsString(), amount);
    }
}

// The era fields by the era name: the year within the era stays.
TEST(MigrationConversion, EraFieldsByEraName) {
    struct Case {
        QString nengo;
        std::optional<int> yy, wa;
        int wantWa, wantYy;
        const char* rekiKu;
    };
    const std::vector<Case> cases = {
        {"平成", 7, 0, 1988, 1995, "H"},
        {"昭和", 60, 0, 1925, 1985, "S"},
        {"令和", 2020, 2018, 2018, 2020, "R"},
        {"西暦", 2001, 1988, 0, 13, "0"},
        {"", 2024, 0, 0, 2024, "0"},
        {"大正", 1915, 1911, 1911, 1915, "0"},  // another era: kept
        {"平成", std::nullopt, std::nullopt, 1988, 1988, "H"},  // empty years count as 0
    };
    ToolWork tool;
    db::Table& ken = tool.tables.TblKen;
    ken.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nengo.toStdString());
        ken.Append();
        ken.FieldByName("fMisNo").SetAsString(kMyMisName);
        ken.FieldByName("fNengo2").SetAsString(c.nengo);
        if (c.yy) ken.FieldByName("fYY2").SetAsInteger(*c.yy);
        if (c.wa) ken.FieldByName("fWa2").SetAsInteger(*c.wa);
        migrate::SetEraFields(ken);
        ken.Post();
        EXPECT_EQ(ken.FieldByName("fWa2").AsInteger(), c.wantWa);
        EXPECT_EQ(ken.FieldByName("fYY2").AsInteger(), c.wantYy);
        EXPECT_EQ(ken.FieldByName("fRekiKu").AsString(), c.rekiKu);
        ken.Delete();
    }
}

// A pattern file of 25 columns gives rows 1 to 25 with the tool's
// read-only names and the title alignments; rows after them that an
// earlier load left go up to the first gap; a missing file changes nothing.
TEST(MigrationConversion, PatternFileLoadsTheGridRows) {
    ToolWork tool;
    db::Table& grd = tool.tables.TblGrd;
    grd.Open();
    for (int n : {20, 26, 27, 29}) test::WorkTables::add(grd, kMyMisName, {{"fPHyo", 1}, {"fNo", n}, {"fFldName", "x"}});
    test::WorkTables::add(grd, kMyMisName, {{"fPHyo", 2}, {"fNo", 30}, {"fFldName", "y"}});
    const std::vector<const char*> fields = {
        "fGyoNo", "fMei",   "fGen",   "fGyoKu", "fZai",    "fZGen",   "fRoumu",  "fRGen", "fKeihi",
        "fKGen",  "fEKei",  "fEGen",  "fEKei1", "fEGen1",  "fEKei2",  "fEGen2",  "fKake1", "fTeiKin",
        "fFTanCD", "fFSiki1", "fFSiki2", "fEKei3", "fBuKin", "fBikou", "fHatMei"};
    std::vector<PatternColumn> columns;
    for (size_t i = 0; i < fields.size(); ++i) columns.push_back({fields[i], int(30 + i)});
    writePatternFile(tool.dir.file("M8DRV2B.DAT"), columns);
    ASSERT_EQ(QFileInfo(tool.dir.file("M8DRV2B.DAT")).size(), 440);  // two records

    tool.converter.LoadDefaultGridLayout(tool.dir.file("M8DRV2B.DAT"), 1);
    const std::vector<GridLayoutRow> rows = readGridLayout(grd, kMyMisName, 1);
    ASSERT_EQ(rows.size(), 26u);  // 1-25 and 29
    const std::set<QString> readOnly = {"fGen",   "fGyoKu", "fZai",    "fZGen",   "fRoumu", "fRGen",  "fKeihi",
                                        "fKGen",  "fEKei",  "fEGen",   "fEKei1",  "fEGen1", "fEKei2", "fEGen2",
                                        "fKake1", "fTeiKin", "fFTanCD", "fFSiki1", "fFSiki2"};
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i]);
        EXPECT_EQ(rows[i].field, fields[i]);
        EXPECT_EQ(rows[i].width, int(30 + i));
        EXPECT_EQ(rows[i].readOnly, readOnly.count(fields[i]) == 1);
        const bool text = QString(fields[i]) == "fMei" || QString(fields[i]) == "fBikou" ||
                          QString(fields[i]) == "fHatMei";
        EXPECT_EQ(rows[i].titleAlign, text ? 0 : 2);
    }
    EXPECT_EQ(rows[25].field, "x");
    grd.Open();
    EXPECT_TRUE(grd.FindKey({kMyMisName, 1, 29}));
    EXPECT_FALSE(grd.FindKey({kMyMisName, 1, 26}));

    const std::vector<std::string> before = rowsOf(tool.tables.DB1, "M7Grid.DB", kMyMisName);
    tool.converter.LoadDefaultGridLayout(tool.dir.file("M8DRV2C.DAT"), 2);
    EXPECT_EQ(rowsOf(tool.tables.DB1, "M7Grid.DB", kMyMisName), before);
}

// An item whose parent is 999 moves to parent 1000; every item below it is
// switched off, its own switch stays, and items elsewhere are untouched.
TEST(MigrationConversion, DetachedItemsSubtreeSwitchedOff) {
    samples::SampleModel m = smallModel();
    // Items: 1 under 0, 2 under 1, 3 under 0; item 1 detached, 4 under 2.
    m.items.push_back(m.items[2]);
    m.items[4]["fKouNo"] = 4;
    m.items[4]["fOKouNo"] = 2;
    m.items[1]["fOKouNo"] = 999;
    for (samples::Row& item : m.items) item["fFLG"] = 1;
    for (auto [v, ext] : {std::pair{SampleVersion::V7, ".nm7"}, {SampleVersion::V5, ".nm5"}}) {
        SCOPED_TRACE(ext);
        ToolWork tool;
        ASSERT_GT(tool.convert(QString("in") + ext, legacy(m, v)).version, 1);
        std::map<int, std::pair<int, int>> items;  // item -> (parent, switch)
        db::Table& kbn = tool.tables.TblKbn;
        kbn.Open();
        for (kbn.First(); !kbn.Eof(); kbn.Next())
            items[kbn.FieldByName("fKouNo").AsInteger()] = {kbn.FieldByName("fOKouNo").AsInteger(),
                                                            kbn.FieldByName("fFLG").AsInteger()};
        const std::map<int, std::pair<int, int>> want = {
            {0, {0, 1}}, {1, {1000, 1}}, {2, {1, 0}}, {3, {0, 1}}, {4, {2, 0}}};
        EXPECT_EQ(items, want);
    }
}

// The memo pages of a file replace those of the file before, whatever its
// version.
TEST(MigrationConversion, MemoPagesNotCarriedFromThePreviousFile) {
    ToolWork tool;
    samples::SampleModel first = smallModel();
    first.memo = {"前のファイルのメモ", "前の二頁目"};
    ASSERT_GT(tool.convert("a.nm5", legacy(first, SampleVersion::V5)).version, 1);
    ASSERT_FALSE(rowsOf(tool.tables.DB1, "M9memo.db", kMyMisName).empty());

    const samples::SampleModel second = smallModel();
    ASSERT_GT(tool.convert("b.nm7", legacy(second, SampleVersion::V7)).version, 1);
    db::Table& mem = tool.tables.TblMem;
    mem.Open();
    std::map<int, QString> pages;
    for (mem.First(); !mem.Eof(); mem.Next())
        if (mem.FieldByName("fMisNo").AsString() == kMyMisName)
            pages[mem.FieldByName("fPage").AsInteger()] = mem.FieldByName("fMemo").AsString();
    const std::map<int, QString> want = {{0, second.memo[0]}, {1, second.memo[1]}};
    EXPECT_EQ(pages, want);
}

// The layouts a file carries are extracted once when a print slot is
// switched on, never for files before version 4.
TEST(MigrationConversion, LayoutsExtractedWhenASlotIsOn) {
    struct Case {
        SampleVersion version;
        std::vector<int> onSlots;
        bool extracted;
    };
    const std::vector<Case> cases = {
        {SampleVersion::V5, {3, 7}, true},
        {SampleVersion::V7, {1}, true},
        {SampleVersion::V6, {10}, true},
        {SampleVersion::V5, {}, false},
        {SampleVersion::V3, {3, 7}, false},
    };
    for (const Case& c : cases) {
        const samples::SampleFormat& f = samples::sampleFormat(c.version);
        SCOPED_TRACE(testing::Message() << f.extension << " slots " << c.onSlots.size());
        samples::SampleModel m = smallModel();
        for (int n = 1; n <= 10; ++n) m.header[QString("fPPatS%1").arg(n)] = false;
        for (int n : c.onSlots) m.header[QString("fPPatS%1").arg(n)] = true;
        ToolWork tool;
        const migrate::ConvertOutcome outcome = tool.convert(QString("in.") + f.extension, legacy(m, c.version));
        ASSERT_GT(outcome.version, 1);
        EXPECT_EQ(outcome.reportFlg, c.extracted);
        const QStringList files = QDir(tool.layoutFolder()).entryList(QDir::Files);
        EXPECT_EQ(files, c.extracted ? QStringList{m.layouts[0].name} : QStringList{});
        if (c.extracted) {
            EXPECT_EQ(tool.dir.read("layouts/" + m.layouts[0].name), m.layouts[0].bytes);
        }
    }
}

// "TaniPer" of the registry below version 7: 0 when missing or empty, else
// as the estimate program reads it.
TEST(MigrationConversion, TaniPerReadAsTheEstimateProgramReadsIt) {
    const std::vector<std::pair<std::optional<QString>, int>> cases = {
        {std::nullopt, 0}, {"", 0}, {"1", 1}, {" 0 ", 0}, {"abc", 1}, {"1.5", 1}};
    for (const auto& [stored, want] : cases) {
        SCOPED_TRACE(stored.value_or("<missing>").toStdString());
        ToolWork tool;
        if (stored) RegistryIniFile(gRegKey).WriteString(gRegVer, "TaniPer", *stored);
        ASSERT_GT(tool.convert("in.nm6", legacy(smallModel(), SampleVersion::V6)).version, 1);
        EXPECT_EQ(tool.header().FieldByName("fTaniPer").AsInteger(), want);
    }
}

// Items called in a loop, and amounts beyond the fixed-point range, refuse
// the file with the estimate program's message and leave the tables as the
// file before left them; a loop never runs without end.
TEST(MigrationConversion, DamagedEstimatesRefused) {
    samples::SampleModel calls = smallModel();
    // Item 2 calls item 1, which calls item 2.
    calls.lines[4].fields["fHinCD"] = "1";
    calls.lines[4].fields["fSHin"] = 1;
    samples::SampleModel overflow = samples::smallModel();  // labour quantities of 17 digits
    struct Case {
        const char* what;
        samples::SampleModel model;
        SampleVersion version;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"calls, version 7", calls, SampleVersion::V7, kMsgKouTreeDamaged},
        {"calls, version 5", calls, SampleVersion::V5, kMsgKouTreeDamaged},
        {"calls, version 4 (labour totals)", calls, SampleVersion::V4, kMsgKouTreeDamaged},
        {"amounts beyond the range, version 6", overflow, SampleVersion::V6, kMsgCalcOverflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWork tool;
        ASSERT_GT(tool.convert("before.nm7", legacy(smallModel(), SampleVersion::V7)).version, 1);
        std::map<QString, std::vector<std::string>> before;
        for (const QString& table : kEstimateTables) before[table] = rowsOf(tool.tables.DB1, table, kMyMisName);

        const QString name = QString("damaged.") + samples::sampleFormat(c.version).extension;
        const migrate::ConvertOutcome outcome = tool.convert(name, legacy(c.model, c.version));
        EXPECT_EQ(outcome.version, migrate::kRefused);
        EXPECT_TRUE(outcome.refusal.startsWith(c.reason)) << outcome.refusal.toStdString();
        EXPECT_TRUE(outcome.refusal.contains(name));
        for (const QString& table : kEstimateTables)
            EXPECT_EQ(rowsOf(tool.tables.DB1, table, kMyMisName), before[table]) << table.toStdString();
    }
}

// Files that give no estimate to write: an empty DOS file is refused, a
// file without a version is read but reported as not converted, each with
// a reason naming it.
TEST(MigrationConversion, FilesWithoutAnEstimateReported) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int version;
        bool unversioned;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"empty.nv4", {}, migrate::kRefused, false, legacy::kEmptyFileMessage},
        {"empty.nm7", {}, 0, true, legacy::kOtherVersionMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolWork tool;
        test::MessageRecorder messages;
        const migrate::ConvertOutcome outcome = tool.convert(c.name, c.bytes);
        EXPECT_EQ(outcome.version, c.version);
        EXPECT_EQ(outcome.unversioned, c.unversioned);
        EXPECT_TRUE(outcome.refusal.startsWith(c.reason)) << outcome.refusal.toStdString();
        EXPECT_TRUE(outcome.refusal.contains(c.name));
        EXPECT_FALSE(outcome.reportFlg);
        EXPECT_TRUE(messages.shown.empty());
    }
}

// A creation date the calendar lacks (30 February) leaves fCrDate as the
// file gave it; a real one sets it from fYY1, fMM1, fDD1.
TEST(MigrationConversion, CreationDateOfOlderVersions) {
    struct Case {
        int yy, mm, dd;
        std::optional<QDate> want;  // empty: as read
    };
    const std::vector<Case> cases = {{2021, 2, 30, std::nullopt}, {2021, 4, 31, std::nullopt},
                                     {2021, 2, 28, QDate(2021, 2, 28)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yy << "-" << c.mm << "-" << c.dd);
        samples::SampleModel m = smallModel();
        m.header["fYY1"] = c.yy;
        m.header["fMM1"] = c.mm;
        m.header["fDD1"] = c.dd;
        const QByteArray bytes = legacy(m, SampleVersion::V4);
        ToolWork plain;
        plain.tables.openWorkTables();
        plain.dir.write("in.nm4", bytes);
        ASSERT_GT(migrate::ReadOldFile(plain.dir.file("in.nm4"), plain.tables, plain.state).version, 1);
        const QDateTime read = plain.header().FieldByName("fCrDate").AsDateTime();

        ToolWork tool;
        ASSERT_GT(tool.convert("in.nm4", bytes).version, 1);
        const QDateTime converted = tool.header().FieldByName("fCrDate").AsDateTime();
        EXPECT_EQ(converted, c.want ? QDateTime(*c.want, QTime(0, 0)) : read);
    }
}

}  // namespace conversion_test
}  // namespace nm
