// LoadMisFile6 to LoadMisFile3 and their writers on files of the sample
// generator: every column compared with what the version keeps of the model
// estimate, the rules each version adds, the writers' bytes, the window's
// grid columns of versions 1 to 4, and damaged files, which must leave no
// row.
#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/legacy/legacy_writer.h"
#include "estimatefile/reader_refusal.h"
#include "estimatefile/records/chunk_records.h"
#include "estimatefile/work_tables_fixture.h"
#include "platform/cp932.h"
#include "samples/legacy_sample.h"
#include "support/large_inputs.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace nm;
using samples::SampleVersion;
using T = nm::test::WorkTables;

namespace legacyread {

// Key of a second estimate that SetUp stores in the work tables, so each test can show that
// reading or writing under its own key leaves these rows alone.
const QString kOther = "FrmMis_1";

// One writable version: the sample generator's version, the reader and writer format that handles
// it, and the message its reader shows for a file that is not whole records.
struct Version {
    SampleVersion sample;
    const legacy::LegacyFormat& format;
    const char* message;
};
// Built once and shared, so a Case can hold a reference to an element; element 0 is version 6 and
// element 1 is version 5, and later code picks them by index.
const std::vector<Version>& versions() {
    static const std::vector<Version> v = {
        {SampleVersion::V6, legacy::nm6Format(), "ネモリアV6のファイルではありません"},
        {SampleVersion::V5, legacy::nm5Format(), "ネモリアV5のファイルではありません"},
    };
    return v;
}

// Every record of a version has this one size, so record i of a file starts at byte i times this
// size.
int recordSize(const Version& v) { return v.format.recordSize; }
// Index of the nth record (counting from 0) whose first byte, the record kind, equals `kind`.
// `nth` is decremented only on a match, so with nth 1 the first match is skipped and the second is
// returned. Throws logic_error when the file has no such record.
int recordOf(const Version& v, const QByteArray& file, int kind, int nth = 0) {
    for (int i = 0; i * recordSize(v) < file.size(); ++i)
        if (static_cast<quint8>(file[i * recordSize(v)]) == kind && nth-- == 0) return i;
    throw std::logic_error("no such record");
}
// Copy of whole record i; mid gives fewer bytes, or none, past the end of the file.
QByteArray record(const Version& v, const QByteArray& file, int i) { return file.mid(i * recordSize(v), recordSize(v)); }
// Writes `value` little-endian at `offset` inside record `record`, straight into the file's
// buffer. The caller keeps record and offset inside the file.
template <typename N> void poke(const Version& v, QByteArray& file, int record, int offset, N value) {
    qToLittleEndian(value, file.data() + record * recordSize(v) + offset);
}
void pokeF64(const Version& v, QByteArray& file, int record, int offset, double value) {
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    poke<quint64>(v, file, record, offset, bits);
}

// Table value and model value agree; `nullAsZero`: a null number may have
// become 0 (a round trip through .nm8, which stores no null number).
void expectSame(const db::Field& f, const QVariant& model, const QString& where, bool nullAsZero = false) {
    SCOPED_TRACE((where + "." + f.FieldName()).toStdString());
    // A null model value means the version keeps nothing there: the field must read as null or
    // empty text. With nullAsZero it may instead hold what .nm8 writes for an empty value.
    if (model.isNull()) {
        // .nm8 stores an empty number text as 0 (fYusen as 1), an empty
        // date as day 0, an empty flag as off.
        const bool emptyOfNm8 = db::IsNumericType(f.DataType()) ? f.AsFloat() == 0.0
                                : f.DataType() == db::FieldType::DateTime
                                    ? f.AsDateTime() == QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                                : f.DataType() == db::FieldType::Logical ? !f.AsBoolean()
                                                                         : f.AsString() == "0" || f.AsString() == "1";
        EXPECT_TRUE(f.IsNull() || f.AsString().isEmpty() || (nullAsZero && emptyOfNm8))
            << f.AsString().toStdString();
    } else if (model.typeId() == QMetaType::QDateTime) {
        EXPECT_EQ(f.AsDateTime(), model.toDateTime());
    } else if (model.typeId() == QMetaType::QString) {
        EXPECT_EQ(f.AsString(), model.toString());
    } else if (model.typeId() == QMetaType::Bool) {
        EXPECT_EQ(f.AsBoolean(), model.toBool());
    } else {
        // Anything else is a number: the field must be set and equal the model's double exactly,
        // so a value that a version rounds has to be rounded already in readBack's model.
        EXPECT_FALSE(f.IsNull());
        EXPECT_EQ(f.AsFloat(), model.toDouble());
    }
}

// Public: the tables of cases below reach the fixture.
class LegacyVersions : public ::testing::Test {
public:
    // Stores one header, line, grid row and memo of kOther, then counts that estimate's rows, so a
    // load that cleared or wrote other keys would change the count.
    void SetUp() override {
        // The header row of kOther.
        T::add(w.ken, kOther, {{"fMisNo2", "other"}});
        T::add(w.mei, kOther, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "keep"}});
        T::add(w.grd, kOther, {{"fPHyo", 1}, {"fNo", 1}, {"fFldName", "fMei"}});
        T::add(w.mem, kOther, {{"fPage", 0}, {"fMemo", "memo"}});
        // Counted after all four adds, so expectOtherUntouched compares against the full set of
        // rows.
        otherRows = w.rowsOfEstimate(kOther);
    }
    // keys starts at 10, so the first key is FrmMis_11. Each call gives a key that no earlier load
    // used, so loads within one test never share rows.
    QString nextKey() { return QString("FrmMis_%1").arg(++keys); }
    // Writes the bytes as "in" plus the version's extension and reads them under `key`.
    // readShowingRefusal passes the refusal hook and records any message box and beep in
    // `messages`. In the tests below the result is the version code on success, 1 for a refused
    // file, and 0 for an empty one.
    int load(const Version& v, const QByteArray& bytes, const QString& key, nm8::WindowState* window = nullptr) {
        // Same name on each call, so each load overwrites the previous input file.
        const QString name = "in" + v.format.extension;
        w.dir.write(name, bytes);
        // The two arguments after `window` are nullptr and an empty set of reading rules.
        // LineRuleSeesEachLineAndSetsItsNumbers passes real rules in that last place.
        return test::readShowingRefusal(messages, [&](FileRefusal* refused) {
            return legacy::LoadLegacyFile(v.format, w.dir.file(name), key,
                                          {w.ken, w.mei, w.kbn, w.grd, w.mem, w.rep}, window, nullptr, {}, refused);
        });
    }
    // Writes the estimate under `key` as "out" plus the version's extension and returns the file's
    // bytes. `layouts` is the folder searched for layout files to embed, and `window` supplies the
    // window's state.
    QByteArray save(const Version& v, const QString& key, const QString& layouts = {},
                    const nm8::WindowState& window = {}) {
        // Positions the header table on the estimate to write; SaveLegacyFile is given the tables
        // and not the key.
        w.onHeader(key);
        const QString out = w.dir.file("out" + v.format.extension);
        legacy::SaveLegacyFile(v.format, out, w.ken, w.mei, w.kbn, {w.grd, w.mem, w.rep, window, layouts});
        QFile f(out);
        // A writer that leaves no file fails here, not later in a byte comparison.
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("not written");
        return f.readAll();
    }
    // Changes some fields of one existing row found by `fields`/`key`. ASSERT_TRUE in a void
    // function returns early, so a missing row is reported and nothing is edited.
    void editRow(db::Table& t, const QString& fields, const QVariantList& key,
                 std::initializer_list<std::pair<const char*, QVariant>> values) {
        ASSERT_TRUE(t.Locate(fields, key));
        t.Edit();
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
        t.Post();
    }
    // `gridRows`: the version keeps grid rows (M7Grid); versions 1 to 4 hand
    // the window's columns back instead and leave the table alone.
    void expectModel(const samples::SampleModel& m, const QString& key, bool nullAsZero = false,
                     bool gridRows = true) {
        // Every later check reads the current row, so the header must be located first.
        ASSERT_TRUE(w.ken.Locate("fMisNo", {key}));
        for (const auto& [name, value] : m.header) expectSame(w.ken.FieldByName(name), value, "header", nullAsZero);
        // The count comes first, so each model line found below also rules out extra rows.
        ASSERT_EQ(w.rows(w.mei, key), int(m.lines.size()));
        for (const auto& line : m.lines) {
            // Lines are keyed by item number and line number within the estimate.
            const int k = line.fields.at("fKouNo").toInt(), g = line.fields.at("fGyoNo").toInt();
            ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, k, g}));
            const QString where = QString("line %1-%2").arg(k).arg(g);
            for (const auto& [name, value] : line.fields) expectSame(w.mei.FieldByName(name), value, where, nullAsZero);
            EXPECT_EQ(w.mei.FieldByName("fURL").AsString(), line.url) << where.toStdString();
            const db::Field& image = w.mei.FieldByName("fImage");
            // A line with a picture must hold its exact bytes; a line without one must have a null
            // image.
            if (line.picture) EXPECT_EQ(image.Value().toByteArray(), *line.picture) << where.toStdString();
            else EXPECT_TRUE(image.IsNull()) << where.toStdString();
        }
        // Items are keyed by fKouNo alone.
        ASSERT_EQ(w.rows(w.kbn, key), int(m.items.size()));
        for (const auto& item : m.items) {
            ASSERT_TRUE(w.kbn.Locate("fMisNo;fKouNo", {key, item.at("fKouNo")}));
            for (const auto& [name, value] : item) expectSame(w.kbn.FieldByName(name), value, "item", nullAsZero);
        }
        // Memo pages 0 and 1: an empty model memo means the version stores no row for that page at
        // all, not an empty one.
        for (int page = 0; page < 2; ++page) {
            if (m.memo[page].isEmpty()) {
                EXPECT_FALSE(w.mem.Locate("fMisNo;fPage", {key, page})) << page;
                continue;
            }
            ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {key, page}));
            EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), m.memo[page]);
        }
        // Layout names 1 to 10 sit at fGyoNo n and at index n-1 of repNames, and an empty name
        // must leave no row.
        for (int n = 1; n <= 10; ++n) {
            if (m.repNames[n - 1].isEmpty()) {
                EXPECT_FALSE(w.rep.Locate("fMisNo;fGyoNo", {key, n})) << n;
                continue;
            }
            ASSERT_TRUE(w.rep.Locate("fMisNo;fGyoNo", {key, n})) << n;
            EXPECT_EQ(w.rep.FieldByName("fName").AsString(), m.repNames[n - 1]);
        }
        // With gridRows false the reader hands the columns back through the window state, and
        // M7Grid must hold no row for this key.
        if (gridRows) expectGrid(m.grid, key);
        else EXPECT_EQ(w.rows(w.grd, key), 0);
    }
    // The columns of each print kind numbered from 1 in file order.
    void expectGrid(const std::vector<samples::SampleGridColumn>& grid, const QString& key) {
        // The count check rules out rows left from before the load, for example in
        // GridColumnsOverTwoRecordsKeepTheirNumbers.
        EXPECT_EQ(w.rows(w.grd, key), int(grid.size()));
        std::map<int, int> next;
        for (const auto& c : grid) {
            const int no = ++next[c.pHyo];
            ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {key, c.pHyo, no})) << c.pHyo << "," << no;
            EXPECT_EQ(w.grd.FieldByName("fFldName").AsString(), c.fieldName);
            EXPECT_EQ(w.grd.FieldByName("fWidth").AsInteger(), c.width);
            // fKin comes back as not read-only even when the model marks it read-only.
            EXPECT_EQ(w.grd.FieldByName("fRead").AsBoolean(), c.readOnly && c.fieldName != "fKin");
            EXPECT_EQ(w.grd.FieldByName("fTAlign").AsInteger(), c.titleAlignment);
        }
    }
    // Same row count of kOther as SetUp found.
    void expectOtherUntouched() { EXPECT_EQ(w.rowsOfEstimate(kOther), otherRows); }

    // Message boxes and beeps recorded by load; cleared by the refusal tests before each case.
    test::MessageRecorder messages;
    // The work tables and the folder that every file of a test is written to and read from.
    T w;
    // Row count of kOther taken in SetUp.
    int otherRows = 0;
    // Counter behind nextKey.
    int keys = 10;
};

