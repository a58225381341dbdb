// LoadMisFile8 on files built from the format's tables: the result codes,
// the reading rules of the header, lines, grid columns and report names, and
// damaged or hostile files, none of which may leave rows behind or touch
// another estimate.
#include "estimatefile/golden_bytes.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/reader_refusal.h"
#include "estimatefile/records/column_binding.h"
#include "estimatefile/work_tables_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace nm;
using nm::test::GoldenRecord;
using T = nm::test::WorkTables;

namespace {

const QString kReadKey = "FrmMis_2";
const QString kReadOther = "FrmMis_1";

QByteArray rec(const GoldenRecord& r) { return r.bytes(); }
QByteArray header() {
    return rec(GoldenRecord(0).text(1, "E-9")) + rec(GoldenRecord(1).u8(16, 2)) +
           rec(GoldenRecord(2).u16(466, 801));
}
GoldenRecord line(int kou, int gyo) { return GoldenRecord(3).i16(1, kou).i16(3, gyo).i32(5, 1001); }
GoldenRecord jpg(qint32 size, const QByteArray& data) {
    return GoldenRecord(8).raw(1, "jpg").i32(6, size).raw(10, data);
}
GoldenRecord grid(std::initializer_list<std::tuple<int, const char*, int, bool>> columns) {
    GoldenRecord r(5);
    int i = 0;
    for (const auto& [kind, name, width, readOnly] : columns) {
        r.u8(1 + i, kind).text(18 + 9 * i, name).i16(171 + 2 * i, width).u8(205 + i, readOnly ? 1 : 0);
        ++i;
    }
    return r;
}
GoldenRecord ren(const QString& text) { return GoldenRecord(8).raw(1, "ren").text(10, text); }
GoldenRecord url(int kouA, int gyoA, const char* column, const QString& text) {
    return GoldenRecord(7).i16(1, kouA).i16(5, gyoA).text(9, column).text(35, text);
}

class Nm8Read : public ::testing::Test {
protected:
    void SetUp() override {
        // Another open estimate whose rows must stay as they are.
        T::add(w.ken, kReadOther, {{"fMisNo2", "other"}});
        T::add(w.mei, kReadOther, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1001"}, {"fMei", "keep"}});
        T::add(w.kbn, kReadOther, {{"fKouNo", 0}});
        T::add(w.grd, kReadOther, {{"fPHyo", 1}, {"fNo", 1}, {"fFldName", "fMei"}});
        T::add(w.mlog, kReadOther, {{"fSaveDate", QDateTime(QDate(2020, 1, 1), QTime(1, 1))}});
        otherRows = w.rowsOfEstimate(kReadOther);
        // The other estimate's header is current, as when the reader starts.
        w.onHeader(kReadOther);
    }
    int load(const QByteArray& bytes, const QString& key = kReadKey, nm8::WindowState* window = nullptr) {
        w.dir.write("in.nm8", bytes);
        return test::readShowingRefusal(messages, [&](FileRefusal* refused) {
            return nm8::LoadMisFile8(w.dir.file("in.nm8"), key, w.loadTargets(), window, refused);
        });
    }
    void expectOtherUntouched() {
        EXPECT_EQ(w.rowsOfEstimate(kReadOther), otherRows);
        ASSERT_TRUE(w.mei.Locate("fMisNo", {kReadOther}));
        EXPECT_EQ(w.mei.FieldByName("fMei").AsString(), "keep");
    }
    QVariant lineColumn(int kou, int gyo, const char* name) {
        if (!w.mei.Locate("fMisNo;fKouNo;fGyoNo", {kReadKey, kou, gyo})) return "no line";
        return w.mei.FieldByName(name).Value();
    }

    test::MessageRecorder messages;
    T w;
    int otherRows = 0;
};


TEST_F(Nm8Read, ResultCodes) {
    EXPECT_EQ(load(QByteArray()), 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(w.rowsOfEstimate(kReadKey), 0);

    EXPECT_EQ(load(QByteArray(860, '\0')), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "ネモリアV8のファイルではありません");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(w.rowsOfEstimate(kReadKey), 0);

    EXPECT_EQ(load(rec(GoldenRecord(0))), 0);  // a header without record 2
    EXPECT_EQ(w.rows(w.ken, kReadKey), 1);
    w.ken.Delete();
    EXPECT_EQ(load(header()), 801);
    EXPECT_EQ(w.ken.FieldByName("fMisNo").AsString(), kReadKey);  // the new row is current
    expectOtherUntouched();

    EXPECT_THROW(nm8::LoadMisFile8(w.dir.file("absent.nm8"), "FrmMis_3", w.loadTargets()), Error);
}

TEST_F(Nm8Read, HeaderDefaults) {
    const QByteArray file = rec(GoldenRecord(0).u8(181, 0).u8(595, 2).u8(592, 1).u16(593, 3)) +
                            rec(GoldenRecord(1).u8(16, 0).u8(17, 0).u8(20, 0)) +
                            rec(GoldenRecord(2).u16(466, 801).u8(9, 0));
    nm8::WindowState window;
    EXPECT_EQ(load(file, kReadKey, &window), 801);
    EXPECT_EQ(w.ken.FieldByName("fJyuKu").AsString(), "1");  // 0 is read as 1
    EXPECT_TRUE(w.ken.FieldByName("fZSyori").IsNull());      // 0 leaves it
    EXPECT_EQ(w.ken.FieldByName("fZHasu").AsString(), "0");
    EXPECT_EQ(w.ken.FieldByName("fHKu").AsString(), "0");    // set from its byte always
    EXPECT_EQ(w.ken.FieldByName("fKeiKu").AsString(), "0");
    EXPECT_TRUE(w.ken.FieldByName("fTeiCD").IsNull());
    EXPECT_TRUE(w.ken.FieldByName("fKeiCD").IsNull());
    EXPECT_EQ(w.ken.FieldByName("fYusen").AsString(), "2");
    EXPECT_EQ(w.ken.FieldByName("fRekiKu").AsString(), "");
    EXPECT_TRUE(window.treeHidden);
    EXPECT_EQ(window.detailPattern, 3);
}

TEST_F(Nm8Read, LinesTaxLinesAndLongTexts) {
    const QByteArray file =
        header() +
        rec(line(1, 1).f64(158, 1.5).f64(187, 100).f64(235, 150).f64(243, 9).text(77, "a")) +
        rec(line(1, 2).u8(9, 4).f64(243, 1).f64(251, 2).f64(259, 3).f64(267, 4).f64(275, 5)
                .f64(283, 6).f64(291, 7).f64(299, 8).f64(307, 9).f64(315, 10).f64(323, 11)
                .f64(331, 12).f64(339, 13).f64(819, 14).f64(235, 99)) +
        rec(url(1, 1, "fURL", "u-one")) +
        rec(url(5, 5, "fURL", "no such line")) +
        rec(url(1, 2, "fMei", "not a long text"));
    EXPECT_EQ(load(file), 801);
    EXPECT_EQ(lineColumn(1, 1, "fMSu"), "1.5");
    EXPECT_EQ(lineColumn(1, 1, "fGSu"), "0");
    EXPECT_EQ(lineColumn(1, 1, "fMTan"), "100");
    EXPECT_EQ(lineColumn(1, 1, "fGen"), 9.0);
    EXPECT_EQ(lineColumn(1, 1, "fHinCD"), "1001");
    EXPECT_EQ(lineColumn(1, 1, "fSHin"), 1001);
    EXPECT_EQ(lineColumn(1, 1, "fURL"), "u-one");
    EXPECT_TRUE(lineColumn(1, 1, "fDate").isNull());
    // A tax line: the thirteen columns fGen .. fEGen2 are 0, the rest as stored.
    for (const char* c : {"fGen", "fZai", "fZGen", "fRoumu", "fRGen", "fKeihi", "fKGen", "fEKei",
                          "fEGen", "fEKei1", "fEGen1", "fEKei2", "fEGen2"})
        EXPECT_EQ(lineColumn(1, 2, c), 0.0) << c;
    EXPECT_EQ(lineColumn(1, 2, "fEKei3"), 14.0);
    EXPECT_EQ(lineColumn(1, 2, "fKin"), "99");
    EXPECT_EQ(lineColumn(1, 2, "fMei").toString(), "");  // record 7 of another column passed over
    EXPECT_EQ(w.rows(w.mei, kReadKey), 2);
}

TEST_F(Nm8Read, GridRecordsReplaceEachPrintKindsColumnList) {
    // Rows from before: kind 1 with 25 columns, kind 2 with 8, kind 3 with 2.
    for (int n = 1; n <= 25; ++n) T::add(w.grd, kReadKey, {{"fPHyo", 1}, {"fNo", n}, {"fFldName", "old"}, {"fCColor", n}});
    for (int n = 1; n <= 8; ++n) T::add(w.grd, kReadKey, {{"fPHyo", 2}, {"fNo", n}, {"fFldName", "old"}});
    for (int n = 1; n <= 2; ++n) T::add(w.grd, kReadKey, {{"fPHyo", 3}, {"fNo", n}, {"fFldName", "old"}});
    // Kind 1 with 20 columns (17 + 3), then kind 2 with 5 in the same record.
    GoldenRecord first(5), second(5);
    for (int i = 0; i < 17; ++i)
        first.u8(1 + i, 1).text(18 + 9 * i, i == 4 ? "fKin" : "fMei").i16(171 + 2 * i, 10 + i).u8(205 + i, 1);
    for (int i = 0; i < 8; ++i)
        second.u8(1 + i, i < 3 ? 1 : 2).text(18 + 9 * i, "fTani").i16(171 + 2 * i, 50 + i).u8(205 + i, i % 2);
    EXPECT_EQ(load(header() + rec(first) + rec(second)), 801);

    const auto rowsOfKind = [&](int kind) {
        db::Table c(w.db, "M7Grid.DB");
        c.Open();
        c.SetRange({kReadKey, kind}, {kReadKey, kind});
        QList<int> numbers;
        for (; !c.Eof(); c.Next()) numbers << c.FieldByName("fNo").AsInteger();
        return numbers;
    };
    QList<int> oneToTwenty, oneToFive;
    for (int n = 1; n <= 20; ++n) oneToTwenty << n;
    for (int n = 1; n <= 5; ++n) oneToFive << n;
    EXPECT_EQ(rowsOfKind(1), oneToTwenty);
    EXPECT_EQ(rowsOfKind(2), oneToFive);
    EXPECT_EQ(rowsOfKind(3), QList<int>({1, 2}));  // a kind the file does not name stays
    ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {kReadKey, 1, 5}));
    EXPECT_EQ(w.grd.FieldByName("fFldName").AsString(), "fKin");
    EXPECT_FALSE(w.grd.FieldByName("fRead").AsBoolean());  // fKin is never read-only
    EXPECT_EQ(w.grd.FieldByName("fCColor").AsInteger(), 5);  // not carried: kept
    ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {kReadKey, 1, 18}));
    EXPECT_EQ(w.grd.FieldByName("fWidth").AsInteger(), 50);
    EXPECT_FALSE(w.grd.FieldByName("fRead").AsBoolean());
    ASSERT_TRUE(w.grd.Locate("fMisNo;fPHyo;fNo", {kReadKey, 1, 19}));
    EXPECT_TRUE(w.grd.FieldByName("fRead").AsBoolean());

    // Only the editor's windows load grid columns.
    EXPECT_EQ(load(header() + rec(grid({{4, "fMei", 1, false}})), "List1"), 801);
    EXPECT_EQ(w.rows(w.grd, "List1"), 0);
    expectOtherUntouched();
}

