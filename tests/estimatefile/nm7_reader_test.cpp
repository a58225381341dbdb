// LoadMisFile7 on files of the sample generator: every column compared with
// the model estimate, the reading rules, the grid merge, the way on to .nm8,
// and damaged or hostile files, which must leave no row and touch no other
// estimate.
#include "estimatefile/legacy/nm7_reader.h"
#include "estimatefile/legacy/nm7_writer.h"
#include "estimatefile/reader_refusal.h"
#include "estimatefile/work_tables_fixture.h"
#include "samples/nm7_sample.h"
#include "samples/sample_model.h"
#include "support/large_inputs.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace nm;
using samples::kNm7RecordSize;
using T = nm::test::WorkTables;

namespace nm7read {

const QString kKey = "FrmMis_2";
const QString kOther = "FrmMis_1";

// The record of `kind` numbered `nth` among those of its kind.
int recordOf(const QByteArray& file, int kind, int nth = 0) {
    // Walks the file in steps of kNm7RecordSize and reads the first byte of each record as its
    // kind. nth is counted down only on records of that kind, so nth 0 gives the first match. For
    // example, with kinds 1, 2, 3, 3, kind 3 with nth 1 gives index 3.
    for (int i = 0; i * kNm7RecordSize < file.size(); ++i)
        if (static_cast<quint8>(file[i * kNm7RecordSize]) == kind && nth-- == 0) return i;
    // Thrown when the file holds fewer than nth + 1 records of the kind, so a test stops here
    // instead of patching bytes at a wrong offset.
    throw std::logic_error("no such record");
}
// Writes sizeof(V) bytes of value, little-endian, at `offset` inside record `record`. The caller
// keeps both inside the file.
template <typename V> void poke(QByteArray& file, int record, int offset, V value) {
    qToLittleEndian(value, file.data() + record * kNm7RecordSize + offset);
}
// The double's bits are copied into a quint64 so that its exact IEEE bytes, NaN and -0.0 included,
// are written in little-endian order.
void pokeF64(QByteArray& file, int record, int offset, double value) {
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    poke<quint64>(file, record, offset, bits);
}
// QByteArray::mid returns a shorter array, or an empty one, when record i runs past the end of the
// file.
QByteArray record(const QByteArray& file, int i) { return file.mid(i * kNm7RecordSize, kNm7RecordSize); }

// Table value and model value agree: texts as texts, numbers as numbers,
// dates to the millisecond, null as null.
void expectSame(const db::Field& f, const QVariant& model, const QString& where) {
    const QVariant got = f.Value();
    SCOPED_TRACE((where + "." + f.FieldName()).toStdString());
    // A null model value accepts either a null field or an empty text, so a column read back as an
    // empty string still passes.
    if (model.isNull()) {
        EXPECT_TRUE(f.IsNull() || f.AsString().isEmpty()) << f.AsString().toStdString();
    } else if (model.typeId() == QMetaType::QDateTime) {
        EXPECT_EQ(f.AsDateTime(), model.toDateTime());
    } else if (model.typeId() == QMetaType::QString) {
        EXPECT_EQ(f.AsString(), model.toString());
    } else if (model.typeId() == QMetaType::Bool) {
        EXPECT_EQ(f.AsBoolean(), model.toBool());
    } else {
        // Every other value is compared as a double through AsFloat, so integer columns must match
        // exactly after conversion.
        EXPECT_EQ(f.AsFloat(), model.toDouble());
    }
}

void expectRow(db::Table& t, const samples::Row& row, const QString& where) {
    // The row maps column names to model values, and each column is checked by the type of its
    // model value.
    for (const auto& [name, value] : row) expectSame(t.FieldByName(name), value, where);
}

class Nm7Read : public ::testing::Test {
protected:
    // One row of kOther goes into each of the six tables, and the count is kept, so every test can
    // prove that loading another key changed none of them.
    void SetUp() override {
        T::add(w.ken, kOther, {{"fMisNo2", "other"}});
        T::add(w.mei, kOther, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "keep"}});
        T::add(w.kbn, kOther, {{"fKouNo", 0}});
        T::add(w.grd, kOther, {{"fPHyo", 1}, {"fNo", 1}, {"fFldName", "fMei"}});
        T::add(w.mem, kOther, {{"fPage", 0}, {"fMemo", "memo"}});
        T::add(w.rep, kOther, {{"fGyoNo", 1}, {"fName", "keep"}});
        otherRows = w.rowsOfEstimate(kOther);
        w.onHeader(kOther);
    }
    // The six tables in the order LoadMisFile7 takes them: header, lines, items, grid, memo, rep.
    nm7::LoadTargets targets() { return {w.ken, w.mei, w.kbn, w.grd, w.mem, w.rep}; }
    // Overwrites in.nm7 in the work folder on each call. readShowingRefusal records any refusal
    // message into `messages`, and the window state is filled only when one is passed.
    int load(const QByteArray& bytes, const QString& key = kKey, nm8::WindowState* window = nullptr) {
        w.dir.write("in.nm7", bytes);
        return test::readShowingRefusal(messages, [&](FileRefusal* refused) {
            return nm7::LoadMisFile7(w.dir.file("in.nm7"), key, targets(), window, refused);
        });
    }
    void expectOtherUntouched() {
        // Both the row count and the content of kOther's line are checked, so a load that rewrote
        // the row in place would also fail.
        EXPECT_EQ(w.rowsOfEstimate(kOther), otherRows);
        ASSERT_TRUE(w.mei.Locate("fMisNo", {kOther}));
        EXPECT_EQ(w.mei.FieldByName("fMei").AsString(), "keep");
    }
    // The columns of the estimate's rows, compared with the model.
    void expectModel(const samples::SampleModel& m, const QString& key) {
        // Checks the header, then the line count and each line's columns, URL and picture, then
        // the item count and each item.
        ASSERT_TRUE(w.ken.Locate("fMisNo", {key}));
        expectRow(w.ken, m.header, "header");
        ASSERT_EQ(w.rows(w.mei, key), int(m.lines.size()));
        for (const auto& line : m.lines) {
            // Each model line is found by its own fKouNo and fGyoNo, so the table's row order does
            // not matter.
            const int k = line.fields.at("fKouNo").toInt(), g = line.fields.at("fGyoNo").toInt();
            ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, k, g}));
            const QString where = QString("line %1-%2").arg(k).arg(g);
            expectRow(w.mei, line.fields, where);
            EXPECT_EQ(w.mei.FieldByName("fURL").AsString(), line.url) << where.toStdString();
            const db::Field& image = w.mei.FieldByName("fImage");
            // A line the model gives no picture must have a null fImage, not an empty one.
            if (line.picture) EXPECT_EQ(image.Value().toByteArray(), *line.picture) << where.toStdString();
            else EXPECT_TRUE(image.IsNull()) << where.toStdString();
        }
        ASSERT_EQ(w.rows(w.kbn, key), int(m.items.size()));
        for (const auto& item : m.items) {
            ASSERT_TRUE(w.kbn.Locate("fMisNo;fKouNo", {key, item.at("fKouNo")}));
            expectRow(w.kbn, item, "item");
        }
    }

    test::MessageRecorder messages;
    T w;
    int otherRows = 0;
};