// Every column the version keeps comes back; memo page 1, the memo tab
// captions (left as the caller had them) and, in version 5, the window's
// tree and pattern are not in the file; saved as .nm8 nothing changes.
TEST_F(LegacyVersions, SmallSampleReadsBackAsTheVersionKeepsIt) {
    // One model for both versions; readBack turns it into what each version keeps.
    const samples::SampleModel m = samples::smallModel();
    for (const Version& v : versions()) {
        SCOPED_TRACE(v.format.extension.toStdString());
        const samples::SampleModel expected = samples::readBack(m, v.sample);
        // Sentinel window values: memoTab1 must stay "caller", and detailPattern must stay 7
        // unless the version stores a pattern.
        nm8::WindowState window;
        window.memoTab1 = "caller";
        window.detailPattern = 7;
        const QString key = nextKey();
        // A successful read returns the version's code.
        EXPECT_EQ(load(v, samples::legacyBytes(m, v.sample), key, &window), v.format.versionCode);
        expectModel(expected, key);
        // fPass holds the full path of the file read.
        EXPECT_EQ(w.ken.FieldByName("fPass").AsString(), w.dir.file("in" + v.format.extension));
        EXPECT_EQ(window.memoTab1, "caller");
        // Version 6 sets the detail pattern from the file; version 5 leaves the caller's 7.
        EXPECT_EQ(window.detailPattern, v.sample == SampleVersion::V5 ? 7 : m.detailPattern);

        const QString again = nextKey();
        // The estimate written as .nm8 and read back under a new key returns 801. Compared with
        // nullAsZero, since .nm8 stores no null number.
        ASSERT_EQ(nm8::LoadMisFile8(w.save(key, "out.nm8"), again, w.loadTargets()), 801);
        expectModel(expected, again, true);
    }
    expectOtherUntouched();
    EXPECT_TRUE(messages.shown.empty());
}

// A caller's line rule sees every line once, with the version word and the
// values read (a field the version lacks as null), and what it sets is
// stored with the line; the rest of the line reads as without the rule.
TEST_F(LegacyVersions, LineRuleSeesEachLineAndSetsItsNumbers) {
    // Checks that the line rule runs once per line and that the numbers it sets are stored, for
    // both versions.
    const samples::SampleModel m = samples::smallModel();
    for (const Version& v : versions()) {
        SCOPED_TRACE(v.format.extension.toStdString());
        const samples::SampleModel expected = samples::readBack(m, v.sample);
        legacy::ReadingRules rules;
        std::vector<int> versionsSeen;
        bool lackedFieldNull = true;
        rules.completeLine = [&](legacy::LineBeingRead& line) {
            versionsSeen.push_back(line.version());
            lackedFieldNull = lackedFieldNull && line.value("fNoSuchField").isNull();
            const double kouNo = line.value("fKouNo").toDouble(), gyoNo = line.value("fGyoNo").toDouble();
            line.setNumber("fBuKin", kouNo * 1000 + gyoNo);
            line.setNumber("fBuGen", -0.5);
        };
        const QString key = nextKey();
        w.dir.write("in" + v.format.extension, samples::legacyBytes(m, v.sample));
        // Called directly, not through load, so that `rules` can be passed as the last argument;
        // no window state is given.
        ASSERT_EQ(legacy::LoadLegacyFile(v.format, w.dir.file("in" + v.format.extension), key,
                                         {w.ken, w.mei, w.kbn, w.grd, w.mem, w.rep}, nullptr, nullptr, rules),
                  v.format.versionCode);
        // One entry per expected line, each the version's code, proves each line was seen once.
        EXPECT_EQ(versionsSeen, std::vector<int>(expected.lines.size(), v.format.versionCode));
        EXPECT_TRUE(lackedFieldNull);
        for (const auto& line : expected.lines) {
            const int k = line.fields.at("fKouNo").toInt(), g = line.fields.at("fGyoNo").toInt();
            ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, k, g}));
            EXPECT_EQ(w.mei.FieldByName("fBuKin").AsFloat(), k * 1000 + g);
            EXPECT_EQ(w.mei.FieldByName("fBuGen").AsFloat(), -0.5);
            // The two fields set by the rule are skipped; the rest must read as without the rule.
            for (const auto& [name, value] : line.fields)
                if (name != "fBuKin" && name != "fBuGen") expectSame(w.mei.FieldByName(name), value, "line");
        }
    }
    expectOtherUntouched();
}

