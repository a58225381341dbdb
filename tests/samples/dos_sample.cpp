/*
 * Builds nv4 sample files for tests: three header records, then one record for each item or line,
 * each record kNv4RecordSize bytes long. A model holds the header as one Row and the records as
 * rows marked as items or lines. nv4Bytes walks the model, and for each record Nv4Writer
 * zero-fills a buffer, writes each field the row names at that field's offset, width and type, and
 * appends the buffer. Numbers are stored as little-endian or big-endian integers or as Microsoft
 * Binary Format (MBF) singles and doubles, which mbf4, mbf8 and mbf8Reversed build from IEEE
 * values. nv4Samples turns a small model, and a large one when asked, into whole files and
 * cut-short files.
 */
#include "samples/dos_sample.h"

#include "platform/cp932.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace nm::samples {

namespace {

// How a value becomes bytes: I16 is little-endian, while I16BE and Mbf8BE are big-endian (Mbf8BE
// is the MBF double with its bytes reversed). Text is encoded as CP932 and cut to the field's
// width.
enum class Nv4Type { Text, U8, I8, I16, I16BE, Mbf4, Mbf8, Mbf8BE };
struct Nv4Field {
    const char* name;
    int offset;
    int width;
    Nv4Type type;
};
using N = Nv4Type;

// The header row is looked up against each of the three header lists, so a name found in two lists
// would be written into both records. The names here, in kNv4Header2 and in kNv4Totals are all
// distinct.
const std::vector<Nv4Field> kNv4Header1 = {
    {"fMisNo2", 0, 8, N::Text},    {"fNengo1", 8, 4, N::Text},    {"fYY1", 12, 2, N::I16BE},
    {"fWa1", 14, 2, N::I16BE},     {"fMM1", 16, 1, N::U8},        {"fDD1", 17, 1, N::U8},
    {"fNengo2", 18, 4, N::Text},   {"fYY2", 22, 2, N::I16BE},     {"fWa2", 24, 2, N::I16BE},
    {"fMM2", 26, 1, N::U8},        {"fDD2", 27, 1, N::U8},        {"fTeiCD", 28, 2, N::I16BE},
    {"fTei1", 30, 42, N::Text},    {"fTei2", 72, 42, N::Text},    {"fHKu", 114, 1, N::I8},
    {"fTRitsu", 115, 2, N::I16BE}, {"fHasu", 117, 1, N::U8},      {"fJyo1", 118, 10, N::Text},
    {"fKMei", 128, 42, N::Text},   {"fKBasyo", 170, 42, N::Text}, {"fTanCD", 212, 2, N::I16BE},
    {"fTMei", 214, 12, N::Text},   {"fPHyo", 226, 1, N::U8},      {"fHyodai", 227, 14, N::Text},
    {"fJyuKu", 241, 1, N::U8},     {"fZSyori", 242, 1, N::U8},    {"zRitsu10", 243, 2, N::I16BE},
    {"fZHasu", 245, 1, N::U8},
};

const std::vector<Nv4Field> kNv4Header2 = {
    {"fJyo2", 0, 10, N::Text},     {"fJyo3", 10, 10, N::Text},     {"fJyo4", 20, 10, N::Text},
    {"fKigen", 30, 42, N::Text},   {"fBikou", 72, 42, N::Text},    {"fKeiCD", 114, 1, N::U8},
    {"fKeisyo", 115, 6, N::Text},  {"fKeiKu", 123, 1, N::U8},      {"fMemo", 128, 42, N::Text},
    {"fRoumu1", 170, 8, N::Mbf8BE}, {"fRoumu2", 178, 8, N::Mbf8BE}, {"fRoumu3", 186, 8, N::Mbf8BE},
    {"fRoumu4", 194, 8, N::Mbf8BE}, {"fRoumu5", 202, 8, N::Mbf8BE}, {"fSeiMei", 210, 42, N::Text},
};

const char* const kNv4Totals[] = {"fKin",    "fGenka",  "fRKin",   "fRGen",   "fKKin",
                               "fKGen",   "fTa0Kin", "fTa0Gen", "fTa1Kin", "fTa1Gen",
                               "fTa2Kin", "fTa2Gen", "fZei",    "fBuKin",  "fBuGen"};
// The third header record holds fifteen totals of eight bytes each, back to back from offset 0, so
// fBuGen ends at byte 119.
std::vector<Nv4Field> nv4Header3() {
    std::vector<Nv4Field> f;
    for (int i = 0; i < 15; ++i) f.push_back({kNv4Totals[i], 8 * i, 8, N::Mbf8BE});
    return f;
}

// An item record holds only its marker byte, its number, its parent's number and a page number at
// offset 112.
const std::vector<Nv4Field> kNv4Item = {
    {"marker", 0, 1, N::U8}, {"fKouNo", 1, 2, N::I16}, {"fOKouNo", 3, 2, N::I16}, {"fPNo", 112, 2, N::I16}};

const char* const kNv4Block[] = {"fRoumu", "fRGen",  "fKeihi", "fKGen",  "fEKei",
                              "fEGen",  "fEKei1", "fEGen1", "fEKei2", "fEGen2"};
// Some fields share bytes, so a row should name only one field of each pair. remarkName (bytes
// 23..86) covers fMei and everything from fMSu through fMTan. rangeFirst and rangeLast (bytes
// 63..66) lie over fMSu's four bytes. When both fields of a pair are named, the later one in this
// list wins, because putFields writes in list order.
std::vector<Nv4Field> nv4LineFields() {
    std::vector<Nv4Field> f = {
        {"fGyoKu", 0, 1, N::U8},         {"fHinCD", 1, 2, N::I16},      {"fHinsyu", 3, 2, N::I16},
        {"fHinban", 11, 12, N::Text},    {"fMei", 23, 40, N::Text},     {"remarkName", 23, 64, N::Text},
        {"fMSu", 63, 4, N::Mbf4},        {"rangeFirst", 63, 2, N::I16}, {"fGSu", 67, 4, N::Mbf4},
        {"rangeLast", 65, 2, N::I16},    {"fTani", 71, 4, N::Text},     {"fKake", 75, 4, N::Mbf4},
        {"fMTan", 79, 8, N::Mbf8},       {"fMasTan", 87, 8, N::Mbf8},   {"fMGen", 95, 8, N::Mbf8},
        {"fMasGen", 103, 8, N::Mbf8},    {"fMKake1", 111, 4, N::Mbf4},  {"fMKake2", 115, 4, N::Mbf4},
        {"fKin", 119, 8, N::Mbf8},       {"fGen", 128, 8, N::Mbf8},     {"fBikou", 216, 30, N::Text},
        {"fRitsu1", 246, 2, N::I16},     {"fRitsu2", 248, 2, N::I16},   {"fKake1", 252, 1, N::I8},
    };
    // The ten block amounts follow fGen, eight bytes each from offset 136, ending at byte 215 just
    // before fBikou.
    for (int i = 0; i < 10; ++i) f.push_back({kNv4Block[i], 136 + 8 * i, 8, N::Mbf8});
    return f;
}

// `out` collects finished records and `rec` is the record being written. Each record takes a
// begin() call, then the put calls, then end().
class Nv4Writer {
public:
    QByteArray out;
    QByteArray rec = QByteArray(kNv4RecordSize, '\0');

