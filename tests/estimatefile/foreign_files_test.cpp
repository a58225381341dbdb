// The partner products' files on the sample generator's bytes: ReadGaldanV1,
// ReadGaldanV2 and ReadGaldanV3 fill the import tables as the model holds them and refuse
// damaged files without touching a table; WriteGaldanV1 to WriteGaldanV3 and
// WritePk1File write the generator's bytes for the same estimate, with the
// cuts, calls, slots, pieces and chunks of their formats.
#include "app/schema/import_tables.h"
#include "estimatefile/foreign/foreign_writer.h"
#include "estimatefile/foreign/galdan_reader.h"
#include "estimatefile/reader_refusal.h"
#include "estimatefile/work_tables_fixture.h"
#include "platform/cp932.h"
#include "samples/foreign_sample.h"
#include "support/large_inputs.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

using namespace nm;
using samples::kGd1RecordSize;
using samples::kGd2RecordSize;
using samples::kGd3RecordSize;
using samples::kPk1RecordSize;
using samples::Product;
using T = nm::test::WorkTables;

namespace foreignfiles {

// kKey is the number every import here goes under. SetUp puts rows under kOther, and the tests
// check that an import leaves those rows exactly as they were.
const QString kKey = "FrmMis_gton";
const QString kOther = "FrmMis_1";

// Records have a fixed size, so record i spans bytes i × size up to (i + 1) × size.
QByteArray record(const QByteArray& file, int size, int i) { return file.mid(i * size, size); }
// Returns the index of the nth record, counted from 0, whose first byte equals kind. nth counts
// down only on matches. It throws when there are fewer such records, so a test asking for a
// missing record fails instead of reading record 0.
int recordOf(const QByteArray& file, int size, int kind, int nth = 0) {
    for (int i = 0; i * size < file.size(); ++i)
        if (static_cast<quint8>(file[i * size]) == kind && nth-- == 0) return i;
    throw std::logic_error("no such record");
}
// Counts records by their leading kind byte alone; the other bytes play no part.
int recordsOf(const QByteArray& file, int size, int kind) {
    int n = 0;
    for (int i = 0; i * size < file.size(); ++i) n += static_cast<quint8>(file[i * size]) == kind;
    return n;
}
// Reads a little-endian value at offset within record rec. Offsets count from the record's first
// byte, so the kind byte is offset 0.
template <typename V> V at(const QByteArray& file, int size, int rec, int offset) {
    return qFromLittleEndian<V>(file.constData() + rec * size + offset);
}
// Writes little-endian at the same offsets as at(). The record size defaults to version 1's, so
// other formats must pass their own size; pokeF64 always uses the default.
template <typename V> void poke(QByteArray& file, int rec, int offset, V value, int size = kGd1RecordSize) {
    qToLittleEndian(value, file.data() + rec * size + offset);
}
// Copies the double's bits into an integer with memcpy, so they can be stored little-endian like
// the other numbers without reading through a cast pointer.
void pokeF64(QByteArray& file, int rec, int offset, double value) {
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    poke<quint64>(file, rec, offset, bits);
}
// The reverse of pokeF64, used where a check compares a stored amount with 0.0.
double f64At(const QByteArray& file, int size, int rec, int offset) {
    const quint64 bits = at<quint64>(file, size, rec, offset);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}
// The generator's table entry of a field.
const samples::ForeignField& fieldOf(Product p, int kind, const char* name) {
    // Looks a field up by its exact name in the generator's table for a product and record kind.
    // It throws rather than falling back to a default, so a misspelled name fails the test.
    for (const auto& f : samples::foreignFields(p, kind))
        if (qstrcmp(f.name, name) == 0) return f;
    throw std::logic_error("no such field");
}

// Table value and model value agree: texts as texts, numbers as numbers,
// null as null or empty.
void expectSame(const db::Field& f, const QVariant& model, const QString& where) {
    // Every failure below is tagged with where plus the column name, since one call compares many
    // columns.
    SCOPED_TRACE((where + "." + f.FieldName()).toStdString());
    // A null model value accepts a null column or an empty text. Strings, booleans and date-times
    // compare as those types, and anything else compares as a double, so 12003 and 12003.0 agree.
    if (model.isNull()) EXPECT_TRUE(f.IsNull() || f.AsString().isEmpty()) << f.AsString().toStdString();
    else if (model.typeId() == QMetaType::QString) EXPECT_EQ(f.AsString(), model.toString());
    else if (model.typeId() == QMetaType::Bool) EXPECT_EQ(f.AsBoolean(), model.toBool());
    else if (model.typeId() == QMetaType::QDateTime) EXPECT_EQ(f.AsDateTime(), model.toDateTime());
    else EXPECT_EQ(f.AsFloat(), model.toDouble());
}
void expectRow(db::Table& t, const samples::Row& row, const QString& where) {
    // Model fields with no column in this table are passed over, so one model row can be checked
    // against tables that hold only part of it.
    for (const auto& [name, value] : row)
        if (t.FindField(name)) expectSame(t.FieldByName(name), value, where);
}

// The model as this program's writer leaves it: the fields only the other
// product writes are zero.
samples::SampleModel withoutOwnFields(samples::SampleModel m, Product p = Product::Galdan1) {
    // Replaces each field the other product owns with an empty text or 0, keeping text as text.
    // The model then matches what a file written by this program reads back as.
    auto clear = [p](int kind, samples::Row& row) {
        for (auto& [name, value] : row)
            if (samples::isGaldanOwnField(kind, name.toLatin1().constData(), p))
                value = value.typeId() == QMetaType::QString ? QVariant(QString()) : QVariant(0);
    };
    // The kind numbers are the ones isGaldanOwnField takes for header (0), line (3) and item (4)
    // fields.
    clear(0, m.header);
    for (auto& line : m.lines) clear(3, line.fields);
    for (auto& item : m.items) clear(4, item);
    return m;
}

class ForeignFiles : public ::testing::Test {
protected:
    // Creates and opens the import tables, then adds rows under kOther to several work and import
    // tables. The total is recorded in others, so each test can show that an import touched only
    // its own number.
    void SetUp() override {
        for (const db::TableDef& def : schema::ImportTables()) w.db.CreateTable(def);
        for (db::Table* t : imports()) t->Open();
        T::add(w.ken, kOther, {{"fMisNo2", "other"}});
        T::add(w.mei, kOther, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "keep"}});
        T::add(w.grd, kOther, {{"fPHyo", 1}, {"fNo", 1}, {"fFldName", "fMei"}});
        T::add(w.mem, kOther, {{"fPage", 0}, {"fMemo", "memo"}});
        T::add(kken, kOther, {{"fMisNo2", "import"}});
        T::add(kmei, kOther, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fMei", "keep"}});
        others = rowsOf(kOther);
    }
    // The five import tables. rowsOf adds their rows to the work tables' count for the same key.
    std::vector<db::Table*> imports() { return {&kken, &kmei, &kkbn, &krep, &kmemo}; }
    int rowsOf(const QString& key) {
        int n = w.rowsOfEstimate(key);
        for (db::Table* t : imports()) n += w.rows(*t, key);
        return n;
    }
    // The default targets: the import header, line, item and report-name tables, plus the work
    // grid and work memo tables. readV3 swaps in the import memo table instead.
    foreign::ImportTargets targets() { return {kken, kmei, kkbn, krep, w.grd, w.mem}; }
    // Writes the bytes to in.gd1 and reads them through readShowingRefusal. That helper passes a
    // refusal slot into the read and records any message and beep in messages. The return value is
    // ReadGaldanV1's result: 100 for a read in these tests, kReadNotGaldan for a refused file.
    int read(const QByteArray& bytes, const QString& key = kKey, bool headerOnly = false) {
        w.dir.write("in.gd1", bytes);
        return test::readShowingRefusal(messages, [&](FileRefusal* refused) {
            foreign::ImportTargets t = targets();
            t.refused = refused;
            return foreign::ReadGaldanV1(w.dir.file("in.gd1"), key, headerOnly, t);
        });
    }
    // The file name is a parameter because a name beginning with ~= is read without becoming the
    // estimate's file, as the backup test shows.
    int readV2(const QByteArray& bytes, const QString& key = kKey, bool headerOnly = false,
               const QString& name = "in.gd2") {
        w.dir.write(name, bytes);
        return test::readShowingRefusal(messages, [&](FileRefusal* refused) {
            foreign::ImportTargets t = targets();
            t.refused = refused;
            return foreign::ReadGaldanV2(w.dir.file(name), key, headerOnly, t);
        });
    }
    // Version 3 puts its memo pages into the import's memo table and hands
    // the memo tab captions back.
    int readV3(const QByteArray& bytes, const QString& key = kKey, bool headerOnly = false,
               const QString& name = "in.gd3") {
        w.dir.write(name, bytes);
        return test::readShowingRefusal(messages, [&](FileRefusal* refused) {
            // Unlike targets(), the memo target is the import memo table, and the window state is
            // passed so the reader can hand back the memo tab captions.
            foreign::ImportTargets t{kken, kmei, kkbn, krep, w.grd, kmemo, &window, refused};
            return foreign::ReadGaldanV3(w.dir.file(name), key, headerOnly, t);
        });
    }