TEST_F(LegacyVersions, LargeSampleReadsBack) {
    // Skipped unless large inputs are enabled.
    NM_SKIP_LARGE_INPUT();
    // largeModel(199) gives 20000 lines over 199 items, as the row counts below require.
    const samples::SampleModel m = samples::largeModel(199);
    const Version& v = versions()[1];  // version 5, the smaller record
    const QString key = nextKey();
    // Version 5 returns 500.
    ASSERT_EQ(load(v, samples::legacyBytes(m, v.sample), key), 500);
    EXPECT_EQ(w.rows(w.mei, key), 20000);
    EXPECT_EQ(w.rows(w.kbn, key), 199);
    const samples::SampleModel expected = samples::readBack(m, v.sample);
    // Only a few lines are compared field by field: the first, the last, and those at positions
    // 998 and 999.
    for (size_t i : {size_t(0), size_t(998), size_t(999), m.lines.size() - 1}) {
        const auto& line = expected.lines[i];
        ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, line.fields.at("fKouNo"), line.fields.at("fGyoNo")}));
        for (const auto& [name, value] : line.fields) expectSame(w.mei.FieldByName(name), value, "line");
    }
}

// Read and written again, a file is the generator's bytes; the embedded
// layout is the first of the version's extensions that exists.
TEST_F(LegacyVersions, WrittenAgainGivesTheGeneratorsBytes) {
    // One version and the layout files put in its layout folder.
    struct Case {
        const Version& v;
        std::vector<const char*> present;  // extensions in the layout folder, model's first
    };
    // Only the first file of each list holds the model's layout bytes; the others hold "other".
    // The written bytes can therefore match the generator's only if the writer embeds that first
    // file.
    for (const Case& c : {Case{versions()[0], {".rp5", ".rp6", ".rp4"}}, Case{versions()[1], {".rp4", ".rp6", ".rp2"}}}) {
        SCOPED_TRACE(c.v.format.extension.toStdString());
        samples::SampleModel m = samples::smallModel();
        // The model's layout name carries its extension, so the generator embeds the file under
        // the same name the writer will look for.
        m.layouts[0].name = QString("見積書ソ") + c.present[0];
        const QString folder = w.dir.file("layouts" + c.v.format.extension);
        QDir().mkpath(folder);
        for (size_t i = 0; i < c.present.size(); ++i)
            w.dir.write("layouts" + c.v.format.extension + "/見積書ソ" + c.present[i],
                        i == 0 ? m.layouts[0].bytes : QByteArray("other"));
        const QByteArray bytes = samples::legacyBytes(m, c.v.sample);
        const QString key = nextKey();
        nm8::WindowState window;
        ASSERT_EQ(load(c.v, bytes, key, &window), c.v.format.versionCode);
        // Written with the folder and the window state from the load.
        const QByteArray written = save(c.v, key, folder, window);
        // Equal sizes also mean an equal number of records.
        ASSERT_EQ(written.size(), bytes.size());
        // Compared record by record, so a failure reports the record, its kind and the first
        // differing byte.
        for (int i = 0; i * recordSize(c.v) < bytes.size(); ++i) {
            const QByteArray a = record(c.v, written, i), b = record(c.v, bytes, i);
            int at = 0;
            while (at < a.size() && a[at] == b[at]) ++at;
            EXPECT_EQ(at, a.size()) << "record " << i << " kind " << int(b[0]) << " at " << at;
        }
    }
}

// Another program cut a layout name and a line's name inside a double-byte
// character: the reader keeps the whole characters (never U+FFFD, which a
// write turns into "?"), and the layout of the name as read is embedded
// when the estimate is written again.
TEST_F(LegacyVersions, ATextCutInsideACharacterKeepsItsWholeCharacters) {
    // 16 double-byte characters, 32 bytes once encoded.
    const QString name16 = QString(16, QChar(0x8868));  // 表 x 16, 32 bytes
    // 40 double-byte characters, 80 bytes once encoded.
    const QString mei40 = QString("見積").repeated(20);  // 80 bytes
    for (const Version& v : versions()) {
        SCOPED_TRACE(v.format.extension.toStdString());
        samples::SampleModel m = samples::smallModel();
        m.repNames[0] = name16;
        m.lines[1].fields["fMei"] = mei40;
        QByteArray bytes = samples::legacyBytes(m, v.sample);
        // The last byte of each cut away: a lead byte stays alone.
        for (const QString& text : {name16, mei40}) {
            const QByteArray encoded = cp932::encode(text);
            const qsizetype at = bytes.indexOf(encoded);
            ASSERT_GE(at, 0);
            bytes[at + encoded.size() - 1] = '\0';
        }
        // The expected texts drop only the cut character: 15 and 39 characters.
        const QString cutName = name16.left(15), cutMei = mei40.left(39);
        const QString key = nextKey();
        nm8::WindowState window;
        ASSERT_EQ(load(v, bytes, key, &window), v.format.versionCode);
        ASSERT_TRUE(w.rep.Locate("fMisNo;fGyoNo", {key, 1}));
        EXPECT_EQ(w.rep.FieldByName("fName").AsString(), cutName);
        ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, m.lines[1].fields.at("fKouNo"),
                                                           m.lines[1].fields.at("fGyoNo")}));
        EXPECT_EQ(w.mei.FieldByName("fMei").AsString(), cutMei);

        // The layout under the name as read is embedded again.
        const QString folder = w.dir.file("cut" + v.format.extension);
        QDir().mkpath(folder);
        // The layout file is named after the cut name as read, with the first of the version's
        // layout extensions.
        const QString layoutName = cutName + v.format.layoutExtensions.front();
        w.dir.write("cut" + v.format.extension + "/" + layoutName, "layout bytes");
        const QByteArray written = save(v, key, folder, window);
        // Exactly one file is embedded, under that name and with that file's bytes.
        const EmbeddedLayouts embedded = embeddedFiles(v.format.chunks, written);
        ASSERT_EQ(embedded.files.size(), 1u);
        EXPECT_EQ(embedded.files[0].name, layoutName);
        EXPECT_EQ(embedded.files[0].bytes, "layout bytes");
        // Searching for the cut text followed by "?" shows that the lone lead byte was not written
        // out as a replacement character.
        EXPECT_EQ(written.indexOf(cp932::encode(cutName + "?")), -1);
        EXPECT_EQ(written.indexOf(cp932::encode(cutMei + "?")), -1);

        // The written file reads back with the same cut name.
        const QString again = nextKey();
        ASSERT_EQ(load(v, written, again), v.format.versionCode);
        ASSERT_TRUE(w.rep.Locate("fMisNo;fGyoNo", {again, 1}));
        EXPECT_EQ(w.rep.FieldByName("fName").AsString(), cutName);
    }
}