TEST_F(Nm7Read, SmallSampleReadsBackAsTheModel) {
    const samples::SampleModel m = samples::smallModel();
    nm8::WindowState window;
    EXPECT_EQ(load(samples::nm7Bytes(m), kKey, &window), 703);
    expectModel(m, kKey);
    ASSERT_TRUE(w.ken.Locate("fMisNo", {kKey}));
    // fPass records the path of the file that was read, and fZPatNo is left empty.
    EXPECT_EQ(w.ken.FieldByName("fPass").AsString(), w.dir.file("in.nm7"));
    EXPECT_EQ(w.ken.FieldByName("fZPatNo").AsString(), "");
    // These window values come only through the WindowState passed to load.
    EXPECT_EQ(window.treeHidden, m.treeHidden);
    EXPECT_EQ(window.detailPattern, m.detailPattern);
    EXPECT_EQ(window.memoTab1, m.memoTab1);
    EXPECT_EQ(window.memoTab2, m.memoTab2);
    // The memo's character split between two pieces is whole again.
    for (int page = 0; page < 2; ++page) {
        // Memo pages 0 and 1 are both compared with the model's texts.
        ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {kKey, page}));
        EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), m.memo[page]);
    }
    for (int n = 1; n <= 10; ++n) {
        // Rep rows 1 to 10 are matched to repNames[n - 1].
        ASSERT_TRUE(w.rep.Locate("fMisNo;fGyoNo", {kKey, n})) << n;
        EXPECT_EQ(w.rep.FieldByName("fName").AsString(), m.repNames[n - 1]);
    }
    // 12 columns of print kind 1, 6 of kind 2; fKin is never read-only.
    EXPECT_EQ(w.rows(w.grd, kKey), 18);
    for (size_t i = 0; i < m.grid.size(); ++i) {
        const auto& c = m.grid[i];
        // Maps a grid index to its fNo. Columns 0 to 11 are print kind 1, numbered i + 1, so 11
        // gives 12. The rest are kind 2, numbered i - 11, so 12 gives 1 and 17 gives 6. This
        // relies on the model listing kind 1 first.
        const int no = c.pHyo == 1 ? int(i) + 1 : int(i) - 11;
        ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {kKey, c.pHyo, no}));
        EXPECT_EQ(w.grd.FieldByName("fFldName").AsString(), c.fieldName);
        EXPECT_EQ(w.grd.FieldByName("fWidth").AsInteger(), c.width);
        EXPECT_EQ(w.grd.FieldByName("fRead").AsBoolean(), c.readOnly);
        EXPECT_EQ(w.grd.FieldByName("fTAlign").AsInteger(), c.titleAlignment);
    }
    expectOtherUntouched();
}

