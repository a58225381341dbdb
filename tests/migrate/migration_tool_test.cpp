// The migration tool's parts without its window: the start on the work
// folder, the readers against the estimate program's on every sample, the
// extraction of embedded layouts and the .nm8 writer read back.
#include "app/schema/catalogue.h"
#include "app/schema/work_tables.h"
#include "estimatefile/legacy/dos_reader.h"
#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/nm8/nm8_reader.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/records/report_names.h"
#include "estimatefile/work_tables_fixture.h"
#include "legacy/estimate_rows.h"
#include "migrate/converted_file.h"
#include "migrate/scratch_layouts.h"
#include "migrate/tool_readers.h"
#include "migrate/tool_start.h"
#include "platform/app_paths.h"
#include "platform/cp932.h"
#include "platform/errors.h"
#include "samples/dos_sample.h"
#include "samples/legacy_sample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace nm {
namespace {

using migrate::kMyMisName;

// The tool's tables on a fresh work folder.
struct ToolFolder {
    ToolFolder() : tables(dir.path()) {
        schema::CreateData0(tables.DB1);
        tables.openWorkTables();
    }
    // Removes the work estimate's rows, as each conversion starts.
    void emptyEstimate() {
        for (db::Table* t : {&tables.TblKen, &tables.TblKbn, &tables.TblMei, &tables.TblGrd, &tables.TblMem,
                             &tables.TblRep})
            for (t->First(); !t->Eof();)
                if (t->FieldByName("fMisNo").AsString() == kMyMisName) t->Delete();
                else t->Next();
    }
    test::ScratchDir dir;
    migrate::ConvTables tables;
};

using test::kEstimateTables;
using test::rowsOf;

// One kind of old file: its samples and the estimate program's reader.
struct Kind {
    QString ext;
    int recordSize;
    std::vector<samples::SampleFile> files;
    std::function<int(test::WorkTables&, const QString& file, const QString& key)> programReader;
    std::map<QString, QStringList> differences;  // table -> columns the tool sets otherwise
    bool windowGrid = false;  // the program hands the grid to its window; the tool keeps it in M7Grid
};

std::vector<Kind> kinds() {
    const auto legacyKind = [](samples::SampleVersion v, const legacy::LegacyFormat& f) {
        return Kind{f.extension, f.recordSize, samples::legacySamples(v, false),
                    [&f](test::WorkTables& w, const QString& file, const QString& key) {
                        return legacy::LoadLegacyFile(f, file, key, {w.ken, w.mei, w.kbn, w.grd, w.mem, w.rep});
                    },
                    {{"M9memo.db", {"fPage"}}}};
    };
    const auto olderKind = [&](samples::SampleVersion v, const legacy::LegacyFormat& f) {
        Kind kind = legacyKind(v, f);
        kind.ext = QLatin1Char('.') + QString::fromLatin1(samples::sampleFormat(v).extension);
        kind.windowGrid = true;
        return kind;
    };
    return {
        legacyKind(samples::SampleVersion::V7, legacy::nm7Format()),
        legacyKind(samples::SampleVersion::V6, legacy::nm6Format()),
        legacyKind(samples::SampleVersion::V5, legacy::nm5Format()),
        olderKind(samples::SampleVersion::V4, legacy::nm4Format()),
        olderKind(samples::SampleVersion::V3, legacy::nm3Format()),
        olderKind(samples::SampleVersion::V2, legacy::nm3Format()),
        olderKind(samples::SampleVersion::V1, legacy::nm3Format()),
        {".nv4", samples::kNv4RecordSize, samples::nv4Samples(false),
         [](test::WorkTables& w, const QString& file, const QString& key) {
             return dos::LoadMisFileNv4(file, key, {w.ken, w.mei, w.kbn}, {}) ? migrate::kDosVersion : 1;
         },
         {{"M10KENMEI.DB", {"fPrtColor1", "fPrtColor2"}}, {"M10KBN.DB", {"fTKake1", "fTKake2"}}}},
    };
}

// Every sample of every kind read by both programs' readers gives the same
// rows but for the differences of the tool; what the tool refuses it
// refuses without a box.
TEST(MigrationReaders, EverySampleReadsAsTheEstimateProgramReadsIt) {
    test::MessageRecorder messages;
    ToolFolder tool;
    test::WorkTables program;
    migrate::ToolState state;
    int n = 0;
    for (const Kind& kind : kinds()) {
        for (const samples::SampleFile& sample : kind.files) {
            SCOPED_TRACE(sample.name.toStdString());
            tool.emptyEstimate();
            program.dir.write(sample.name, sample.bytes);
            const QString file = program.dir.file(sample.name);
            const QString key = QString("FrmMis_%1").arg(++n);
            int programVersion = -1;
            try {
                programVersion = kind.programReader(program, file, key);
            } catch (const Error&) {
            }
            messages.clear();
            migrate::ReadOutcome tool_ = {-1, {}};
            try {
                tool_ = migrate::ReadOldFile(file, tool.tables, state);
            } catch (const Error&) {
            }
            EXPECT_TRUE(messages.shown.empty());
            if (sample.bytes.isEmpty()) {
                // An empty version 7 file is an estimate without a header.
                if (kind.ext == ".nm7") {
                    EXPECT_EQ(tool_.version, 0);
                    EXPECT_TRUE(tool_.refusal.isEmpty());
                } else {
                    EXPECT_EQ(tool_.version, migrate::kRefused);
                    EXPECT_TRUE(tool_.refusal.startsWith(legacy::kEmptyFileMessage)) << tool_.refusal.toStdString();
                    EXPECT_TRUE(tool_.refusal.contains(sample.name));
                }
                for (const QString& table : kEstimateTables)
                    EXPECT_TRUE(rowsOf(tool.tables.DB1, table, kMyMisName).empty()) << table.toStdString();
                continue;
            }
            if (sample.bytes.size() % kind.recordSize != 0) {
                // The batch run refuses such a file before any reader; the
                // version 7 reader refuses it itself.
                if (kind.ext == ".nm7") {
                    EXPECT_EQ(tool_.version, migrate::kRefused);
                    EXPECT_TRUE(tool_.refusal.startsWith("ネモリアV7のファイルではありません"));
                }
                continue;
            }
            ASSERT_EQ(tool_.version, programVersion);
            for (const QString& table : kEstimateTables) {
                SCOPED_TRACE(table.toStdString());
                if (kind.windowGrid && table == "M7Grid.DB") continue;
                const QStringList left = kind.differences.count(table) ? kind.differences.at(table) : QStringList();
                EXPECT_EQ(rowsOf(tool.tables.DB1, table, kMyMisName, left), rowsOf(program.db, table, key, left));
            }
            // Versions without memo pages: one memo row, its page left empty.
            if (kind.ext != ".nm7" && kind.ext != ".nv4") {
                for (tool.tables.TblMem.First(); !tool.tables.TblMem.Eof(); tool.tables.TblMem.Next())
                    EXPECT_TRUE(tool.tables.TblMem.FieldByName("fPage").IsNull());
            }
            if (kind.ext == ".nv4" && tool.tables.TblKen.Locate("fMisNo", {kMyMisName})) {
                EXPECT_EQ(tool.tables.TblKen.FieldByName("fPrtColor1").AsString(), "0");
                EXPECT_EQ(tool.tables.TblKen.FieldByName("fPrtColor2").AsString(), "0");
            }
        }
    }
}

// Version 7 leaves its display pattern and memo tab titles on the tool,
// version 6 its pattern alone, version 5 neither; each file starts from the
// pattern 1 and empty titles, so nothing of the file before remains.
TEST(MigrationReaders, DisplayPatternAndMemoTitlesStayOnTheTool) {
    ToolFolder tool;
    const samples::SampleModel model = samples::smallModel();
    ASSERT_FALSE(model.memoTab1.isEmpty());
    ASSERT_NE(model.detailPattern, 1);
    struct Case {
        samples::SampleVersion version;
        const char* ext;
        quint16 pattern;
        QString tab1, tab2;
    };
    const std::vector<Case> cases = {
        {samples::SampleVersion::V7, "nm7", model.detailPattern, model.memoTab1, model.memoTab2},
        {samples::SampleVersion::V6, "nm6", model.detailPattern, "", ""},
        {samples::SampleVersion::V5, "nm5", 1, "", ""},
    };
    migrate::ToolState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        tool.emptyEstimate();
        tool.dir.write(QString("in.") + c.ext, samples::legacyBytes(model, c.version));
        ASSERT_GT(migrate::ReadOldFile(tool.dir.file(QString("in.") + c.ext), tool.tables, state).version, 1);
        EXPECT_EQ(state.MeiPatNo, c.pattern);
        EXPECT_EQ(state.fMem1Str, c.tab1);
        EXPECT_EQ(state.fMem2Str, c.tab2);
    }
}