// What the writers leave out or change, read back by their own readers.
TEST_F(LegacyVersions, WriterRules) {
    // `change` edits the estimate just read; `check` looks at the written file and at the estimate
    // read back from it under a new key.
    struct Case {
        const char* what;
        std::function<void(LegacyVersions&, const QString& key)> change;
        std::function<void(LegacyVersions&, const Version&, const QString& key, const QByteArray& file)> check;
    };
    const std::vector<Case> cases = {
        {"fKake only for codes above 999",
         [](LegacyVersions& t, const QString& key) {
             // Code 999 with a rate of 2.5 must read back with rate 0; code 1001 keeps 2.5.
             t.editRow(t.w.mei, "fMisNo;fKouNo;fGyoNo", {key, 1, 1}, {{"fHinCD", "999"}, {"fKake", 2.5}});
             t.editRow(t.w.mei, "fMisNo;fKouNo;fGyoNo", {key, 1, 2}, {{"fHinCD", "1001"}, {"fKake", 2.5}});
         },
         [](LegacyVersions& t, const Version&, const QString& key, const QByteArray&) {
             ASSERT_TRUE(t.w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, 1, 1}));
             EXPECT_EQ(t.w.mei.FieldByName("fKake").AsFloat(), 0.0);
             ASSERT_TRUE(t.w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, 1, 2}));
             EXPECT_EQ(t.w.mei.FieldByName("fKake").AsFloat(), 2.5);
         }},
        {"a code with leading zeros, a name of 81 bytes",
         [](LegacyVersions& t, const QString& key) {
             // Code "0012345" reads back as "12345" with fSHin 12345, and an 81-byte name keeps
             // its first 80 bytes.
             t.editRow(t.w.mei, "fMisNo;fKouNo;fGyoNo", {key, 2, 1}, {{"fHinCD", "0012345"}, {"fMei", QString(81, 'M')}});
         },
         [](LegacyVersions& t, const Version&, const QString& key, const QByteArray&) {
             ASSERT_TRUE(t.w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, 2, 1}));
             EXPECT_EQ(t.w.mei.FieldByName("fHinCD").AsString(), "12345");
             EXPECT_EQ(t.w.mei.FieldByName("fSHin").AsInteger(), 12345);
             EXPECT_EQ(t.w.mei.FieldByName("fMei").AsString(), QString(80, 'M'));
         }},
        {"a layout name of 40 bytes keeps its first 32",
         [](LegacyVersions& t, const QString& key) {
             // 20 double-byte characters are 40 bytes; 16 characters, 32 bytes, come back.
             t.editRow(t.w.rep, "fMisNo;fGyoNo", {key, 2}, {{"fName", QString(20, QChar(0x8868))}});  // 表 x 20
         },
         [](LegacyVersions& t, const Version&, const QString& key, const QByteArray&) {
             ASSERT_TRUE(t.w.rep.Locate("fMisNo;fGyoNo", {key, 2}));
             EXPECT_EQ(t.w.rep.FieldByName("fName").AsString(), QString(16, QChar(0x8868)));
         }},
        {"empty codes and kinds, header dates of 0",
         [](LegacyVersions& t, const QString& key) {
             // Empty codes and kinds, fJyuKu "0" and a null creation date. Five codes read back
             // empty, fHKu, fZHasu and fKeiKu read back "0", fJyuKu "1", and the date reads back
             // as day 0, 1899-12-30.
             t.w.onHeader(key);
             t.w.ken.Edit();
             for (const char* n : {"fTeiCD", "fTanCD", "fPHyo", "fZSyori", "fKeiCD", "fHKu", "fZHasu", "fKeiKu"})
                 t.w.ken.FieldByName(n).SetAsString("");
             t.w.ken.FieldByName("fJyuKu").SetAsString("0");
             t.w.ken.FieldByName("fCrDate").SetValue(QVariant());
             t.w.ken.Post();
         },
         [](LegacyVersions& t, const Version&, const QString& key, const QByteArray&) {
             t.w.onHeader(key);
             for (const char* n : {"fTeiCD", "fTanCD", "fPHyo", "fZSyori", "fKeiCD"})
                 EXPECT_EQ(t.w.ken.FieldByName(n).AsString(), "") << n;
             for (const char* n : {"fHKu", "fZHasu", "fKeiKu"}) EXPECT_EQ(t.w.ken.FieldByName(n).AsString(), "0") << n;
             EXPECT_EQ(t.w.ken.FieldByName("fJyuKu").AsString(), "1");
             EXPECT_EQ(t.w.ken.FieldByName("fCrDate").AsDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
         }},
        {"memo page 1 is not written",
         [](LegacyVersions& t, const QString& key) { T::add(t.w.mem, key, {{"fPage", 1}, {"fMemo", "second"}}); },
         [](LegacyVersions& t, const Version&, const QString& key, const QByteArray&) {
             EXPECT_TRUE(t.w.mem.Locate("fMisNo;fPage", {key, 0}));
             EXPECT_FALSE(t.w.mem.Locate("fMisNo;fPage", {key, 1}));
         }},
        {"three items give two records in version 5",
         [](LegacyVersions& t, const QString& key) {
             // Deletes every item of the estimate. Delete moves to the next row, so the loop stops
             // at Eof, and the range is lifted before three new items are added.
             t.w.kbn.SetRange({key}, {key});
             while (!t.w.kbn.Eof()) t.w.kbn.Delete();
             t.w.kbn.CancelRange();
             for (int k = 0; k < 3; ++k) T::add(t.w.kbn, key, {{"fKouNo", k}, {"fOKouNo", 0}});
         },
         [](LegacyVersions& t, const Version& v, const QString& key, const QByteArray& file) {
             int records = 0;
             // Counts kind-4 records, the item records. Version 5 needs two for three items,
             // version 6 one, and all three items read back either way.
             for (int i = 0; i * recordSize(v) < file.size(); ++i) records += file[i * recordSize(v)] == 4;
             EXPECT_EQ(records, v.sample == SampleVersion::V5 ? 2 : 1);
             EXPECT_EQ(t.w.rows(t.w.kbn, key), 3);
         }},
    };
    // Each case starts from a fresh read of the small sample under its own key, so no case sees
    // another's edits.
    for (const Version& v : versions()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(v.format.extension.toStdString() + ": " + c.what);
            const QString key = nextKey();
            ASSERT_EQ(load(v, samples::legacyBytes(samples::smallModel(), v.sample), key), v.format.versionCode);
            c.change(*this, key);
            const QByteArray file = save(v, key);
            const QString again = nextKey();
            ASSERT_EQ(load(v, file, again), v.format.versionCode);
            // `file` is passed so a check can count records in the written bytes.
            c.check(*this, v, again, file);
        }
    }
}

// The grid columns each version writes: version 6 without the seven
// expense columns it lacks; version 5 also without the line fields it
// lacks, print kinds 1 and 2 only, and with print kind 3 the kind-1
// columns once more as kind 3.
TEST_F(LegacyVersions, GridColumnsAsTheVersionShowsThem) {
    // `m` is the generator's model of the expected file: an empty estimate with these grid
    // columns. Each entry is print kind, field, width, read-only and title alignment.
    samples::SampleModel m = samples::emptyModel();
    m.grid = {{1, "fHinban", 30, false, 0}, {1, "fBuKin", 31, false, 0}, {1, "fKaMei2", 32, false, 0},
              {1, "fKin", 33, true, 2},     {2, "fTani", 34, false, 1},  {2, "fHinSu", 35, false, 0},
              {3, "fMei", 36, false, 0},    {4, "fMTan", 37, false, 0}};
    // Run with print kind 1 and then 3, since with kind 3 version 5 writes the kind-1 columns once
    // more as kind 3.
    for (const char* printKind : {"1", "3"}) {
        m.header["fPHyo"] = printKind;
        for (const Version& v : versions()) {
            SCOPED_TRACE(v.format.extension.toStdString() + " print kind " + printKind);
            const QString key = nextKey();
            nm8::WindowState window;
            // The estimate is read from the empty model, so its grid comes only from the rows
            // added below.
            ASSERT_EQ(load(v, samples::legacyBytes(samples::emptyModel(), v.sample), key, &window),
                      v.format.versionCode);
            // The estimate's own grid, as the window shows it.
            std::map<int, int> no;
            // fNo numbered from 1 within each print kind, as the window holds them.
            for (const auto& c : m.grid)
                T::add(w.grd, key, {{"fPHyo", c.pHyo}, {"fNo", ++no[c.pHyo]}, {"fFldName", c.fieldName},
                                    {"fWidth", c.width}, {"fRead", c.readOnly}, {"fTAlign", c.titleAlignment}});
            w.onHeader(key);
            w.ken.Edit();
            // The header's print kind must match what `m` was generated with.
            w.ken.FieldByName("fPHyo").SetAsString(printKind);
            w.ken.Post();
            const QByteArray file = save(v, key, {}, window);
            const QByteArray expected = samples::legacyBytes(m, v.sample);
            ASSERT_EQ(file.size(), expected.size());
            qsizetype at = 0;
            while (at < file.size() && file[at] == expected[at]) ++at;
            EXPECT_EQ(at, file.size()) << "record " << at / recordSize(v) << " byte " << at % recordSize(v);
            const QString again = nextKey();
            ASSERT_EQ(load(v, file, again), v.format.versionCode);
            // Read back, the columns are what readBack says the version keeps.
            expectGrid(samples::readBack(m, v.sample).grid, again);
        }
    }
}

