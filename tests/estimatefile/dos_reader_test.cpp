// LoadMisFileNv4 on files of the sample generator: the sample compared with
// its model field by field, the reading rules and the item totals as tables
// of cases, the way on to .nm8, and damaged or hostile files, which must
// leave no row and touch no other estimate.
#include "common/old_fields.h"
#include "estimatefile/legacy/dos_reader.h"
#include "estimatefile/nm8/nm8_content.h"
#include "estimatefile/reader_refusal.h"
#include "estimatefile/work_tables_fixture.h"
#include "samples/dos_sample.h"
#include "support/large_inputs.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace nm;
using samples::kNv4RecordSize;
using T = nm::test::WorkTables;

namespace nv4read {

// Each test loads into kKey. kOther is a second estimate filled in SetUp, and every load must
// leave its rows alone.
const QString kKey = "FrmMis_2";
const QString kOther = "FrmMis_1";

// Records after the header of the small sample, counted from 0 (record 4 of
// the file is 0 here).
int recordOfItem(const samples::Nv4Model& m, int kouNo) {
    // Returns the file record of the model's first item with that number: model record i is file
    // record i + 3, counting from 0. A missing number throws, so a wrong case fails at once.
    for (size_t i = 0; i < m.records.size(); ++i)
        if (m.records[i].item && m.records[i].fields.at("fKouNo").toInt() == kouNo) return int(i) + 3;
    throw std::logic_error("no such item");
}
// Does the same for the first line with that product code.
int recordOfLine(const samples::Nv4Model& m, int code) {
    for (size_t i = 0; i < m.records.size(); ++i)
        if (!m.records[i].item && m.records[i].fields.at("fHinCD").toInt() == code) return int(i) + 3;
    throw std::logic_error("no such line");
}
// Points at a byte given by a record and an offset within it; the caller keeps both inside the
// file.
char* at(QByteArray& file, int record, int offset) { return file.data() + record * kNv4RecordSize + offset; }
void putBytes(QByteArray& file, int record, int offset, const QByteArray& bytes) {
    std::memcpy(at(file, record, offset), bytes.constData(), size_t(bytes.size()));
}

class Nv4Read : public ::testing::Test {
public:
    // Puts one header, one line and one item under kOther and remembers its row count for
    // expectOtherUntouched.
    void SetUp() override {
        T::add(w.ken, kOther, {{"fMisNo2", "other"}});
        T::add(w.mei, kOther, {{"fKouNo", 1}, {"fGyoNo", 1}, {"fHinCD", "1"}, {"fMei", "keep"}});
        T::add(w.kbn, kOther, {{"fKouNo", 1}, {"fTKin", 5.0}});
        otherRows = w.rowsOfEstimate(kOther);
    }
    // Writes the bytes to in.nv4 and loads them into key. A refusal's message is recorded in
    // messages, which the refusal test below reads back.
    bool load(const QByteArray& bytes, const QString& key = kKey, dos::TotalsModes modes = {}) {
        w.dir.write("in.nv4", bytes);
        return test::readShowingRefusal(messages, [&](FileRefusal* refused) {
            return dos::LoadMisFileNv4(w.dir.file("in.nv4"), key, {w.ken, w.mei, w.kbn}, modes, {}, refused);
        });
    }
    // Besides the row count, the other estimate's item total must still be 5.0.
    void expectOtherUntouched() {
        EXPECT_EQ(w.rowsOfEstimate(kOther), otherRows);
        ASSERT_TRUE(w.kbn.Locate("fMisNo;fKouNo", {kOther, 1}));
        EXPECT_EQ(w.kbn.FieldByName("fTKin").AsFloat(), 5.0);
    }
    // header, line and item find the row by key and numbers and hand back one field. They throw
    // when the row is missing, so the test stops there.
    db::Field& header(const QString& key, const char* column) {
        if (!w.ken.Locate("fMisNo", {key})) throw std::logic_error("no header");
        return w.ken.FieldByName(column);
    }
    db::Field& line(const QString& key, int kouNo, int gyoNo, const char* column) {
        if (!w.mei.Locate("fMisNo;fKouNo;fGyoNo", {key, kouNo, gyoNo})) throw std::logic_error("no line");
        return w.mei.FieldByName(column);
    }
    db::Field& item(const QString& key, int kouNo, const char* column) {
        if (!w.kbn.Locate("fMisNo;fKouNo", {key, kouNo})) throw std::logic_error("no item");
        return w.kbn.FieldByName(column);
    }

