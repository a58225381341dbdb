/*
 * Writes version 7 estimate files, whose records are all kNm7RecordSize bytes with the record kind
 * in byte 0, at the offsets of the field tables defined here. nm7Bytes drives one Writer through a
 * fixed order: header kinds 0 to 2, then each line's kind 3 record followed by its picture chunks
 * (kind 8) and, once two URLs are waiting, a kind 7 URL record, then items (kind 4), grid columns
 * (kind 5), memo pieces (kind 6) and layout chunks (kind 8). The Writer holds one current record,
 * so each begin must be followed by its puts and then end. nm7Samples builds the small file and
 * derives the damaged variants from its bytes.
 */
#include "samples/nm7_sample.h"

#include "platform/cp932.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace nm::samples {

namespace {

using T = FieldType;

// Record kind 0 fields as name, offset, width, type and text-number flag; byte 0 holds the kind,
// so the first field starts at 1. fGrpMei ends at 564, and bytes 564 to 566 and 570 to 601 are
// written directly by nm7Bytes, not by this table.
const std::vector<FieldSpec> kKen0 = {
    {"fMisNo2", 1, 12, T::Text}, {"fNengo1", 13, 4, T::Text}, {"fYY1", 17, 2, T::I16},
    {"fWa1", 19, 2, T::I16}, {"fMM1", 21, 1, T::I8}, {"fDD1", 22, 1, T::I8},
    {"fNengo2", 23, 4, T::Text}, {"fYY2", 27, 2, T::I16}, {"fWa2", 29, 2, T::I16},
    {"fMM2", 31, 1, T::I8}, {"fDD2", 32, 1, T::I8}, {"fTeiCD", 33, 2, T::I16, true},
    {"fTei1", 35, 64, T::Text}, {"fTei2", 99, 64, T::Text}, {"fHKu", 163, 1, T::I8, true},
    {"fTRitsu", 164, 2, T::I16}, {"fHasu", 166, 1, T::I8}, {"fJyo1", 167, 10, T::Text},
    {"fKMei", 177, 64, T::Text}, {"fKBasyo", 241, 64, T::Text}, {"fTanCD", 305, 2, T::I16, true},
    {"fTMei", 307, 20, T::Text}, {"fPHyo", 327, 1, T::I8, true}, {"fSyaCD", 330, 2, T::I16},
    {"fTAdd1", 332, 64, T::Text}, {"fTAdd2", 396, 64, T::Text}, {"fTTel1", 460, 15, T::Text},
    {"fTTel2", 475, 15, T::Text}, {"fTYubin", 490, 8, T::Text}, {"fGrpCD", 498, 2, T::I16},
    {"fGrpMei", 500, 64, T::Text}, {"fYusen", 567, 1, T::I8, true}, {"fKinHa", 568, 1, T::I8},
    {"fTaniPer", 569, 1, T::I8},
};

// Record kind 1 fields; the layout names of print patterns 1 to 6 fill the 384 bytes from 20 to
// 404 outside this table, which is why fJyo2 starts at 404.
std::vector<FieldSpec> ken1() {
    std::vector<FieldSpec> f = {
        {"fHyodai", 1, 14, T::Text}, {"fJyuKu", 15, 1, T::I8, true}, {"fZSyori", 16, 1, T::I8, true},
        {"fZRitsu", 17, 2, T::I16}, {"fZHasu", 19, 1, T::I8, true}, {"fJyo2", 404, 10, T::Text},
        {"fJyo3", 414, 10, T::Text}, {"fJyo4", 424, 10, T::Text}, {"fJyo5", 434, 10, T::Text},
        {"fJyo6", 444, 10, T::Text}, {"fKigen", 454, 64, T::Text},
        {"fRoumu1", 518, 8, T::F64, true}, {"fRoumu2", 526, 8, T::F64, true},
        {"fRoumu3", 534, 8, T::F64, true}, {"fRoumu4", 542, 8, T::F64, true},
        {"fRoumu5", 550, 8, T::F64, true},
        {"fSouKin", 568, 8, T::F64}, {"fZenSei", 576, 8, T::F64}, {"fNyukin", 584, 8, T::F64},
        {"fCrDate", 592, 8, T::Date}, {"fEdDate", 600, 8, T::Date}, {"fPrDate", 608, 8, T::Date},
        {"fNyuKu", 616, 1, T::I8}, {"fBuKin2", 617, 8, T::F64}, {"fBuGen2", 625, 8, T::F64},
        {"fTeiKin", 633, 8, T::F64}, {"fTanKu", 641, 1, T::I8, true},
    };
    // Ten one-byte print-pattern switches at 558 to 567, ending where fSouKin starts.
    static const char* const pats[] = {"fPPatS1", "fPPatS2", "fPPatS3", "fPPatS4", "fPPatS5",
                                       "fPPatS6", "fPPatS7", "fPPatS8", "fPPatS9", "fPPatS10"};
    for (int i = 0; i < 10; ++i)
        f.push_back({pats[i], 558 + i, 1, T::Bool});
    return f;
}

// Record kind 2 fields; bytes 453 to 454 and the layout names of patterns 7 to 10 (458 up to 714,
// where fTa3Kin starts) are written by nm7Bytes.
std::vector<FieldSpec> ken2() {
    std::vector<FieldSpec> f = {
        {"fKeiCD", 1, 1, T::I8, true}, {"fKeisyo", 2, 6, T::Text}, {"fKeiKu", 8, 1, T::I8, true},
        {"fBikou", 9, 64, T::Text}, {"fMemo", 73, 64, T::Text}, {"fSeiMei", 137, 42, T::Text},
        {"fGaiyo", 179, 64, T::Text}, {"fHarai", 243, 64, T::Text},
        {"fPPatNo", 455, 1, T::Char}, {"fZPatNo", 456, 1, T::Char}, {"fGPatNo", 457, 1, T::Char},
        {"fTa3Kin", 714, 8, T::F64}, {"fTa3Gen", 722, 8, T::F64}, {"fTa4Kin", 730, 8, T::F64},
        {"fTa4Gen", 738, 8, T::F64},
    };
    // Seventeen consecutive 8-byte amounts from 307, the last ending at 443.
    static const char* const sums[] = {"fKin", "fGenka", "fZai", "fZGen", "fRKin", "fRGen",
                                       "fKKin", "fKGen", "fTa0Kin", "fTa0Gen", "fTa1Kin",
                                       "fTa1Gen", "fTa2Kin", "fTa2Gen", "fZei", "fBuKin", "fBuGen"};
    for (int i = 0; i < 17; ++i)
        f.push_back({sums[i], 307 + 8 * i, 8, T::F64});
    return f;
}

// Line record (kind 3) fields. The loops below fill the gaps in the fixed list: costs from 241 up
// to fBikou at 345, six 32-byte names from 514 up to fExpCD1 at 706, and eleven amounts from 756
// whose last, fHinSu, ends at 844, the record size.
std::vector<FieldSpec> mei() {
    std::vector<FieldSpec> f = {
        {"fKouNo", 1, 2, T::I16}, {"fGyoNo", 3, 2, T::I16}, {"fHinCD", 5, 4, T::I32, true},
        {"fGyoKu", 9, 1, T::I8}, {"fHinsyu", 10, 2, T::I16}, {"fHinban", 12, 64, T::Text},
        {"fMei", 76, 80, T::Text}, {"fMSu", 156, 8, T::F64, true}, {"fGSu", 164, 8, T::F64, true},
        {"fTani", 172, 4, T::Text}, {"fKake", 177, 8, T::F64}, {"fMTan", 185, 8, T::F64, true},
        {"fMasTan", 193, 8, T::F64}, {"fMGen", 201, 8, T::F64, true}, {"fMasGen", 209, 8, T::F64},
        {"fMKake1", 217, 8, T::F64}, {"fMKake2", 225, 8, T::F64}, {"fKin", 233, 8, T::F64, true},
        {"fBikou", 345, 30, T::Text}, {"fRitsu1", 375, 2, T::I16}, {"fRitsu2", 377, 2, T::I16},
        {"fKake1", 379, 1, T::I8}, {"fTanStr", 380, 12, T::Text}, {"fKinStr", 392, 12, T::Text},
        {"fHikCD", 404, 2, T::I16}, {"fHatCD", 406, 2, T::I16}, {"fSouTan", 408, 8, T::F64},
        {"fSouKin", 416, 8, T::F64}, {"fDate", 424, 8, T::Date}, {"fMKake3", 432, 8, T::F64},
        {"fMKake4", 440, 8, T::F64}, {"fMKake5", 448, 8, T::F64}, {"fTiiki", 456, 20, T::Text},
        {"fHokyu", 476, 8, T::F64}, {"fBikou2", 484, 30, T::Text}, {"fExpCD1", 706, 32, T::Text},
        {"fExpCD2", 738, 18, T::Text},
    };
    static const char* const costs[] = {"fGen", "fZai", "fZGen", "fRoumu", "fRGen", "fKeihi",
                                        "fKGen", "fEKei", "fEGen", "fEKei1", "fEGen1", "fEKei2",
                                        "fEGen2"};
    for (int i = 0; i < 13; ++i)
        f.push_back({costs[i], 241 + 8 * i, 8, T::F64});
    static const char* const names[] = {"fKaMei0", "fKaMei1", "fKaMei2", "fKaMei3", "fKaMei4", "fKaMei5"};
    for (int i = 0; i < 6; ++i)
        f.push_back({names[i], 514 + 32 * i, 32, T::Text});
    static const char* const tail[] = {"fTeiTan", "fTeiKin", "fRouTan", "fRouGen", "fBuKin", "fBuGen",
                                       "fEKei3", "fEGen3", "fEKei4", "fEGen4", "fHinSu"};
    for (int i = 0; i < 11; ++i)
        f.push_back({tail[i], 756 + 8 * i, 8, T::F64});
    return f;
}

// Item record (kind 4) fields for slot 0. putFields shifts each field by slot times its width, so
// three items share a record: the 8-byte totals step by 24 and interleave, e.g. fTKin lies at 16,
// 24 and 32 for slots 0, 1 and 2, and fPNo at 424, 426 and 428, just before fRouTan at 430.
std::vector<FieldSpec> kbn() {
    std::vector<FieldSpec> f = {
        {"fKouNo", 1, 2, T::I16}, {"fFLG", 7, 1, T::I8}, {"fOKouNo", 10, 2, T::I16},
        {"fPNo", 424, 2, T::I16}, {"fLayout", 478, 2, T::I16}, {"fPrtFlg", 604, 1, T::I8},
    };
    static const char* const d[] = {"fTKin", "fTGen", "fTZai", "fTZGen", "fTRou", "fTRGen",
                                     "fTKei", "fTKGen", "fTEKei", "fTEGen", "fTEKei1", "fTEGen1",
                                     "fTEKei2", "fTEGen2", "fTKake1", "fTKake2", "fTZei"};
    for (int i = 0; i < 17; ++i)
        f.push_back({d[i], 16 + 24 * i, 8, T::F64});
    const std::pair<const char*, int> more[] = {
        {"fRouTan", 430}, {"fRouGen", 454}, {"fTSouKin", 484}, {"fTNyukin", 508}, {"fTKakeF1", 532},
        {"fTKakeF2", 556}, {"fTTeiKin", 580}, {"fTEKei3", 607}, {"fTEGen3", 631}, {"fTEKei4", 655},
        {"fTEGen4", 679}};
    for (const auto& [n, o] : more)
        f.push_back({n, o, 8, T::F64});
    return f;
}

// rec is the current record, zeroed by begin, and end appends a copy to out; bytes no put touches
// stay zero.
class Writer {
public:
    QByteArray out;
    QByteArray rec = QByteArray(kNm7RecordSize, '\0');