// Columns of one print kind over two records: 17 and then 5 more are
// columns 1 to 22, and the estimate's columns after them go.
TEST_F(LegacyVersions, GridColumnsOverTwoRecordsKeepTheirNumbers) {
    samples::SampleModel m = samples::emptyModel();
    // 22 columns of print kind 1 with widths 20 to 41, alternating fHinban and fMei.
    for (int i = 0; i < 22; ++i) m.grid.push_back({1, i % 2 ? "fMei" : "fHinban", 20 + i, false, 0});
    for (const Version& v : versions()) {
        SCOPED_TRACE(v.format.extension.toStdString());
        const QString key = nextKey();
        // 25 rows of print kind 1 already exist under the key. The read must leave exactly the 22
        // from the file, so rows 23 to 25 must go.
        for (int no = 1; no <= 25; ++no) T::add(w.grd, key, {{"fPHyo", 1}, {"fNo", no}, {"fFldName", "fTani"}});
        ASSERT_EQ(load(v, samples::legacyBytes(m, v.sample), key), v.format.versionCode);
        expectGrid(m.grid, key);
    }
}

TEST_F(LegacyVersions, HostileFilesAreRefusedWholly) {
    for (const Version& v : versions()) {
        SCOPED_TRACE(v.format.extension.toStdString());
        const QByteArray small = samples::legacyBytes(samples::smallModel(), v.sample);
        const int size = recordSize(v);
        // Index of the first kind-3 record, the first line.
        const int firstLine = recordOf(v, small, 3);

        // Not whole records: the version's box, result 1, nothing read.
        messages.clear();
        const QString key = nextKey();
        // One byte more than a record is not whole records. The result is 1, with one message box
        // of the version's text, one beep, and no rows.
        EXPECT_EQ(load(v, small.left(size + 1), key), 1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, v.message);
        EXPECT_EQ(messages.beeps, 1);
        EXPECT_EQ(w.rowsOfEstimate(key), 0);
        // 0 bytes: nothing, result 0.
        EXPECT_EQ(load(v, {}, key), 0);
        EXPECT_EQ(w.rowsOfEstimate(key), 0);

        // A copy of the small sample with one change made.
        auto patched = [&](std::function<void(QByteArray&)> p) {
            QByteArray b = small;
            p(b);
            return b;
        };
        // A kind-8 record with "jpg" at bytes 1 to 3 and a 32-bit little-endian total size at byte
        // 5; the rest stays zero.
        auto jpg = [&](qint32 total) {
            QByteArray r(size, '\0');
            r[0] = 8;
            std::memcpy(r.data() + 1, "jpg", 3);
            qToLittleEndian(total, r.data() + 5);
            return r;
        };
        // Each file must make the reader throw Nm8DamagedError, with no rows stored under the key
        // and no message box.
        const std::vector<std::pair<const char*, QByteArray>> damaged = {
            {"a line before the header", record(v, small, firstLine) + small},
            {"records 1 and 2 without record 0", small.mid(size)},
            {"record 2 before record 1", record(v, small, 0) + record(v, small, 2) + record(v, small, 1) + small.mid(3 * size)},
            {"a picture longer than the file", small.left((firstLine + 1) * size) + jpg(5000)},
            {"a picture of negative size", small.left((firstLine + 1) * size) + jpg(-1)},
            {"a picture after no line", small + jpg(10)},
            {"a line of item 1000",
             patched([&](QByteArray& b) { poke<qint16>(v, b, firstLine, 1, 1000); })},
            {"a line key twice", small + record(v, small, firstLine)},
        };
        for (const auto& [what, bytes] : damaged) {
            SCOPED_TRACE(what);
            messages.clear();
            const QString k = nextKey();
            // The inner catch checks the error's text, which ends with the file's path, then
            // rethrows so EXPECT_THROW still sees the exception's type.
            EXPECT_THROW(
                {
                    try {
                        load(v, bytes, k);
                    } catch (const Error& e) {
                        EXPECT_EQ(e.message(),
                                  "\n見積ファイルが壊れているため読み込めません。\n" + w.dir.file("in" + v.format.extension));
                        throw;
                    }
                },
                nm8::Nm8DamagedError);
            // A damaged file leaves none of its records behind, even those read before the damage.
            EXPECT_EQ(w.rowsOfEstimate(k), 0);
            EXPECT_TRUE(messages.shown.empty());
        }
    }
    // A version 5 file named .nm6 is not whole records of version 6.
    messages.clear();
    // The version 5 sample read as version 6 is not whole records, so it is refused with version
    // 6's message and result 1.
    EXPECT_EQ(load(versions()[0], samples::legacyBytes(samples::smallModel(), SampleVersion::V5), nextKey()), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, versions()[0].message);
    expectOtherUntouched();
}

}  // namespace legacyread

namespace legacyread {

// What each version loses of an estimate, read from the layout tables.
TEST(LegacyLosses, ColumnsEachVersionLacks) {
    // Record kind, file version, columns that must be listed as lacking, and columns that must
    // not.
    struct Case {
        RecordKind kind;
        FileVersion version;
        QStringList lost;
        QStringList kept;
    };
    const std::vector<Case> cases = {
        {RecordKind::Line, FileVersion::V7, {}, {"fHinSu", "fBuKin", "fKaMei5", "fMei"}},
        {RecordKind::Line, FileVersion::V6, {"fBuKin", "fBuGen", "fEKei3", "fEGen3", "fEKei4", "fEGen4", "fHinSu"},
         {"fRouGen", "fTeiKin", "fKaMei0", "fBikou2"}},
        {RecordKind::Line, FileVersion::V5, {"fRouTan", "fBikou2", "fKaMei0", "fKaMei5", "fExpCD1", "fTeiKin", "fHinSu"},
         {"fHokyu", "fTiiki", "fMKake5", "fKake1"}},
        {RecordKind::Header0, FileVersion::V7, {"fRekiKu", "fPrtOp", "fPrtColor1"}, {"fKinHa", "fTaniPer", "fYusen"}},
        {RecordKind::Header0, FileVersion::V6, {"fKinHa", "fTaniPer"}, {"fYusen", "fGrpMei"}},
        {RecordKind::Header0, FileVersion::V5, {"fGrpMei", "fGrpCD", "fYusen"}, {"fTYubin"}},
        {RecordKind::Header1, FileVersion::V5, {"fTanKu", "fTeiKin", "fTTel"}, {"fBuGen2", "fPPatS10"}},
        {RecordKind::Header2, FileVersion::V6, {"fTa3Kin", "fTa3Gen", "fTa4Kin", "fTa4Gen"}, {"fBuGen", "fGPatNo"}},
        {RecordKind::Items, FileVersion::V6, {"fTEKei3", "fTEGen4"}, {"fPrtFlg", "fTTeiKin"}},
        {RecordKind::Items, FileVersion::V5, {"fTEKei3", "fPrtFlg", "fTTeiKin"}, {"fTKakeF2", "fLayout"}},
    };
    // Only the named columns are checked; the list may hold others.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.version));
        // Columns that the version's layout of this record kind lacks.
        const QStringList lost = columnsLacking(c.kind, c.version);
        for (const QString& n : c.lost) EXPECT_TRUE(lost.contains(n)) << n.toStdString();
        for (const QString& n : c.kept) EXPECT_FALSE(lost.contains(n)) << n.toStdString();
        // Values of the window are no column.
        EXPECT_FALSE(lost.contains(kMemoTab1Value));
    }
}

}  // namespace legacyread