    // The import rows of `key`, compared with the model. Version 1 has a row
    // for each of slots 1 to 6, an empty name too; version 2 one for each
    // named slot.
    void expectImported(const samples::SampleModel& m, const QString& key, Product p = Product::Galdan1) {
        ASSERT_TRUE(kken.Locate("fMisNo", {key}));
        expectRow(kken, m.header, "header");
        // Version 1 has six slots, each with a row even when its name is empty. Versions 2 and 3
        // have ten slots, and an empty name must not produce a row.
        for (int n = 1; n <= (p == Product::Galdan1 ? 6 : 10); ++n) {
            const QString& name = m.repNames[size_t(n - 1)];
            if (p != Product::Galdan1 && name.isEmpty()) {
                EXPECT_FALSE(krep.Locate("fMisNo;fGyoNo", {key, n})) << n;
                continue;
            }
            ASSERT_TRUE(krep.Locate("fMisNo;fGyoNo", {key, n})) << n;
            EXPECT_EQ(krep.FieldByName("fName").AsString(), name);
        }
        // Counting first makes missing or extra lines fail before the per-line checks run.
        ASSERT_EQ(w.rows(kmei, key), int(m.lines.size()));
        for (const auto& line : m.lines) {
            const int k = line.fields.at("fKouNo").toInt(), g = line.fields.at("fGyoNo").toInt();
            ASSERT_TRUE(kmei.Locate("fMisNo;fKouNo;fGyoNo", {key, k, g}));
            expectRow(kmei, line.fields, QString("line %1-%2").arg(k).arg(g));
            // The URL and picture are kept outside line.fields in the model, so expectRow does not
            // cover them and they are checked here. A line without a picture must leave fImage
            // null.
            EXPECT_EQ(kmei.FieldByName("fURL").AsString(), line.url);
            EXPECT_EQ(kmei.FieldByName("fImage").IsNull(), !line.picture);
            if (line.picture) {
                EXPECT_EQ(kmei.FieldByName("fImage").Value().toByteArray(), *line.picture);
            }
        }
        ASSERT_EQ(w.rows(kkbn, key), int(m.items.size()));
        for (const auto& item : m.items) {
            // Item rows are keyed by fKouNo alone, and each must hold the model's item fields.
            ASSERT_TRUE(kkbn.Locate("fMisNo;fKouNo", {key, item.at("fKouNo")}));
            expectRow(kkbn, item, "item");
        }
    }

    // The model estimate in the work tables under `key`, as the window holds
    // it: a call of item n has the code "n", the rate name is fKaMei0.
    void fill(const samples::SampleModel& m, const QString& key) {
        // Appends a row under key and sets only the columns the table has, skipping null values,
        // so unset columns keep the table's defaults.
        auto put = [&](db::Table& t, const samples::Row& row) {
            t.Append();
            t.FieldByName("fMisNo").SetAsString(key);
            for (const auto& [name, value] : row)
                if (t.FindField(name) && !value.isNull()) t.FieldByName(name).SetValue(value);
        };
        put(w.ken, m.header);
        w.ken.Post();
        for (const auto& line : m.lines) {
            samples::Row row = line.fields;
            const int call = row.at("fCKouNo").toInt();
            // The window holds a call as the item number in text form in fHinCD, so fCKouNo 500
            // becomes the code "500". The rate name is copied into fKaMei0, the column the writer
            // takes it from.
            if (call != 0) row["fHinCD"] = QString::number(call);
            if (row.count("fBuMei")) row["fKaMei0"] = row.at("fBuMei");
            if (line.picture) row["fImage"] = *line.picture;
            if (!line.url.isEmpty()) row["fURL"] = line.url;
            put(w.mei, row);
            w.mei.Post();
        }
        for (const auto& item : m.items) {
            put(w.kbn, item);
            w.kbn.Post();
        }
        // Only non-empty memo pages become rows; the pages are numbered 0 and 1.
        for (int page = 0; page < 2; ++page)
            if (!m.memo[size_t(page)].isEmpty())
                T::add(w.mem, key, {{"fPage", page}, {"fMemo", m.memo[size_t(page)]}});
        // Report names go into slots 1 to 10, and only named slots get a row.
        for (int n = 1; n <= 10; ++n)
            if (!m.repNames[size_t(n - 1)].isEmpty())
                T::add(w.rep, key, {{"fGyoNo", n}, {"fName", m.repNames[size_t(n - 1)]}});
    }
    // The window's grid: the model's columns with columns no partner grid
    // has (`other`, fZai).
    static std::vector<nm8::GridColumnState> gridOf(const samples::SampleModel& m, const QString& other = "fURL") {
        // Copies the model's grid, adding the column other each time the list's length reaches a
        // multiple of five, and fZai at the end. The byte comparisons with the generator then show
        // that the writers leave out columns no partner grid has.
        std::vector<nm8::GridColumnState> g;
        for (const auto& c : m.grid) {
            g.push_back({c.fieldName, c.width, c.readOnly, c.colour, c.fontColour, c.titleAlignment});
            if (g.size() % 5 == 0) g.push_back({other, 9, false, 1, 2, 0});
        }
        g.push_back({"fZai", 9, false, 1, 2, 0});
        return g;
    }
    using WriteFn = void (*)(const QString&, db::Table&, db::Table&, db::Table&, const foreign::ForeignSources&);
    // Calls w.onHeader(key) first. The writer then gets the header, line and item work tables plus
    // the memo and report tables, grid, report folder and memo tab captions. The bytes written are
    // returned, or an exception is thrown if no file appeared.
    QByteArray write(WriteFn fn, const QString& key, std::vector<nm8::GridColumnState> grid,
                     const QString& reportFolder = {}) {
        w.onHeader(key);
        const QString out = w.dir.file("out.bin");
        fn(out, w.ken, w.mei, w.kbn, {w.mem, w.rep, std::move(grid), reportFolder, memoTab1, memoTab2});
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("not written");
        return f.readAll();
    }
    // Compares the files record by record. For a record that differs, it reports the index, the
    // kind and eight bytes from the first difference on both sides, so a wrong offset can be found
    // quickly.
    void expectSameBytes(const QByteArray& written, const QByteArray& expected, int size) {
        ASSERT_EQ(written.size(), expected.size());
        for (int i = 0; i * size < expected.size(); ++i) {
            const QByteArray a = record(written, size, i), b = record(expected, size, i);
            int same = 0;
            while (same < a.size() && a[same] == b[same]) ++same;
            EXPECT_EQ(same, a.size()) << "record " << i << " kind " << int(b[0]) << ": "
                                      << a.mid(same, 8).toHex().toStdString() << " for "
                                      << b.mid(same, 8).toHex().toStdString();
        }
    }

    // Records each message shown and each beep during a read.
    test::MessageRecorder messages;
    T w;
    // The import tables, opened by their table names in the fixture's database.
    db::Table kken{w.db, "P3KENMEI.DB"};
    db::Table kmei{w.db, "P3MEISAI.DB"};
    db::Table kkbn{w.db, "P2KBN.DB"};
    db::Table krep{w.db, "P2RepName.DB"};
    db::Table kmemo{w.db, "P3Memo.DB"};
    // Receives the memo tab captions from a version 3 read.
    nm8::WindowState window;
    // Passed to the writers. Only the version 3 tests set them, before writing.
    QString memoTab1, memoTab2;  // the window's memo tabs, for the writer
    // Rows under kOther after SetUp; every test that reads compares against this.
    int others = 0;
};

TEST_F(ForeignFiles, Gd1SampleReadsIntoTheImportTablesAsTheModel) {
    const samples::SampleModel m = samples::foreignSmallModel(Product::Galdan1);
    // 100 is the version 1 reader's result for a file it read.
    EXPECT_EQ(read(samples::gd1Bytes(m)), 100);
    expectImported(m, kKey);
    ASSERT_TRUE(kken.Locate("fMisNo", {kKey}));
    // fPass receives the full path of the file that was read.
    EXPECT_EQ(kken.FieldByName("fPass").AsString(), w.dir.file("in.gd1"));
    EXPECT_TRUE(kken.FieldByName("fID").AsString().isEmpty());  // written, never read
    // The memo's character split between two pieces is whole again.
    ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {kKey, 0}));
    EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), m.memo[0]);
    // The grid under the header's print kind, numbered over both records,
    // without the product's own columns.
    std::vector<samples::SampleGridColumn> expected;
    // The expected grid drops fSiyo, fTanKu and fTanMei, renames fBuMei to fKaMei0 and makes fKin
    // editable. The rows the reader stores are compared with that.
    for (auto c : m.grid) {
        if (c.fieldName == "fSiyo" || c.fieldName == "fTanKu" || c.fieldName == "fTanMei") continue;
        if (c.fieldName == "fBuMei") c.fieldName = "fKaMei0";
        if (c.fieldName == "fKin") c.readOnly = false;
        expected.push_back(c);
    }
    EXPECT_EQ(w.rows(w.grd, kKey), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Grid rows go under print kind 2 and are numbered from 1, in order across both grid
        // records.
        ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {kKey, 2, int(i) + 1}));
        EXPECT_EQ(w.grd.FieldByName("fFldName").AsString(), expected[i].fieldName);
        EXPECT_EQ(w.grd.FieldByName("fWidth").AsInteger(), expected[i].width);
        EXPECT_EQ(w.grd.FieldByName("fRead").AsBoolean(), expected[i].readOnly);
        EXPECT_EQ(w.grd.FieldByName("fTAlign").AsInteger(), expected[i].titleAlignment);
    }
    // An import under kKey leaves the other number's rows alone and shows no message.
    EXPECT_EQ(rowsOf(kOther), others);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ForeignFiles, Gd1LargeSampleReads) {
    // The large model can be skipped by NM_SKIP_LARGE_INPUT. When it runs, the counts and four
    // lines are checked: indexes 0, 998, 999 and the last.
    NM_SKIP_LARGE_INPUT();
    const samples::SampleModel m = samples::foreignLargeModel(Product::Galdan1);
    ASSERT_EQ(read(samples::gd1Bytes(m)), 100);
    EXPECT_EQ(w.rows(kmei, kKey), 20000);
    EXPECT_EQ(w.rows(kkbn, kKey), 300);
    for (size_t i : {size_t(0), size_t(998), size_t(999), m.lines.size() - 1}) {
        const auto& line = m.lines[i].fields;
        ASSERT_TRUE(kmei.Locate("fMisNo;fKouNo;fGyoNo", {kKey, line.at("fKouNo"), line.at("fGyoNo")}));
        expectRow(kmei, line, QString("line %1").arg(i));
    }
}