// The DOS items' rate totals: fTKake1 to 3 decimals, fTKake2 divided as the
// cost side is by the cost mode (the estimate program divides it by the
// cost quantity alone).
TEST(MigrationReaders, DosRateTotalsByTheToolsModes) {
    ToolFolder tool;
    struct Case {
        int genKei;
        double mSu, gSu, masTan, masGen;
        double tKake1, tKake2;
    };
    const std::vector<Case> cases = {
        {1, 3, 4, 10, 10, 3.333, 2.5},
        {2, 3, 4, 10, 10, 3.333, 3.333},
        {2, 4, 0, 10, 10, 2.5, 2.5},   // no cost quantity: by the quantity in mode 2
        {1, 4, 0, 10, 10, 2.5, 0},     // and nothing in mode 1
        {1, 0, 4, 10, 10, 0, 2.5},
    };
    migrate::ToolState state;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gGenKei " << c.genKei << " fMSu " << c.mSu << " fGSu " << c.gSu);
        samples::Nv4Model m;
        m.header = samples::smallNv4Model().header;
        m.records = {{true, {{"marker", 121}, {"fKouNo", 0}, {"fOKouNo", 0}, {"fPNo", 1}}},
                     {false, {{"fGyoKu", 0}, {"fHinCD", 1}, {"fMSu", c.mSu}, {"fGSu", c.gSu}, {"fKin", 0.0},
                              {"fMasTan", c.masTan}, {"fMasGen", c.masGen}}},
                     {true, {{"marker", 121}, {"fKouNo", 1}, {"fOKouNo", 0}, {"fPNo", 2}}}};
        tool.emptyEstimate();
        tool.dir.write("in.nv4", samples::nv4Bytes(m));
        state.gGenKei = c.genKei;
        ASSERT_EQ(migrate::ReadOldFile(tool.dir.file("in.nv4"), tool.tables, state).version, migrate::kDosVersion);
        ASSERT_TRUE(tool.tables.TblKbn.Locate("fMisNo;fKouNo", {kMyMisName, 1}));
        EXPECT_DOUBLE_EQ(tool.tables.TblKbn.FieldByName("fTKake1").AsFloat(), c.tKake1);
        EXPECT_DOUBLE_EQ(tool.tables.TblKbn.FieldByName("fTKake2").AsFloat(), c.tKake2);
    }
}