    // Zero-filling matters because bytes that no field names must be 0 in every record, not left
    // over from the previous one.
    void begin() { rec.fill('\0'); }
    void end() { out += rec; }
    void putBytes(int off, const QByteArray& b) { std::memcpy(rec.data() + off, b.constData(), size_t(b.size())); }

    // U8 and I8 keep only the low byte of the int, and I16 values are cast to qint16 before they
    // are stored.
    void putField(const Nv4Field& f, const QVariant& v) {
        switch (f.type) {
        case N::Text: putBytes(f.offset, cp932::cutBytes(cp932::encode(v.toString()), f.width)); break;
        case N::U8:
        case N::I8: rec[f.offset] = char(v.toInt()); break;
        case N::I16: qToLittleEndian(qint16(v.toInt()), rec.data() + f.offset); break;
        case N::I16BE: qToBigEndian(qint16(v.toInt()), rec.data() + f.offset); break;
        case N::Mbf4: putBytes(f.offset, mbf4(v.toFloat())); break;
        case N::Mbf8: putBytes(f.offset, mbf8(v.toDouble())); break;
        case N::Mbf8BE: putBytes(f.offset, mbf8Reversed(v.toDouble())); break;
        }
    }
    // Only fields that the row names with a non-null value are written, so erasing a key or
    // storing QVariant() leaves that field's bytes zero. Keys the list lacks, such as tanStr and
    // kinStr, are ignored here.
    void putFields(const std::vector<Nv4Field>& fields, const Row& row) {
        for (const auto& f : fields)
            if (const auto it = row.find(QString::fromLatin1(f.name)); it != row.end() && !it->second.isNull())
                putField(f, it->second);
    }
};

// A price text of a price-as-text line: its first eight bytes in one
// field, the next two in another.
void putPriceText(Nv4Writer& w, const QVariant& text, int head, int tail) {
    // A null text writes nothing. At most ten encoded bytes are kept: five double-byte characters
    // give ten bytes, eight at `head` and two at `tail`. A text of eight bytes or fewer leaves
    // `tail` untouched.
    if (text.isNull()) return;
    const QByteArray b = cp932::encode(text.toString()).left(10);
    w.putBytes(head, b.left(8));
    if (b.size() > 8) w.putBytes(tail, b.mid(8));
}

// One row serves all three header records; each record picks its own names from it.
Row nv4HeaderRow() {
    Row h;
    h["fMisNo2"] = QStringLiteral("D-表ｿ01");
    h["fNengo1"] = QStringLiteral("平成");
    h["fYY1"] = 2000;
    h["fWa1"] = 12;
    h["fMM1"] = 3;
    h["fDD1"] = 15;
    h["fNengo2"] = QStringLiteral("令和");
    h["fYY2"] = 2019;
    h["fWa2"] = 1;
    h["fMM2"] = 5;
    h["fDD2"] = 31;
    h["fTeiCD"] = 1234;
    h["fTei1"] = sampleText(1, 42, true);
    h["fTei2"] = sampleText(2, 42);
    h["fHKu"] = 2;
    h["fTRitsu"] = 85;
    h["fHasu"] = 3;
    h["fJyo1"] = sampleText(3, 10, true);
    h["fKMei"] = QStringLiteral("ネモリア邸新築工事");
    h["fKBasyo"] = sampleText(4, 42);
    h["fTanCD"] = 12;
    h["fTMei"] = QStringLiteral("山田ﾀﾛｳ");
    h["fPHyo"] = 1;
    h["fHyodai"] = QStringLiteral("見積りソ");
    h["fJyuKu"] = 1;
    h["fZSyori"] = 2;
    h["zRitsu10"] = 50;
    h["fZHasu"] = 1;
    h["fJyo2"] = sampleText(5, 10);
    h["fJyo3"] = sampleText(6, 10, true);
    h["fJyo4"] = sampleText(7, 10);
    h["fKigen"] = QStringLiteral("見積後３０日");
    h["fBikou"] = sampleText(8, 42, true);
    h["fKeiCD"] = 2;
    h["fKeisyo"] = QStringLiteral("殿下");
    h["fKeiKu"] = 0;
    h["fMemo"] = sampleText(9, 42);
    const double rates[] = {15000, 18000, 2050.5, 12500, 9800};
    for (int i = 0; i < 5; ++i) h[QStringLiteral("fRoumu%1").arg(i + 1)] = rates[i];
    h["fSeiMei"] = sampleText(10, 42, true);
    const double totals[] = {1234567, 987654.5, 200000, 150000, 50000, 40000, 3000, 2000,
                             1500,    1000,     -250,   -125,   61728, 4096,  2048};
    for (int i = 0; i < 15; ++i) h[QLatin1String(kNv4Totals[i])] = totals[i];
    return h;
}

// A null pageNo makes nv4Bytes write two blanks in place of the page number.
Nv4Record nv4Item(int marker, int kouNo, int parent, QVariant pageNo) {
    return {true, Row{{"marker", marker}, {"fKouNo", kouNo}, {"fOKouNo", parent}, {"fPNo", pageNo}}};
}

// A line of every numeric field, the amounts spread from `seed`.
Row nv4Line(int kind, int code, int hinsyu, int seed) {
    // Worked example: seed 3 gives fMSu 4.5, fGSu 1.25, fTani "ｍ" and fKake1 1; seed 4 gives fMSu
    // 1.5, fGSu 2.25, "式" and 3.
    Row r;
    r["fGyoKu"] = kind;
    r["fHinCD"] = code;
    r["fHinsyu"] = hinsyu;
    r["fHinban"] = sampleText(seed, 12, seed % 2 == 0);
    r["fMei"] = sampleText(seed + 1, 40, seed % 3 == 0);
    r["fMSu"] = 1.5 + seed % 4;
    r["fGSu"] = 1.25 + seed % 3;
    r["fTani"] = seed % 2 ? QStringLiteral("ｍ") : QStringLiteral("式");
    r["fKake"] = 1.25;
    r["fMTan"] = 1000.5 + seed;
    r["fMasTan"] = 900.25 + seed;
    r["fMGen"] = 800.75 + seed;
    r["fMasGen"] = 700.5 + seed;
    r["fMKake1"] = 0.5;
    r["fMKake2"] = 0.75;
    r["fKin"] = 15000.5 + 10 * seed;
    r["fGen"] = 12000.25 + 10 * seed;
    for (int i = 0; i < 10; ++i) r[QLatin1String(kNv4Block[i])] = 100.0 * (i + 1) + seed;
    r["fBikou"] = sampleText(seed + 2, 30, seed % 2 == 1);
    r["fRitsu1"] = 80 + seed % 10;
    r["fRitsu2"] = 90 - seed % 10;
    r["fKake1"] = seed % 2 ? 1 : 3;
    return r;
}

Nv4Record nv4LineRecord(Row r) { return {false, std::move(r)}; }

}  // namespace