    test::MessageRecorder messages;
    T w;
    int otherRows = 0;
};

// The encoder of the sample generator against the program's conversions.
TEST(Nv4Mbf, EncoderAgreesWithTheConversions) {
    // The sample generator encodes each value as an 8-byte and a 4-byte MBF, the program converts
    // them in place, and each must come back exactly. The reversed encoding must equal the plain
    // one with its bytes in reverse order.
    for (double v : {1.0, -1.0, 0.5, 12345.678, 1E15, -0.0001, 0.0}) {
        SCOPED_TRACE(v);
        QByteArray d = samples::mbf8(v);
        MbfToDouble(reinterpret_cast<unsigned char*>(d.data()));
        double back;
        std::memcpy(&back, d.constData(), 8);
        EXPECT_EQ(back, v);
        QByteArray reversed = samples::mbf8Reversed(v);
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(reversed, samples::mbf8(v));
        QByteArray s = samples::mbf4(float(v));
        MbfToSingle(reinterpret_cast<unsigned char*>(s.data()));
        float single;
        std::memcpy(&single, s.constData(), 4);
        EXPECT_EQ(single, float(v));
    }
    // Exponent byte 0 of a double, exponent byte 1 of a single: zero.
    unsigned char d[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00};
    MbfToDouble(d);
    double zero;
    std::memcpy(&zero, d, 8);
    EXPECT_EQ(zero, 0.0);
    unsigned char s[4] = {0xFF, 0xFF, 0x7F, 0x01};
    MbfToSingle(s);
    float zeroSingle;
    std::memcpy(&zeroSingle, s, 4);
    EXPECT_EQ(zeroSingle, 0.0f);
}

TEST_F(Nv4Read, SmallSampleReadsBackAsTheModel) {
    // The model holds the values the generator wrote, so each column is checked against its source
    // field.
    const samples::Nv4Model m = samples::smallNv4Model();
    const QString file = w.dir.file("in.nv4");
    ASSERT_TRUE(load(samples::nv4Bytes(m)));
    // Header: the values taken as they are.
    for (const char* text : {"fMisNo2", "fNengo1", "fNengo2", "fTei1", "fTei2", "fJyo1", "fKMei", "fKBasyo",
                             "fTMei", "fJyo2", "fJyo3", "fJyo4", "fKigen", "fBikou", "fMemo", "fSeiMei"})
        EXPECT_EQ(header(kKey, text).AsString(), m.header.at(text).toString()) << text;
    for (const char* number : {"fYY1", "fWa1", "fMM1", "fDD1", "fYY2", "fWa2", "fMM2", "fDD2", "fTRitsu", "fHasu"})
        EXPECT_EQ(header(kKey, number).AsInteger(), m.header.at(number).toInt()) << number;
    // Codes stored as numbers read back as their decimal text.
    for (const char* code : {"fTeiCD", "fHKu", "fTanCD", "fPHyo", "fJyuKu", "fZSyori", "fZHasu", "fKeiCD", "fKeiKu"})
        EXPECT_EQ(header(kKey, code).AsString(), QString::number(m.header.at(code).toInt())) << code;
    for (const char* total : {"fKin", "fGenka", "fRKin", "fRGen", "fKKin", "fKGen", "fTa0Kin", "fTa0Gen", "fTa1Kin",
                              "fTa1Gen", "fTa2Kin", "fTa2Gen", "fZei", "fBuKin", "fBuGen"})
        EXPECT_EQ(header(kKey, total).AsFloat(), m.header.at(total).toDouble()) << total;
    // fPass holds the path of the file that was read.
    EXPECT_EQ(header(kKey, "fPass").AsString(), file);

    // Lines of kinds without rules of their own: every field as stored.
    int lines = 0, kouNo = 0, gyoNo = 0;
    for (const auto& record : m.records) {
        if (record.item) {
            kouNo = record.fields.at("fKouNo").toInt();
            gyoNo = 0;
            continue;
        }
        ++lines;
        ++gyoNo;
        const auto& f = record.fields;
        const int kind = f.at("fGyoKu").toInt();
        const int code = f.at("fHinCD").toInt();
        SCOPED_TRACE(QString("line %1-%2").arg(kouNo).arg(gyoNo).toStdString());
        EXPECT_EQ(line(kKey, kouNo, gyoNo, "fGyoKu").AsInteger(), kind);
        // Kinds 4 to 7 and codes from 25000 up are read by rules of their own, checked in
        // ReadingRules, so only the line kind is compared for them.
        if (kind >= 4 && kind <= 7) continue;
        if (code >= 25000) continue;
        for (const char* text : {"fHinban", "fMei", "fTani", "fBikou"})
            EXPECT_EQ(line(kKey, kouNo, gyoNo, text).AsString(), f.at(text).toString()) << text;
        for (const char* number : {"fHinsyu", "fRitsu1", "fRitsu2", "fKake1"})
            EXPECT_EQ(line(kKey, kouNo, gyoNo, number).AsInteger(), f.at(number).toInt()) << number;
        // Numbers kept as text are written with up to 15 significant digits, for example 1.5 as
        // "1.5".
        for (const char* numberText : {"fMSu", "fGSu", "fMTan", "fMGen", "fKin"})
            EXPECT_EQ(line(kKey, kouNo, gyoNo, numberText).AsString(), QString::number(f.at(numberText).toDouble(), 'g', 15))
                << numberText;
        for (const char* number : {"fKake", "fMasTan", "fMasGen", "fMKake1", "fMKake2", "fGen", "fRoumu", "fRGen",
                                   "fKeihi", "fKGen", "fEKei", "fEGen", "fEKei1", "fEGen1", "fEKei2", "fEGen2"})
            EXPECT_EQ(line(kKey, kouNo, gyoNo, number).AsFloat(), f.at(number).toDouble()) << number;
        // The code lands both as text and as a number.
        EXPECT_EQ(line(kKey, kouNo, gyoNo, "fHinCD").AsString(), QString::number(code));
        EXPECT_EQ(line(kKey, kouNo, gyoNo, "fSHin").AsInteger(), code);
        EXPECT_EQ(line(kKey, kouNo, gyoNo, "fEKei4").AsFloat(), 0.0);
        EXPECT_TRUE(line(kKey, kouNo, gyoNo, "fURL").IsNull());
    }
    // Every non-item record became a line, and the sample's four items became item rows.
    EXPECT_EQ(w.rows(w.mei, kKey), lines);
    EXPECT_EQ(w.rows(w.kbn, kKey), 4);
    expectOtherUntouched();
    EXPECT_TRUE(messages.shown.empty());
}

// Stored values the reader turns into other column values.
TEST_F(Nv4Read, ReadingRules) {
    const samples::Nv4Model m = samples::smallNv4Model();
    // These are the file records of the lines with codes 3010 and 1, used where a case patches
    // those lines.
    const int openPriceLine = recordOfLine(m, 3010);
    const int callLine = recordOfLine(m, 1);
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> patch;
        std::function<QVariant(Nv4Read&, const QString&)> column;
        QVariant expected;
    };
    // h, l and i make readers of one header, line or item column for whatever key a case loads.
    auto h = [](const char* column) {
        return [column](Nv4Read& t, const QString& key) { return t.header(key, column).Value(); };
    };
    auto l = [](int kouNo, int gyoNo, const char* column) {
        return [=](Nv4Read& t, const QString& key) { return t.line(key, kouNo, gyoNo, column).Value(); };
    };
    auto i = [](int kouNo, const char* column) {
        return [=](Nv4Read& t, const QString& key) { return t.item(key, kouNo, column).Value(); };
    };
    // none keeps the generated file as it is, for rules the sample already exercises; byte sets a
    // single byte.
    auto none = [](QByteArray&) {};
    auto byte = [](int record, int offset, quint8 value) {
        return [=](QByteArray& f) { *at(f, record, offset) = char(value); };
    };
    // Expected material values are written out as the total less each other class, using the
    // sample's numbers. For example, a subtotal's materials are 15070.5 less five class amounts. A
    // null QVariant expects a null column.
    const std::vector<Case> cases = {
        {"year bytes 07 D0", [](QByteArray& f) { putBytes(f, 0, 12, QByteArray("\x07\xD0", 2)); }, h("fYY1"), 2000},
        {"tax rate 50 is 5", none, h("fZRitsu"), 5},
        {"print kind 1: title", none, h("fHyodai"), "御見積書"},
        {"print kind 2: title", byte(0, 226, 2), h("fHyodai"), "御請求書"},
        {"print kind 3 keeps the title", byte(0, 226, 3), h("fHyodai"), "見積りソ"},
        {"honorific 1", byte(1, 114, 1), h("fKeisyo"), "御中"},
        {"honorific 2", none, h("fKeisyo"), "様"},
        {"honorific 3", byte(1, 114, 3), h("fKeisyo"), "殿"},
        {"honorific 0 keeps the text", byte(1, 114, 0), h("fKeisyo"), "殿下"},
        {"labour rate as currency text", none, h("fRoumu3"), "2050.5"},
        {"print pattern", none, h("fPPatNo"), "1"},
        {"a number the file lacks", none, h("fTa3Kin"), 0.0},
        {"no print colour", none, h("fPrtColor1"), QVariant()},
        {"materials of the header", none, h("fZai"), 1234567.0 - 200000 - 50000 - 3000 - 1500 + 250 - 61728},
        {"material costs of the header", none, h("fZGen"), 987654.5 - 150000 - 40000 - 2000 - 1000 + 125},
        {"a text ending in a lone lead byte", [](QByteArray& f) { putBytes(f, 0, 214, QByteArray("AB\x88\0", 4)); },
         h("fTMei"), "AB"},
        {"marker 121", none, i(0, "fFLG"), 1},
        {"marker 122", none, i(1, "fFLG"), 0},
        {"record 4 is an item whatever its byte 0", byte(3, 0, 3), i(0, "fFLG"), 0},
        {"a parent beyond 999", none, i(3, "fOKouNo"), 0},
        {"a negative parent is the root", [&](QByteArray& f) { putBytes(f, recordOfItem(m, 3), 3, "\xFF\xFF"); },
         i(3, "fOKouNo"), 0},
        {"a page number of two blanks", none, i(2, "fPNo"), 0},
        {"a page number", none, i(1, "fPNo"), 3},
        {"lines numbered per item", none, l(1, 2, "fHinCD"), "1501"},
        {"25000 is a heading", none, l(0, 4, "fHinCD"), "91000"},
        {"a heading's amount", none, l(0, 4, "fKin"), "0"},
        {"a heading's quantity", none, l(0, 4, "fMSu"), "0"},
        {"25002 is a remark", none, l(0, 5, "fHinCD"), "91003"},
        {"a remark's price", none, l(0, 5, "fMTan"), "0"},
        {"25003 is a tax line", none, l(0, 6, "fHinCD"), "91002"},
        {"a tax line keeps its amount", none, l(0, 6, "fKin"), "15060.5"},
        {"a tax line's range from", none, l(0, 6, "fMSu"), "3"},
        {"a tax line's range to", none, l(0, 6, "fGSu"), "7"},
        {"a tax line's cost is 0", none, l(0, 6, "fGen"), 0.0},
        {"a tax line's labour is 0", none, l(0, 6, "fRoumu"), 0.0},
        {"a tax line's master price is 0", none, l(0, 6, "fMasTan"), 0.0},
        {"25001 is a subtotal", none, l(0, 7, "fHinCD"), "91001"},
        {"a subtotal keeps its amount", none, l(0, 7, "fKin"), "15070.5"},
        {"a subtotal's range", none, l(0, 7, "fGSu"), "6"},
        {"a subtotal's master cost is 0", none, l(0, 7, "fMasGen"), 0.0},
        {"a subtotal's materials", none, l(0, 7, "fZai"), 15070.5 - 0.5 - 107 - 307 - 507 - 707},
        {"a subtotal's material costs", none, l(0, 7, "fZGen"), 12070.25 - 207 - 407 - 607 - 807},
        {"a remark line's name of 64 bytes", none, l(0, 8, "fMei"), samples::sampleText(11, 64, true)},
        {"a remark line's remarks", none, l(0, 8, "fBikou"), m.records[8].fields.at("fBikou")},
        {"a remark line's rate", none, l(0, 8, "fRitsu1"), 88},
        {"a remark line's factor", none, l(0, 8, "fKake1"), 3},
        {"a remark line takes no cost", none, l(0, 8, "fGen"), 0.0},
        {"a remark line takes no labour", none, l(0, 8, "fRoumu"), 0.0},
        {"a remark line takes no quantity", none, l(0, 8, "fMSu"), "0"},
        {"a price text over two fields, its lone lead byte dropped", none, l(0, 9, "fTanStr"), "一式ｻｰﾋﾞｽ"},
        {"an amount text of ten bytes", none, l(0, 9, "fKinStr"), "別途ご相談"},
        {"a zero byte among the first eight ends the text",
         [&](QByteArray& f) { putBytes(f, openPriceLine, 119, "AB"); }, l(0, 10, "fTanStr"), "ｵｰﾌﾟﾝ"},
        {"a price-text line has no amount", none, l(0, 9, "fKin"), "0"},
        {"a price-text line takes no materials", none, l(0, 9, "fZai"), 0.0},
        {"a price-text line keeps its master price", none, l(0, 9, "fMasTan"), 909.25},
        {"materials of an item kind 1-9899", none, l(0, 3, "fZai"), 15030.5},
        {"material costs of an item kind 1-9899", none, l(0, 3, "fZGen"), 12030.25},
        {"item kind 9899", none, l(1, 2, "fZai"), 15130.5},
        {"item kind 9900 takes no materials", none, l(0, 11, "fZai"), 0.0},
        {"a call: materials are what the classes leave", none, l(0, 1, "fZai"), 15010.5 - 0.5 - 101 - 301 - 501 - 701},
        {"a call: material costs", none, l(0, 1, "fZGen"), 12010.25 - 201 - 401 - 601 - 801},
        {"a labour factor rounded half up to 4 decimals",
         [&](QByteArray& f) { putBytes(f, callLine, 75, samples::mbf4(1.23456f)); }, l(0, 1, "fKake"), 1.2346},
        {"a product's factor rounded half up to 4 decimals",
         [&](QByteArray& f) { putBytes(f, recordOfLine(m, 1234), 111, samples::mbf4(0.12346f)); }, l(0, 3, "fMKake1"),
         0.1235},
        {"a double of exponent byte 0", byte(callLine, 126, 0), l(0, 1, "fKin"), "0"},
        {"a double of exponent byte 1", byte(callLine, 126, 1), l(0, 1, "fKin"), "0"},
        {"a single of exponent byte 1", byte(callLine, 66, 1), l(0, 1, "fMSu"), "0"},
    };
    // Keys count from FrmMis_10, so no case reuses kKey, kOther or another case's rows.
    int n = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case patches a fresh copy, so patches never add up.
        QByteArray bytes = samples::nv4Bytes(m);
        c.patch(bytes);
        const QString key = QString("FrmMis_%1").arg(n++);
        ASSERT_TRUE(load(bytes, key));
        const QVariant got = c.column(*this, key);
        // A null expectation wants a null column, a text expectation compares as text, and any
        // other compares as a double.
        if (c.expected.isNull())
            EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
        else if (c.expected.typeId() == QMetaType::QString)
            EXPECT_EQ(got.toString(), c.expected.toString());
        else
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble());
    }
}