// Stored values the reader turns into other column values.
TEST_F(ForeignFiles, Gd1ReadingRules) {
    // Each case patches one field of the small sample and names the table and column where the
    // reader must leave a given value.
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> patch;
        const char* table;
        const char* column;
        QVariant expected;
    };
    const int line = 3;  // the first line record: item 0, line 1
    const std::vector<Case> cases = {
        {"kind 1203 is 12003", [](QByteArray& f) { poke<qint16>(f, line, 12, 1203); }, "mei", "fZHsyCD", 12003},
        {"kind 1200 is 12100", [](QByteArray& f) { poke<qint16>(f, line, 12, 1200); }, "mei", "fZHsyCD", 12100},
        {"kind 0 is 100", [](QByteArray& f) { poke<qint16>(f, line, 12, 0); }, "mei", "fZHsyCD", 100},
        {"an item code also sorts", [](QByteArray& f) { poke<qint32>(f, line, 7, 4321); }, "mei", "fSHin", 4321},
        {"a call", [](QByteArray& f) { poke<qint32>(f, line, 387, 500); }, "mei", "fCKouNo", 500},
        {"the rate name", [](QByteArray& f) { std::memcpy(f.data() + line * kGd1RecordSize + 421, "Rate\0", 5); },
         "mei", "fBuMei", "Rate"},
        {"fTHenKu as a number", [](QByteArray& f) { poke<qint16>(f, line, 485, -7); }, "mei", "fTHenKu", -7.0},
        {"fGHenKu as a number", [](QByteArray& f) { poke<qint16>(f, line, 495, 300); }, "mei", "fGHenKu", 300.0},
        {"a NaN amount reads 0",
         [](QByteArray& f) { pokeF64(f, line, 506, std::numeric_limits<double>::quiet_NaN()); }, "mei", "fHokyu",
         0.0},
        {"a text cut inside a character",
         [](QByteArray& f) {
             // 63 ASCII bytes, then the lead byte of a double-byte character in the next position.
             // The reader keeps the 63 letters and drops the incomplete character.
             std::memset(f.data() + line * kGd1RecordSize + 46, 'a', 63);
             f[line * kGd1RecordSize + 46 + 63] = char(0x95);  // the lead byte of 表
         },
         "mei", "fMei", QString(63, 'a')},  // the half character dropped, nothing read past it
        {"fTeiCD 0 stays empty", [](QByteArray& f) { poke<qint16>(f, 0, 33, 0); }, "ken", "fTeiCD", QString()},
        {"fJyuKu 0 reads 1", [](QByteArray& f) { poke<quint8>(f, 1, 15, 0); }, "ken", "fJyuKu", "1"},
        {"fZSyori 0 stays empty", [](QByteArray& f) { poke<quint8>(f, 1, 16, 0); }, "ken", "fZSyori", QString()},
        {"fTRKu", [](QByteArray& f) { poke<quint8>(f, 0, 332, 9); }, "ken", "fTRKu", 9},
        {"fPPatNo 49 reads \"1\"", [](QByteArray& f) { poke<quint8>(f, 2, 359, 49); }, "ken", "fPPatNo", "1"},
        {"a report name leaving its folder is not stored",
         [](QByteArray& f) { std::memcpy(f.data() + kGd1RecordSize + 20, "../x\0", 5); }, "rep", "fName", QVariant()},
        {"kind 7 is passed over",
         [](QByteArray& f) {
             // A record of an unknown kind 7, filled with 0x01, is inserted right after the three
             // header records. The import still succeeds, and the header keeps the model's
             // fMisNo2.
             QByteArray r(kGd1RecordSize, '\x01');
             r[0] = 7;
             f.insert(3 * kGd1RecordSize, r);
         },
         "ken", "fMisNo2", samples::foreignSmallModel(Product::Galdan1).header.at("fMisNo2")},
    };
    // Each case imports under its own number (FrmMis_10, FrmMis_11, …), so rows left by an earlier
    // case never satisfy a later Locate.
    int n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = samples::gd1Bytes(samples::foreignSmallModel(Product::Galdan1));
        c.patch(bytes);
        const QString key = QString("FrmMis_%1").arg(n++);
        ASSERT_EQ(read(bytes, key), 100);
        // For the report case, slot 1 must have no row at all: the name ../x is not stored.
        if (QLatin1String(c.table) == "rep") {
            EXPECT_FALSE(krep.Locate("fMisNo;fGyoNo", {key, 1}));
            continue;
        }
        db::Table& t = QLatin1String(c.table) == "ken" ? kken : kmei;
        if (&t == &kken) ASSERT_TRUE(kken.Locate("fMisNo", {key}));
        else ASSERT_TRUE(kmei.Locate("fMisNo;fKouNo;fGyoNo", {key, 0, 1}));
        expectSame(t.FieldByName(c.column), c.expected, c.what);
    }
}

// The header-only flag, a number of another caller, an empty file.
TEST_F(ForeignFiles, Gd1WhatIsReadForWhom) {
    const QByteArray small = samples::gd1Bytes(samples::foreignSmallModel(Product::Galdan1));
    // Header only: the header, six report-name rows and the grid rows are stored, with no lines or
    // items.
    ASSERT_EQ(read(small, "FrmMis_2", true), 100);
    EXPECT_EQ(w.rows(kken, "FrmMis_2"), 1);
    EXPECT_EQ(w.rows(krep, "FrmMis_2"), 6);
    EXPECT_EQ(w.rows(kmei, "FrmMis_2"), 0);
    EXPECT_EQ(w.rows(kkbn, "FrmMis_2"), 0);
    EXPECT_GT(w.rows(w.grd, "FrmMis_2"), 0);

    // Under the number import the grid is not stored, while the six lines and the memo are.
    ASSERT_EQ(read(small, "import"), 100);
    EXPECT_EQ(w.rows(w.grd, "import"), 0);
    EXPECT_EQ(w.rows(kmei, "import"), 6);
    EXPECT_EQ(w.rows(w.mem, "import"), 1);

    // An empty file gives 0, stores nothing and shows no message.
    EXPECT_EQ(read({}, "FrmMis_3"), 0);
    EXPECT_EQ(rowsOf("FrmMis_3"), 0);
    EXPECT_TRUE(messages.shown.empty());
}

// The file is opened for reading only: a read-only file imports.
TEST_F(ForeignFiles, ReadOnlyFilesImport) {
    w.dir.write("ro.gd1", samples::gd1Bytes(samples::foreignSmallModel(Product::Galdan1)));
    w.dir.write("ro.gd2", samples::gd2Bytes(samples::foreignSmallModel(Product::Galdan2)));
    for (const char* name : {"ro.gd1", "ro.gd2"}) QFile::setPermissions(w.dir.file(name), QFileDevice::ReadOwner);
    // Called directly without the refusal slot, so any refusal would go unrecorded. Both reads
    // succeed on files the owner can only read.
    EXPECT_EQ(foreign::ReadGaldanV1(w.dir.file("ro.gd1"), kKey, false, targets()), 100);
    EXPECT_EQ(w.rows(kmei, kKey), 6);
    // The version 2 reader returns 200.
    EXPECT_EQ(foreign::ReadGaldanV2(w.dir.file("ro.gd2"), "FrmMis_4", false, targets()), 200);
    EXPECT_EQ(w.rows(kmei, "FrmMis_4"), 6);
}

TEST_F(ForeignFiles, Gd1NotWholeRecordsIsRefusedWithItsMessage) {
    const QByteArray small = samples::gd1Bytes(samples::foreignSmallModel(Product::Galdan1));
    // One record and one byte is not a whole number of records. The file is refused with
    // kReadNotGaldan, one message with a Yes button and one beep, and no rows are added.
    EXPECT_EQ(read(small.left(kGd1RecordSize + 1)), foreign::kReadNotGaldan);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "ガルダンV1のファイルではありません");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Yes);
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(rowsOf(kKey), 0);
}

// Each case breaks the record order, repeats a key, or stores a number outside the rules. Every
// one must throw Nm8DamagedError with the damaged-file message and the path, and leave the rows of
// both numbers as they were.
TEST_F(ForeignFiles, Gd1DamagedFilesChangeNoTable) {
    const int size = kGd1RecordSize;
    const QByteArray small = samples::gd1Bytes(samples::foreignSmallModel(Product::Galdan1));
    // The first line, item and grid records of the sample, used by the patches below.
    const int firstLine = recordOf(small, size, 3);
    const int firstItems = recordOf(small, size, 4);
    const int firstGrid = recordOf(small, size, 5);
    // Copies the sample and applies one patch, so the cases never share a change.
    auto patched = [&](std::function<void(QByteArray&)> p) {
        QByteArray b = small;
        p(b);
        return b;
    };
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"a line before header record 1", record(small, size, firstLine) + small},
        {"header record 2 first", small.mid(size)},
        {"header record 1 twice", small + record(small, size, 0)},
        {"header record 2 twice", small.left(2 * size) + record(small, size, 1) + small.mid(2 * size)},
        {"header record 3 twice", small + record(small, size, 2)},
        {"a line between the header records", small.left(2 * size) + record(small, size, firstLine) + small.mid(2 * size)},
        {"the header cut after record 2", small.left(2 * size)},
        {"a line key twice", small + record(small, size, firstLine)},
        {"a line of item 1000", patched([&](QByteArray& b) { poke<qint32>(b, firstLine, 1, 1000); })},
        {"an item of number -1", patched([&](QByteArray& b) { poke<qint32>(b, firstItems, 1, -1); })},
        {"an item number twice", patched([&](QByteArray& b) { poke<qint32>(b, firstItems + 1, 5, 2); })},
        {"items in a loop",
         patched([&](QByteArray& b) {
             // Offsets 11 and 13 of the first two item records are set so that each item lies
             // under the other, as the comments say; the reader must refuse the loop.
             poke<qint16>(b, firstItems, 13, 2);      // item 1 under item 2
             poke<qint16>(b, firstItems + 1, 11, 1);  // item 2 under item 1
         })},
        {"a grid column no grid has",
         patched([&](QByteArray& b) { std::memcpy(b.data() + firstGrid * size + 1, "fNoSuch\0", 8); })},
        {"version 1", patched([&](QByteArray& b) { poke<quint16>(b, 0, 328, 1); })},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // The inner catch checks the message and rethrows, so EXPECT_THROW also sees the
        // exception's type.
        EXPECT_THROW(
            {
                try {
                    read(bytes);
                } catch (const Error& e) {
                    EXPECT_EQ(e.message(), "\n見積ファイルが壊れているため読み込めません。\n" + w.dir.file("in.gd1"));
                    throw;
                }
            },
            nm8::Nm8DamagedError);
        EXPECT_EQ(rowsOf(kKey), 0);
        EXPECT_EQ(rowsOf(kOther), others);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// Written from the work tables, the file is the generator's with the other
