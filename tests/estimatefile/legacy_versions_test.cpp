// LoadMisFile6/5 and SaveMisFile6/5 on files of the sample generator: every
// column compared with what the version keeps of the model estimate, the
// rules each version adds, the writers' bytes, and damaged files, which
// must leave no row.
#include "estimatefile/legacy/legacy_reader.h"
#include "estimatefile/legacy/legacy_writer.h"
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

const QString kOther = "FrmMis_1";

struct Version {
    SampleVersion sample;
    const legacy::LegacyFormat& format;
    const char* message;
};
const std::vector<Version>& versions() {
    static const std::vector<Version> v = {
        {SampleVersion::V6, legacy::nm6Format(), "ネモリアV6のファイルではありません"},
        {SampleVersion::V5, legacy::nm5Format(), "ネモリアV5のファイルではありません"},
    };
    return v;
}

int recordSize(const Version& v) { return v.format.recordSize; }
int recordOf(const Version& v, const QByteArray& file, int kind, int nth = 0) {
    for (int i = 0; i * recordSize(v) < file.size(); ++i)
        if (static_cast<quint8>(file[i * recordSize(v)]) == kind && nth-- == 0) return i;
    throw std::logic_error("no such record");
}
QByteArray record(const Version& v, const QByteArray& file, int i) { return file.mid(i * recordSize(v), recordSize(v)); }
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
    if (model.isNull()) {
        // .nm8 stores an empty number text as 0 (fYusen as 1).
        const bool emptyOfNm8 = db::IsNumericType(f.DataType()) ? f.AsFloat() == 0.0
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
        EXPECT_FALSE(f.IsNull());
        EXPECT_EQ(f.AsFloat(), model.toDouble());
    }
}