// The unit totals of an item from the line that calls it, by the amount
// rounding mode and the cost quantity mode.
TEST_F(Nv4Read, ItemTotals) {
    // Only the header of the small sample is kept. Item 0 holds one line that calls item 1, and
    // item 2 is called by nothing.
    samples::Nv4Model m;
    m.header = samples::smallNv4Model().header;
    samples::Row call{{"fGyoKu", 0}, {"fHinCD", 1}, {"fMSu", 3.0},    {"fGSu", 4.0},   {"fKin", 1000.0},
                      {"fGen", 500.0}, {"fMasTan", 100.0}, {"fMasGen", 10.0}, {"fMKake1", 20.0},
                      {"fRoumu", 10.0}, {"fRGen", 5.0}, {"fEKei2", 7.0}, {"fEGen2", 3.0}};
    // Rebuilds the file with the calling line's quantity replaced.
    auto model = [&](double quantity) {
        samples::Row c = call;
        c["fMSu"] = quantity;
        m.records = {{true, {{"marker", 121}, {"fKouNo", 0}, {"fOKouNo", 0}, {"fPNo", 1}}},
                     {false, c},
                     {true, {{"marker", 121}, {"fKouNo", 1}, {"fOKouNo", 0}, {"fPNo", 2}}},
                     {true, {{"marker", 121}, {"fKouNo", 2}, {"fOKouNo", 0}, {"fPNo", 3}}}};
        return samples::nv4Bytes(m);
    };
    struct Case {
        int kinHa, gSyori;
        double quantity;
        // fTKin, fTZai, fTRou, fTEKei2, fTZei, fTKake1; fTGen, fTZGen, fTRGen, fTEGen2, fTKake2
        std::array<double, 11> totals;
    };
    // Worked row: with quantity 3, the amount 1000 gives 1000 / 3 = 333.3, kept as 333 in modes 1
    // and 2 and raised to 334 in mode 3. The cost 500 is divided by fGSu 4, giving 125 under
    // gSyori 1, or by fMSu 3, giving 166.7 under gSyori 2, which mode 2 cuts to 166 while modes 1
    // and 3 give 167. With quantity 0 the amount side is all 0, and under gSyori 2 so is the cost
    // side except fTKake2.
    const std::vector<Case> cases = {
        {1, 1, 3, {333, 323, 3, 2, 7, 33.3333, 125, 124, 1, 1, 2.5}},
        {2, 1, 3, {333, 323, 3, 2, 6, 33.3333, 125, 123, 1, 0, 2.5}},
        {3, 1, 3, {334, 324, 4, 3, 7, 33.3333, 125, 124, 2, 1, 2.5}},
        {1, 2, 3, {333, 323, 3, 2, 7, 33.3333, 167, 165, 2, 1, 2.5}},
        {2, 2, 3, {333, 323, 3, 2, 6, 33.3333, 166, 165, 1, 1, 2.5}},
        {3, 2, 3, {334, 324, 4, 3, 7, 33.3333, 167, 165, 2, 1, 2.5}},
        // A call of quantity 0: the cost side still by the cost quantity.
        {1, 1, 0, {0, 0, 0, 0, 0, 0, 125, 124, 1, 1, 2.5}},
        {1, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2.5}},
    };
    const char* columns[] = {"fTKin", "fTZai", "fTRou", "fTEKei2", "fTZei", "fTKake1",
                             "fTGen", "fTZGen", "fTRGen", "fTEGen2", "fTKake2"};
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gKinHa " << c.kinHa << " gGSyori " << c.gSyori << " fMSu " << c.quantity);
        const QString key = QString("FrmMis_%1").arg(n++);
        // The two modes are passed straight to the loader as the totals modes.
        ASSERT_TRUE(load(model(c.quantity), key, {c.kinHa, c.gSyori}));
        for (size_t k = 0; k < c.totals.size(); ++k)
            EXPECT_DOUBLE_EQ(item(key, 1, columns[k]).AsFloat(), c.totals[k]) << columns[k];
        // An item no line calls.
        for (const char* column : columns) EXPECT_EQ(item(key, 2, column).AsFloat(), 0.0) << column;
        EXPECT_EQ(item(key, 2, "fTEKei3").AsFloat(), 0.0);
    }
}