// The grid columns of versions 4 and 1 to 3 go to M7Grid as print kind 1,
// numbered on over the grid records (17 columns to a record), widths as
// stored, "fKin" never read-only.
TEST(MigrationReaders, OlderVersionsGridColumnsAsPrintKind1) {
    ToolFolder tool;
    std::vector<QString> names;
    for (const db::Field* f : tool.tables.TblMei.Fields())
        if (!db::SameFieldName(f->FieldName(), {"fMisNo", "fKin"}) && names.size() < 19 &&
            legacy::nm4Format().gridKeeps(f->FieldName()) && legacy::nm3Format().gridKeeps(f->FieldName()) &&
            legacy::nm3OlderFormat().gridKeeps(f->FieldName()))
            names.push_back(f->FieldName());
    names.insert(names.begin() + 5, "fKin");
    samples::SampleModel m = samples::smallModel();
    m.grid.clear();
    for (int i = 0; i < 20; ++i) m.grid.push_back({1, names[size_t(i)], 100 + i, true, i % 3});
    migrate::ToolState state;
    for (auto [version, ext] : {std::pair{samples::SampleVersion::V4, ".nm4"}, {samples::SampleVersion::V3, ".nm3"},
                                {samples::SampleVersion::V1, ".nem"}}) {
        SCOPED_TRACE(ext);
        tool.emptyEstimate();
        tool.dir.write(QString("in") + ext, samples::legacyBytes(m, version));
        ASSERT_GT(migrate::ReadOldFile(tool.dir.file(QString("in") + ext), tool.tables, state).version, 1);
        ASSERT_EQ(samples::readBack(m, version).grid.size(), 20u);  // the file holds them all
        ASSERT_EQ(rowsOf(tool.tables.DB1, "M7Grid.DB", kMyMisName).size(), 20u);
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(tool.tables.TblGrd.Locate("fMisNo;fPHyo;fNo", {kMyMisName, 1, i + 1}));
            EXPECT_EQ(tool.tables.TblGrd.FieldByName("fFldName").AsString(), names[size_t(i)]);
            EXPECT_EQ(tool.tables.TblGrd.FieldByName("fWidth").AsInteger(), 100 + i);
            EXPECT_EQ(tool.tables.TblGrd.FieldByName("fRead").AsBoolean(), names[size_t(i)] != "fKin");
            EXPECT_EQ(tool.tables.TblGrd.FieldByName("fTAlign").AsInteger(), i % 3);
        }
    }
}