// Public: the tables of cases below reach the fixture.
class LegacyVersions : public ::testing::Test {
public:
    void SetUp() override {
        T::add(w.ken, kOther, {{"fMisNo2", "other"}});
        T::add(w.mei, kOther, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "keep"}});
        T::add(w.grd, kOther, {{"fPHyo", 1}, {"fNo", 1}, {"fFldName", "fMei"}});
        T::add(w.mem, kOther, {{"fPage", 0}, {"fMemo", "memo"}});
        otherRows = w.rowsOfEstimate(kOther);
    }
    QString nextKey() { return QString("FrmMis_%1").arg(++keys); }
    int load(const Version& v, const QByteArray& bytes, const QString& key, nm8::WindowState* window = nullptr) {
        const QString name = "in" + v.format.extension;
        w.dir.write(name, bytes);
        return legacy::LoadLegacyFile(v.format, w.dir.file(name), key, {w.ken, w.mei, w.kbn, w.grd, w.mem, w.rep},
                                      window);
    }
    QByteArray save(const Version& v, const QString& key, const QString& layouts = {},
                    const nm8::WindowState& window = {}) {
        w.onHeader(key);
        const QString out = w.dir.file("out" + v.format.extension);
        legacy::SaveLegacyFile(v.format, out, w.ken, w.mei, w.kbn, {w.grd, w.mem, w.rep, window, layouts});
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("not written");
        return f.readAll();
    }
    void editRow(db::Table& t, const QString& fields, const QVariantList& key,
                 std::initializer_list<std::pair<const char*, QVariant>> values) {
        ASSERT_TRUE(t.Locate(fields, key));
        t.Edit();
        for (const auto& [name, value] : values) t.FieldByName(name).SetValue(value);
        t.Post();
    }
    void expectModel(const samples::SampleModel& m, const QString& key, bool nullAsZero = false) {
        ASSERT_TRUE(w.ken.Locate("fMisNo", {key}));
        for (const auto& [name, value] : m.header) expectSame(w.ken.FieldByName(name), value, "header", nullAsZero);
        ASSERT_EQ(w.rows(w.mei, key), int(m.lines.size()));
        for (const auto& line : m.lines) {
            const int k = line.fields.at("fKouNo").toInt(), g = line.fields.at("fGyoNo").toInt();
            ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, k, g}));
            const QString where = QString("line %1-%2").arg(k).arg(g);
            for (const auto& [name, value] : line.fields) expectSame(w.mei.FieldByName(name), value, where, nullAsZero);
            EXPECT_EQ(w.mei.FieldByName("fURL").AsString(), line.url) << where.toStdString();
            const db::Field& image = w.mei.FieldByName("fImage");
            if (line.picture) EXPECT_EQ(image.Value().toByteArray(), *line.picture) << where.toStdString();
            else EXPECT_TRUE(image.IsNull()) << where.toStdString();
        }
        ASSERT_EQ(w.rows(w.kbn, key), int(m.items.size()));
        for (const auto& item : m.items) {
            ASSERT_TRUE(w.kbn.Locate("fMisNo;fKouNo", {key, item.at("fKouNo")}));
            for (const auto& [name, value] : item) expectSame(w.kbn.FieldByName(name), value, "item", nullAsZero);
        }
        for (int page = 0; page < 2; ++page) {
            if (m.memo[page].isEmpty()) {
                EXPECT_FALSE(w.mem.Locate("fMisNo;fPage", {key, page})) << page;
                continue;
            }
            ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {key, page}));
            EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), m.memo[page]);
        }
        for (int n = 1; n <= 10; ++n) {
            ASSERT_TRUE(w.rep.Locate("fMisNo;fGyoNo", {key, n})) << n;
            EXPECT_EQ(w.rep.FieldByName("fName").AsString(), m.repNames[n - 1]);
        }
        expectGrid(m.grid, key);
    }
    // The columns of each print kind numbered from 1 in file order.
    void expectGrid(const std::vector<samples::SampleGridColumn>& grid, const QString& key) {
        EXPECT_EQ(w.rows(w.grd, key), int(grid.size()));
        std::map<int, int> next;
        for (const auto& c : grid) {
            const int no = ++next[c.pHyo];
            ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {key, c.pHyo, no})) << c.pHyo << "," << no;
            EXPECT_EQ(w.grd.FieldByName("fFldName").AsString(), c.fieldName);
            EXPECT_EQ(w.grd.FieldByName("fWidth").AsInteger(), c.width);
            EXPECT_EQ(w.grd.FieldByName("fRead").AsBoolean(), c.readOnly && c.fieldName != "fKin");
            EXPECT_EQ(w.grd.FieldByName("fTAlign").AsInteger(), c.titleAlignment);
        }
    }
    void expectOtherUntouched() { EXPECT_EQ(w.rowsOfEstimate(kOther), otherRows); }

    test::MessageRecorder messages;
    T w;
    int otherRows = 0;
    int keys = 10;
};

// Every column the version keeps comes back; memo page 1, the memo tab
// captions (left as the caller had them) and, in version 5, the window's
// tree and pattern are not in the file; saved as .nm8 nothing changes.
TEST_F(LegacyVersions, SmallSampleReadsBackAsTheVersionKeepsIt) {
    const samples::SampleModel m = samples::smallModel();
    for (const Version& v : versions()) {
        SCOPED_TRACE(v.format.extension.toStdString());
        const samples::SampleModel expected = samples::readBack(m, v.sample);
        nm8::WindowState window;
        window.memoTab1 = "caller";
        window.detailPattern = 7;
        const QString key = nextKey();
        EXPECT_EQ(load(v, samples::legacyBytes(m, v.sample), key, &window), v.format.versionCode);
        expectModel(expected, key);
        EXPECT_EQ(w.ken.FieldByName("fPass").AsString(), w.dir.file("in" + v.format.extension));
        EXPECT_EQ(window.memoTab1, "caller");
        EXPECT_EQ(window.detailPattern, v.sample == SampleVersion::V5 ? 7 : m.detailPattern);

        const QString again = nextKey();
        ASSERT_EQ(nm8::LoadMisFile8(w.save(key, "out.nm8"), again, w.loadTargets()), 801);
        expectModel(expected, again, true);
    }
    expectOtherUntouched();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LegacyVersions, LargeSampleReadsBack) {
    NM_SKIP_LARGE_INPUT();
    const samples::SampleModel m = samples::largeModel(199);
    const Version& v = versions()[1];  // version 5, the smaller record
    const QString key = nextKey();
    ASSERT_EQ(load(v, samples::legacyBytes(m, v.sample), key), 500);
    EXPECT_EQ(w.rows(w.mei, key), 20000);
    EXPECT_EQ(w.rows(w.kbn, key), 199);
    const samples::SampleModel expected = samples::readBack(m, v.sample);
    for (size_t i : {size_t(0), size_t(998), size_t(999), m.lines.size() - 1}) {
        const auto& line = expected.lines[i];
        ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, line.fields.at("fKouNo"), line.fields.at("fGyoNo")}));
        for (const auto& [name, value] : line.fields) expectSame(w.mei.FieldByName(name), value, "line");
    }
}