    void begin(int kind) {
        rec.fill('\0');
        rec[0] = char(kind);
    }
    void end() { out += rec; }
    // The type parameter sets the byte count, so callers cast to the field's width first.
    template <typename V> void put(int off, V v) {
        qToLittleEndian(v, rec.data() + off);
    }
    // A double is stored as its IEEE bit pattern, copied through an integer so the bytes come out
    // little-endian.
    void putF64(int off, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        put<quint64>(off, bits);
    }
    // Text cut at the width without splitting a character; no terminator
    // when it fills the field.
    void putText(int off, int width, const QString& text) {
        const QByteArray b = cp932::cutBytes(cp932::encode(text), width);
        std::memcpy(rec.data() + off, b.constData(), b.size());
    }
    void putBytes(int off, const QByteArray& b) { std::memcpy(rec.data() + off, b.constData(), b.size()); }

    // A missing column arrives as a null QVariant and is written as an empty text or 0. Integer
    // fields keep only their low bytes after the cast, e.g. 300 in an I8 field is stored as 44.
    // Text-number columns are parsed from their text, and a text that is no number gives 0.
    void putField(const FieldSpec& f, const QVariant& v, int shift = 0) {
        const int off = f.offset + shift;
        auto whole = [&] { return f.textNumber ? v.toString().toLongLong() : v.toLongLong(); };
        switch (f.type) {
        case T::Text: putText(off, f.width, v.toString()); break;
        case T::I8: case T::U8: rec[off] = char(whole()); break;
        case T::Bool: rec[off] = char(v.toBool() ? 1 : 0); break;
        case T::I16: put<qint16>(off, qint16(whole())); break;
        case T::U16: put<quint16>(off, quint16(whole())); break;
        case T::I32: put<qint32>(off, qint32(whole())); break;
        case T::F64: putF64(off, f.textNumber ? v.toString().toDouble() : v.toDouble()); break;
        // Days since 30 December 1899 as a double; a null date is stored as 0.0.
        case T::Date: putF64(off, v.isNull() ? 0.0 : toDays(v.toDateTime())); break;
        case T::Char: {
            const QByteArray b = cp932::encode(v.toString());
            // Only the first CP932 byte is kept; an empty text stores 0, as fZPatNo of the models
            // does.
            rec[off] = b.isEmpty() ? '\0' : b[0];
            break;
        }
        }
    }
    // Looks each table field up in row by name, so columns of row that the table does not name are
    // never written.
    void putFields(const std::vector<FieldSpec>& fields, const Row& row, int slot = 0) {
        for (const auto& f : fields) {
            const auto it = row.find(QString::fromLatin1(f.name));
            putField(f, it == row.end() ? QVariant() : it->second, slot * f.width);
        }
    }