// --- Extraction -------------------------------------------------------------

constexpr int kArea = 451;

// A record of kind 8 with its tag, total and chunk area, as the old formats
// lay them out (tag at byte 1, total at 5, area from 9).
QByteArray chunkRecord(int size, const char* tag, qint32 total, const QByteArray& area) {
    QByteArray r(size, '\0');
    r[0] = 8;
    std::memcpy(r.data() + 1, tag, std::strlen(tag));
    qToLittleEndian(total, r.data() + 5);
    std::memcpy(r.data() + 9, area.constData(), size_t(std::min<qsizetype>(area.size(), kArea)));
    return r;
}

// The records of an embedded file; `between` is put after each piece but
// the last.
QByteArray layoutRecords(int size, const QByteArray& name, const QByteArray& bytes, const QByteArray& between = {}) {
    QByteArray out;
    const int first = kArea - 1 - int(name.size());
    out += chunkRecord(size, "rep", qint32(bytes.size()), char(name.size()) + name + bytes.left(first));
    for (qsizetype at = first; at < bytes.size(); at += kArea) {
        out += between;
        out += chunkRecord(size, "rep", qint32(bytes.size()), bytes.mid(at, kArea));
    }
    return out;
}

QByteArray fileBytes(int n, char seed) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char(seed + i % 97);
    return b;
}