TEST_F(Nm7Read, EmptyEstimateAndEmptyFile) {
    const samples::SampleModel m = samples::emptyModel();
    // The empty model still has a header row, so the load succeeds with no lines, items, grid
    // columns or memo pages.
    EXPECT_EQ(load(samples::nm7Bytes(m)), 703);
    expectModel(m, kKey);
    EXPECT_EQ(w.rows(w.grd, kKey), 0);
    EXPECT_EQ(w.rows(w.mem, kKey), 0);

    // A zero-byte file under a fresh key returns 0, leaves no row and shows no message.
    EXPECT_EQ(load({}, "FrmMis_3"), 0);
    EXPECT_EQ(w.rowsOfEstimate("FrmMis_3"), 0);
    EXPECT_TRUE(messages.shown.empty());
}

// Stored values the reader turns into other column values.
TEST_F(Nm7Read, ReadingRules) {
    // Each case patches fresh sample bytes, then names the table, the column of the row to read
    // and the value expected there.
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> patch;
        const char* table;
        const char* column;
        QVariant expected;
    };
    const std::vector<Case> cases = {
        {"fTeiCD 0 stays empty", [](QByteArray& f) { poke<qint16>(f, 0, 33, 0); }, "ken", "fTeiCD", QString()},
        {"fHKu 0 reads \"0\"", [](QByteArray& f) { poke<quint8>(f, 0, 163, 0); }, "ken", "fHKu", "0"},
        {"fJyuKu 0 reads 1", [](QByteArray& f) { poke<quint8>(f, 1, 15, 0); }, "ken", "fJyuKu", "1"},
        {"fPPatNo 49 reads \"1\"", [](QByteArray& f) { poke<quint8>(f, 2, 455, 49); }, "ken", "fPPatNo", "1"},
        {"tax line costs read 0",
         [](QByteArray& f) {
             // Byte 9 of the first line record is set to 4, and nonzero costs are stored at 241
             // and 337. fEGen2 must still read 0.
             const int r = recordOf(f, 3);
             poke<quint8>(f, r, 9, 4);
             pokeF64(f, r, 241, 123.0);
             pokeF64(f, r, 337, -5.0);
         },
         "mei", "fEGen2", 0.0},
        {"tax line fGen", [](QByteArray& f) { poke<quint8>(f, recordOf(f, 3), 9, 4); }, "mei", "fGen", 0.0},
        {"line date 0 is null", [](QByteArray& f) { pokeF64(f, recordOf(f, 3), 424, 0.0); }, "mei", "fDate",
         QVariant()},
        {"NaN amount reads 0",
         [](QByteArray& f) { pokeF64(f, recordOf(f, 3), 416, std::numeric_limits<double>::quiet_NaN()); },
         "mei", "fSouKin", 0.0},
        {"a long text for another column is passed over",
         [](QByteArray& f) {
             // Writes "fMei" and its terminating zero at offset 9 of the first record of kind 7,
             // which names a column other than fURL, so fURL stays empty.
             const int r = recordOf(f, 7);
             std::memcpy(f.data() + r * kNm7RecordSize + 9, "fMei\0", 5);
         },
         "mei", "fURL", QString()},
    };
    // Each case loads under its own key, FrmMis_10, FrmMis_11 and so on, so Locate never finds a
    // row left by an earlier case.
    int n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes are generated again for each case, so patches never pile up.
        QByteArray bytes = samples::nm7Bytes(samples::smallModel());
        c.patch(bytes);
        const QString key = QString("FrmMis_%1").arg(n++);
        ASSERT_EQ(load(bytes, key), 703);
        db::Table& t = QLatin1String(c.table) == "ken" ? w.ken : w.mei;
        if (&t == &w.ken) ASSERT_TRUE(w.ken.Locate("fMisNo", {key}));
        else ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, 0, 1}));
        expectSame(t.FieldByName(c.column), c.expected, c.what);
    }
}