// Stores the exponent byte at the top, then the sign bit, then the 52 mantissa bits shifted up
// three, all little-endian. Zero of either sign gives eight zero bytes.
QByteArray mbf8(double value) {
    QByteArray b(8, '\0');
    if (value == 0) return b;
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    // The IEEE exponent is moved to MBF's scale: 1.0 has IEEE exponent 1023, which becomes 129, so
    // 1.0 encodes as seven zero bytes followed by 0x81. Any result outside 1..255 throws.
    const int exponent = int((bits >> 52) & 0x7FF) - 894;
    if (exponent < 1 || exponent > 255) throw std::range_error("beyond the range of MBF doubles");
    const quint64 mbf = quint64(exponent) << 56 | (bits >> 63) << 55 | (bits & ((quint64(1) << 52) - 1)) << 3;
    qToLittleEndian(mbf, b.data());
    return b;
}

// Works like mbf8 for singles: the exponent rises by 2 (127 becomes 129), the sign goes at bit 23,
// and the 23 mantissa bits sit below it, so 1.0f gives 00 00 00 81. Exponents above 255 throw, and
// zero gives four zero bytes.
QByteArray mbf4(float value) {
    QByteArray b(4, '\0');
    if (value == 0) return b;
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    const int exponent = int((bits >> 23) & 0xFF) + 2;
    if (exponent > 255) throw std::range_error("beyond the range of MBF singles");
    const quint32 mbf = quint32(exponent) << 24 | (bits >> 31) << 23 | (bits & 0x7FFFFF);
    qToLittleEndian(mbf, b.data());
    return b;
}