QStringList folderFiles(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// Every embedded file is written whole, in file order, with the record size
// of each version; pictures and other records between the pieces of a file
// do not disturb it; a second copy of a name replaces the first.
TEST(MigrationExtraction, EmbeddedFilesWrittenWhole) {
    struct Version {
        int code, size;
    };
    const std::vector<Version> versions = {{703, 844}, {600, 788}, {500, 586}, {400, 586}};
    const QByteArray longName = QByteArray(251, 'L') + ".rp5";  // 255 bytes
    struct Case {
        const char* what;
        std::function<QByteArray(int size)> records;
        std::map<QString, QByteArray> files;
    };
    const auto line = [](int size) { QByteArray r(size, '\0'); r[0] = 3; return r; };
    const std::vector<Case> cases = {
        {"within one record", [](int s) { return layoutRecords(s, "a.rp7", fileBytes(100, 'a')); },
         {{"a.rp7", fileBytes(100, 'a')}}},
        {"exactly two records", [](int s) { return layoutRecords(s, "b.rp6", fileBytes(450 - 5 + 451, 'b')); },
         {{"b.rp6", fileBytes(450 - 5 + 451, 'b')}}},
        {"pictures and a line between the pieces",
         [&](int s) {
             const QByteArray between = chunkRecord(s, "jpg", 900, fileBytes(kArea, 'j')) + line(s);
             return layoutRecords(s, "c.rp8", fileBytes(1200, 'c'), between);
         },
         {{"c.rp8", fileBytes(1200, 'c')}}},
        {"a name of 255 bytes", [&](int s) { return layoutRecords(s, longName, fileBytes(500, 'l')); },
         {{QString::fromLatin1(longName), fileBytes(500, 'l')}}},
        {"a name twice",
         [&](int s) {
             return layoutRecords(s, "d.rp7", fileBytes(600, 'x')) + line(s) +
                    layoutRecords(s, "d.rp7", fileBytes(30, 'y')) + layoutRecords(s, "e.nrp", fileBytes(10, 'e'));
         },
         {{"d.rp7", fileBytes(30, 'y')}, {"e.nrp", fileBytes(10, 'e')}}},
    };
    for (const Version& v : versions) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << v.code << ": " << c.what);
            test::ScratchDir dir;
            dir.write("old", line(v.size) + c.records(v.size));
            const QString folder = dir.file("out");
            migrate::ExtractReports(dir.file("old"), v.code, folder);
            QStringList names;
            for (const auto& [name, bytes] : c.files) {
                names << name;
                EXPECT_EQ(dir.read("out/" + name), bytes) << name.toStdString();
            }
            names.sort();
            EXPECT_EQ(folderFiles(folder), names);
        }
    }
}

// A damaged stream, or one under a name that would leave the folder, is
// passed over and named; nothing is written for it, and the layout after
// it is written whole.
TEST(MigrationExtraction, DamagedStreamPassedOver) {
    const QByteArray good = layoutRecords(586, "b..c.rp5", fileBytes(700, 'b'));
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"cut short", layoutRecords(586, "a.rp5", fileBytes(900, 'a')).left(586)},
        {"a name leaving the folder", layoutRecords(586, "../a.rp5", fileBytes(10, 'a'))},
        {"a negative size", chunkRecord(586, "rep", -1, QByteArray("\x05" "a.rp5"))},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        test::ScratchDir dir;
        dir.write("old", bytes + good);
        const std::vector<QString> skipped = migrate::ExtractReports(dir.file("old"), 500, dir.file("out"));
        EXPECT_EQ(skipped, std::vector<QString>{std::string_view(what) == "a name leaving the folder" ? "../a.rp5" : "a.rp5"});
        EXPECT_EQ(folderFiles(dir.file("out")), QStringList{"b..c.rp5"});
        EXPECT_EQ(dir.read("out/b..c.rp5"), fileBytes(700, 'b'));
    }
}

// The layouts go to the run's scratch folder: a layout the user keeps in
// the destination under the same name is neither replaced nor removed with
// the scratch folder.
TEST(MigrationExtraction, UsersLayoutInTheDestinationKept) {
    test::ScratchDir dir;
    const QString destination = dir.file("dest");
    QDir().mkpath(destination);
    dir.write("dest/a.rp7", "mine");
    dir.write("old", layoutRecords(844, "a.rp7", fileBytes(100, 'a')));
    migrate::ExtractReports(dir.file("old"), 703, migrate::layoutScratchFolder(destination));
    EXPECT_EQ(dir.read("dest/~=NMMigrate_layouts/a.rp7"), fileBytes(100, 'a'));
    EXPECT_EQ(dir.read("dest/a.rp7"), "mine");
    migrate::removeLayoutScratch(destination);
    EXPECT_FALSE(QFileInfo::exists(migrate::layoutScratchFolder(destination)));
    EXPECT_EQ(folderFiles(destination), QStringList{"a.rp7"});
    EXPECT_EQ(dir.read("dest/a.rp7"), "mine");
}