// product's own fields zero; read back, it gives what was written.
TEST_F(ForeignFiles, Gd1WriterWritesTheGeneratorsBytes) {
    const samples::SampleModel m = samples::foreignSmallModel(Product::Galdan1);
    fill(m, "FrmMis_5");
    const QByteArray written = write(foreign::WriteGaldanV1, "FrmMis_5", gridOf(m));
    // The second argument false gives the generator's bytes with the other product's own fields
    // zero. Reading the output back must give the model with those fields cleared.
    expectSameBytes(written, samples::gd1Bytes(m, false), kGd1RecordSize);
    ASSERT_EQ(read(written), 100);
    expectImported(withoutOwnFields(m), kKey);
}

TEST_F(ForeignFiles, Pk1WriterWritesTheGeneratorsBytes) {
    const samples::SampleModel m = samples::foreignSmallModel(Product::Pk1);
    fill(m, "FrmMis_5");
    // The Pk1 output is only compared with the generator's bytes; this test has no Pk1 reader to
    // read it back.
    expectSameBytes(write(foreign::WritePk1File, "FrmMis_5", gridOf(m)), samples::pk1Bytes(m), kPk1RecordSize);
}

// What each writer cuts, leaves out, moves or packs, on the small estimate
// changed a little; offsets from the generator's field tables.
TEST_F(ForeignFiles, WriterCases) {
    // A case changes the model before the tables are filled, edits the work tables after, then
    // checks the written bytes. A non-empty grid list replaces the model's grid with columns of
    // width 30, read-only, colours 5 and 6, title alignment 1.
    struct Case {
        const char* what;
        Product product;
        std::function<void(samples::SampleModel&)> change;  // before the tables are filled
        std::function<void(T&, const QString&)> edit;        // after
        std::function<void(const QByteArray&, int size)> check;
        std::vector<QString> grid = {};  // the window's columns; none: the model's
    };
    // Sets the code of lines[3] and clears its call, so only the code decides whether the writer
    // writes that line as a call.
    auto lineCode = [](QString code) {
        return [code](samples::SampleModel& m) {
            m.lines[3].fields["fHinCD"] = code;
            m.lines[3].fields["fCKouNo"] = 0;
        };
    };
    // Makes n columns alternating fKin (even places) and fMei (odd places), with extra put second
    // when it is given.
    auto names = [](int n, const QString& extra = {}) {
        std::vector<QString> g;
        for (int i = 0; i < n; ++i) g.push_back(i % 2 ? "fMei" : "fKin");
        if (!extra.isEmpty()) g.insert(g.begin() + 1, extra);
        return g;
    };
    // Memo page 0 becomes that many x characters.
    auto memo = [](int bytes) { return [bytes](samples::SampleModel& m) { m.memo[0] = QString(bytes, 'x'); }; };
    const Product G = Product::Galdan1, P = Product::Pk1;
    const std::vector<Case> cases = {
        {"gd1: version 100 in header record 1", G, {}, {},
         [](const QByteArray& f, int s) { EXPECT_EQ(at<quint16>(f, s, 0, 328), 100); }},
        {"gd1: a call of item 500", G, lineCode("500"), {},
         [](const QByteArray& f, int s) {
             // The fourth line record, which holds lines[3] in the small model.
             const int r = recordOf(f, s, 3, 3);
             EXPECT_EQ(at<qint32>(f, s, r, 7), 0);
             // The code 500 is written as a call: 0 at offset 7, 500 at offset 387, and 0 for the
             // double at 131. The next case shows that 1000 stays a code, with no call and a
             // non-zero double.
             EXPECT_EQ(at<qint32>(f, s, r, 387), 500);
             EXPECT_EQ(f64At(f, s, r, 131), 0.0);
         }},
        {"gd1: item code 1000 is no call", G, lineCode("1000"), {},
         [](const QByteArray& f, int s) {
             const int r = recordOf(f, s, 3, 3);
             EXPECT_EQ(at<qint32>(f, s, r, 7), 1000);
             EXPECT_EQ(at<qint32>(f, s, r, 387), 0);
             EXPECT_NE(f64At(f, s, r, 131), 0.0);
         }},
        {"gd1: tax mode 3 written as 1", G, [](samples::SampleModel& m) { m.header["fZSyori"] = "3"; }, {},
         [](const QByteArray& f, int s) { EXPECT_EQ(f[1 * s + 16], 1); }},
        {"gd1: fHinban of 40 bytes cut to 32", G,
         [](samples::SampleModel& m) { m.lines[0].fields["fHinban"] = QString(40, 'h'); }, {},
         [](const QByteArray& f, int s) {
             const int r = recordOf(f, s, 3);
             EXPECT_EQ(f.mid(r * s + 14, 32), QByteArray(32, 'h'));
             EXPECT_NE(f[r * s + 46], 'h');  // fMei follows
         }},
        {"gd1: the rate name from fKaMei0", G, {},
         [](T& w, const QString& key) {
             ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, 0, 1}));
             w.mei.Edit();
             w.mei.FieldByName("fKaMei0").SetAsString("労務ソ");
             w.mei.Post();
         },
         [](const QByteArray& f, int s) {
             // fKaMei0 goes to offset 421 as CP932 with a closing zero: three double-byte
             // characters make six bytes, plus the zero.
             EXPECT_EQ(f.mid(recordOf(f, s, 3) * s + 421, 7), cp932::encode("労務ソ") + '\0');
         }},
        {"gd1: the other product's fields 0", G, {},
         [](T& w, const QString& key) {
             ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, 0, 1}));
             // The work table holds a non-zero fMKake3, yet the file has only zeros in each of the
             // other product's field ranges.
             EXPECT_NE(w.mei.FieldByName("fMKake3").AsFloat(), 0.0);  // in the table, not in the file
         },
         [](const QByteArray& f, int s) {
             const int r = recordOf(f, s, 3);
             EXPECT_EQ(f.mid(r * s + 266, 121), QByteArray(121, '\0'));  // fTanKu to fSiyo
             EXPECT_EQ(f.mid(r * s + 391, 30), QByteArray(30, '\0'));    // fTanMei
             EXPECT_EQ(f.mid(r * s + 451, 55), QByteArray(55, '\0'));    // fFukMei to fHirKu
             EXPECT_EQ(f[332], 0);                                       // fTRKu
             EXPECT_EQ(f[recordOf(f, s, 4) * s + 99], 0);                // fPrtFlg
         }},
        {"gd1: lines without code and payment lines left out", G,
         [](samples::SampleModel& m) {
             // A line with no code and lines of fGyoKu 11 and 12 are not written, and four line
             // records remain.
             m.lines[3].fields["fHinCD"] = QString();
             m.lines[4].fields["fGyoKu"] = 11;
             m.lines[5].fields["fGyoKu"] = 12;
         },
         {}, [](const QByteArray& f, int s) { EXPECT_EQ(recordsOf(f, s, 3), 4); }},
        {"gd1: an odd number of items", G, {}, {},
         [](const QByteArray& f, int s) {
             // The small model's items fill three item records. In the last one, item 4 comes
             // first, the next four bytes are zero and the double at 23 is zero.
             ASSERT_EQ(recordsOf(f, s, 4), 3);
             const int r = recordOf(f, s, 4, 2);
             EXPECT_EQ(at<qint32>(f, s, r, 1), 4);
             EXPECT_EQ(f.mid(r * s + 5, 4), QByteArray(4, '\0'));
             EXPECT_EQ(f64At(f, s, r, 23), 0.0);
         }},
        {"gd1: 17 columns, one record, the window's colours", G, {}, {},
         [](const QByteArray& f, int s) {
             // The grid list has 18 entries, but fURL is left out, so 17 columns fit one grid
             // record. Names take eight bytes each from byte 1, so column 16 starts at 1 + 8 × 16
             // and holds fKin.
             ASSERT_EQ(recordsOf(f, s, 5), 1);
             const int r = recordOf(f, s, 5);
             EXPECT_EQ(f.mid(r * s + 1 + 8 * 16, 8), QByteArray("fKin\0\0\0\0", 8));
             EXPECT_EQ(at<qint32>(f, s, r, 188 + 4 * 16), -16777211);
             EXPECT_EQ(at<qint32>(f, s, r, 256 + 4 * 16), -16777208);
         },
         names(17, "fURL")},
        {"gd1: 18 columns, two records", G, {}, {},
         [](const QByteArray& f, int s) { EXPECT_EQ(recordsOf(f, s, 5), 2); }, names(18)},
        {"gd1: a memo of 344 bytes, one record", G, memo(344), {},
         [](const QByteArray& f, int s) { EXPECT_EQ(recordsOf(f, s, 6), 1); }},
        {"gd1: a memo of 345 bytes, two records", G, memo(345), {},
         [](const QByteArray& f, int s) {
             ASSERT_EQ(recordsOf(f, s, 6), 2);
             EXPECT_EQ(f.mid(recordOf(f, s, 6, 1) * s + 1, 2), QByteArray("x\0", 2));
         }},
        {"gd1: no memo, no record", G, memo(0), {}, [](const QByteArray& f, int s) { EXPECT_EQ(recordsOf(f, s, 6), 0); }},
        {"pk1: 100 in header record 2, none in header record 1", P, {}, {},
         [](const QByteArray& f, int s) {
             EXPECT_EQ(f.size() % 546, 0);
             EXPECT_EQ(at<quint16>(f, s, 0, 328), 0);
             EXPECT_EQ(at<quint16>(f, s, 1, 328), 100);
         }},
        {"pk1: no labour prices", P, [](samples::SampleModel& m) { m.header["fRoumu1"] = "123.5"; }, {},
         [](const QByteArray& f, int s) { EXPECT_EQ(f.mid(s + 326, 2) + f.mid(s + 330, 40), QByteArray(42, '\0')); }},
        {"pk1: fHinban of 64 bytes without a zero", P,
         [](samples::SampleModel& m) { m.lines[0].fields["fHinban"] = QString(64, 'h'); }, {},
         [](const QByteArray& f, int s) {
             const auto& h = fieldOf(Product::Pk1, 3, "fHinban");
             EXPECT_EQ(f.mid(recordOf(f, s, 3) * s + h.offset, h.width), QByteArray(64, 'h'));
         }},
        {"pk1: a call of item 42", P, lineCode("42"), {},
         [](const QByteArray& f, int s) {
             // The fourth line record again. The code field is 0 and the call field holds 42; both
             // offsets come from the Pk1 field table.
             const int r = recordOf(f, s, 3, 3);
             EXPECT_EQ(at<qint32>(f, s, r, fieldOf(Product::Pk1, 3, "fHinCD").offset), 0);
             EXPECT_EQ(at<qint32>(f, s, r, fieldOf(Product::Pk1, 3, "fCKouNo").offset), 42);
         }},
        {"pk1: tax mode 3 written as 1", P, [](samples::SampleModel& m) { m.header["fZSyori"] = "3"; }, {},
         [](const QByteArray& f, int s) { EXPECT_EQ(f[s + fieldOf(Product::Pk1, 1, "fZSyori").offset], 1); }},
        {"pk1: five items, two records", P, {}, {},
         [](const QByteArray& f, int s) {
             ASSERT_EQ(recordsOf(f, s, 4), 2);
             const int r = recordOf(f, s, 4, 1);
             EXPECT_EQ(at<qint32>(f, s, r, 1), 4);
             EXPECT_EQ(f.mid(r * s + 5, 12), QByteArray(12, '\0'));
             EXPECT_EQ(f64At(f, s, r, fieldOf(Product::Pk1, 4, "fTKin").offset + 8), 0.0);
         }},
        {"pk1: four items, one record", P, [](samples::SampleModel& m) { m.items.pop_back(); }, {},
         [](const QByteArray& f, int s) { EXPECT_EQ(recordsOf(f, s, 4), 1); }},
        {"pk1: 20 columns, one record, without the older formats' columns", P, {}, {},
         [](const QByteArray& f, int s) {
             // The Pk1 writer leaves out the eight columns inserted at place 3. Only the 20
             // alternating fKin and fMei columns remain, in one record.
             ASSERT_EQ(recordsOf(f, s, 5), 1);
             const int r = recordOf(f, s, 5);
             for (int i = 0; i < 20; ++i)
                 EXPECT_EQ(f.mid(r * s + 1 + 8 * i, 5), QByteArray(i % 2 ? "fMei\0" : "fKin\0", 5)) << i;
         },
         [&] {
             std::vector<QString> g = names(20);
             for (const char* left : {"fMKake3", "fKaMei1", "fURL", "fImage", "fKake", "fHinSu", "fBikou2", "fDate"})
                 g.insert(g.begin() + 3, left);
             return g;
         }()},
        {"pk1: 21 columns, two records", P, {}, {},
         [](const QByteArray& f, int s) { EXPECT_EQ(recordsOf(f, s, 5), 2); }, names(21)},
        {"pk1: a memo of 450 bytes, one record", P, memo(450), {},
         [](const QByteArray& f, int s) { EXPECT_EQ(recordsOf(f, s, 6), 1); }},
        {"pk1: a memo of 451 bytes, two records", P, memo(451), {},
         [](const QByteArray& f, int s) {
             ASSERT_EQ(recordsOf(f, s, 6), 2);
             EXPECT_EQ(f.mid(recordOf(f, s, 6, 1) * s + 1, 2), QByteArray("x\0", 2));
         }},
    };
    // Keys from FrmMis_30 on, so each case writes from rows filled for it alone.
    int n = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        samples::SampleModel m = samples::foreignSmallModel(c.product);
        if (c.change) c.change(m);
        const QString key = QString("FrmMis_%1").arg(n++);
        fill(m, key);
        if (c.edit) c.edit(w, key);
        std::vector<nm8::GridColumnState> grid;
        if (c.grid.empty()) grid = gridOf(m);
        // A case's own grid list replaces the model's grid entirely, without the columns gridOf
        // adds.
        for (const QString& name : c.grid) grid.push_back({name, 30, true, 5, 6, 1});
        const bool galdan = c.product == Product::Galdan1;
        // Galdan1 cases use the version 1 writer and record size, and Pk1 cases use the Pk1 ones.
        const QByteArray f = write(galdan ? foreign::WriteGaldanV1 : foreign::WritePk1File, key, grid);
        c.check(f, galdan ? kGd1RecordSize : kPk1RecordSize);
    }
}