// Materials are the totals less the other classes, kept in float columns:
// a difference beyond the currency range (9E14 less a negative tax) is read
// whole, in the header and on a line that calls an item.
TEST_F(Nv4Read, MaterialsBeyondTheCurrencyRangeAreRead) {
    samples::Nv4Model m;
    m.header = samples::smallNv4Model().header;
    // Header totals of 9E14 against a tax and a cost of -9E14 make the header's materials about
    // 9E14 + 9E14 less the sample's small other classes, hence the bounds of 1.7E15 and 1.9E15.
    m.header["fKin"] = 9E14;
    m.header["fZei"] = -9E14;
    m.header["fGenka"] = -9E14;
    m.header["fRGen"] = 9E14;
    // The calling line's materials are 9E14 less a labour of -9E14, exactly 1.8E15. Its material
    // costs are -9E14 less 9E14, exactly -1.8E15.
    samples::Row call{{"fGyoKu", 0}, {"fHinCD", 1},      {"fMSu", 0.0},   {"fGSu", 0.0},
                      {"fKin", 9E14}, {"fGen", -9E14},  {"fRoumu", -9E14}, {"fRGen", 9E14}};
    m.records = {{true, {{"marker", 121}, {"fKouNo", 0}, {"fOKouNo", 0}, {"fPNo", 1}}},
                 {false, call},
                 {true, {{"marker", 121}, {"fKouNo", 1}, {"fOKouNo", 0}, {"fPNo", 2}}}};
    ASSERT_TRUE(load(samples::nv4Bytes(m)));
    auto total = [&](const char* name) { return m.header.at(name).toDouble(); };
    EXPECT_EQ(header(kKey, "fZai").AsFloat(), total("fKin") - total("fRKin") - total("fKKin") - total("fTa0Kin") -
                                                  total("fTa1Kin") - total("fTa2Kin") - total("fZei"));
    EXPECT_EQ(header(kKey, "fZGen").AsFloat(), total("fGenka") - total("fRGen") - total("fKGen") - total("fTa0Gen") -
                                                   total("fTa1Gen") - total("fTa2Gen"));
    EXPECT_LT(header(kKey, "fZai").AsFloat(), 1.9E15);
    EXPECT_GT(header(kKey, "fZai").AsFloat(), 1.7E15);
    EXPECT_EQ(line(kKey, 0, 1, "fZai").AsFloat(), 1.8E15);
    EXPECT_EQ(line(kKey, 0, 1, "fZGen").AsFloat(), -1.8E15);
    // The header amount of 9E14 itself reads back as stored, with no message shown.
    EXPECT_EQ(header(kKey, "fKin").AsFloat(), 9E14);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Nv4Read, SavedAsNm8EveryValueReadIsKept) {
    ASSERT_TRUE(load(samples::nv4Bytes(samples::smallNv4Model())));
    // The loaded estimate is saved as .nm8 and read back under another key, then both estimates
    // are compared column by column.
    const QString file = w.save(kKey, "out.nm8");
    const QString again = "FrmMis_5";
    ASSERT_EQ(nm8::LoadMisFile8(file, again, w.loadTargets()), 801);
    for (db::Table* t : {&w.ken, &w.mei, &w.kbn}) {
        // Two handles on each table, ranged on the two keys, are walked in step. b must end
        // together with a, so the row counts agree too.
        db::Table a(w.db, t->TableName()), b(w.db, t->TableName());
        a.Open();
        b.Open();
        a.SetRange({kKey}, {kKey});
        b.SetRange({again}, {again});
        for (; !a.Eof(); a.Next(), b.Next()) {
            ASSERT_FALSE(b.Eof());
            for (db::Field* f : a.Fields()) {
                const QString name = f->FieldName();
                // Columns the DOS file leaves empty get the saved file's
                // defaults; saved files do not carry the print order, which
                // the opening numbers again.
                if (f->IsNull() || name == "fMisNo" || name == "fPass" || name == "fPrtCD") continue;
                EXPECT_EQ(f->AsString(), b.FieldByName(name).AsString()) << t->TableName().toStdString() << "." << name.toStdString();
            }
        }
        EXPECT_TRUE(b.Eof());
    }
}