// --- Writer -----------------------------------------------------------------

// A version 7 sample read by the tool, then written as .nm8.
class MigrationWriter : public ::testing::Test {
protected:
    void SetUp() override {
        destination = tool.dir.file("dest");
        scratch = migrate::layoutScratchFolder(destination);
        QDir().mkpath(scratch);
    }
    void read(samples::SampleVersion v, const char* ext, const samples::SampleModel& m = samples::smallModel()) {
        tool.emptyEstimate();
        tool.dir.write(QString("in.") + ext, samples::legacyBytes(m, v));
        ASSERT_GT(migrate::ReadOldFile(tool.dir.file(QString("in.") + ext), tool.tables, state).version, 1);
        ASSERT_TRUE(tool.tables.TblKen.Locate("fMisNo", {kMyMisName}));
    }
    // Sets the slots' flags and names: slot -> (flag, name).
    void setPrintSlots(const std::map<int, std::pair<bool, QString>>& s) {
        db::Table& ken = tool.tables.TblKen;
        ken.Edit();
        for (int n = 1; n <= 10; ++n) ken.FieldByName(QString("fPPatS%1").arg(n)).SetAsBoolean(false);
        for (const auto& [n, slot] : s) ken.FieldByName(QString("fPPatS%1").arg(n)).SetAsBoolean(slot.first);
        ken.Post();
        for (int n = 1; n <= 10; ++n)
            LoadRepName(tool.tables.TblRep, kMyMisName, qint16(n), s.count(n) ? s.at(n).second : QString());
    }
    QByteArray save() {
        const QString out = tool.dir.file("out.nm8");
        migrate::WriteConvertedFile(out, tool.tables, state, scratch);
        return tool.dir.read("out.nm8");
    }
    std::vector<int> kinds(const QByteArray& file) {
        std::vector<int> k;
        for (qsizetype at = 0; at < file.size(); at += 859) k.push_back(quint8(file[at]));
        return k;
    }

    ToolFolder tool;
    migrate::ToolState state;
    QString destination, scratch;
};

// Which layouts a file embeds: the slots switched on, each slot's layout by
// the first extension found in the scratch folder, in slot order; never a
// layout of the destination itself.
TEST_F(MigrationWriter, EmbeddedLayoutsBySlot) {
    read(samples::SampleVersion::V7, "nm7");
    const QByteArray rp7 = fileBytes(700, '7'), nrp = fileBytes(40, 'n'), other = fileBytes(80, 'o');
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    tool.dir.write("dest/~=NMMigrate_layouts/abc.rp7", rp7);
    tool.dir.write("dest/~=NMMigrate_layouts/abc.nrp", nrp);
    tool.dir.write("dest/~=NMMigrate_layouts/xyz.rp4", other);
    tool.dir.write("dest/mine.rp8", fileBytes(20, 'm'));
    struct Case {
        const char* what;
        std::map<int, std::pair<bool, QString>> printSlots;
        std::vector<std::pair<QString, QByteArray>> embedded;
    };
    const std::vector<Case> cases = {
        {"rp7 before nrp", {{1, {true, "abc"}}}, {{"abc.rp7", rp7}}},
        {"two slots, one layout", {{2, {true, "abc"}}, {4, {true, "xyz"}}, {7, {true, "abc"}}},
         {{"abc.rp7", rp7}, {"xyz.rp4", other}, {"abc.rp7", rp7}}},
        {"a slot switched off", {{1, {false, "abc"}}}, {}},
        {"a layout only in the destination", {{1, {true, "mine"}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setPrintSlots(c.printSlots);
        const EmbeddedLayouts read = embeddedFiles(kNm8Chunks, save());
        EXPECT_TRUE(read.skipped.empty());
        const auto& files = read.files;
        ASSERT_EQ(files.size(), c.embedded.size());
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].name, c.embedded[i].first);
            EXPECT_EQ(files[i].bytes, c.embedded[i].second);
        }
    }
}

