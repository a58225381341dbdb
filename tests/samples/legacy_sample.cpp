/*
 * Writes the estimate files of versions 1 to 7 from field tables and derives the model a reader of
 * each version returns. Each field carries its byte offsets for versions 7, 6 and 5; olderOffset
 * and widthIn shift, narrow or drop them for versions 4 to 1. legacyBytes drives a Writer through
 * records in a fixed order: header records 0 to 2, each line with its picture chunks and paired
 * URL records, items, grid, memo pages, then layout chunks. readBack applies the same per-version
 * rules of dropping, zeroing and cutting to the model, so a test can compare it with what a reader
 * returns, and legacySamples packs the bytes into good and damaged files.
 */
#include "samples/legacy_sample.h"

#include "platform/cp932.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>

namespace nm::samples {

namespace {

using T = FieldType;
using V = SampleVersion;

// n fields side by side, `step` apart, from their first offsets per version.
void run(std::vector<SampleField>& out, std::initializer_list<const char*> names, int width, T type, int step,
         std::array<int, 3> first, bool textNumber = false) {
    // Each name gets the first offsets moved by step times its position, in every version column
    // that has the field, while -1 stays -1: for fJyo2 to fJyo6 from {404, 212, 212}, fJyo4 at
    // position 2 lands at {424, 232, 232}.
    int i = 0;
    for (const char* n : names) {
        std::array<int, 3> at = first;
        for (int& o : at)
            if (o >= 0) o += step * i;
        out.push_back({n, width, type, textNumber, at});
        ++i;
    }
}

// Each triple gives the field's byte in versions 7, 6 and 5 in that order, -1 where the version
// lacks it; offsets start at 1 because byte 0 holds the record kind.
std::vector<SampleField> ken0() {
    return {
        {"fMisNo2", 12, T::Text, false, {1, 1, 1}}, {"fNengo1", 4, T::Text, false, {13, 13, 13}},
        {"fYY1", 2, T::I16, false, {17, 17, 17}}, {"fWa1", 2, T::I16, false, {19, 19, 19}},
        {"fMM1", 1, T::I8, false, {21, 21, 21}}, {"fDD1", 1, T::I8, false, {22, 22, 22}},
        {"fNengo2", 4, T::Text, false, {23, 23, 23}}, {"fYY2", 2, T::I16, false, {27, 27, 27}},
        {"fWa2", 2, T::I16, false, {29, 29, 29}}, {"fMM2", 1, T::I8, false, {31, 31, 31}},
        {"fDD2", 1, T::I8, false, {32, 32, 32}}, {"fTeiCD", 2, T::I16, true, {33, 33, 33}},
        {"fTei1", 64, T::Text, false, {35, 35, 35}}, {"fTei2", 64, T::Text, false, {99, 99, 99}},
        {"fHKu", 1, T::I8, true, {163, 163, 163}}, {"fTRitsu", 2, T::I16, false, {164, 164, 164}},
        {"fHasu", 1, T::I8, false, {166, 166, 166}}, {"fJyo1", 10, T::Text, false, {167, 167, 167}},
        {"fKMei", 64, T::Text, false, {177, 177, 177}}, {"fKBasyo", 64, T::Text, false, {241, 241, 241}},
        {"fTanCD", 2, T::I16, true, {305, 305, 305}}, {"fTMei", 20, T::Text, false, {307, 307, 307}},
        {"fPHyo", 1, T::I8, true, {327, 327, 327}}, {"fSyaCD", 2, T::I16, false, {330, 330, 330}},
        {"fTAdd1", 64, T::Text, false, {332, 332, 332}}, {"fTAdd2", 64, T::Text, false, {396, 396, 396}},
        {"fTTel1", 15, T::Text, false, {460, 460, 460}}, {"fTTel2", 15, T::Text, false, {475, 475, 475}},
        {"fTYubin", 8, T::Text, false, {490, 490, 490}}, {"fGrpCD", 2, T::I16, false, {498, 498, -1}},
        {"fGrpMei", 64, T::Text, false, {500, 500, -1}}, {"fYusen", 1, T::I8, true, {567, 567, -1}},
        {"fKinHa", 1, T::I8, false, {568, -1, -1}}, {"fTaniPer", 1, T::I8, false, {569, -1, -1}},
    };
}

// From fJyo2 on, version 7 lies 192 bytes further than 6 and 5 because the six report names
// written from byte 20 take 64 bytes each there against 32: 20 + 6 * 64 = 404 and 20 + 6 * 32 =
// 212.
std::vector<SampleField> ken1() {
    std::vector<SampleField> f = {
        {"fHyodai", 14, T::Text, false, {1, 1, 1}}, {"fJyuKu", 1, T::I8, true, {15, 15, 15}},
        {"fZSyori", 1, T::I8, true, {16, 16, 16}}, {"fZRitsu", 2, T::I16, false, {17, 17, 17}},
        {"fZHasu", 1, T::I8, true, {19, 19, 19}},
    };
    run(f, {"fJyo2", "fJyo3", "fJyo4", "fJyo5", "fJyo6"}, 10, T::Text, 10, {404, 212, 212});
    f.push_back({"fKigen", 64, T::Text, false, {454, 262, 262}});
    // The labour rates are text-number fields, so putField parses the model's text into the double
    // it writes.
    run(f, {"fRoumu1", "fRoumu2", "fRoumu3", "fRoumu4", "fRoumu5"}, 8, T::F64, 8, {518, 326, 326}, true);
    run(f, {"fPPatS1", "fPPatS2", "fPPatS3", "fPPatS4", "fPPatS5", "fPPatS6", "fPPatS7", "fPPatS8", "fPPatS9",
            "fPPatS10"},
        1, T::Bool, 1, {558, 366, 366});
    run(f, {"fSouKin", "fZenSei", "fNyukin"}, 8, T::F64, 8, {568, 376, 376});
    run(f, {"fCrDate", "fEdDate", "fPrDate"}, 8, T::Date, 8, {592, 400, 400});
    f.push_back({"fNyuKu", 1, T::I8, false, {616, 424, 424}});
    run(f, {"fBuKin2", "fBuGen2"}, 8, T::F64, 8, {617, 425, 425});
    f.push_back({"fTeiKin", 8, T::F64, false, {633, 441, -1}});
    f.push_back({"fTanKu", 1, T::I8, true, {641, 449, -1}});
    return f;
}

// The 16-bit version code goes to byte 453, between the totals and fPPatNo; report names 6 to 9
// start at 458 and in version 7 end at 714, where fTa3Kin begins (458 + 4 * 64).
std::vector<SampleField> ken2() {
    std::vector<SampleField> f = {
        {"fKeiCD", 1, T::I8, true, {1, 1, 1}}, {"fKeisyo", 6, T::Text, false, {2, 2, 2}},
        {"fKeiKu", 1, T::I8, true, {8, 8, 8}}, {"fBikou", 64, T::Text, false, {9, 9, 9}},
        {"fMemo", 64, T::Text, false, {73, 73, 73}}, {"fSeiMei", 42, T::Text, false, {137, 137, 137}},
        {"fGaiyo", 64, T::Text, false, {179, 179, 179}}, {"fHarai", 64, T::Text, false, {243, 243, 243}},
    };
    run(f, {"fKin", "fGenka", "fZai", "fZGen", "fRKin", "fRGen", "fKKin", "fKGen", "fTa0Kin", "fTa0Gen", "fTa1Kin",
            "fTa1Gen", "fTa2Kin", "fTa2Gen", "fZei", "fBuKin", "fBuGen"},
        8, T::F64, 8, {307, 307, 307});
    run(f, {"fPPatNo", "fZPatNo", "fGPatNo"}, 1, T::Char, 1, {455, 455, 455});
    run(f, {"fTa3Kin", "fTa3Gen", "fTa4Kin", "fTa4Gen"}, 8, T::F64, 8, {714, -1, -1});
    return f;
}

// fHinCD, the quantities, the unit price, the cost and the amount are text-number fields, parsed
// from the model's text; the run from 241 fills 13 doubles up to fBikou at 345.
std::vector<SampleField> mei() {
    std::vector<SampleField> f = {
        {"fKouNo", 2, T::I16, false, {1, 1, 1}}, {"fGyoNo", 2, T::I16, false, {3, 3, 3}},
        {"fHinCD", 4, T::I32, true, {5, 5, 5}}, {"fGyoKu", 1, T::I8, false, {9, 9, 9}},
        {"fHinsyu", 2, T::I16, false, {10, 10, 10}}, {"fHinban", 64, T::Text, false, {12, 12, 12}},
        {"fMei", 80, T::Text, false, {76, 76, 76}}, {"fMSu", 8, T::F64, true, {156, 156, 156}},
        {"fGSu", 8, T::F64, true, {164, 164, 164}}, {"fTani", 4, T::Text, false, {172, 172, 172}},
        {"fKake", 8, T::F64, false, {177, 177, 177}}, {"fMTan", 8, T::F64, true, {185, 185, 185}},
        {"fMasTan", 8, T::F64, false, {193, 193, 193}}, {"fMGen", 8, T::F64, true, {201, 201, 201}},
        {"fMasGen", 8, T::F64, false, {209, 209, 209}}, {"fMKake1", 8, T::F64, false, {217, 217, 217}},
        {"fMKake2", 8, T::F64, false, {225, 225, 225}}, {"fKin", 8, T::F64, true, {233, 233, 233}},
        {"fBikou", 30, T::Text, false, {345, 345, 345}}, {"fRitsu1", 2, T::I16, false, {375, 375, 375}},
        {"fRitsu2", 2, T::I16, false, {377, 377, 377}}, {"fKake1", 1, T::I8, false, {379, 379, 379}},
        {"fTanStr", 12, T::Text, false, {380, 380, 380}}, {"fKinStr", 12, T::Text, false, {392, 392, 392}},
        {"fHikCD", 2, T::I16, false, {404, 404, 404}}, {"fHatCD", 2, T::I16, false, {406, 406, 406}},
        {"fSouTan", 8, T::F64, false, {408, 408, 408}}, {"fSouKin", 8, T::F64, false, {416, 416, 416}},
        {"fDate", 8, T::Date, false, {424, 424, 424}}, {"fMKake3", 8, T::F64, false, {432, 432, 432}},
        {"fMKake4", 8, T::F64, false, {440, 440, 440}}, {"fMKake5", 8, T::F64, false, {448, 448, 448}},
        {"fTiiki", 20, T::Text, false, {456, 456, 456}}, {"fHokyu", 8, T::F64, false, {476, 476, 476}},
        {"fBikou2", 30, T::Text, false, {484, 484, -1}}, {"fExpCD1", 32, T::Text, false, {706, 706, -1}},
        {"fExpCD2", 18, T::Text, false, {738, 738, -1}},
    };
    run(f, {"fGen", "fZai", "fZGen", "fRoumu", "fRGen", "fKeihi", "fKGen", "fEKei", "fEGen", "fEKei1", "fEGen1",
            "fEKei2", "fEGen2"},
        8, T::F64, 8, {241, 241, 241});
    run(f, {"fKaMei0", "fKaMei1", "fKaMei2", "fKaMei3", "fKaMei4", "fKaMei5"}, 32, T::Text, 32, {514, 514, -1});
    run(f, {"fTeiTan", "fTeiKin", "fRouTan", "fRouGen"}, 8, T::F64, 8, {756, 756, -1});
    run(f, {"fBuKin", "fBuGen", "fEKei3", "fEGen3", "fEKei4", "fEGen4", "fHinSu"}, 8, T::F64, 8, {788, -1, -1});
    return f;
}

// Slot s of a field lies s * width after slot 0.
std::vector<SampleField> kbn() {
    // The totals step 24 in versions 7 and 6 and 16 in version 5, room for three or two 8-byte
    // slots: fTGen (i = 1) sits at 40 in version 7, its slot 2 at 56, and at 27 in version 5.
    std::vector<SampleField> f = {
        {"fKouNo", 2, T::I16, false, {1, 1, 1}}, {"fFLG", 1, T::I8, false, {7, 7, 5}},
        {"fOKouNo", 2, T::I16, false, {10, 10, 7}}, {"fPNo", 2, T::I16, false, {424, 424, 283}},
        {"fLayout", 2, T::I16, false, {478, 478, 319}}, {"fPrtFlg", 1, T::I8, false, {604, 604, -1}},
        {"fRouTan", 8, T::F64, false, {430, 430, 287}}, {"fRouGen", 8, T::F64, false, {454, 454, 303}},
        {"fTSouKin", 8, T::F64, false, {484, 484, 323}}, {"fTNyukin", 8, T::F64, false, {508, 508, 339}},
        {"fTKakeF1", 8, T::F64, false, {532, 532, 355}}, {"fTKakeF2", 8, T::F64, false, {556, 556, 371}},
        {"fTTeiKin", 8, T::F64, false, {580, 580, -1}},
    };
    const char* const totals[] = {"fTKin", "fTGen", "fTZai", "fTZGen", "fTRou", "fTRGen", "fTKei", "fTKGen", "fTEKei",
                                  "fTEGen", "fTEKei1", "fTEGen1", "fTEKei2", "fTEGen2", "fTKake1", "fTKake2", "fTZei"};
    for (int i = 0; i < 17; ++i)
        f.push_back({totals[i], 8, T::F64, false, {16 + 24 * i, 16 + 24 * i, 11 + 16 * i}});
    run(f, {"fTEKei3", "fTEGen3", "fTEKei4", "fTEGen4"}, 8, T::F64, 24, {607, -1, -1});
    return f;
}

// Versions 4 and 1 to 3 from the version 5 column: version 4 keeps 64
// bytes of fMei, so the line's later fields lie 16 bytes earlier, and ends
// record 1 after fSouKin, the line after fSouKin, the items after fTSouKin;
// versions 1 to 3 end record 0 after fSyaCD, drop fJyo5, fJyo6 and what
// follows the labour rates in record 1, fGaiyo and fHarai in record 2, keep
// 16 bytes of fHinban and end the line after fHatCD, the items after fPNo.
int olderOffset(const SampleField& f, V v) {
    // Traced on the line: fKin at 233 in version 5 lies at 217 in version 4 and at 169 in versions
    // 1 to 3, where fMei moves to 28, right after the 16-byte fHinban at 12. A field version 5
    // lacks is lacking in all older versions.
    const int v5 = f.offsets[2];
    if (v5 < 0)
        return -1;
    if (v == V::V4) {
        switch (f.kind) {
        case 1: return v5 <= 376 ? v5 : -1;
        case 3: return v5 < 156 ? v5 : v5 <= 416 ? v5 - 16 : -1;
        case 4: return v5 <= 323 ? v5 : -1;
        default: return v5;
        }
    }
    switch (f.kind) {
    case 0: return v5 <= 330 ? v5 : -1;
    case 1: return v5 < 242 ? v5 : v5 >= 262 && v5 < 366 ? v5 - 20 : -1;
    case 2: return v5 < 179 ? v5 : v5 >= 307 ? v5 - 128 : -1;
    case 3: return v5 <= 12 ? v5 : v5 == 76 ? 28 : v5 >= 156 && v5 <= 406 ? v5 - 64 : -1;
    case 4: return v5 <= 283 ? v5 : -1;
    default: return -1;
    }
}

// Grid columns of fields the older versions lack.
bool expenseOfVersion7(const QString& name) {
    static const QStringList names = {"fEKei3", "fEGen3", "fEKei4", "fEGen4", "fBuKin", "fBuGen", "fHinSu"};
    return names.contains(name);
}
// Besides the listed names, any column whose name contains fKaMei or fMKake counts, such as
// fMKake3.
bool lineFieldOfVersion6(const QString& name) {
    static const QStringList names = {"fBikou2", "fKake1",  "fExpCD1", "fExpCD2", "fMasTan", "fMasGen",
                                      "fFSiki1", "fFSiki2", "fTeiTan", "fTeiKin", "fFTanCD"};
    return names.contains(name) || name.contains(QLatin1String("fKaMei")) || name.contains(QLatin1String("fMKake"));
}

// The window's grid of versions 1 to 4: the print kind 1 columns, without
// the fields those versions cannot show.
std::vector<SampleGridColumn> windowGrid(const SampleModel& m, V v) {
    // Only print kind 1 columns stay, never fDate, fTiiki or fHokyu; versions 1 to 3 also lose
    // fURL, fImage, fSouTan and fSouKin.
    QStringList never = {"fDate", "fTiiki", "fHokyu"};
    if (versions1to3(v))
        never << "fURL" << "fImage" << "fSouTan" << "fSouKin";
    std::vector<SampleGridColumn> out;
    for (const auto& c : m.grid)
        if (c.pHyo == 1 && !expenseOfVersion7(c.fieldName) && !lineFieldOfVersion6(c.fieldName) &&
            !never.contains(c.fieldName))
            out.push_back(c);
    return out;
}

// The grid columns the version writes, in file order: one list, and in
// version 5 with print kind 3 a second in records of its own, the kind-1
// columns again as kind 3.
std::vector<std::vector<SampleGridColumn>> gridPasses(const SampleModel& m, V v) {
    // Version 7 writes its grid unchanged; versions that keep the window grid write windowGrid's
    // single list.
    if (v == V::V7)
        return {m.grid};
    if (keepsWindowGrid(v))
        return {windowGrid(m, v)};
    std::vector<SampleGridColumn> out;
    for (const auto& c : m.grid) {
        // Break, not skip: the first column of print kind above 2 ends version 5's list, so any
        // later column is dropped whatever its kind.
        if (v == V::V5 && c.pHyo > 2)
            break;
        if (!expenseOfVersion7(c.fieldName) && !(v == V::V5 && lineFieldOfVersion6(c.fieldName)))
            out.push_back(c);
    }
    const auto it = m.header.find(QStringLiteral("fPHyo"));
    // A second pass comes only in version 5 with header fPHyo equal to the text "3"; a missing
    // fPHyo gives one pass.
    if (v != V::V5 || it == m.header.end() || it->second.toString() != QLatin1String("3"))
        return {out};
    std::vector<SampleGridColumn> copies;
    // Copies cover the leading kind-1 columns only: with kinds 1, 1, 2 in `out`, two kind-3 copies
    // follow.
    for (auto c : out) {
        if (c.pHyo != 1)
            break;
        c.pHyo = 3;
        copies.push_back(c);
    }
    return {out, copies};
}

// The line's rate where the version keeps it: versions 6 and older only
// for codes above 999; the older variant of versions 1 to 3 without order
// destinations.
Row lineAsWritten(const Row& fields, V v) {
    Row r = fields;
    // fHinCD is read as text, so a construction-item call with code "0" loses its rate in every
    // version but 7, while code 1000 keeps it.
    if (v != V::V7 && r.at("fHinCD").toString().toLongLong() <= 999)
        r["fKake"] = 0.0;
    if (v == V::V2 || v == V::V1)
        r["fHatCD"] = 0;
    return r;
}

// Versions 1 to 3 know tax handling up to 2; the older variant has no
// own-company code.
Row headerAsWritten(const Row& fields, V v) {
    Row r = fields;
    // Only a present fZSyori is touched: 3 becomes "1", 2 stays.
    if (versions1to3(v) && r.count("fZSyori") && r.at("fZSyori").toString().toInt() > 2)
        r["fZSyori"] = QStringLiteral("1");
    if (v == V::V2 || v == V::V1)
        r["fSyaCD"] = 0;
    return r;
}

// Payment lines (kind 11) are unknown before version 5.
bool lineWritten(const SampleLine& line, V v) {
    // SampleVersion orders newest first, so versions 7, 6 and 5 write every line and older ones
    // drop lines whose fGyoKu exceeds 10.
    return v <= V::V5 || line.fields.at("fGyoKu").toInt() <= 10;
}

// Builds a file a record at a time: begin zeroes the buffer and sets the kind byte, the put calls
// fill it, and end appends it to `out`; puts outside a begin/end pair reach no appended record.
// Numbers are written little-endian.
class Writer {
public:
    Writer(const SampleFormat& format) : f(format), rec(format.recordSize, '\0') {}
    const SampleFormat& f;
    QByteArray out;
    QByteArray rec;