TEST_F(Nm7Read, GridColumnsReplaceAndTrimTheEstimatesLists) {
    // Five kind 1 and three kind 2 grid rows exist before the load, the kind 1 rows with colour
    // 77, so replacing, trimming and keeping colour can all be seen.
    for (int no = 1; no <= 5; ++no) T::add(w.grd, kKey, {{"fPHyo", 1}, {"fNo", no}, {"fFldName", "fMei"}, {"fCColor", 77}});
    for (int no = 1; no <= 3; ++no) T::add(w.grd, kKey, {{"fPHyo", 2}, {"fNo", no}, {"fFldName", "fMei"}});
    samples::SampleModel m = samples::emptyModel();
    m.grid = {{1, "fHinban", 30, true, 1}, {1, "fKin", 40, true, 2}, {2, "fTani", 50, false, 0}};
    const QByteArray bytes = samples::nm7Bytes(m);

    // A key of another caller leaves M7Grid alone.
    ASSERT_EQ(load(bytes, "zzz"), 703);
    // Loading under zzz writes no grid rows for it and leaves kKey's 8 rows.
    EXPECT_EQ(w.rows(w.grd, "zzz"), 0);
    EXPECT_EQ(w.rows(w.grd, kKey), 8);

    ASSERT_EQ(load(bytes, kKey), 703);
    // The 8 existing rows become the file's 3: matching rows are overwritten and the extra ones
    // removed.
    EXPECT_EQ(w.rows(w.grd, kKey), 3);
    ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {kKey, 1, 2}));
    EXPECT_EQ(w.grd.FieldByName("fFldName").AsString(), "fKin");
    // The model marks fKin read-only, yet the row reads false.
    EXPECT_FALSE(w.grd.FieldByName("fRead").AsBoolean());
    EXPECT_EQ(w.grd.FieldByName("fCColor").AsInteger(), 77);  // colours are not in the file
    ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {kKey, 2, 1}));
    EXPECT_EQ(w.grd.FieldByName("fFldName").AsString(), "fTani");
}