// Record 0 carries the tree shown, the tool's display pattern and memo
// titles (a version 6 file after a version 7 one: none); records 0 to 8
// only; LoadMisFile8 reads the file back to the tool's rows.
TEST_F(MigrationWriter, WrittenFileReadsBackToTheTablesValues) {
    samples::SampleModel m = samples::smallModel();
    m.treeHidden = true;
    for (auto [version, ext] : {std::pair{samples::SampleVersion::V7, "nm7"}, {samples::SampleVersion::V6, "nm6"}}) {
        SCOPED_TRACE(ext);
        read(version, ext, m);
        // The memo page the conversion gives a row of a version without pages.
        for (db::Table& mem = tool.tables.TblMem; !mem.Locate("fMisNo;fPage", {kMyMisName, 0});) {
            ASSERT_TRUE(mem.Locate("fMisNo", {kMyMisName}));
            mem.Edit();
            mem.FieldByName("fPage").SetAsInteger(0);
            mem.Post();
        }
        // The colours the conversion gives every header ("no colour").
        db::Table& ken = tool.tables.TblKen;
        ASSERT_TRUE(ken.Locate("fMisNo", {kMyMisName}));
        ken.Edit();
        ken.FieldByName("fPrtColor1").SetAsInteger(536870911);
        ken.FieldByName("fPrtColor2").SetAsInteger(536870911);
        ken.Post();
        const QByteArray file = save();
        for (int kind : kinds(file)) EXPECT_LE(kind, 8);
        EXPECT_EQ(quint8(file[592]), 0);
        EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 593), state.MeiPatNo);
        const auto text = [&](int at) { return cp932::decode(file.mid(at, 17).split('\0').front()); };
        EXPECT_EQ(text(598), state.fMem1Str);
        EXPECT_EQ(text(615), state.fMem2Str);
        if (version == samples::SampleVersion::V6) {
            EXPECT_EQ(file.mid(598, 34), QByteArray(34, '\0'));
        }

        test::WorkTables back;
        nm8::WindowState window;
        ASSERT_GT(nm8::LoadMisFile8(tool.dir.file("out.nm8"), "FrmMis_back", back.loadTargets(), &window), 1);
        EXPECT_FALSE(window.treeHidden);
        for (const QString& table : kEstimateTables) {
            SCOPED_TRACE(table.toStdString());
            const QStringList left = {"fPass"};
            EXPECT_EQ(rowsOf(back.db, table, "FrmMis_back", left, true),
                      rowsOf(tool.tables.DB1, table, kMyMisName, left, true));
        }
    }
}

// --- Start ------------------------------------------------------------------

// A work folder as NM101 leaves it, and nm101.ini beside the tool.
class MigrationStart : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(dir.file("work"));
        QDir().mkpath(dir.file("prog"));
        db::Database work(dir.file("work"), db::Durability::Scratch);
        schema::CreateMissingTables(work, schema::DatabaseKind::WorkAndSettings);
        db::Table drv(work, "M10drv.DB");
        drv.Open();
        drv.Edit();
        drv.FieldByName("fKinHa").SetAsString("3");
        drv.FieldByName("fGSyori").SetAsString("2");
        drv.Post();
    }
    void ini(const QString& name, const QString& text) { dir.write("prog/" + name, text.toUtf8()); }
    QString startMessage(const QString& iniFile) {
        try {
            migrate::StartTool(iniFile);
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }
    test::ScratchDir dir;
};

// The folder from "AliasIni" of "PATH" (file, section and key without
// regard to case), the two settings from M10drv.DB, and the folder's lock
// held for the tool's life: NM101 is refused meanwhile.
TEST_F(MigrationStart, ReadsTheWorkFolderAndHoldsItsLock) {
    ini("NM101.INI", "[path]\r\naliasini=" + dir.file("work") + "/\r\n");
    SetProgramDirForTesting(dir.file("prog"));
    const QString iniFile = IniFilePath();
    SetProgramDirForTesting({});
    {
        migrate::ToolStart start = migrate::StartTool(iniFile);
        EXPECT_EQ(start.workFolder, dir.file("work") + "/");
        EXPECT_EQ(start.gKinHa, 3);
        EXPECT_EQ(start.gGenKei, 2);
        const DataFolderLock nm101 = LockDataFolder(dir.file("work"), "NM101");
        EXPECT_EQ(nm101.result, FolderLock::Result::Held);
        EXPECT_TRUE(nm101.refusal.contains(dir.file("work")));
        EXPECT_TRUE(nm101.refusal.contains("NMMigrate"));
    }
    EXPECT_EQ(LockDataFolder(dir.file("work"), "NM101").result, FolderLock::Result::Taken);
}