    void begin(int kind) {
        rec.fill('\0');
        rec[0] = char(kind);
    }
    void end() { out += rec; }
    template <typename N> void put(int off, N v) { qToLittleEndian(v, rec.data() + off); }
    // A double is stored as its 8 IEEE bytes in little-endian order.
    void putF64(int off, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        put<quint64>(off, bits);
    }
    // Text cut at the width without splitting a character; no terminator
    // when it fills the field.
    void putText(int off, int width, const QString& text) {
        // Text shorter than the field relies on begin's zero fill for its terminator.
        const QByteArray b = cp932::cutBytes(cp932::encode(text), width);
        std::memcpy(rec.data() + off, b.constData(), b.size());
    }
    void putBytes(int off, const QByteArray& b) { std::memcpy(rec.data() + off, b.constData(), b.size()); }

    void putField(const SampleField& entry, const QVariant& v, int off) {
        // Text-number fields parse their text, so "12" and 12 write alike, and a null value writes
        // 0.
        auto whole = [&] { return entry.textNumber ? v.toString().toLongLong() : v.toLongLong(); };
        switch (entry.type) {
        case T::Text: putText(off, entry.width, v.toString()); break;
        case T::I8: case T::U8: rec[off] = char(whole()); break;
        case T::Bool: rec[off] = char(v.toBool() ? 1 : 0); break;
        case T::I16: put<qint16>(off, qint16(whole())); break;
        case T::U16: put<quint16>(off, quint16(whole())); break;
        case T::I32: put<qint32>(off, qint32(whole())); break;
        case T::F64: putF64(off, entry.textNumber ? v.toString().toDouble() : v.toDouble()); break;
        // A null date writes 0.0 days.
        case T::Date: putF64(off, v.isNull() ? 0.0 : toDays(v.toDateTime())); break;
        case T::Char: {
            const QByteArray b = cp932::encode(v.toString());
            // Only the first encoded byte is kept; empty text writes 0.
            rec[off] = b.isEmpty() ? '\0' : b[0];
            break;
        }
        }
    }
    void putFields(const std::vector<SampleField>& fields, const Row& row, int slot = 0) {
        for (const auto& entry : fields) {
            // Fields the version lacks are skipped, and a name missing from the row is written as
            // a null value, zero or empty. The width is the version's, so fMei is cut to 64 bytes
            // from version 4 down and slots step by that width.
            const int off = entry.offset(f.version);
            if (off < 0)
                continue;
            const auto it = row.find(QString::fromLatin1(entry.name));
            SampleField inVersion = entry;
            inVersion.width = entry.widthIn(f.version);
            putField(inVersion, it == row.end() ? QVariant() : it->second, off + slot * inVersion.width);
        }
    }