TEST_F(Nm7Read, SavedAsNm8EveryColumnKeepsItsValue) {
    const samples::SampleModel m = samples::smallModel();
    // Loaded from .nm7, saved as .nm8 and read again under FrmMis_5, every column must still match
    // the model.
    ASSERT_EQ(load(samples::nm7Bytes(m)), 703);
    const QString file = w.save(kKey, "out.nm8");
    ASSERT_EQ(nm8::LoadMisFile8(file, "FrmMis_5", w.loadTargets()), 801);
    expectModel(m, "FrmMis_5");
}

TEST_F(Nm7Read, DamagedFilesLeaveNoRow) {
    const QByteArray small = samples::nm7Bytes(samples::smallModel());
    // Index of the first line record (kind 3) and of the first items record (kind 4) in the
    // undamaged sample.
    const int firstLine = recordOf(small, 3);
    const int firstItems = recordOf(small, 4);
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
    };
    // Each case copies `small` before applying its patch, and p is captured by value so the
    // returned lambda outlives this call.
    auto patched = [&](std::function<void(QByteArray&)> p) {
        return [=] {
            QByteArray b = small;
            p(b);
            return b;
        };
    };
    // One record of kind 8 with "jpg" at offset 1 and a little-endian size at offset 5, the shape
    // of a picture chunk's head.
    auto jpg = [](qint32 size) {
        QByteArray r(kNm7RecordSize, '\0');
        r[0] = 8;
        std::memcpy(r.data() + 1, "jpg", 3);
        qToLittleEndian(size, r.data() + 5);
        return r;
    };
    const std::vector<Case> cases = {
        {"a line before record 0", [&] { return record(small, firstLine) + small; }},
        {"record 0 twice", [&] { return small + record(small, 0); }},
        {"record 1 twice", [&] { return small.left(2 * kNm7RecordSize) + record(small, 1) + small.mid(2 * kNm7RecordSize); }},
        {"record 2 twice", [&] { return small + record(small, 2); }},
        {"header cut after record 1", [&] { return small.left(2 * kNm7RecordSize); }},
        {"a line key twice", [&] { return small + record(small, firstLine); }},
        {"a line of item 1000", patched([&](QByteArray& b) { poke<qint16>(b, firstLine, 1, 1000); })},
        {"an item of number -1", patched([&](QByteArray& b) { poke<qint16>(b, firstItems, 1, -1); })},
        {"an item number twice", patched([&](QByteArray& b) { poke<qint16>(b, firstItems, 1 + 2, 2); })},
        {"items in a loop",
         patched([&](QByteArray& b) {
             poke<qint16>(b, firstItems, 10 + 2, 2);  // item 1 under item 2
             poke<qint16>(b, firstItems, 10 + 4, 1);  // item 2 under item 1
         })},
        {"a picture after no line", [&] { return small + jpg(10); }},
        {"a picture of 0x7FFFFFFF bytes", [&] { return small.left(firstLine * kNm7RecordSize + kNm7RecordSize) + jpg(0x7FFFFFFF); }},
        {"a picture of negative size", [&] { return small.left(firstLine * kNm7RecordSize + kNm7RecordSize) + jpg(-5); }},
        {"a picture longer than the file", [&] { return small.left(firstLine * kNm7RecordSize + kNm7RecordSize) + jpg(2000); }},
        {"an unknown grid field",
         patched([&](QByteArray& b) { std::memcpy(b.data() + recordOf(b, 5) * kNm7RecordSize + 18, "fNoSuch", 7); })},
        {"version 1", patched([&](QByteArray& b) { poke<quint16>(b, 2, 453, 1); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The inner catch checks the message, fixed text followed by the file's path, then
        // rethrows so EXPECT_THROW can check the type.
        EXPECT_THROW(
            {
                try {
                    load(c.bytes());
                } catch (const Error& e) {
                    EXPECT_EQ(e.message(), "\n見積ファイルが壊れているため読み込めません。\n" + w.dir.file("in.nm7"));
                    throw;
                }
            },
            nm8::Nm8DamagedError);
        // After each refused file there is no row of kKey and kOther is unchanged.
        EXPECT_EQ(w.rowsOfEstimate(kKey), 0);
        expectOtherUntouched();
    }
    // A damaged file throws rather than showing a message, so no message is recorded in any case.
    EXPECT_TRUE(messages.shown.empty());
}

// Read and written again, a file is the generator's bytes; the layout of
// pattern 1 found by its name in the layout folder (.rp6 before .rp5).
TEST_F(Nm7Read, WrittenAgainGivesTheGeneratorsBytes) {
    const samples::SampleModel m = samples::smallModel();
    const QByteArray bytes = samples::nm7Bytes(m);
    nm8::WindowState window;
    ASSERT_EQ(load(bytes, kKey, &window), 703);
    QDir().mkpath(w.dir.file("layouts"));
    w.dir.write("layouts/見積書ソ.rp6", m.layouts[0].bytes);
    w.dir.write("layouts/見積書ソ.rp5", "older");
    w.onHeader(kKey);
    const QString out = w.dir.file("out.nm7");
    // Saved with the window state from the load and with the layout folder.
    nm7::SaveMisFile7(out, w.ken, w.mei, w.kbn, {w.grd, w.mem, w.rep, window, w.dir.file("layouts")});
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    // Equal sizes are asserted first, so the record-by-record comparison below lines up.
    ASSERT_EQ(written.size(), bytes.size());
    // The first byte that differs, per record.
    for (int i = 0; i * kNm7RecordSize < bytes.size(); ++i) {
        const QByteArray a = record(written, i), b = record(bytes, i);
        // `at` counts the equal leading bytes. On a mismatch the message shows 8 bytes in hex from
        // the first difference, written against expected.
        int at = 0;
        while (at < a.size() && a[at] == b[at]) ++at;
        EXPECT_EQ(at, a.size()) << "record " << i << " kind " << int(b[0]) << ": "
                                << a.mid(at, 8).toHex().toStdString() << " for " << b.mid(at, 8).toHex().toStdString();
    }
}

// What the writer leaves out or cuts: a number over 12 bytes, a line without
// an item code with its picture and long text.
TEST_F(Nm7Read, WriterCuts) {
    samples::SampleModel m = samples::smallModel();
    ASSERT_EQ(load(samples::nm7Bytes(m)), 703);
    w.onHeader(kKey);
    w.ken.Edit();
    // A 25-character number, of which only the first 12 bytes appear at offset 1 of record 0.
    w.ken.FieldByName("fMisNo2").SetAsString("ABCDEFGHIJKLMNOPQRSTUVWXY");
    w.ken.Post();
    ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {kKey, 0, 1}));
    w.mei.Edit();
    w.mei.FieldByName("fHinCD").SetAsString("");
    w.mei.Post();
    w.onHeader(kKey);
    const QString out = w.dir.file("cut.nm7");
    nm7::SaveMisFile7(out, w.ken, w.mei, w.kbn, {w.grd, w.mem, w.rep, {}, {}});
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_EQ(written.mid(1, 12), QByteArray("ABCDEFGHIJKL"));
    ASSERT_EQ(load(written, "FrmMis_8"), 703);
    // Read back, the file has one line fewer than the model.
    EXPECT_EQ(w.rows(w.mei, "FrmMis_8"), int(m.lines.size()) - 1);
    // Dropping the first model line makes the model's indexes match the lines that were written.
    m.lines.erase(m.lines.begin());
    ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {"FrmMis_8", 1, 2}));
    EXPECT_EQ(w.mei.FieldByName("fURL").AsString(), m.lines[2].url);  // paired with line 2-2 now
}