// A line code that is no number stops the writer before the target changes.
TEST_F(ForeignFiles, WriterFailureKeepsTheOldFile) {
    samples::SampleModel m = samples::foreignSmallModel(Product::Galdan1);
    // 12A is not an integer. Both writers throw the conversion message, and old.gd1 still holds
    // its three bytes afterwards.
    m.lines[4].fields["fHinCD"] = "12A";
    fill(m, "FrmMis_7");
    w.dir.write("old.gd1", "old");
    w.onHeader("FrmMis_7");
    for (auto fn : {foreign::WriteGaldanV1, foreign::WritePk1File}) {
        try {
            // No report folder or memo tab captions are passed; the writer fails on the line code
            // either way.
            fn(w.dir.file("old.gd1"), w.ken, w.mei, w.kbn, {w.mem, w.rep, gridOf(m)});
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "'12A' は正しい整数値ではありません。");
        }
        QFile f(w.dir.file("old.gd1"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "old");
    }
}

// Only the header table's own text form of fID; the estimate header has
// none, the import header has.
TEST_F(ForeignFiles, Gd1WriterWritesTheIdAsText) {
    // Only the import header row has an fID. Written from kken, its text lands in header record 3
    // at offset 347, with a closing zero.
    T::add(kken, "FrmMis_6", {{"fID", "12345"}});
    ASSERT_TRUE(kken.Locate("fMisNo", {"FrmMis_6"}));
    const QString out = w.dir.file("id.gd1");
    foreign::WriteGaldanV1(out, kken, w.mei, w.kbn, {w.mem, w.rep, {}});
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().mid(2 * kGd1RecordSize + 347, 6), QByteArray("12345\0", 6));
}

// ガルダン version 2 ------------------------------------------------------

const samples::SampleModel& gd2Model() {
    // Built once and shared by all version 2 tests. Tests that change it take a copy first.
    static const samples::SampleModel m = samples::foreignSmallModel(Product::Galdan2);
    return m;
}
QByteArray gd2Sample() { return samples::gd2Bytes(gd2Model()); }

// A "ren" record with the given payload.
QByteArray renRecord(const QByteArray& payload) {
    // A kind-11 record named ren at byte 1, with text from byte 9. The payload is cut at 451
    // bytes, so it never runs past the record.
    QByteArray r(kGd2RecordSize, '\0');
    r[0] = 11;
    std::memcpy(r.data() + 1, "ren", 3);
    std::memcpy(r.data() + 9, payload.constData(), size_t(qMin<qsizetype>(payload.size(), 451)));
    return r;
}
// The text of the file's nth "ren" record.
QByteArray renText(const QByteArray& f, int nth) {
    // Finds the nth kind-11 record named ren, counted from 0, and returns its text up to the first
    // zero byte.
    for (int i = 0; i * kGd2RecordSize < f.size(); ++i)
        if (f[i * kGd2RecordSize] == 11 && f.mid(i * kGd2RecordSize + 1, 4) == QByteArray("ren\0", 4) && nth-- == 0)
            return f.mid(i * kGd2RecordSize + 9, 451).split('\0').first();
    throw std::logic_error("no such record");
}
// A long-text record of one entry.
QByteArray longTextRecord(int kouNo, int gyoNo, const QByteArray& column, const QByteArray& text) {
    // A kind-10 record: the item number at byte 1 and the line number at byte 5, as 16-bit values,
    // the column name from byte 9 and the text from byte 35.
    QByteArray r(kGd2RecordSize, '\0');
    r[0] = 10;
    qToLittleEndian<qint16>(qint16(kouNo), r.data() + 1);
    qToLittleEndian<qint16>(qint16(gyoNo), r.data() + 5);
    std::memcpy(r.data() + 9, column.constData(), size_t(column.size()));
    std::memcpy(r.data() + 35, text.constData(), size_t(text.size()));
    return r;
}
// The file with `records` inserted before record `at` (-1: appended).
QByteArray gd2With(const QByteArray& records, int at = -1) {
    // A negative at appends the records; otherwise they are inserted before record at of the
    // sample.
    QByteArray f = gd2Sample();
    if (at < 0) return f + records;
    return f.insert(at * kGd2RecordSize, records);
}

TEST_F(ForeignFiles, Gd2SampleReadsIntoTheImportTablesAsTheModel) {
    const samples::SampleModel& m = gd2Model();
    // The version 2 reader returns 200 and stores the model like version 1 does, with slot
    // switches such as fPPatS3 in the header.
    EXPECT_EQ(readV2(gd2Sample()), 200);
    expectImported(m, kKey, Product::Galdan2);
    ASSERT_TRUE(kken.Locate("fMisNo", {kKey}));
    EXPECT_EQ(kken.FieldByName("fPass").AsString(), w.dir.file("in.gd2"));
    EXPECT_TRUE(kken.FieldByName("fPPatS3").AsBoolean());
    EXPECT_FALSE(kken.FieldByName("fPPatS1").AsBoolean());
    ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {kKey, 0}));
    EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), m.memo[0]);
    // fURL and fImage are grid columns like the others; 24 columns in two records.
    for (const char* name : {"fURL", "fImage"}) EXPECT_TRUE(w.grd.Locate("fMisNo;fFldName", {kKey, name})) << name;
    // Grid numbers reach 21 under print kind 2.
    EXPECT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {kKey, 2, 21}));  // 24 less the three own columns
    EXPECT_EQ(rowsOf(kOther), others);
    EXPECT_TRUE(messages.shown.empty());
}