    void chunks(const char* tag, const QByteArray& head, const QByteArray& data) {
        // head: the name prefix of a "rep" stream's first chunk.
        const QByteArray stream = head + data;
        // The size at byte 5 counts the data alone, not the name prefix: a 4-byte head and 900
        // bytes fill records of 451, 451 and 2 payload bytes, each stating 900; an empty head and
        // data write no record.
        for (qsizetype at = 0; at < stream.size(); at += 451) {
            begin(8);
            putBytes(1, QByteArray(tag));
            put<qint32>(5, qint32(data.size()));
            putBytes(9, stream.mid(at, 451));
            end();
        }
    }
};

struct UrlEntry {
    int kouNo, gyoNo;
    QString text;
};

// One kind-7 record holds up to two URLs: the first with item and line numbers at bytes 1 and 5,
// its name at 9 and text at 35, the second at 3, 7, 22 and 164. With `b` null the second half
// stays zero.
void writeUrl(Writer& w, const UrlEntry& a, const UrlEntry* b) {
    w.begin(7);
    w.put<qint16>(1, qint16(a.kouNo));
    w.put<qint16>(5, qint16(a.gyoNo));
    w.putText(9, 12, QStringLiteral("fURL"));
    w.putText(35, 128, a.text);
    if (b) {
        w.put<qint16>(3, qint16(b->kouNo));
        w.put<qint16>(7, qint16(b->gyoNo));
        w.putText(22, 12, QStringLiteral("fURL"));
        w.putText(164, 128, b->text);
    }
    w.end();
}

bool numeric(FieldType t) { return t != T::Text && t != T::Date && t != T::Char && t != T::Bool; }

// The row as read back: absent columns null, or 0 for numbers where the
// version's reader sets them.
Row rowAsRead(const Row& row, const std::vector<SampleField>& fields, V v, bool numbersZero) {
    // Only fields the version lacks change, and only where the row has them; absent names are not
    // added.
    Row r = row;
    for (const auto& entry : fields) {
        if (entry.offset(v) >= 0)
            continue;
        const QString name = QString::fromLatin1(entry.name);
        if (!r.count(name))
            continue;
        r[name] = numbersZero && numeric(entry.type) ? QVariant(0.0) : QVariant();
    }
    return r;
}

}  // namespace

const SampleFormat& sampleFormat(SampleVersion v) {
    // Indexed by the version's underlying value, so the row order follows SampleVersion's, version
    // 7 first.
    static const SampleFormat formats[] = {
        {V::V7, "nm7", 844, 703, 3, 64}, {V::V6, "nm6", 788, 600, 3, 32}, {V::V5, "nm5", 586, 500, 2, 32},
        {V::V4, "nm4", 586, 400, 2, 32}, {V::V3, "nm3", 346, 300, 2, 32}, {V::V2, "nma", 346, 300, 2, 32},
        {V::V1, "nem", 346, 300, 2, 32},
    };
    return formats[static_cast<int>(v)];
}

int SampleField::offset(SampleVersion v) const {
    // Versions 7, 6 and 5 read their own column; older ones derive from version 5's.
    return v <= V::V5 ? offsets[static_cast<size_t>(v)] : olderOffset(*this, v);
}

int SampleField::widthIn(SampleVersion v) const {
    // fMei narrows to 64 bytes from version 4 down and fHinban to 16 in versions 1 to 3; every
    // other field keeps its width.
    const QLatin1String n(name);
    if (v >= V::V4 && n == QLatin1String("fMei"))
        return 64;
    if (versions1to3(v) && n == QLatin1String("fHinban"))
        return 16;
    return width;
}

namespace {

// Stamps the record kind so olderOffset can pick that record's rules.
std::vector<SampleField> ofKind(std::vector<SampleField> fields, int kind) {
    for (auto& f : fields)
        f.kind = kind;
    return fields;
}

}  // namespace

const std::vector<SampleField>& headerFields(int kind) {
    // Built once on first call; any kind other than 0 or 1 yields record 2's table.
    static const std::vector<SampleField> k0 = ofKind(ken0(), 0), k1 = ofKind(ken1(), 1), k2 = ofKind(ken2(), 2);
    return kind == 0 ? k0 : kind == 1 ? k1 : k2;
}
const std::vector<SampleField>& lineFields() {
    static const std::vector<SampleField> f = ofKind(mei(), 3);
    return f;
}
const std::vector<SampleField>& itemFields() {
    static const std::vector<SampleField> f = ofKind(kbn(), 4);
    return f;
}

QByteArray legacyBytes(const SampleModel& m, SampleVersion v) {
    const SampleFormat& format = sampleFormat(v);
    Writer w(format);
    const bool old = versions1to3(v);
    const Row header = headerAsWritten(m.header, v);
    w.begin(0);
    w.putFields(headerFields(0), header);
    if (v == V::V7 || v == V::V6) {
        // Only versions 7 and 6 carry the tree flag and detail pattern in record 0, and only 7 the
        // memo tab captions.
        w.rec[564] = char(m.treeHidden ? 1 : 0);
        w.put<quint16>(565, m.detailPattern);
    }
    if (v == V::V7) {
        w.putText(570, 16, m.memoTab1);
        w.putText(586, 16, m.memoTab2);
    }
    w.end();
    const int nameWidth = format.repNameWidth;
    w.begin(1);
    w.putFields(headerFields(1), header);
    // Report names 0 to 5 lie side by side from byte 20 at the format's name width; names 6 to 9
    // follow in record 2, except in versions 1 to 3.
    for (int n = 0; n < 6; ++n)
        w.putText(20 + nameWidth * n, nameWidth, m.repNames[n]);
    w.end();
    w.begin(2);
    w.putFields(headerFields(2), header);
    // Versions 1 to 3 put the code 128 bytes earlier, as their record 2 lacks fGaiyo and fHarai.
    w.put<quint16>(old ? 325 : 453, quint16(format.versionCode));
    for (int n = 6; n < 10 && !old; ++n)
        w.putText(458 + nameWidth * (n - 6), nameWidth, m.repNames[n]);
    w.end();

    std::optional<UrlEntry> pending;
    for (const auto& line : m.lines) {
        if (!lineWritten(line, v))
            continue;
        w.begin(3);
        w.putFields(lineFields(), lineAsWritten(line.fields, v));
        w.end();
        // Versions 1 to 3 write no picture or URL records.
        if (old)
            continue;
        if (line.picture)
            w.chunks("jpg", {}, *line.picture);
        if (!line.url.isEmpty()) {
            UrlEntry e{line.fields.at("fKouNo").toInt(), line.fields.at("fGyoNo").toInt(), line.url};
            // URLs pair across lines: three lines with URLs give one record holding the first two,
            // after the second's line, and one holding the third, after all lines.
            if (pending) {
                writeUrl(w, *pending, &e);
                pending.reset();
            } else {
                pending = e;
            }
        }
    }
    if (pending)
        writeUrl(w, *pending, nullptr);

    // Items fill perRecord slots a record: at 2 a record, five items give three records, the last
    // with one slot filled; no items give none.
    const size_t perRecord = size_t(format.itemsPerRecord);
    for (size_t i = 0; i < m.items.size(); ++i) {
        if (i % perRecord == 0)
            w.begin(4);
        w.putFields(itemFields(), m.items[i], int(i % perRecord));
        if (i % perRecord == perRecord - 1 || i + 1 == m.items.size())
            w.end();
    }
    for (const auto& grid : gridPasses(m, v)) {
        for (size_t i = 0; i < grid.size(); ++i) {
            // Up to 17 columns a kind-5 record, so 20 columns give records of 17 and 3; each pass
            // restarts at slot 0, so version 5's kind-3 copies begin records of their own.
            const int s = int(i % 17);
            if (s == 0)
                w.begin(5);
            const auto& c = grid[i];
            // The window grid stores colours but no print kind; the other layout stores each
            // slot's print kind and no colours.
            if (keepsWindowGrid(v)) {
                w.putText(1 + 8 * s, 8, c.fieldName);
                w.put<qint16>(137 + 2 * s, qint16(c.width));
                w.rec[171 + s] = char(c.readOnly ? 1 : 0);
                w.put<qint32>(188 + 4 * s, c.colour);
                w.put<qint32>(256 + 4 * s, c.fontColour);
                w.rec[324 + s] = char(c.titleAlignment);
            } else {
                w.rec[1 + s] = char(c.pHyo);
                w.putText(18 + 8 * s, 8, c.fieldName);
                w.put<qint16>(154 + 2 * s, qint16(c.width));
                w.rec[188 + s] = char(c.readOnly ? 1 : 0);
                w.rec[341 + s] = char(c.titleAlignment);
            }
            if (s == 16 || i + 1 == grid.size())
                w.end();
        }
    }
    // Version 7: both pages, the page at byte 1; older: page 0 alone, from
    // byte 1; the older variant of versions 1 to 3 none.
    const int pages = v == V::V7 ? 2 : v == V::V2 || v == V::V1 ? 0 : 1;
    for (int page = 0; page < pages; ++page) {
        const QByteArray text = cp932::encode(m.memo[page]);
        // 344 text bytes per kind-6 record, cut by bytes rather than characters; an empty page
        // writes no record.
        for (qsizetype at = 0; at < text.size(); at += 344) {
            w.begin(6);
            if (v == V::V7) {
                w.rec[1] = char(page);
                w.putBytes(2, text.mid(at, 344));
            } else {
                w.putBytes(1, text.mid(at, 344));
            }
            w.end();
        }
    }
    for (const auto& layout : m.layouts) {
        // Versions 1 to 3 carry no layouts; each stream starts with the name's length byte and its
        // CP932 bytes.
        if (old)
            break;
        const QByteArray name = cp932::encode(layout.name);
        w.chunks("rep", char(name.size()) + name, layout.bytes);
    }
    return w.out;
}

SampleModel readBack(const SampleModel& m, SampleVersion v) {
    SampleModel r = m;
    // Version 7 keeps everything, so the model comes back unchanged.
    if (v == V::V7)
        return r;
    const bool old = versions1to3(v);
    // Header fields follow what was written, then those each header record lacks in this version
    // become null.
    r.header = headerAsWritten(r.header, v);
    for (int kind = 0; kind < 3; ++kind)
        r.header = rowAsRead(r.header, headerFields(kind), v, false);
    // Versions 1 to 3 lack header fSouKin, yet it reads back as 0, not null.
    if (old)
        r.header["fSouKin"] = 0.0;
    r.lines.clear();
    for (const auto& written : m.lines) {
        if (!lineWritten(written, v))
            continue;
        SampleLine line = written;
        // Missing line numbers read as 0 and missing texts as null.
        line.fields = rowAsRead(lineAsWritten(line.fields, v), lineFields(), v, true);
        // Texts cut to the version's narrower fields.
        for (const SampleField& entry : lineFields()) {
            const QString n = QString::fromLatin1(entry.name);
            // Only fMei and fHinban narrow; they are cut to the version's width without splitting
            // a character, as the writer cut them.
            if (entry.type == T::Text && entry.widthIn(v) < entry.width && line.fields.count(n))
                line.fields[n] = cp932::cutText(line.fields[n].toString(), entry.widthIn(v));
        }
        if (old) {
            line.picture.reset();
            line.url.clear();
        }
        r.lines.push_back(std::move(line));
    }
    for (auto& item : r.items)
        item = rowAsRead(item, itemFields(), v, v >= V::V5);
    // Only version 7 writes memo tabs and memo page 1; versions V2 and V1 write no memo at all.
    r.memoTab1.clear();
    r.memoTab2.clear();
    r.memo[1].clear();
    if (v == V::V2 || v == V::V1)
        r.memo[0].clear();
    // Versions 5 and older write no tree flag or detail pattern, so the defaults return.
    if (v >= V::V5) {
        r.treeHidden = false;
        r.detailPattern = 0;
    }
    // Every report name is cut to the format's width; versions 1 to 3 lose names 6 to 9, never
    // written.
    for (auto& name : r.repNames)
        name = cp932::cutText(name, sampleFormat(v).repNameWidth);
    if (old)
        for (int n = 6; n < 10; ++n)
            r.repNames[n].clear();
    r.grid.clear();
    // The grid reads back as the written passes joined, so version 5's kind-3 copies follow the
    // originals.
    for (const auto& pass : gridPasses(m, v))
        r.grid.insert(r.grid.end(), pass.begin(), pass.end());
    // In the window grid fKin reads back as editable whatever the model holds.
    if (keepsWindowGrid(v))
        for (auto& c : r.grid)
            c.readOnly = c.readOnly && c.fieldName != QLatin1String("fKin");
    return r;
}

std::vector<SampleFile> legacySamples(SampleVersion v, bool large) {
    const SampleFormat& format = sampleFormat(v);
    const QString ext = QString::fromLatin1(format.extension);
    const int size = format.recordSize;
    std::vector<SampleFile> files;
    const QByteArray small = legacyBytes(smallModel(), v);
    files.push_back({"small." + ext, small});
    files.push_back({"empty." + ext, legacyBytes(emptyModel(), v)});
    files.push_back({"zero." + ext, {}});
    // One whole record and one byte of the next: with 346-byte records, 347 bytes.
    files.push_back({QStringLiteral("cut%1.").arg(size + 1) + ext, small.left(size + 1)});
    // 100 bytes short, which ends inside the last record since every record size here exceeds 100.
    files.push_back({"cut_short." + ext, small.left(small.size() - 100)});
    // A line record before the header records.
    files.push_back({"out_of_order." + ext, small.mid(3 * size, size) + small});
    if (large)
        files.push_back({"large." + ext, legacyBytes(largeModel(v >= V::V5 ? 199 : 300), v)});
    return files;
}

}  // namespace nm::samples