// Read and written again, a file is the generator's bytes; the embedded
// layout is the first of the version's extensions that exists.
TEST_F(LegacyVersions, WrittenAgainGivesTheGeneratorsBytes) {
    struct Case {
        const Version& v;
        std::vector<const char*> present;  // extensions in the layout folder, model's first
    };
    for (const Case& c : {Case{versions()[0], {".rp5", ".rp6", ".rp4"}}, Case{versions()[1], {".rp4", ".rp6", ".rp2"}}}) {
        SCOPED_TRACE(c.v.format.extension.toStdString());
        samples::SampleModel m = samples::smallModel();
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
        const QByteArray written = save(c.v, key, folder, window);
        ASSERT_EQ(written.size(), bytes.size());
        for (int i = 0; i * recordSize(c.v) < bytes.size(); ++i) {
            const QByteArray a = record(c.v, written, i), b = record(c.v, bytes, i);
            int at = 0;
            while (at < a.size() && a[at] == b[at]) ++at;
            EXPECT_EQ(at, a.size()) << "record " << i << " kind " << int(b[0]) << " at " << at;
        }
    }
}

// What the writers leave out or change, read back by their own readers.
TEST_F(LegacyVersions, WriterRules) {
    struct Case {
        const char* what;
        std::function<void(LegacyVersions&, const QString& key)> change;
        std::function<void(LegacyVersions&, const Version&, const QString& key, const QByteArray& file)> check;
    };
    const std::vector<Case> cases = {
        {"fKake only for codes above 999",
         [](LegacyVersions& t, const QString& key) {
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
             t.editRow(t.w.rep, "fMisNo;fGyoNo", {key, 2}, {{"fName", QString(20, QChar(0x8868))}});  // 表 x 20
         },
         [](LegacyVersions& t, const Version&, const QString& key, const QByteArray&) {
             ASSERT_TRUE(t.w.rep.Locate("fMisNo;fGyoNo", {key, 2}));
             EXPECT_EQ(t.w.rep.FieldByName("fName").AsString(), QString(16, QChar(0x8868)));
         }},
        {"empty codes and kinds, header dates of 0",
         [](LegacyVersions& t, const QString& key) {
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
             t.w.kbn.SetRange({key}, {key});
             while (!t.w.kbn.Eof()) t.w.kbn.Delete();
             t.w.kbn.CancelRange();
             for (int k = 0; k < 3; ++k) T::add(t.w.kbn, key, {{"fKouNo", k}, {"fOKouNo", 0}});
         },
         [](LegacyVersions& t, const Version& v, const QString& key, const QByteArray& file) {
             int records = 0;
             for (int i = 0; i * recordSize(v) < file.size(); ++i) records += file[i * recordSize(v)] == 4;
             EXPECT_EQ(records, v.sample == SampleVersion::V5 ? 2 : 1);
             EXPECT_EQ(t.w.rows(t.w.kbn, key), 3);
         }},
    };
    for (const Version& v : versions()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(v.format.extension.toStdString() + ": " + c.what);
            const QString key = nextKey();
            ASSERT_EQ(load(v, samples::legacyBytes(samples::smallModel(), v.sample), key), v.format.versionCode);
            c.change(*this, key);
            const QByteArray file = save(v, key);
            const QString again = nextKey();
            ASSERT_EQ(load(v, file, again), v.format.versionCode);
            c.check(*this, v, again, file);
        }
    }
}