// Memo pieces of 344 bytes, and a picture of 0 bytes, which gives no chunk.
TEST_F(Nm7Read, WriterPiecesOfMemoAndPicture) {
    struct Case {
        // 344 bytes of memo fit one record, 345 need two, and an empty memo writes none.
        int memoBytes;
        int memoRecords;
    };
    // Keys FrmMis_20, FrmMis_21 and FrmMis_22, so no case sees another's rows.
    int n = 20;
    for (const Case c : {Case{344, 1}, Case{345, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.memoBytes);
        const QString key = QString("FrmMis_%1").arg(n++);
        ASSERT_EQ(load(samples::nm7Bytes(samples::smallModel()), key), 703);
        ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {key, 1}));
        w.mem.Edit();
        w.mem.FieldByName("fMemo").SetAsString(QString(c.memoBytes, 'x'));
        w.mem.Post();
        ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, 0, 2}));  // the picture of 452 bytes
        w.mei.Edit();
        w.mei.FieldByName("fImage").SetValue(QByteArray(""));
        w.mei.Post();
        w.onHeader(key);
        const QString out = w.dir.file("pieces.nm7");
        nm7::SaveMisFile7(out, w.ken, w.mei, w.kbn, {w.grd, w.mem, w.rep, {}, {}});
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        int page1 = 0, chunks = 0;
        for (int i = 0; i * kNm7RecordSize < written.size(); ++i) {
            const QByteArray r = record(written, i);
            // Counts memo records of page 1 (kind 6, byte 1 equal to 1) and picture chunks (kind 8
            // with "jpg").
            page1 += r[0] == 6 && r[1] == 1;
            chunks += r[0] == 8 && r.mid(1, 3) == "jpg";
        }
        EXPECT_EQ(page1, c.memoRecords);
        EXPECT_EQ(chunks, 1);  // the picture of 451 bytes alone
        const QString again = key + "a";
        // The written file is loaded again under key + "a" to check what came through.
        ASSERT_EQ(load(written, again), 703);
        ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {again, 0, 2}));
        // The zero-byte picture reads back as null.
        EXPECT_TRUE(w.mei.FieldByName("fImage").IsNull());
        if (c.memoBytes > 0) {
            ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {again, 1}));
            EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), QString(c.memoBytes, 'x'));
        } else {
            // An empty memo leaves no page 1 row at all.
            EXPECT_FALSE(w.mem.Locate("fMisNo;fPage", {again, 1}));
        }
    }
}