// The header alone: no line, item, long-text or chunk record.
TEST_F(ForeignFiles, Gd2EmptySampleReadsTheHeader) {
    // A model with a header only: the read stores the header row and no line or report-name row.
    const samples::SampleModel m = samples::foreignEmptyModel(Product::Galdan2);
    ASSERT_EQ(readV2(samples::gd2Bytes(m)), 200);
    ASSERT_TRUE(kken.Locate("fMisNo", {kKey}));
    expectRow(kken, m.header, "header");
    EXPECT_EQ(w.rows(kmei, kKey), 0);
    EXPECT_EQ(w.rows(krep, kKey), 0);
}

TEST_F(ForeignFiles, Gd2LargeSampleReads) {
    NM_SKIP_LARGE_INPUT();
    const samples::SampleModel m = samples::foreignLargeModel(Product::Galdan2);
    ASSERT_EQ(readV2(samples::gd2Bytes(m)), 200);
    EXPECT_EQ(w.rows(kmei, kKey), 20000);
    const auto& line = m.lines.back().fields;
    ASSERT_TRUE(kmei.Locate("fMisNo;fKouNo;fGyoNo", {kKey, line.at("fKouNo"), line.at("fGyoNo")}));
    expectRow(kmei, line, "last line");
}

// Written from the work tables with slot 3's layout in the report folder, the
// file is the generator's with the other product's own fields zero; read
// back it gives what was written: the picture, the long texts, the names.
TEST_F(ForeignFiles, Gd2WriterWritesTheGeneratorsBytes) {
    const samples::SampleModel& m = gd2Model();
    fill(m, "FrmMis_5");
    // The layout file for slot 3 is placed in the report folder, so the writer can embed it as the
    // generator did.
    ASSERT_TRUE(QDir().mkpath(w.dir.file("rep")));
    w.dir.write("rep/" + m.layouts[0].name, m.layouts[0].bytes);
    // fZai is passed as the extra column as well, so both added columns are fZai for version 2.
    const QByteArray written = write(foreign::WriteGaldanV2, "FrmMis_5", gridOf(m, "fZai"), w.dir.file("rep"));
    expectSameBytes(written, samples::gd2Bytes(m, false), kGd2RecordSize);
    ASSERT_EQ(readV2(written), 200);
    expectImported(withoutOwnFields(m, Product::Galdan2), kKey, Product::Galdan2);
}