// This byte order is what the Mbf8BE fields use, including the third header record's totals.
QByteArray mbf8Reversed(double value) {
    const QByteArray b = mbf8(value);
    QByteArray reversed(b);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

Nv4Model smallNv4Model() {
    Nv4Model m;
    m.header = nv4HeaderRow();
    auto& r = m.records;
    // The root: calls of items 1 and 2 (the second of quantity 0), then a
    // line of every kind.
    r.push_back(nv4Item(121, 0, 0, 1));
    Row call1 = nv4Line(0, 1, 0, 1);
    call1["fMSu"] = 2.0;
    call1["fGSu"] = 4.0;
    r.push_back(nv4LineRecord(call1));
    Row call2 = nv4Line(0, 2, 0, 2);
    call2["fMSu"] = 0.0;
    call2["fGSu"] = 3.0;
    r.push_back(nv4LineRecord(call2));
    r.push_back(nv4LineRecord(nv4Line(1, 1234, 100, 3)));
    r.push_back(nv4LineRecord(nv4Line(2, 25000, 0, 4)));   // heading
    r.push_back(nv4LineRecord(nv4Line(3, 25002, 0, 5)));   // remark code
    Row tax = nv4Line(4, 25003, 0, 6);               // tax
    // Tax and subtotal lines carry a range instead of quantities. Erasing the quantities leaves
    // bytes 63..66 to the range alone and keeps fGSu's bytes zero.
    tax.erase("fMSu");
    tax.erase("fGSu");
    tax["rangeFirst"] = 3;
    tax["rangeLast"] = 7;
    r.push_back(nv4LineRecord(tax));
    Row subtotal = nv4Line(5, 25001, 0, 7);          // subtotal
    subtotal.erase("fMSu");
    subtotal.erase("fGSu");
    subtotal["rangeFirst"] = 1;
    subtotal["rangeLast"] = 6;
    r.push_back(nv4LineRecord(subtotal));
    // The remark line copies only these keys from a generated line. The fields from fMSu through
    // fMTan lie inside remarkName's 64 bytes and are written after it, so they would overwrite it.
    // nv4Line runs once per key, each time with the same arguments, so the copied values match.
    Row remark;
    for (const char* keep : {"fGyoKu", "fHinCD", "fHinsyu", "fHinban", "fGen", "fRoumu", "fBikou", "fRitsu1",
                             "fRitsu2", "fKake1"})
        remark[QLatin1String(keep)] = nv4Line(6, 2000, 7, 8).at(QLatin1String(keep));
    remark["remarkName"] = sampleText(11, 64, true);
    r.push_back(nv4LineRecord(remark));
    for (int seed : {9, 10}) {
        Row price = nv4Line(7, 3000 + seed, 200, seed);
        // These amounts are erased so their places hold the price texts: tanStr goes at fMTan's
        // offset 79 and kinStr at fMGen's offset 95, with their tails at 119 and 121 inside fKin's
        // bytes.
        price.erase("fMTan");
        price.erase("fMGen");
        price.erase("fKin");
        price["tanStr"] = seed == 9 ? QStringLiteral("一式ｻｰﾋﾞｽ価") : QStringLiteral("ｵｰﾌﾟﾝ");
        price["kinStr"] = QStringLiteral("別途ご相談");
        r.push_back(nv4LineRecord(price));
    }
    r.push_back(nv4LineRecord(nv4Line(8, 4000, 9900, 11)));
    // Item 1, not shown, page 3; item 2 under it without page number;
    // item 3 under a parent beyond 999, called by no line.
    r.push_back(nv4Item(122, 1, 0, 3));
    r.push_back(nv4LineRecord(nv4Line(0, 1500, 5, 12)));
    r.push_back(nv4LineRecord(nv4Line(1, 1501, 9899, 13)));
    r.push_back(nv4Item(121, 2, 1, QVariant()));
    r.push_back(nv4LineRecord(nv4Line(0, 1502, 1, 14)));
    r.push_back(nv4Item(121, 3, 1500, 4));
    r.push_back(nv4LineRecord(nv4Line(0, 1503, 1, 15)));
    return m;
}

// The root item calls items 1 to 20, and each item then holds 999 lines. That makes 20,021 records
// after the three header records, with fHinsyu cycling through 1..50.
Nv4Model largeNv4Model() {
    Nv4Model m;
    m.header = nv4HeaderRow();
    constexpr int kItems = 20;
    m.records.push_back(nv4Item(121, 0, 0, 1));
    for (int k = 1; k <= kItems; ++k) m.records.push_back(nv4LineRecord(nv4Line(0, k, 0, k)));
    for (int k = 1; k <= kItems; ++k) {
        m.records.push_back(nv4Item(121, k, 0, k + 1));
        for (int g = 0; g < 999; ++g) m.records.push_back(nv4LineRecord(nv4Line(1, 1000 + g, 1 + g % 50, g)));
    }
    return m;
}

// The field tables are built once, on the first call, and the header records are written in the
// order 1, 2, 3.
QByteArray nv4Bytes(const Nv4Model& m) {
    static const std::vector<Nv4Field> h3 = nv4Header3(), lineFields = nv4LineFields();
    Nv4Writer w;
    for (const auto* fields : {&kNv4Header1, &kNv4Header2, &h3}) {
        w.begin();
        w.putFields(*fields, m.header);
        w.end();
    }
    for (const Nv4Record& r : m.records) {
        w.begin();
        if (r.item) {
            w.putFields(kNv4Item, r.fields);
            // Every item row must have an fPNo key, as nv4Item always sets, or at() throws
            // std::out_of_range. A null page number leaves two blanks in its two bytes.
            if (r.fields.at(QStringLiteral("fPNo")).isNull()) w.putBytes(112, "  ");
        } else {
            w.putFields(lineFields, r.fields);
            const auto text = [&](const char* name) {
                const auto it = r.fields.find(QLatin1String(name));
                return it == r.fields.end() ? QVariant() : it->second;
            };
            // The price texts are written after the line's fields, so they overwrite whatever the
            // row put in those bytes.
            putPriceText(w, text("tanStr"), 79, 119);
            putPriceText(w, text("kinStr"), 95, 121);
        }
        w.end();
    }
    return w.out;
}

// Every file but large.nv4 is cut from small.nv4's bytes. header_only keeps the three header
// records, zero is empty, one_record and two_records keep one and two records, and cut257 keeps
// one record plus one more byte.
std::vector<SampleFile> nv4Samples(bool large) {
    std::vector<SampleFile> files;
    const QByteArray small = nv4Bytes(smallNv4Model());
    files.push_back({QStringLiteral("small.nv4"), small});
    files.push_back({QStringLiteral("header_only.nv4"), small.left(3 * kNv4RecordSize)});
    files.push_back({QStringLiteral("zero.nv4"), {}});
    files.push_back({QStringLiteral("one_record.nv4"), small.left(kNv4RecordSize)});
    files.push_back({QStringLiteral("two_records.nv4"), small.left(2 * kNv4RecordSize)});
    files.push_back({QStringLiteral("cut257.nv4"), small.left(kNv4RecordSize + 1)});
    if (large) files.push_back({QStringLiteral("large.nv4"), nv4Bytes(largeNv4Model())});
    return files;
}

}  // namespace nm::samples