// NM101 starts the tool as it ends: a folder that the ending NM101 still
// holds for a moment is waited for, not refused.
TEST_F(MigrationStart, WaitsForTheEndingEstimateProgramsLock) {
    ini("NM101.INI", "[path]\r\naliasini=" + dir.file("work") + "/\r\n");
    SetProgramDirForTesting(dir.file("prog"));
    const QString iniFile = IniFilePath();
    SetProgramDirForTesting({});
    DataFolderLock nm101 = LockDataFolder(dir.file("work"), "NM101");
    ASSERT_EQ(nm101.result, FolderLock::Result::Taken);
    // The ending NM101 lets the folder go once the tool has found it held:
    // after the tool's first look at the lock file has closed it.
    const int looks = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(looks, 0);
    ASSERT_GE(inotify_add_watch(looks, QFile::encodeName(nm101.lock->path()).constData(), IN_CLOSE), 0);
    std::atomic<bool> starting{true}, looked{false};
    std::thread ending([&] {
        pollfd look{looks, POLLIN, 0};
        while (starting && ::poll(&look, 1, 50) <= 0) {
        }
        looked = (look.revents & POLLIN) != 0;
        nm101.lock.reset();
    });
    QString refusal;
    try {
        migrate::ToolStart start = migrate::StartTool(iniFile);
        EXPECT_EQ(start.workFolder, dir.file("work") + "/");
    } catch (const Error& e) {
        refusal = e.message();
    }
    starting = false;
    ending.join();
    ::close(looks);
    EXPECT_TRUE(looked) << "the tool never looked at the lock file";
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
}

// Whatever is missing, the message names nm101.ini and its key, and what is
// missing; a folder in use is named with its holder.
TEST_F(MigrationStart, RefusalsNameWhatIsMissing) {
    struct Case {
        const char* what;
        QString ini;  // the file's text; empty: no file
        QStringList named;
    };
    const QString work = dir.file("work");
    QDir().mkpath(dir.file("bare"));
    const std::vector<Case> cases = {
        {"no ini file", "", {"nm101.ini", "AliasIni", "PATH"}},
        {"no key", "[PATH]\r\nAliasTbl=" + work + "\r\n", {"nm101.ini", "AliasIni"}},
        {"no folder", "[PATH]\r\nAliasIni=" + dir.file("gone") + "\r\n", {"nm101.ini", "AliasIni", dir.file("gone")}},
        {"no settings table", "[PATH]\r\nAliasIni=" + dir.file("bare") + "\r\n", {"AliasIni", "M10drv.DB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dir.file("prog/nm101.ini"));
        if (!c.ini.isEmpty()) ini("nm101.ini", c.ini);
        const QString message = startMessage(dir.file("prog/nm101.ini"));
        for (const QString& name : c.named) EXPECT_TRUE(message.contains(name)) << message.toStdString();
    }
    // The folder in use by NM101: nothing of it is touched.
    ini("nm101.ini", "[PATH]\r\nAliasIni=" + work + "\r\n");
    const DataFolderLock nm101 = LockDataFolder(work, "NM101");
    ASSERT_EQ(nm101.result, FolderLock::Result::Taken);
    const QString message = startMessage(dir.file("prog/nm101.ini"));
    EXPECT_TRUE(message.contains(work)) << message.toStdString();
    EXPECT_TRUE(message.contains("NM101"));
}

}  // namespace
}  // namespace nm