TEST_F(Nm8Read, MemoPiecesAreJoinedBeforeDecoding) {
    const QByteArray memo = cp932::encode(QString::fromUtf8("x") + QString(400, QChar(0x3042)));
    EXPECT_EQ(load(header() + rec(GoldenRecord(6).u8(1, 1).raw(2, memo.left(800))) +
                   rec(GoldenRecord(6).u8(1, 1).raw(2, memo.mid(800)))),
              801);
    ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {kReadKey, 1}));
    EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), QString::fromUtf8("x") + QString(400, QChar(0x3042)));
}

TEST_F(Nm8Read, ReportNameLines) {
    EXPECT_EQ(load(header() + rec(ren("001first\r\n003third\r\n011eleven\r\n005../up\r\n006a/b\r\n"
                                        "007\r\n")) +
                   rec(ren("003third again\r\n010ten"))),
              801);
    const auto name = [&](int slot) -> QVariant {
        if (!w.rep.Locate("fMisNo;fGyoNo", {kReadKey, slot})) return "none";
        return w.rep.FieldByName("fName").AsString();
    };
    EXPECT_EQ(name(1), "first");
    EXPECT_EQ(name(3), "third again");
    EXPECT_EQ(name(10), "ten");
    EXPECT_EQ(name(11), "none");
    EXPECT_EQ(name(5), "none");  // a name that leaves the layout folder
    EXPECT_EQ(name(6), "none");
    EXPECT_EQ(name(7), "none");  // a slot without a name has no row, as the writer writes none
}