// What the version 2 writer puts where; offsets from the generator's tables.
TEST_F(ForeignFiles, Gd2WriterCases) {
    const int s = kGd2RecordSize;
    struct Case {
        const char* what;
        std::function<void(samples::SampleModel&)> change;
        std::vector<const char*> layoutFiles;  // in the report folder
        std::function<void(const QByteArray&)> check;
    };
    // Returns the layout name carried by the kind-11 rep record: its length is in byte 9 and the
    // name starts at byte 10. It is empty when there is no such record.
    auto embedded = [](const QByteArray& f) {
        QByteArray name;
        for (int i = 0; i * s < f.size(); ++i)
            if (f[i * s] == 11 && f.mid(i * s + 1, 4) == QByteArray("rep\0", 4))
                return f.mid(i * s + 10, int(quint8(f[i * s + 9])));
        return name;
    };
    auto names = [](const QByteArray& f, int nth) { return renText(f, nth); };
    const std::vector<Case> cases = {
        {"version 200, tax mode 3 as 3", {}, {},
         [](const QByteArray& f) {
             EXPECT_EQ(at<quint16>(f, s, 0, 328), 200);
             EXPECT_EQ(f[s + 16], 3);
             EXPECT_EQ(f.mid(s + 20, 192), QByteArray(192, '\0'));  // no names in header record 2
         }},
        {"a picture of 1000 bytes: three chunks right after its line", {}, {},
         [](const QByteArray& f) {
             // A 1000-byte picture gives three kind-11 jpg chunk records right after its line,
             // each with the size 1000 at byte 5. The record after them is a line again.
             const int line = recordOf(f, s, 3);
             for (int i = 1; i <= 3; ++i) {
                 EXPECT_EQ(f[(line + i) * s], 11);
                 EXPECT_EQ(f.mid((line + i) * s + 1, 4), QByteArray("jpg\0", 4));
                 EXPECT_EQ(at<qint32>(f, s, line + i, 5), 1000);
             }
             EXPECT_EQ(f[(line + 4) * s], 3);
         }},
        {"slots 1, 2, 3 and 10 in one \"ren\" record", {}, {},
         [&](const QByteArray& f) {
             // The names of slots 1, 2, 3 and 10 become lines of a three-digit slot number plus
             // the name, each ended by CR LF. Splitting at LF leaves the CR on each line and an
             // empty last piece.
             const QList<QByteArray> lines = names(f, 0).split('\n');
             ASSERT_EQ(lines.size(), 5);
             EXPECT_EQ(lines[0].left(3), "001");
             EXPECT_EQ(lines[1].left(3), "002");
             EXPECT_EQ(lines[2], "003" + cp932::encode("様式3") + '\r');
             EXPECT_EQ(lines[3].left(3), "010");
             EXPECT_TRUE(lines[4].isEmpty());
         }},
        {"names that pass 451 bytes start a new record",
         [](samples::SampleModel& m) {
             // Ten names of 100 letters, one letter per slot, so each entry is 3 + 100 + 2 bytes.
             for (int n = 0; n < 10; ++n) m.repNames[size_t(n)] = QString(100, QChar('a' + n));
         },
         {},
         [&](const QByteArray& f) {
             // 105 bytes an entry: four in a record (420 + 105 + 1 > 451).
             EXPECT_EQ(names(f, 0).size(), 420);
             EXPECT_EQ(names(f, 1).size(), 420);
             // Slots 9 and 10 spill into a third ren record.
             EXPECT_EQ(names(f, 2), "009" + QByteArray(100, 'i') + "\r\n010" + QByteArray(100, 'j') + "\r\n");
         }},
        {".rp3 before .rp1", {}, {"様式3.rp1", "様式3.rp3"},
         [&](const QByteArray& f) { EXPECT_EQ(embedded(f), cp932::encode("様式3.rp3")); }},
        {".rp1 without .rp3", {}, {"様式3.rp1", "様式3.nrp"},
         [&](const QByteArray& f) { EXPECT_EQ(embedded(f), cp932::encode("様式3.rp1")); }},
        {".nrp last", {}, {"様式3.nrp"}, [&](const QByteArray& f) { EXPECT_EQ(embedded(f), cp932::encode("様式3.nrp")); }},
        {"no file, no stream", {}, {"様式3.rp7"}, [&](const QByteArray& f) { EXPECT_TRUE(embedded(f).isEmpty()); }},
        {"a slot switched off is listed, not embedded",
         [](samples::SampleModel& m) { m.header["fPPatS3"] = false; }, {"様式3.rp3"},
         [&](const QByteArray& f) {
             EXPECT_TRUE(embedded(f).isEmpty());
             EXPECT_TRUE(names(f, 0).contains("003"));
         }},
    };
    int n = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        samples::SampleModel m = gd2Model();
        if (c.change) c.change(m);
        const QString key = QString("FrmMis_%1").arg(n++);
        fill(m, key);
        // Each case gets its own report folder, named from n after it has been incremented.
        const QString folder = "rep" + QString::number(n);
        ASSERT_TRUE(QDir().mkpath(w.dir.file(folder)));
        for (const char* file : c.layoutFiles) w.dir.write(folder + "/" + QString::fromUtf8(file), "layout");
        // A throw from the writer or the check becomes a failure for this case only, so the
        // remaining cases still run.
        try {
            c.check(write(foreign::WriteGaldanV2, key, gridOf(m, "fZai"), w.dir.file(folder)));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// A report-name row with an empty name is passed over; the walk goes on.
TEST_F(ForeignFiles, Gd2WriterPassesOverEmptyNames) {
    samples::SampleModel m = gd2Model();
    fill(m, "FrmMis_8");
    // An empty name in slot 4 is passed over, and the names after it are still written: four
    // entries, and slot 10 present.
    T::add(w.rep, "FrmMis_8", {{"fGyoNo", 4}, {"fName", ""}});
    const QByteArray f = write(foreign::WriteGaldanV2, "FrmMis_8", gridOf(m, "fZai"));
    const QByteArray text = renText(f, 0);
    EXPECT_EQ(text.count("\r\n"), 4);
    EXPECT_FALSE(text.contains("004"));
    EXPECT_TRUE(text.contains("010"));
}

// What the version 2 reader takes, keeps and passes over.
TEST_F(ForeignFiles, Gd2ReadingRules) {
    const int s = kGd2RecordSize;
    const int firstLine = recordOf(gd2Sample(), s, 3);
    // Index 3 is the first record after the three header records.
    const int afterHeader = 3;
    // Filler records of the unknown kinds 7 and 12, filled with 0x01.
    QByteArray kind7(s, '\x01');
    kind7[0] = 7;
    QByteArray kind12 = kind7;
    kind12[0] = 12;
    struct Case {
        const char* what;
        QByteArray file;
        std::function<void(const QString& key)> check;
        bool headerOnly = false;
    };
    // Returns the slot's name, or - when there is no row, so a missing row and an empty name can
    // be told apart.
    auto nameOf = [&](const QString& key, int slot) {
        return krep.Locate("fMisNo;fGyoNo", {key, slot}) ? krep.FieldByName("fName").AsString() : QString("-");
    };
    auto urlOf = [&](const QString& key, int k, int g) {
        return kmei.Locate("fMisNo;fKouNo;fGyoNo", {key, k, g}) ? kmei.FieldByName("fURL").AsString() : QString("-");
    };
    const std::vector<Case> cases = {
        {"the second name of a slot changes nothing", gd2With(renRecord("001second\r\n")),
         [&](const QString& key) { EXPECT_EQ(nameOf(key, 1), gd2Model().repNames[0]); }},
        {"slots 000 and 011 passed over", gd2With(renRecord("000zero\r\n011eleven\r\n005five\r\n")),
         [&](const QString& key) {
             EXPECT_EQ(nameOf(key, 0), "-");
             EXPECT_EQ(nameOf(key, 11), "-");
             EXPECT_EQ(nameOf(key, 5), "five");
         }},
        {"a text without CR LF", gd2With(renRecord("006six")),
         [&](const QString& key) { EXPECT_EQ(nameOf(key, 6), "six"); }},
        {"a text of exactly 451 bytes",
         gd2With(renRecord("007" + QByteArray(200, 'n') + "\r\n008" + QByteArray(243, 'm'))),
         [&](const QString& key) {
             EXPECT_EQ(nameOf(key, 7), QString(200, 'n'));
             EXPECT_EQ(nameOf(key, 8), QString(243, 'm'));
         }},
        {"a name that is no plain file name", gd2With(renRecord("008../up\r\n009a\\b\r\n")),
         [&](const QString& key) {
             EXPECT_EQ(nameOf(key, 8), "-");
             EXPECT_EQ(nameOf(key, 9), "-");
         }},
        {"long texts for a missing line or another column",
         gd2With(longTextRecord(7, 7, "fURL", "none") + longTextRecord(0, 1, "fMei", "other")),
         [&](const QString& key) {
             EXPECT_EQ(urlOf(key, 7, 7), "-");
             EXPECT_EQ(urlOf(key, 0, 1), "");
         }},
        {"a long text before its line is passed over", gd2With(longTextRecord(0, 1, "fURL", "early"), afterHeader),
         [&](const QString& key) { EXPECT_EQ(urlOf(key, 0, 1), ""); }},
        {"kinds 7 and 12 passed over", gd2With(kind7 + kind12, firstLine),
         [&](const QString& key) { EXPECT_EQ(w.rows(kmei, key), 6); }},
        {"header only: no long texts, pictures or names", gd2Sample(),
         [&](const QString& key) {
             EXPECT_EQ(w.rows(kmei, key), 0);
             EXPECT_EQ(w.rows(krep, key), 0);
         },
         true},
    };
    // Keys from FrmMis_60 on, one per case.
    int n = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QString("FrmMis_%1").arg(n++);
        ASSERT_EQ(readV2(c.file, key, c.headerOnly), 200);
        c.check(key);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A backup copy ("~=...") is read without becoming the estimate's file; a
// row that exists keeps its name.
TEST_F(ForeignFiles, Gd2BackupCopyAndExistingNames) {
    // A row already present for slot 2 keeps its name. A file name beginning with ~= leaves fPass
    // empty.
    T::add(krep, "FrmMis_9", {{"fGyoNo", 2}, {"fName", "mine"}});
    ASSERT_EQ(readV2(gd2Sample(), "FrmMis_9", false, "~=copy.gd2"), 200);
    ASSERT_TRUE(kken.Locate("fMisNo", {"FrmMis_9"}));
    EXPECT_TRUE(kken.FieldByName("fPass").IsNull() || kken.FieldByName("fPass").AsString().isEmpty());
    ASSERT_TRUE(krep.Locate("fMisNo;fGyoNo", {"FrmMis_9", 2}));
    EXPECT_EQ(krep.FieldByName("fName").AsString(), "mine");
}

TEST_F(ForeignFiles, Gd2NotWholeRecordsIsRefusedWithItsMessage) {
    // One record and one byte is refused in the same way as version 1, with the version 2 message.
    EXPECT_EQ(readV2(gd2Sample().left(kGd2RecordSize + 1)), foreign::kReadNotGaldan);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "ガルダンV2のファイルではありません");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Yes);
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(rowsOf(kKey), 0);
    // A .gd1 file of whole 514-byte records is no .gd2 file either.
    EXPECT_EQ(readV2(QByteArray(kGd1RecordSize, '\0')), foreign::kReadNotGaldan);
}

TEST_F(ForeignFiles, Gd2DamagedFilesChangeNoTable) {
    const int s = kGd2RecordSize;
    const QByteArray small = gd2Sample();
    // The first picture chunk record in the sample, used to move or cut pictures below.
    const int firstPicture = recordOf(small, s, 11);
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"a \"ren\" line beginning with no number", gd2With(renRecord("004four\r\nxyzname\r\n"))},
        {"a picture with no line before it", gd2With(record(small, s, firstPicture), recordOf(small, s, 4))},
        {"a picture cut short", small.left((firstPicture + 2) * s) + small.mid((firstPicture + 3) * s)},
        {"a chunk before the header", record(small, s, firstPicture) + small},
        {"a line before header record 1", record(small, s, 3) + small},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        try {
            readV2(bytes);
            ADD_FAILURE() << "read";
        } catch (const nm8::Nm8DamagedError& e) {
            EXPECT_EQ(e.message(), "\n見積ファイルが壊れているため読み込めません。\n" + w.dir.file("in.gd2"));
        }
        EXPECT_EQ(rowsOf(kKey), 0);
        EXPECT_EQ(rowsOf(kOther), others);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// ガルダン version 3 ------------------------------------------------------

const samples::SampleModel& gd3Model() {
    // Built once and shared by all version 3 tests, like gd2Model.
    static const samples::SampleModel m = samples::foreignSmallModel(Product::Galdan3);
    return m;
}
QByteArray gd3Sample() { return samples::gd3Bytes(gd3Model()); }

// A version 3 record of `kind` holding `payload` from byte 1.
QByteArray gd3Record(int kind, const QByteArray& payload = {}) {
    // The kind goes in byte 0 and the payload from byte 1; the rest of the record is zero.
    QByteArray r(kGd3RecordSize, '\0');
    r[0] = char(kind);
    std::memcpy(r.data() + 1, payload.constData(), size_t(payload.size()));
    return r;
}

TEST_F(ForeignFiles, Gd3SampleReadsIntoTheImportTablesAsTheModel) {
    const samples::SampleModel& m = gd3Model();
    // The version 3 reader returns 300.
    EXPECT_EQ(readV3(gd3Sample()), 300);
    expectImported(m, kKey, Product::Galdan3);
    ASSERT_TRUE(kken.Locate("fMisNo", {kKey}));
    EXPECT_EQ(kken.FieldByName("fPass").AsString(), w.dir.file("in.gd3"));
    // Both memo pages into the import's memo table, the first with a
    // character split between two pieces; the window's memo tables untouched.
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(kmemo.Locate("fMisNo;fPage", {kKey, page})) << page;
        EXPECT_EQ(kmemo.FieldByName("fMemo").AsString(), m.memo[size_t(page)]);
    }
    EXPECT_FALSE(w.mem.Locate("fMisNo;fPage", {kKey, 0}));
    // The memo tab captions reach the window state passed in readV3.
    EXPECT_EQ(window.memoTab1, m.memoTab1);
    EXPECT_EQ(window.memoTab2, m.memoTab2);
    for (const char* name : {"fURL", "fImage", "fBikou2", "fExpCD2"})
        EXPECT_TRUE(w.grd.Locate("fMisNo;fFldName", {kKey, name})) << name;
    // Grid numbers reach 23 under print kind 2.
    EXPECT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {kKey, 2, 23}));  // 26 less the three own columns
    EXPECT_EQ(rowsOf(kOther), others);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ForeignFiles, Gd3EmptyAndLargeSamplesRead) {
    const samples::SampleModel empty = samples::foreignEmptyModel(Product::Galdan3);
    ASSERT_EQ(readV3(samples::gd3Bytes(empty), "FrmMis_1a"), 300);
    ASSERT_TRUE(kken.Locate("fMisNo", {"FrmMis_1a"}));
    expectRow(kken, empty.header, "header");
    EXPECT_EQ(w.rows(kmei, "FrmMis_1a"), 0);
    EXPECT_EQ(w.rows(kmemo, "FrmMis_1a"), 0);

    // The large-input skip comes after the empty model's checks, so those still run when large
    // inputs are skipped.
    NM_SKIP_LARGE_INPUT();
    const samples::SampleModel large = samples::foreignLargeModel(Product::Galdan3);
    ASSERT_EQ(readV3(samples::gd3Bytes(large), "FrmMis_1b"), 300);
    EXPECT_EQ(w.rows(kmei, "FrmMis_1b"), 20000);
    const auto& line = large.lines.back().fields;
    ASSERT_TRUE(kmei.Locate("fMisNo;fKouNo;fGyoNo", {"FrmMis_1b", line.at("fKouNo"), line.at("fGyoNo")}));
    expectRow(kmei, line, "last line");
}

// Written from the work tables with slot 3's layout in the report folder,
// the file is the generator's with the other product's own fields zero;
// read back it gives what was written.
TEST_F(ForeignFiles, Gd3WriterWritesTheGeneratorsBytes) {
    const samples::SampleModel& m = gd3Model();
    fill(m, "FrmMis_5");
    memoTab1 = m.memoTab1;
    memoTab2 = m.memoTab2;
    ASSERT_TRUE(QDir().mkpath(w.dir.file("rep")));
    w.dir.write("rep/" + m.layouts[0].name, m.layouts[0].bytes);
    const QByteArray written = write(foreign::WriteGaldanV3, "FrmMis_5", gridOf(m, "fZai"), w.dir.file("rep"));
    expectSameBytes(written, samples::gd3Bytes(m, false), kGd3RecordSize);
    ASSERT_EQ(readV3(written), 300);
    expectImported(withoutOwnFields(m, Product::Galdan3), kKey, Product::Galdan3);
}