namespace legacyread {

// Versions 4 and 1 to 3: the window's grid columns come back as values.
struct OlderVersion {
    // Versions 2 and 1 have no format of their own: they are read and written by the version 3
    // code under their own extensions.
    SampleVersion sample;
    const legacy::LegacyFormat& format;  // the reader's
    const char* extension;
};
// Element 0 is version 4 and element 1 is version 3. The tests below pick them by index, and some
// use only those two.
const std::vector<OlderVersion>& olderVersions() {
    static const std::vector<OlderVersion> v = {
        {SampleVersion::V4, legacy::nm4Format(), ".nm4"},
        {SampleVersion::V3, legacy::nm3Format(), ".nm3"},
        {SampleVersion::V2, legacy::nm3Format(), ".nma"},
        {SampleVersion::V1, legacy::nm3Format(), ".nem"},
    };
    return v;
}

// Uses the fixture of the newer versions, with readers and writers that also hand over the
// window's grid columns.
class OlderVersions : public LegacyVersions {
public:
    using Columns = std::vector<nm8::GridColumnState>;
    // Reads version 4 with LoadMisFile4 and versions 1 to 3 with LoadMisFile3. `columns`, when
    // given, receives the grid columns, and `name` replaces the default file name "in" plus the
    // extension.
    int loadOlder(const OlderVersion& v, const QByteArray& bytes, const QString& key, Columns* columns = nullptr,
                  const QString& name = {}) {
        const QString file = name.isEmpty() ? QString("in") + v.extension : name;
        w.dir.write(file, bytes);
        const legacy::LoadTargets targets{w.ken, w.mei, w.kbn, w.grd, w.mem, w.rep};
        return test::readShowingRefusal(messages, [&](FileRefusal* refused) {
            return v.sample == SampleVersion::V4 ? legacy::LoadMisFile4(w.dir.file(file), key, targets, columns, refused)
                                                 : legacy::LoadMisFile3(w.dir.file(file), key, targets, columns, refused);
        });
    }
    // Writes with SaveMisFile4 or SaveMisFile3, taking the grid columns from `columns` instead of
    // M7Grid, and returns the file's bytes. `name` chooses the file name, and with it the
    // extension the writer sees.
    QByteArray saveOlder(const OlderVersion& v, const QString& key, const Columns& columns,
                         const QString& layouts = {}, const QString& name = {}) {
        w.onHeader(key);
        const QString out = w.dir.file(name.isEmpty() ? QString("out") + v.extension : name);
        const legacy::SaveSources sources{w.grd, w.mem, w.rep, {}, layouts, columns};
        if (v.sample == SampleVersion::V4) legacy::SaveMisFile4(out, w.ken, w.mei, w.kbn, sources);
        else legacy::SaveMisFile3(out, w.ken, w.mei, w.kbn, sources);
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("not written");
        return f.readAll();
    }
    // Columns in order: field, width, read-only and title alignment must match, and colours are
    // not compared.
    static void expectColumns(const std::vector<samples::SampleGridColumn>& model, const Columns& read) {
        ASSERT_EQ(read.size(), model.size());
        for (size_t i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(read[i].fieldName, model[i].fieldName);
            EXPECT_EQ(read[i].width, model[i].width);
            EXPECT_EQ(read[i].readOnly, model[i].readOnly);
            EXPECT_EQ(read[i].titleAlignment, model[i].titleAlignment);
        }
    }
    static Columns columnsOf(const std::vector<samples::SampleGridColumn>& model) {
        Columns out;
        for (const auto& c : model)
            out.push_back({c.fieldName, c.width, c.readOnly, c.colour, c.fontColour, c.titleAlignment});
        return out;
    }
    // Number of records of `size` bytes whose first byte equals `kind`.
    static int recordsOfKind(const QByteArray& file, int size, int kind) {
        int n = 0;
        for (int i = 0; i * size < file.size(); ++i) n += static_cast<quint8>(file[i * size]) == kind;
        return n;
    }
};

// Every field the version keeps comes back, the grid columns as values and
// M7Grid untouched; saved as .nm8 and read back nothing changes; written
// again, the file is the generator's, byte for byte.
TEST_F(OlderVersions, SmallSampleReadsBackAndWritesTheGeneratorsBytes) {
    samples::SampleModel m = samples::smallModel();
    // Only version 4's layout extension is placed in the folder.
    m.layouts[0].name = "見積書ソ.rp4";  // the layout version 4 embeds
    const QString folder = w.dir.file("layouts");
    QDir().mkpath(folder);
    w.dir.write("layouts/見積書ソ.rp4", m.layouts[0].bytes);
    for (const OlderVersion& v : olderVersions()) {
        SCOPED_TRACE(v.extension);
        const samples::SampleModel expected = samples::readBack(m, v.sample);
        const QByteArray bytes = samples::legacyBytes(m, v.sample);
        const QString key = nextKey();
        Columns columns;
        // The grid columns come back in `columns`, and M7Grid stays empty for the key.
        ASSERT_EQ(loadOlder(v, bytes, key, &columns), v.format.versionCode);
        expectModel(expected, key, false, false);
        expectColumns(expected.grid, columns);
        // The file list's key reads no grid columns.
        Columns none;
        // A key starting with "zzz" reads no grid columns, so `none` stays empty.
        ASSERT_EQ(loadOlder(v, bytes, QString("zzz") + v.extension, &none), v.format.versionCode);
        EXPECT_TRUE(none.empty());

        const QString again = nextKey();
        // .nm8 round trip, with M7Grid still expected empty.
        ASSERT_EQ(nm8::LoadMisFile8(w.save(key, "out.nm8"), again, w.loadTargets()), 801);
        expectModel(expected, again, true, false);

        // Written with the columns read and the layout folder; record by record it must equal the
        // generator's bytes.
        const QByteArray written = saveOlder(v, key, columns, folder);
        ASSERT_EQ(written.size(), bytes.size());
        const int size = v.format.recordSize;
        for (int i = 0; i * size < bytes.size(); ++i) {
            const QByteArray a = written.mid(i * size, size), b = bytes.mid(i * size, size);
            int at = 0;
            while (at < a.size() && a[at] == b[at]) ++at;
            EXPECT_EQ(at, a.size()) << "record " << i << " kind " << int(b[0]) << " at " << at;
        }
    }
    expectOtherUntouched();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OlderVersions, LargeSampleReadsBack) {
    NM_SKIP_LARGE_INPUT();
    const samples::SampleModel m = samples::largeModel(199);
    // Only versions 4 and 3, since versions 2 and 1 use the version 3 reader.
    for (const OlderVersion& v : {olderVersions()[0], olderVersions()[1]}) {
        SCOPED_TRACE(v.extension);
        const QString key = nextKey();
        ASSERT_EQ(loadOlder(v, samples::legacyBytes(m, v.sample), key), v.format.versionCode);
        EXPECT_EQ(w.rows(w.mei, key), 20000);
        EXPECT_EQ(w.rows(w.kbn, key), 199);
        const samples::SampleModel expected = samples::readBack(m, v.sample);
        // The same spot checks as the version 5 large test: first, last, and positions 998 and
        // 999.
        for (size_t i : {size_t(0), size_t(998), size_t(999), expected.lines.size() - 1}) {
            const auto& line = expected.lines[i];
            ASSERT_TRUE(
                w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, line.fields.at("fKouNo"), line.fields.at("fGyoNo")}));
            for (const auto& [name, value] : line.fields) expectSame(w.mei.FieldByName(name), value, "line");
        }
    }
}