// Values that a file written again could not give back are settled at the
// read: pieces of memo pages other than the window's two are passed over,
// and a line date that is the zero point to the millisecond is no date.
TEST_F(Nm8Read, ReadsOnlyWhatTheWriterKeeps) {
    const auto piece = [](int page, const char* text) { return rec(GoldenRecord(6).u8(1, page).raw(2, text)); };
    EXPECT_EQ(load(header() + piece(0, "first") + piece(2, "third") + piece(255, "last") + piece(1, "second")), 801);
    EXPECT_EQ(w.rows(w.mem, kReadKey), 2);
    ASSERT_TRUE(w.mem.Locate("fMisNo;fPage", {kReadKey, 1}));
    EXPECT_EQ(w.mem.FieldByName("fMemo").AsString(), "second");

    struct Case { double stored; QVariant read; };
    const Case cases[] = {
        {1e-300, QVariant()},
        {-1e-12, QVariant()},
        {0.4 / 86400000.0, QVariant()},  // 0.4 ms
        {0.6 / 86400000.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 1))},
        {0.5, QDateTime(QDate(1899, 12, 30), QTime(12, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
    };
    for (const Case& c : cases) {
        const QString key = kReadKey + "_" + QString::number(&c - cases);
        EXPECT_EQ(load(header() + rec(line(1, 1).f64(429, c.stored)), key), 801) << c.stored;
        EXPECT_EQ(w.mei.Locate("fMisNo", {key}) ? w.mei.FieldByName("fDate").Value() : "no line", c.read)
            << c.stored;
    }
}

// Files that cannot be an estimate: refused whole, nothing left behind.
TEST_F(Nm8Read, DamagedFilesAreRefusedAndLeaveNoRows) {
    const QByteArray h = header();
    const QByteArray l11 = rec(line(1, 1));
    const double nan = std::nan("");
    struct Case { const char* what; QByteArray file; };
    const Case cases[] = {
        {"line before record 0", l11 + h},
        {"record 1 before record 0", rec(GoldenRecord(1)) + h},
        {"history before record 0", rec(GoldenRecord(9).date(1, QDate(2024, 1, 1))) + h},
        {"second record 0", h + l11 + rec(GoldenRecord(0))},
        {"record 1 after record 2", h + rec(GoldenRecord(1))},
        {"picture size negative", h + l11 + rec(jpg(-1, "x"))},
        {"picture beyond the file", h + l11 + rec(jpg(452 + 451, "x")) + rec(jpg(903, "y"))},
        {"picture piece of another kind", h + l11 + rec(jpg(500, "x")) + l11},
        {"picture without its line", h + rec(jpg(10, "x"))},
        {"picture after another record", h + l11 + rec(GoldenRecord(4)) + rec(jpg(10, "x"))},
        {"line of item 1000", h + rec(line(1000, 1))},
        {"line of item -1", h + rec(line(-1, 1))},
        {"item 1000", h + rec(GoldenRecord(4).i16(1, 1000))},
        {"item with parent 1200", h + rec(GoldenRecord(4).i16(1, 1).i16(10, 1200))},
        {"line twice", h + l11 + l11},
        {"item twice", h + rec(GoldenRecord(4).i16(1, 2).i16(3, 2))},
        {"history date NaN", h + rec(GoldenRecord(9).f64(1, nan))},
        {"history date twice", h + rec(GoldenRecord(9).date(1, QDate(2024, 1, 1))) +
                                   rec(GoldenRecord(9).date(1, QDate(2024, 1, 1)))},
        {"report slot that is no number", h + rec(ren("abcname\r\n"))},
        {"version code of the refusal", rec(GoldenRecord(0)) + rec(GoldenRecord(2).u16(466, 1))},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(load(c.file), Error) << c.what;
        EXPECT_EQ(w.rowsOfEstimate(kReadKey), 0) << c.what;
        expectOtherUntouched();
    }
}

// The lines go straight from their records into the table's rows; each row
// must be the one that decoding the record into layout values and writing
// them through the fields gives (plain numbers, ASCII texts cut to their
// slot, CP932 texts, numbers kept as text, zeros read as nothing, tax lines).
TEST_F(Nm8Read, LineRowsAreThoseTheFieldsStore) {
    const auto at = [](const char* name) { return nm8::lineLayout().fields[static_cast<size_t>(nm8::lineLayout().indexOf(name))].offset; };
    const QByteArray ascii64 = QByteArray("a\\b~c ").repeated(11).left(64);
    const std::vector<GoldenRecord> records = {
        // Every ASCII text slot full (backslash and tilde included).
        line(1, 1).raw(at("fHinban"), ascii64 + "z").raw(at("fTani"), "m\\~x").raw(at("fBikou"), QByteArray(31, '~'))
            .raw(at("fTanStr"), QByteArray(13, '9')).raw(at("fExpCD2"), QByteArray(19, 'e')).text(at("fMei"), "VVF"),
        // CP932 texts, one ending in half a character; numbers of every width.
        line(1, 2).text(at("fMei"), QString::fromUtf8("ＶＶＦケーブル　２．０ｍｍ")).raw(at("fBikou"), QByteArray(29, 'x') + "\x82\xa0")
            .i32(at("fHinCD"), -7).u8(at("fGyoKu"), 255).i16(at("fHinsyu"), -32768).u8(at("fKake1"), 200)
            .i16(at("fHikCD"), 32767).i16(at("fHatCD"), -1).f64(at("fKake"), -0.0).f64(at("fMSu"), 12345.678)
            .f64(at("fGen"), std::nan("")).f64(at("fZai"), 1e308).f64(at("fHinSu"), -2.5).date(at("fDate"), QDate(2024, 2, 29), 3600),
        // A tax line with costs and a date of 0; a line of zeros but its key.
        line(2, 1).u8(at("fGyoKu"), 4).f64(at("fGen"), 5).f64(at("fEGen2"), 6).f64(at("fEKei3"), 7).f64(at("fKin"), 8),
        GoldenRecord(3).i16(1, 2).i16(3, 2),
    };
    QByteArray file = header();
    for (const GoldenRecord& r : records) file += rec(r);
    ASSERT_EQ(load(file), 801);

    // The same records through the fields, under another key.
    const RecordLayout& l = nm8::lineLayout();
    const ColumnBinding binding(l, w.mei);
    for (const GoldenRecord& r : records) {
        RecordValues v = decodeRecord(l, RecordBuffer::fromBytes(r.bytes()));
        if (v[static_cast<size_t>(l.indexOf("fGyoKu"))].toInt() == 4)
            for (const QString& c : nm8::taxLineCostColumns()) v[static_cast<size_t>(l.indexOf(QStringView(c)))] = 0.0;
        w.mei.Append();
        w.mei.FieldByName("fMisNo").SetAsString("FrmMis_ref");
        binding.write(v);
        w.mei.FieldByName("fSHin").SetValue(v[static_cast<size_t>(l.indexOf("fHinCD"))].toString().toInt());
        w.mei.Post();
    }
    const auto rowsOf = [&](const QString& key) {
        QStringList out;
        w.mei.SetRange({key}, {key});
        for (w.mei.First(); !w.mei.Eof(); w.mei.Next()) {
            QStringList cells;
            for (const db::Field* f : w.mei.Fields())
                if (f->FieldName() != "fMisNo")
                    cells << (f->IsNull() ? QStringLiteral("<null>") : f->Value().toString());
            out << cells.join(QLatin1Char('|'));
        }
        w.mei.CancelRange();
        return out;
    };
    const QStringList read = rowsOf(kReadKey);
    EXPECT_EQ(read.size(), 4);
    EXPECT_EQ(read, rowsOf("FrmMis_ref"));
    EXPECT_EQ(lineColumn(1, 1, "fHinban").toString().toStdString(), ascii64.toStdString());
    expectOtherUntouched();
}

// Hostile values inside well-ordered records are read safely.
TEST_F(Nm8Read, HostileValuesAreReadSafely) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const QByteArray file =
        rec(GoldenRecord(0).raw(51, QByteArray(65, 'a')).raw(116, QByteArray("\x81\x20zz", 4))) +
        rec(GoldenRecord(1).f64(191, inf).f64(215, nan)) + rec(GoldenRecord(2).u16(466, 801)) +
        rec(line(1, 1).raw(77, QByteArray(81, 'n')).f64(235, nan).f64(243, -inf).f64(429, 1e300)) +
        rec(GoldenRecord(42)) + rec(GoldenRecord(8).raw(1, "xyz")) + rec(GoldenRecord(8).raw(1, "rep"));
    EXPECT_EQ(load(file), 801);
    // A text slot without NUL is read to the column's width.
    EXPECT_EQ(w.ken.FieldByName("fTei1").AsString(), QString(64, 'a'));
    // Invalid CP932 becomes the replacement character.
    EXPECT_EQ(w.ken.FieldByName("fTei2").AsString(), QString::fromUtf8("\uFFFD zz"));
    EXPECT_EQ(w.ken.FieldByName("fSouKin").AsFloat(), 0.0);
    EXPECT_TRUE(w.ken.FieldByName("fCrDate").IsNull());
    EXPECT_EQ(lineColumn(1, 1, "fMei"), QString(80, 'n'));
    EXPECT_EQ(lineColumn(1, 1, "fKin"), "0");
    EXPECT_EQ(lineColumn(1, 1, "fGen"), 0.0);
    EXPECT_TRUE(lineColumn(1, 1, "fDate").isNull());
    expectOtherUntouched();
}

TEST_F(Nm8Read, ATableErrorHalfWayLeavesNothingOfTheFile) {
    // The key already has a line 1/2: appending the file's line 1/2 fails
    // after its header and first line were written.
    T::add(w.mei, kReadKey, {{"fKouNo", 1}, {"fGyoNo", 2}, {"fHinCD", "5"}});
    EXPECT_THROW(load(header() + rec(line(1, 1)) + rec(line(1, 2))), db::KeyViolation);
    EXPECT_EQ(w.rows(w.ken, kReadKey), 0);
    EXPECT_EQ(w.rows(w.mei, kReadKey), 1);
    EXPECT_EQ(w.mei.State(), db::DataSetState::Browse);
    expectOtherUntouched();
}

}  // namespace