TEST_F(Nv4Read, ThreeRecordsGiveTheHeaderAlone) {
    const QByteArray small = samples::nv4Bytes(samples::smallNv4Model());
    // Exactly the three header records give one header row and no line or item.
    ASSERT_TRUE(load(small.left(3 * kNv4RecordSize)));
    EXPECT_EQ(w.rows(w.ken, kKey), 1);
    EXPECT_EQ(w.rows(w.mei, kKey) + w.rows(w.kbn, kKey), 0);
}

TEST_F(Nv4Read, LargeSampleReadsBack) {
    NM_SKIP_LARGE_INPUT();
    const samples::Nv4Model m = samples::largeNv4Model();
    ASSERT_TRUE(load(samples::nv4Bytes(m)));
    // The large model's 20000 lines and 21 items come through, with line numbers reaching 999
    // within an item.
    EXPECT_EQ(w.rows(w.mei, kKey), 20000);
    EXPECT_EQ(w.rows(w.kbn, kKey), 21);
    EXPECT_EQ(line(kKey, 1, 999, "fHinCD").AsString(), "1998");
    EXPECT_EQ(line(kKey, 20, 999, "fMei").AsString(), m.records.back().fields.at("fMei").toString());
}

TEST_F(Nv4Read, NotWholeRecordsIsRefusedWithItsMessage) {
    // One record and one byte is not a whole number of records. The load returns false with a
    // single warning and one beep, and writes no row.
    EXPECT_FALSE(load(samples::nv4Bytes(samples::smallNv4Model()).left(kNv4RecordSize + 1)));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "ネモリアのファイルではありません");
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::Yes);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages.beeps, 1);
    EXPECT_EQ(w.rowsOfEstimate(kKey), 0);
}