TEST_F(Nm7Read, LargeSampleReadsBack) {
    NM_SKIP_LARGE_INPUT();
    const samples::SampleModel m = samples::largeModel();
    ASSERT_EQ(load(samples::nm7Bytes(m)), 703);
    EXPECT_EQ(w.rows(w.mei, kKey), 20000);
    EXPECT_EQ(w.rows(w.kbn, kKey), 300);
    int pictures = 0;
    for (const auto& line : m.lines) pictures += line.picture ? 1 : 0;
    EXPECT_EQ(pictures, 200);
    for (size_t i : {size_t(0), size_t(998), size_t(999), m.lines.size() - 1}) {
        const auto& line = m.lines[i];
        ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {kKey, line.fields.at("fKouNo"), line.fields.at("fGyoNo")}));
        expectRow(w.mei, line.fields, QString("line %1").arg(i));
    }
    int checked = 0;
    for (const auto& line : m.lines) {
        // `checked` grows only on lines with pictures, so only the first 20 pictures are compared.
        if (!line.picture || ++checked > 20) continue;
        ASSERT_TRUE(w.mei.Locate("fMisNo;fKouNo;fGyoNo", {kKey, line.fields.at("fKouNo"), line.fields.at("fGyoNo")}));
        EXPECT_EQ(w.mei.FieldByName("fImage").Value().toByteArray(), *line.picture);
    }
}

TEST_F(Nm7Read, NotWholeRecordsIsRefusedWithTheVersionsMessage) {
    // One record plus one byte is not a whole number of records. It is refused with kLoadNotNm7,
    // one warning with a Yes button and one beep, and no row is written.
    EXPECT_EQ(load(samples::nm7Bytes(samples::smallModel()).left(kNm7RecordSize + 1)), nm7::kLoadNotNm7);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "ネモリアV7のファイルではありません");
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Yes);
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(w.rowsOfEstimate(kKey), 0);
}

}  // namespace nm7read