    // Splits head plus data into kind 8 records of 451 bytes from offset 9, each tagged at 1 and
    // carrying at 5 the size of data alone, without head. A 451-byte picture takes one record, a
    // 452-byte one two, the second holding one byte; an empty stream writes no record.
    void chunks(const char* tag, const QByteArray& head, const QByteArray& data) {
        // head: the name prefix of a "rep" stream's first chunk.
        const QByteArray stream = head + data;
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

// A kind 7 record holds two URLs: the first's item and line numbers at 1 and 5, its column name at
// 9 and text at 35, the second's at 3, 7, 22 and 164. With no second entry those bytes stay zero;
// texts are cut at 128 bytes.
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

}  // namespace

// Any kind other than 0 or 1 gets the kind 2 table.
const std::vector<FieldSpec>& nm7HeaderFields(int kind) {
    static const std::vector<FieldSpec> k1 = ken1(), k2 = ken2();
    return kind == 0 ? kKen0 : kind == 1 ? k1 : k2;
}
const std::vector<FieldSpec>& nm7LineFields() {
    static const std::vector<FieldSpec> f = mei();
    return f;
}
const std::vector<FieldSpec>& nm7ItemFields() {
    static const std::vector<FieldSpec> f = kbn();
    return f;
}

QByteArray nm7Bytes(const SampleModel& m) {
    Writer w;
    w.begin(0);
    w.putFields(kKen0, m.header);
    w.rec[564] = char(m.treeHidden ? 1 : 0);
    w.put<quint16>(565, m.detailPattern);
    w.putText(570, 16, m.memoTab1);
    w.putText(586, 16, m.memoTab2);
    w.end();
    w.begin(1);
    w.putFields(nm7HeaderFields(1), m.header);
    for (int n = 0; n < 6; ++n)
        w.putText(20 + 64 * n, 64, m.repNames[n]);
    w.end();
    w.begin(2);
    w.putFields(nm7HeaderFields(2), m.header);
    // Bytes 453 to 454 hold the fixed value 703 in every file.
    w.put<quint16>(453, 703);
    for (int n = 6; n < 10; ++n)
        w.putText(458 + 64 * (n - 6), 64, m.repNames[n]);
    w.end();

    std::optional<UrlEntry> pending;
    for (const auto& line : m.lines) {
        w.begin(3);
        w.putFields(nm7LineFields(), line.fields);
        w.end();
        if (line.picture)
            w.chunks("jpg", {}, *line.picture);
        if (!line.url.isEmpty()) {
            // at() needs fKouNo and fGyoNo in every line that has a URL.
            UrlEntry e{line.fields.at("fKouNo").toInt(), line.fields.at("fGyoNo").toInt(), line.url};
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

    // A record opens at every third item and closes after slot 2 or after the last item, so 4
    // items give two records, the second with one slot; no items, no record.
    for (size_t i = 0; i < m.items.size(); ++i) {
        if (i % 3 == 0)
            w.begin(4);
        w.putFields(nm7ItemFields(), m.items[i], int(i % 3));
        if (i % 3 == 2 || i + 1 == m.items.size())
            w.end();
    }
    // Seventeen columns per kind 5 record, each attribute in its own array: print kind at 1+s,
    // name at 18+8s, width at 154+2s, read-only at 188+s and title alignment at 341+s. Colours are
    // not written. The small model's 18 columns take two records.
    for (size_t i = 0; i < m.grid.size(); ++i) {
        const int s = int(i % 17);
        if (s == 0)
            w.begin(5);
        const auto& c = m.grid[i];
        w.rec[1 + s] = char(c.pHyo);
        w.putText(18 + 8 * s, 8, c.fieldName);
        w.put<qint16>(154 + 2 * s, qint16(c.width));
        w.rec[188 + s] = char(c.readOnly ? 1 : 0);
        w.rec[341 + s] = char(c.titleAlignment);
        if (s == 16 || i + 1 == m.grid.size())
            w.end();
    }
    // Each page is cut into raw 344-byte pieces after the page byte, so a double-byte character
    // can be split across two records; an empty page writes none.
    for (int page = 0; page < 2; ++page) {
        const QByteArray text = cp932::encode(m.memo[page]);
        for (qsizetype at = 0; at < text.size(); at += 344) {
            w.begin(6);
            w.rec[1] = char(page);
            w.putBytes(2, text.mid(at, 344));
            w.end();
        }
    }
    for (const auto& layout : m.layouts) {
        const QByteArray name = cp932::encode(layout.name);
        // The chunk head is the name's byte length in one byte, then the CP932 name.
        w.chunks("rep", char(name.size()) + name, layout.bytes);
    }
    return w.out;
}

// Besides the small and empty files: the zero file has no bytes, cut845 keeps one record and one
// byte, cut_short drops the last 100 bytes, and out_of_order puts a copy of record 3, the first
// line record, in front of record 0.
std::vector<SampleFile> nm7Samples(bool large) {
    std::vector<SampleFile> files;
    const QByteArray small = nm7Bytes(smallModel());
    files.push_back({QStringLiteral("small.nm7"), small});
    files.push_back({QStringLiteral("empty.nm7"), nm7Bytes(emptyModel())});
    files.push_back({QStringLiteral("zero.nm7"), {}});
    files.push_back({QStringLiteral("cut845.nm7"), small.left(kNm7RecordSize + 1)});
    files.push_back({QStringLiteral("cut_short.nm7"), small.left(small.size() - 100)});
    // A line record before the header records.
    QByteArray disorder = small.mid(3 * kNm7RecordSize, kNm7RecordSize) + small;
    files.push_back({QStringLiteral("out_of_order.nm7"), disorder});
    if (large)
        files.push_back({QStringLiteral("large.nm7"), nm7Bytes(largeModel())});
    return files;
}

}  // namespace nm::samples