// Each damaged file must throw Nm8DamagedError during the load rather than return false.
TEST_F(Nv4Read, DamagedFilesLeaveNoRow) {
    const samples::Nv4Model m = samples::smallNv4Model();
    const QByteArray small = samples::nv4Bytes(m);
    const int callLine = recordOfLine(m, 1);
    // Builds a case from the whole small sample, with one patch applied to a fresh copy.
    auto patched = [&](std::function<void(QByteArray&)> p) {
        return [=] {
            QByteArray b = small;
            p(b);
            return b;
        };
    };
    // Builds an extra item record. Byte 0 is 121, the marker value the sample's items carry. The
    // item number and the parent follow as little-endian 16-bit numbers at bytes 1 and 3, and
    // every other byte is zero.
    auto itemRecord = [](int kouNo, int parent) {
        QByteArray r(kNv4RecordSize, '\0');
        r[0] = char(121);
        qToLittleEndian(qint16(kouNo), r.data() + 1);
        qToLittleEndian(qint16(parent), r.data() + 3);
        return r;
    };
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
    };
    // Two cases mark limits: 1E15 in a header total is refused while 9E14 loads, and items 5 and 6
    // that name each other as parent are refused.
    const std::vector<Case> cases = {
        {"no record", [] { return QByteArray(); }},
        {"one record", [&] { return small.left(kNv4RecordSize); }},
        {"two records", [&] { return small.left(2 * kNv4RecordSize); }},
        {"an amount of exponent byte 255", patched([&](QByteArray& b) { *at(b, callLine, 126) = char(0xFF); })},
        {"a header total of exponent byte 255", patched([](QByteArray& b) { *at(b, 2, 0) = char(0xFF); })},
        {"a header total beyond the currency range",
         patched([](QByteArray& b) { putBytes(b, 2, 0, samples::mbf8Reversed(1E15)); })},
        {"an item total beyond the currency range: a tiny quantity",
         patched([&](QByteArray& b) {
             putBytes(b, callLine, 63, samples::mbf4(0.0001f));
             putBytes(b, callLine, 119, samples::mbf8(1E12));
         })},
        {"a code its column cannot hold", patched([](QByteArray& b) { *at(b, 0, 114) = char(-5); })},
        {"an item number twice", [&] { return small + itemRecord(1, 0); }},
        {"an item number beyond 999", [&] { return small + itemRecord(1000, 0); }},
        {"items in a loop", [&] { return small + itemRecord(5, 6) + itemRecord(6, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The inner try checks the message, a newline-framed text followed by the file's path, and
        // rethrows so that EXPECT_THROW still sees the damaged-file error type.
        EXPECT_THROW(
            {
                try {
                    load(c.bytes());
                } catch (const Error& e) {
                    EXPECT_EQ(e.message(), "\n見積ファイルが壊れているため読み込めません。\n" + w.dir.file("in.nv4"));
                    throw;
                }
            },
            nm8::Nm8DamagedError);
        // Whatever was read before the damage is gone from kKey, and kOther is as before.
        EXPECT_EQ(w.rowsOfEstimate(kKey), 0);
        expectOtherUntouched();
    }
    // Damage throws rather than showing a message.
    EXPECT_TRUE(messages.shown.empty());
}

// The file is only read: one that may not be written opens.
TEST_F(Nv4Read, AReadOnlyFileOpens) {
    // Only the owner and group read bits stay, so the file cannot be written.
    w.dir.write("ro.nv4", samples::nv4Bytes(samples::smallNv4Model()));
    const QString file = w.dir.file("ro.nv4");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Called without the refusal argument, so the trailing parameters keep their defaults.
    EXPECT_TRUE(dos::LoadMisFileNv4(file, kKey, {w.ken, w.mei, w.kbn}, {}));
    EXPECT_EQ(w.rows(w.ken, kKey), 1);
}

}  // namespace nv4read