// What the writers of versions 4 and 1 to 3 leave out or change, seen in
// the file and read back by their own readers.
TEST_F(OlderVersions, WriterRules) {
    using Change = std::function<void(OlderVersions&, const QString& key, Columns&)>;
    using Check = std::function<void(OlderVersions&, const QString& key, const QByteArray& file, const Columns&)>;
    // `extensions` are file names: each case runs once per name, and the name's extension chooses
    // the version.
    struct Case {
        const char* what;
        std::vector<const char*> extensions;  // written under these names
        Change change;
        Check check;
    };
    // Expects the line k-g of `key` to exist; it leaves the row current for later field checks.
    const auto line = [](OlderVersions& t, const QString& key, int k, int g) {
        EXPECT_TRUE(t.w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, k, g})) << k << "-" << g;
    };
    const std::vector<Case> cases = {
        {"a payment line goes with its picture and long text, a subtotal line stays",
         {"x.nm4", "x.nm3"},
         [](OlderVersions& t, const QString& key, Columns&) {
             // A line of kind 11 with a 600-byte picture and a URL, and a line of kind 5. The
             // first must vanish with its picture and URL, and the second must stay.
             T::add(t.w.mei, key, {{"fKouNo", 2}, {"fGyoNo", 5}, {"fHinCD", "5"}, {"fGyoKu", 11},
                                   {"fImage", QByteArray(600, 'p')}, {"fURL", "https://example.jp/pay"}});
             T::add(t.w.mei, key, {{"fKouNo", 2}, {"fGyoNo", 6}, {"fHinCD", "3"}, {"fGyoKu", 5}});
         },
         [line](OlderVersions& t, const QString& key, const QByteArray& file, const Columns&) {
             EXPECT_FALSE(t.w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, 2, 5}));
             line(t, key, 2, 6);
             EXPECT_FALSE(file.contains("https://example.jp/pay"));
             // 451 picture bytes in a row must not appear in the file.
             EXPECT_FALSE(file.contains(QByteArray(451, 'p')));
         }},
        {"fMei of 70 bytes keeps 64, fZSyori 3",
         {"x.nm4", "x.nm3"},
         [](OlderVersions& t, const QString& key, Columns&) {
             // 35 double-byte characters are 70 bytes; 32 characters, 64 bytes, come back.
             t.editRow(t.w.mei, "fMisNo;fKouNo;fGyoNo", {key, 1, 1}, {{"fMei", QString(35, QChar(0x8868))}});
             t.w.onHeader(key);
             t.w.ken.Edit();
             t.w.ken.FieldByName("fZSyori").SetAsString("3");
             t.w.ken.Post();
         },
         [line](OlderVersions& t, const QString& key, const QByteArray& file, const Columns&) {
             line(t, key, 1, 1);
             EXPECT_EQ(t.w.mei.FieldByName("fMei").AsString(), QString(32, QChar(0x8868)));
             t.w.onHeader(key);
             // Versions 1 to 3 know tax handling up to 2.
             const bool v3 = file.size() % 346 == 0;
             EXPECT_EQ(t.w.ken.FieldByName("fZSyori").AsString(), v3 ? "1" : "3");
         }},
        {"the older variant: no own-company code, order destination or memo",
         {"x.nma", "x.nem", "x.NMA", "x.nm3"},
         [](OlderVersions&, const QString&, Columns&) {},
         [line](OlderVersions& t, const QString& key, const QByteArray& file, const Columns&) {
             // The older variant is a 346-byte-record file with no kind-6 record. There the
             // own-company code and the order destination read back as 0, and no memo row is
             // stored.
             const bool older = file.size() % 346 == 0 && recordsOfKind(file, 346, 6) == 0;
             t.w.onHeader(key);
             EXPECT_EQ(t.w.ken.FieldByName("fSyaCD").AsInteger() == 0, older);
             line(t, key, 1, 2);
             EXPECT_EQ(t.w.mei.FieldByName("fHatCD").AsInteger() == 0, older);
             EXPECT_EQ(t.w.mem.Locate("fMisNo;fPage", {key, 0}), !older);
             // Under every name, the 16-bit value at offset 325 of record 2 must be 300.
             EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 2 * 346 + 325), 300);
         }},
        {"an empty fPPatNo is a zero byte; layout names of patterns 7-10 stay untouched",
         {"x.nm3"},
         [](OlderVersions& t, const QString& key, Columns&) {
             t.w.onHeader(key);
             t.w.ken.Edit();
             t.w.ken.FieldByName("fPPatNo").SetAsString("");
             t.w.ken.Post();
             T::add(t.w.rep, key, {{"fGyoNo", 8}, {"fName", "様式八"}});
         },
         [](OlderVersions& t, const QString& key, const QByteArray& file, const Columns&) {
             // Offset 327 of record 2 holds the empty fPPatNo as a single zero byte.
             EXPECT_EQ(file[2 * 346 + 327], '\0');
             EXPECT_FALSE(file.contains(cp932::encode("様式八")));
             t.w.onHeader(key);
             EXPECT_EQ(t.w.ken.FieldByName("fPPatNo").AsString(), "");
             // Read under a key whose pattern 8 exists: the row stays.
             T::add(t.w.rep, "FrmMis_91", {{"fGyoNo", 8}, {"fName", "残る"}});
             t.w.dir.write("again.nm3", file);
             legacy::LoadMisFile3(t.w.dir.file("again.nm3"), "FrmMis_91",
                                  {t.w.ken, t.w.mei, t.w.kbn, t.w.grd, t.w.mem, t.w.rep});
             ASSERT_TRUE(t.w.rep.Locate("fMisNo;fGyoNo", {"FrmMis_91", 8}));
             EXPECT_EQ(t.w.rep.FieldByName("fName").AsString(), "残る");
         }},
        {"rates and master prices read as currency, the sums the file lacks as 0",
         {"x.nm3"},
         [](OlderVersions& t, const QString& key, Columns&) {
             // Values with more than four decimals, plus sums on the line and on the item.
             t.editRow(t.w.mei, "fMisNo;fKouNo;fGyoNo", {key, 1, 2},
                       {{"fKake", 1.23456789}, {"fMasTan", -3.14159265}, {"fSouKin", 99.0}, {"fSouTan", 9.0}});
             t.editRow(t.w.kbn, "fMisNo;fKouNo", {key, 1}, {{"fTKake1", 2.71828}, {"fTSouKin", 5.0}});
         },
         [line](OlderVersions& t, const QString& key, const QByteArray&, const Columns&) {
             line(t, key, 1, 2);
             // Rates and master prices come back at four decimals, 1.23456789 as 1.2346, and the
             // sums the file lacks come back as 0.
             EXPECT_EQ(t.w.mei.FieldByName("fKake").AsFloat(), 1.2346);
             EXPECT_EQ(t.w.mei.FieldByName("fMasTan").AsFloat(), -3.1416);
             EXPECT_EQ(t.w.mei.FieldByName("fSouKin").AsFloat(), 0.0);
             EXPECT_EQ(t.w.mei.FieldByName("fSouTan").AsFloat(), 0.0);
             ASSERT_TRUE(t.w.kbn.Locate("fMisNo;fKouNo", {key, 1}));
             EXPECT_EQ(t.w.kbn.FieldByName("fTKake1").AsFloat(), 2.7183);
             EXPECT_EQ(t.w.kbn.FieldByName("fTSouKin").AsFloat(), 0.0);
             t.w.onHeader(key);
             EXPECT_EQ(t.w.ken.FieldByName("fSouKin").AsFloat(), 0.0);
         }},
        {"20 columns with 2 filtered out give 18 in two records",
         {"x.nm3"},
         [](OlderVersions&, const QString&, Columns& grid) {
             // 20 columns, with fSouKin at index 3 and fKaMei2 at index 9 filtered out; the others
             // alternate fKin and fMei, all marked read-only.
             grid.clear();
             for (int i = 0; i < 20; ++i)
                 grid.push_back({i == 3 ? "fSouKin" : i == 9 ? "fKaMei2" : i % 2 ? "fMei" : "fKin", 50 + i, true});
         },
         [](OlderVersions&, const QString&, const QByteArray& file, const Columns& read) {
             // 18 columns take two kind-5 records.
             EXPECT_EQ(recordsOfKind(file, 346, 5), 2);
             ASSERT_EQ(read.size(), 18u);
             // With index 3 dropped, read[3] is the column of width 54 and read[17] the last one,
             // width 69.
             EXPECT_EQ(read[3].width, 54);
             EXPECT_EQ(read[17].width, 69);
             // Read-only is kept, but fKin comes back writable.
             for (const auto& c : read) EXPECT_EQ(c.readOnly, c.fieldName != "fKin") << c.fieldName.toStdString();
         }},
        {"version 4 leaves out fDate, fTiiki, fHokyu and both filters' columns, and writes both colours",
         {"x.nm4"},
         [](OlderVersions&, const QString&, Columns& grid) {
             // Only fMei, with both colours and alignment 2, and fSouKin are expected to survive.
             grid = {{"fDate", 40}, {"fMei", 41, false, 0x123456, 0x654321, 2}, {"fTiiki", 42}, {"fHokyu", 43},
                     {"fBuKin", 44}, {"fMasTan", 45}, {"fSouKin", 46}};
         },
         [](OlderVersions&, const QString&, const QByteArray& file, const Columns& read) {
             ASSERT_EQ(read.size(), 2u);
             EXPECT_EQ(read[0].fieldName, "fMei");
             EXPECT_EQ(read[0].titleAlignment, 2);
             EXPECT_EQ(read[1].fieldName, "fSouKin");
             // The memo and the layouts are cleared for this case, so the last 586-byte record is
             // the grid record.
             const int grid = 586 * (file.size() / 586 - 1);  // no memo or layout after it here
             EXPECT_EQ(file[grid], 5);
             // The two colours of the first column are at offsets 188 and 256 of that record.
             EXPECT_EQ(qFromLittleEndian<qint32>(file.constData() + grid + 188), 0x123456);
             EXPECT_EQ(qFromLittleEndian<qint32>(file.constData() + grid + 256), 0x654321);
         }},
    };
    for (const Case& c : cases) {
        for (const char* name : c.extensions) {
            SCOPED_TRACE(std::string(c.what) + ": " + name);
            // The lower-cased extension with its dot, so "x.NMA" is handled like "x.nma".
            const QString ext = QString(name).mid(1).toLower();
            // .nm4 uses version 4; every other name uses the version 3 reader and writer.
            const OlderVersion& v = ext == ".nm4" ? olderVersions()[0] : olderVersions()[1];
            samples::SampleModel m = samples::smallModel();
            // Only the version 4 case clears the memo, so its grid record ends the file.
            if (QString(c.what).startsWith("version 4 leaves")) m.memo[0].clear();
            // No layouts, so the written files carry no embedded layout.
            m.layouts.clear();
            const QString key = nextKey();
            Columns columns;
            ASSERT_EQ(loadOlder(v, samples::legacyBytes(m, v.sample), key, &columns), v.format.versionCode);
            c.change(*this, key, columns);
            // Saved under the case's name and read back as "again" plus that name.
            const QByteArray file = saveOlder(v, key, columns, {}, name);
            const QString again = nextKey();
            Columns read;
            ASSERT_EQ(loadOlder(v, file, again, &read, QString("again") + name), v.format.versionCode);
            c.check(*this, again, file, read);
        }
    }
}