// What the version 3 writer puts where.
TEST_F(ForeignFiles, Gd3WriterCases) {
    const int s = kGd3RecordSize;
    struct Case {
        const char* what;
        std::function<void(samples::SampleModel&)> change;
        std::vector<const char*> layoutFiles;  // in the report folder
        std::function<void(const QByteArray&)> check;
        std::vector<nm8::GridColumnState> grid = {};
    };
    // The same rep record lookup as in the version 2 cases, on version 3 records.
    auto embedded = [](const QByteArray& f) {
        for (int i = 0; i * s < f.size(); ++i)
            if (f[i * s] == 11 && f.mid(i * s + 1, 4) == QByteArray("rep\0", 4))
                return f.mid(i * s + 10, int(quint8(f[i * s + 9])));
        return QByteArray();
    };
    // Nineteen listed names, fTeiKin among them. The writer leaves fTeiKin out, so 18 columns go
    // into two records: 17 in the first and fURL alone in the second.
    std::vector<nm8::GridColumnState> eighteen;
    for (const char* name : {"fGyoNo", "fHinCD", "fMei", "fTeiKin", "fSiyo", "fMSu", "fGSu", "fTani", "fMTan",
                             "fMGen", "fKin", "fGen", "fKake", "fHinban", "fBikou2", "fTiiki", "fExpCD1",
                             "fExpCD2", "fURL"})
        eighteen.push_back({name, 30, false, 0, 0, 0});
    const std::vector<Case> cases = {
        {"version 300, tax mode 3 as 3, the memo tab captions", {}, {},
         [](const QByteArray& f) {
             EXPECT_EQ(at<quint16>(f, s, 0, 328), 300);
             EXPECT_EQ(f[s + 16], 3);
             // Header record 1 carries the first memo tab caption from byte 501, up to 16 bytes,
             // ended by a zero.
             EXPECT_EQ(f.mid(501, 16).split('\0').first(), cp932::encode(gd3Model().memoTab1));
         }},
        {"an fMisNo2 of 20 bytes is cut to 12",
         [](samples::SampleModel& m) { m.header["fMisNo2"] = QString(20, 'N'); }, {},
         [](const QByteArray& f) {
             // 20 characters of fMisNo2 are cut to 12 bytes from byte 1. The next field, from byte
             // 13, still holds the model's 令和.
             EXPECT_EQ(f.mid(1, 12), QByteArray(12, 'N'));
             EXPECT_EQ(f.mid(13, 4).split('\0').first(), cp932::encode("令和"));
         }},
        {"an empty fRekiKu and fPPatNo are zero bytes",
         [](samples::SampleModel& m) {
             m.header["fRekiKu"] = QString();
             m.header["fPPatNo"] = QString();
         },
         {},
         [](const QByteArray& f) {
             // Empty texts become zero bytes: fRekiKu at byte 533 of record 0, fPPatNo at byte 359
             // of header record 3.
             EXPECT_EQ(f[533], 0);
             EXPECT_EQ(f[2 * s + 359], 0);
         }},
        {"no lines: no line or long-text record", [](samples::SampleModel& m) { m.lines.clear(); }, {},
         [](const QByteArray& f) {
             EXPECT_EQ(f.size() % s, 0);
             EXPECT_EQ(recordsOf(f, s, 3), 0);
             EXPECT_EQ(recordsOf(f, s, 10), 0);
         }},
        {"a call of item 2 at byte 451, fKake 0", {}, {},
         [](const QByteArray& f) {
             // The third line record is a call of item 2: code 0, call 2 at offset 451, and 0 for
             // the double at 179.
             const int line = recordOf(f, s, 3, 2);
             EXPECT_EQ(at<qint32>(f, s, line, 7), 0);
             EXPECT_EQ(at<qint32>(f, s, line, 451), 2);
             EXPECT_EQ(f64At(f, s, line, 179), 0.0);
         }},
        {"18 listed columns in two records, fTeiKin left out", {}, {},
         [](const QByteArray& f) {
             ASSERT_EQ(recordsOf(f, s, 5), 2);
             const int second = recordOf(f, s, 5, 1);
             EXPECT_EQ(f.mid(second * s + 1, 8), QByteArray("fURL\0\0\0\0", 8));
             EXPECT_EQ(f[second * s + 9], 0);
             EXPECT_FALSE(f.mid(recordOf(f, s, 5) * s, s).contains("fTeiKin"));
         },
         eighteen},
        {"a memo page of 345 bytes in two records; page 1 after page 0",
         [](samples::SampleModel& m) {
             m.memo[0] = QString(345, 'p');
             m.memo[1] = QStringLiteral("q");
         },
         {},
         [](const QByteArray& f) {
             // Page 0 of 345 bytes takes two kind-6 records, and page 1 a third after them. Byte 1
             // of each holds the page number (0, 0, 1), followed by the text.
             ASSERT_EQ(recordsOf(f, s, 6), 3);
             const int first = recordOf(f, s, 6);
             EXPECT_EQ(f[first * s + 1], 0);
             EXPECT_EQ(f.mid((first + 1) * s + 1, 3), QByteArray("\0p\0", 3));
             EXPECT_EQ(f.mid((first + 2) * s + 1, 3), QByteArray("\1q\0", 3));
         }},
        {".rp7 before .rp6", {}, {"様式3.rp6", "様式3.rp7"},
         [&](const QByteArray& f) { EXPECT_EQ(embedded(f), cp932::encode("様式3.rp7")); }},
        {".rp3 without .rp7", {}, {"様式3.rp3", "様式3.nrp"},
         [&](const QByteArray& f) { EXPECT_EQ(embedded(f), cp932::encode("様式3.rp3")); }},
    };
    int n = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        samples::SampleModel m = gd3Model();
        if (c.change) c.change(m);
        const QString key = QString("FrmMis_%1").arg(n++);
        fill(m, key);
        const QString folder = "rep" + QString::number(n);
        ASSERT_TRUE(QDir().mkpath(w.dir.file(folder)));
        for (const char* file : c.layoutFiles) w.dir.write(folder + "/" + QString::fromUtf8(file), "layout");
        memoTab1 = m.memoTab1;
        try {
            c.check(write(foreign::WriteGaldanV3, key, c.grid.empty() ? gridOf(m, "fZai") : c.grid,
                          w.dir.file(folder)));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Stored values the version 3 reader turns into other column values, and
// records it passes over.
TEST_F(ForeignFiles, Gd3ReadingRules) {
    const int s = kGd3RecordSize;
    const QByteArray small = gd3Sample();
    const int line = recordOf(small, s, 3);
    // Copies the sample and overwrites bytes at offset within record rec.
    auto patched = [&](int rec, int offset, const QByteArray& bytes) {
        QByteArray f = small;
        f.replace(rec * s + offset, bytes.size(), bytes);
        return f;
    };
    auto i16 = [](qint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    struct Case {
        const char* what;
        QByteArray file;
        const char* table;
        const char* column;
        QVariant expected;
    };
    const std::vector<Case> cases = {
        {"kind 305 is 3005", patched(line, 12, i16(305)), "mei", "fZHsyCD", 3005},
        {"kind 300 is 3100", patched(line, 12, i16(300)), "mei", "fZHsyCD", 3100},
        {"the number's text: ten bytes read", patched(2, 347, "123456789012"), "ken", "fID", "1234567890"},
        {"fRekiKu 65 reads \"A\"", patched(0, 533, "A"), "ken", "fRekiKu", "A"},
        {"a memo page byte of 1 goes to page 1", small + gd3Record(6, "\1extra"), "memo", "fMemo",
         gd3Model().memo[1] + "extra"},
        {"kind 12 and a \"rep\" chunk passed over", small + gd3Record(12, "x") + gd3Record(11, QByteArray("rep\0", 4)),
         "ken", "fMisNo2", gd3Model().header.at("fMisNo2")},
        {"a long text for another column passed over",
         small + [] {
             QByteArray r = gd3Record(10);
             qToLittleEndian<qint16>(1, r.data() + 5);
             std::memcpy(r.data() + 9, "fMei", 4);
             std::memcpy(r.data() + 35, "other", 5);
             return r;
         }(),
         "mei", "fMei", gd3Model().lines[0].fields.at("fMei")},
    };
    int n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QString("FrmMis_%1").arg(n++);
        ASSERT_EQ(readV3(c.file, key), 300);
        db::Table& t = QLatin1String(c.table) == "ken" ? kken : QLatin1String(c.table) == "mei" ? kmei : kmemo;
        const bool found = &t == &kken  ? kken.Locate("fMisNo", {key})
                           : &t == &kmei ? kmei.Locate("fMisNo;fKouNo;fGyoNo", {key, 0, 1})
                                         : kmemo.Locate("fMisNo;fPage", {key, 1});
        ASSERT_TRUE(found);
        expectSame(t.FieldByName(c.column), c.expected, c.what);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ForeignFiles, Gd3RefusedAndHeaderlessFiles) {
    // 730 bytes: not whole records.
    EXPECT_EQ(readV3(gd3Sample().left(kGd3RecordSize + 1)), foreign::kReadNotGaldan);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "ガルダンV3のファイルではありません");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Yes);
    EXPECT_EQ(messages.beeps, 1);
    // Whole records without header record 1: nothing read, result 0.
    EXPECT_EQ(readV3(gd3Record(7) + gd3Record(12)), 0);
    // A .gd2 file of whole 539-byte records is no .gd3 file.
    EXPECT_EQ(readV3(QByteArray(kGd2RecordSize, '\0')), foreign::kReadNotGaldan);
    // Neither the refused files nor the headerless one left rows under kKey.
    EXPECT_EQ(rowsOf(kKey), 0);
}

// Each damaged version 3 file must throw Nm8DamagedError with the damaged-file message and the
// path, and leave both numbers' rows unchanged.
TEST_F(ForeignFiles, Gd3DamagedFilesChangeNoTable) {
    const int s = kGd3RecordSize;
    const QByteArray small = gd3Sample();
    const int firstPicture = recordOf(small, s, 11);
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"a \"ren\" line beginning with no number", small + gd3Record(11, QByteArray("ren\0\0\0\0\0xyzname\r\n", 17))},
        {"a picture with no line before it",
         QByteArray(small).insert(recordOf(small, s, 4) * s, record(small, s, firstPicture))},
        {"a line before header record 1", record(small, s, 3) + small},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        try {
            readV3(bytes);
            ADD_FAILURE() << "read";
        } catch (const nm8::Nm8DamagedError& e) {
            EXPECT_EQ(e.message(), "\n見積ファイルが壊れているため読み込めません。\n" + w.dir.file("in.gd3"));
        }
        EXPECT_EQ(rowsOf(kKey), 0);
        EXPECT_EQ(rowsOf(kOther), others);
    }
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace foreignfiles