// The grid columns each version writes: version 6 without the seven
// expense columns it lacks; version 5 also without the line fields it
// lacks, print kinds 1 and 2 only, and with print kind 3 the kind-1
// columns once more as kind 3.
TEST_F(LegacyVersions, GridColumnsAsTheVersionShowsThem) {
    samples::SampleModel m = samples::emptyModel();
    m.grid = {{1, "fHinban", 30, false, 0}, {1, "fBuKin", 31, false, 0}, {1, "fKaMei2", 32, false, 0},
              {1, "fKin", 33, true, 2},     {2, "fTani", 34, false, 1},  {2, "fHinSu", 35, false, 0},
              {3, "fMei", 36, false, 0},    {4, "fMTan", 37, false, 0}};
    for (const char* printKind : {"1", "3"}) {
        m.header["fPHyo"] = printKind;
        for (const Version& v : versions()) {
            SCOPED_TRACE(v.format.extension.toStdString() + " print kind " + printKind);
            const QString key = nextKey();
            nm8::WindowState window;
            ASSERT_EQ(load(v, samples::legacyBytes(samples::emptyModel(), v.sample), key, &window),
                      v.format.versionCode);
            // The estimate's own grid, as the window shows it.
            std::map<int, int> no;
            for (const auto& c : m.grid)
                T::add(w.grd, key, {{"fPHyo", c.pHyo}, {"fNo", ++no[c.pHyo]}, {"fFldName", c.fieldName},
                                    {"fWidth", c.width}, {"fRead", c.readOnly}, {"fTAlign", c.titleAlignment}});
            w.onHeader(key);
            w.ken.Edit();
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
            expectGrid(samples::readBack(m, v.sample).grid, again);
        }
    }
}

// Columns of one print kind over two records: 17 and then 5 more are
// columns 1 to 22, and the estimate's columns after them go.
TEST_F(LegacyVersions, GridColumnsOverTwoRecordsKeepTheirNumbers) {
    samples::SampleModel m = samples::emptyModel();
    for (int i = 0; i < 22; ++i) m.grid.push_back({1, i % 2 ? "fMei" : "fHinban", 20 + i, false, 0});
    for (const Version& v : versions()) {
        SCOPED_TRACE(v.format.extension.toStdString());
        const QString key = nextKey();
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
        const int firstLine = recordOf(v, small, 3);

        // Not whole records: the version's box, result 1, nothing read.
        messages.clear();
        const QString key = nextKey();
        EXPECT_EQ(load(v, small.left(size + 1), key), 1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, v.message);
        EXPECT_EQ(messages.beeps, 1);
        EXPECT_EQ(w.rowsOfEstimate(key), 0);
        // 0 bytes: nothing, result 0.
        EXPECT_EQ(load(v, {}, key), 0);
        EXPECT_EQ(w.rowsOfEstimate(key), 0);

        auto patched = [&](std::function<void(QByteArray&)> p) {
            QByteArray b = small;
            p(b);
            return b;
        };
        auto jpg = [&](qint32 total) {
            QByteArray r(size, '\0');
            r[0] = 8;
            std::memcpy(r.data() + 1, "jpg", 3);
            qToLittleEndian(total, r.data() + 5);
            return r;
        };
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
            EXPECT_EQ(w.rowsOfEstimate(k), 0);
            EXPECT_TRUE(messages.shown.empty());
        }
    }
    // A version 5 file named .nm6 is not whole records of version 6.
    messages.clear();
    EXPECT_EQ(load(versions()[0], samples::legacyBytes(samples::smallModel(), SampleVersion::V5), nextKey()), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, versions()[0].message);
    expectOtherUntouched();
}

}  // namespace legacyread

namespace legacyread {

// What each version loses of an estimate, read from the layout tables.
TEST(LegacyLosses, ColumnsEachVersionLacks) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.version));
        const QStringList lost = columnsLacking(c.kind, c.version);
        for (const QString& n : c.lost) EXPECT_TRUE(lost.contains(n)) << n.toStdString();
        for (const QString& n : c.kept) EXPECT_FALSE(lost.contains(n)) << n.toStdString();
        // Values of the window are no column.
        EXPECT_FALSE(lost.contains(kMemoTab1Value));
    }
}

}  // namespace legacyread