// The extension alone chooses the reader: a version 5 file named .nm4 is
// whole records of version 4 and reads its header and items right, its
// lines at version 4's places.
TEST_F(OlderVersions, AVersion5FileNamedNm4) {
    const samples::SampleModel m = samples::smallModel();
    // A key starting with "zzz" reads no grid.
    const QString key = "zzz";  // the file list's key: no grid read
    // Read by the version 4 reader, the version 5 file returns 500.
    ASSERT_EQ(loadOlder(olderVersions()[0], samples::legacyBytes(m, SampleVersion::V5), key), 500);
    const samples::SampleModel v4 = samples::readBack(m, SampleVersion::V4);
    w.onHeader(key);
    for (const char* name : {"fMisNo2", "fKMei", "fTei1", "fSouKin", "fKin", "fBuGen"})
        expectSame(w.ken.FieldByName(name), v4.header.at(name), "header");
    for (const auto& item : v4.items) {
        ASSERT_TRUE(w.kbn.Locate("fMisNo;fKouNo", {key, item.at("fKouNo")}));
        expectSame(w.kbn.FieldByName("fTSouKin"), item.at("fTSouKin"), "item");
    }
    const auto& first = m.lines[0].fields;
    ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, first.at("fKouNo"), first.at("fGyoNo")}));
    // The first line's fBikou differs from the model's, since the line is read at version 4's
    // places.
    EXPECT_NE(w.mei.FieldByName("fBikou").AsString(), first.at("fBikou").toString());
}

// Refused with the version's message or as damaged; nothing read either way.
TEST_F(OlderVersions, HostileFilesAreRefusedWholly) {
    // Versions 4 and 3 only.
    for (const OlderVersion& v : {olderVersions()[0], olderVersions()[1]}) {
        SCOPED_TRACE(v.extension);
        const int size = v.format.recordSize;
        const QByteArray small = samples::legacyBytes(samples::smallModel(), v.sample);
        messages.clear();
        QString key = nextKey();
        // Not whole records: result 1, the version's message with a Yes button, one beep, no rows.
        EXPECT_EQ(loadOlder(v, small.left(size + 1), key), 1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, v.sample == SampleVersion::V4 ? "ネモリアV4のファイルではありません"
                                                                        : "ネモリアのファイルではありません");
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Yes);
        EXPECT_EQ(messages.beeps, 1);
        EXPECT_EQ(w.rowsOfEstimate(key), 0);
        // An empty file returns 0 and stores nothing.
        EXPECT_EQ(loadOlder(v, {}, key), 0);
        EXPECT_EQ(w.rowsOfEstimate(key), 0);

        // Index of the first kind-5 record, the grid record.
        int grid = 0;
        while (small[grid * size] != 5) ++grid;
        // A zeroed grid record of the version's size, filled in by `fill`.
        const auto gridRecord = [&](std::function<void(QByteArray&)> fill) {
            QByteArray r(size, '\0');
            r[0] = 5;
            fill(r);
            return r;
        };
        QByteArray tooMany;
        // 20 records of 17 columns, each named fMei at an 8-byte step from byte 1.
        for (int i = 0; i < 20; ++i)  // 340 columns, more than the lines have fields
            tooMany += gridRecord([](QByteArray& r) {
                for (int c = 0; c < 17; ++c) std::memcpy(r.data() + 1 + 8 * c, "fMei", 4);
            });
        // Each file must throw Nm8DamagedError and leave no rows, no columns and no message box.
        std::vector<std::pair<const char*, QByteArray>> damaged = {
            {"a column that is no field of the lines",
             small.left((grid + 1) * size) +
                 gridRecord([](QByteArray& r) { std::memcpy(r.data() + 1, "fNone", 5); }) +
                 small.mid((grid + 1) * size)},
            {"more columns than the lines have fields", small + tooMany},
            {"a line before the header", small.mid(3 * size, size) + small},
            {"record 2 before record 1", small.left(size) + small.mid(2 * size, size) + small.mid(size, size) +
                                             small.mid(3 * size)},
            {"cut after the header's first record", small.left(size)},
        };
        // Only the version 3 reader is given a rate far beyond any amount.
        if (v.sample == SampleVersion::V3) {
            // Versions 1 to 3 read the rate as currency.
            QByteArray b = small;
            const double huge = 1e300;
            // Offset 113 of record 3 holds the first line's rate, fKake.
            std::memcpy(b.data() + 3 * size + 113, &huge, 8);  // fKake of the first line
            damaged.push_back({"a rate beyond every amount", b});
        }
        for (const auto& [what, bytes] : damaged) {
            SCOPED_TRACE(what);
            messages.clear();
            key = nextKey();
            Columns columns;
            // `columns` is passed so that a refused file can be seen to hand back no columns.
            EXPECT_THROW(loadOlder(v, bytes, key, &columns), nm8::Nm8DamagedError);
            EXPECT_EQ(w.rowsOfEstimate(key), 0);
            EXPECT_TRUE(columns.empty());
            EXPECT_TRUE(messages.shown.empty());
        }
    }
    // kOther still has all its rows after every refused file.
    expectOtherUntouched();
}

}  // namespace legacyread
