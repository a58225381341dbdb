// The .nm8 record layouts against records built byte by byte from the file
// format's offset tables: encoding column values through the layouts must give
// exactly those bytes, and decoding them must give the values back.
#include "estimatefile/golden_bytes.h"

#include "estimatefile/nm8/nm8_layouts.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace nm;
using nm::test::GoldenRecord;

namespace {

// One value of a record as the format tables give it: where it lies, how it
// is stored, the column value handed to the codec and the value read back.
enum class Stored { U8, I16, U16, I32, F64, Date, Text };
// Three values, because the codec's column value, the stored form and the read-back can differ:
// byteCode keeps "5" as the column, writes byte 5 and reads "5" back, and a colour cell reads back
// as null.
struct Cell {
    QString name;
    int offset;
    Stored kind;
    QVariant column;  // given to the encoder
    QVariant stored;  // written into the golden record
    QVariant read;    // expected from the decoder
};

// Writes the stored value at the cell's offset with the golden builder's method for its kind;
// dates go in as the date plus whole seconds since midnight, so 13:30:15 becomes 48615.
void put(GoldenRecord& g, const Cell& c) {
    switch (c.kind) {
    case Stored::U8: g.u8(c.offset, c.stored.toInt()); break;
    case Stored::I16: g.i16(c.offset, c.stored.toInt()); break;
    case Stored::U16: g.u16(c.offset, c.stored.toInt()); break;
    case Stored::I32: g.i32(c.offset, c.stored.toLongLong()); break;
    case Stored::F64: g.f64(c.offset, c.stored.toDouble()); break;
    case Stored::Date: {
        const QDateTime d = c.stored.toDateTime();
        g.date(c.offset, d.date(), d.time().msecsSinceStartOfDay() / 1000);
        break;
    }
    case Stored::Text: g.text(c.offset, c.stored.toString()); break;
    }
}

// Cell makers. Values derive from the offset so that no two cells agree and
// a value written to the wrong slot shows.
Cell byteNum(const char* n, int off) { int v = off % 200 + 1; return {n, off, Stored::U8, v, v, v}; }
// fYY1 at 32 gets 1032.
Cell shortNum(const char* n, int off) { int v = 1000 + off; return {n, off, Stored::I16, v, v, v}; }
// fPrtColor1 at 649 gets 64900007, which fits in 32 bits.
Cell longNum(const char* n, int off) { qint32 v = 100000 * off + 7; return {n, off, Stored::I32, v, v, v}; }
// off + 0.125 is exact in binary, so the read value compares equal.
Cell real(const char* n, int off) { double v = off + 0.125; return {n, off, Stored::F64, v, v, v}; }
Cell flag(const char* n, int off, bool v) { return {n, off, Stored::U8, v, v ? 1 : 0, v}; }
// fCrDate at 215 gets 2020-08-03 13:30:15, 215 days after the first day of 2020.
Cell when(const char* n, int off) {
    QDateTime v(QDate(2020, 1, 1).addDays(off), QTime(13, 30, 15));
    return {n, off, Stored::Date, v, v, v};
}
// A text column filling its slot: width - 1 bytes, mostly double-byte.
Cell text(const char* n, int off, int width) {
    // Adds two-byte "見" while two more bytes still fit in width - 1, then single 'z's up to
    // exactly width - 1 bytes, so the text fills every byte of its slot but the last.
    QString t = QString::fromUtf8("ア");  // one byte
    while (cp932::byteLength(t) + 2 <= width - 1) t += QString::fromUtf8("見");
    while (cp932::byteLength(t) < width - 1) t += QLatin1Char('z');
    return {n, off, Stored::Text, t, t, t};
}
Cell textOf(const char* n, int off, const QString& t) { return {n, off, Stored::Text, t, t, t}; }
// Code texts stored as integers.
Cell byteCode(const char* n, int off) { int v = off % 9 + 1; return {n, off, Stored::U8, QString::number(v), v, QString::number(v)}; }
// fTeiCD at 49 becomes "52" as a column, i16 52 in the record and "52" again when read.
Cell shortCode(const char* n, int off) { int v = off + 3; return {n, off, Stored::I16, QString::number(v), v, QString::number(v)}; }
// A one-character text stored as its byte.
Cell charOf(const char* n, int off, char c) { QString t(QLatin1Char{c}); return {n, off, Stored::U8, t, int(c), t}; }
// A numeric text stored as a double.
Cell numberText(const char* n, int off) {
    // fRoumu1 at 141 becomes the text "141.5", is stored as the double 141.5 and reads back as
    // that text.
    QString t = QString::number(off) + ".5";
    return {n, off, Stored::F64, t, off + 0.5, t};
}

// Encodes one slot of cells through the layout and compares the result with the golden record,
// then decodes the golden bytes and checks each cell's read value. When shared and encoded are
// given, a multi-slot test builds one golden record and one buffer across calls, begins the record
// itself and compares the whole record after its last slot.
void checkRecord(const RecordLayout& layout, int type, const std::vector<Cell>& cells, int slot = 0,
                 GoldenRecord* shared = nullptr, RecordBuffer* encoded = nullptr) {
    GoldenRecord local(type);
    GoldenRecord& golden = shared ? *shared : local;
    RecordBuffer localRecord(nm8::kRecordSize);
    RecordBuffer& record = encoded ? *encoded : localRecord;
    RecordValues values(layout.fields.size());
    for (const Cell& c : cells) {
        const int i = layout.indexOf(c.name);
        // A cell that names no field of the layout stops the check here.
        ASSERT_GE(i, 0) << c.name.toStdString();
        values[static_cast<size_t>(i)] = c.column;
        put(golden, c);
    }
    if (!encoded) beginRecord(layout, record);
    encodeSlot(layout, record, slot, values);
    if (!shared) {
        EXPECT_EQ(record.bytes(), golden.bytes())
            << layout.name << ": " << test::firstDifference(record.bytes(), golden.bytes()).toStdString();
    }
    // Decoding starts from the golden bytes, not the encoder's output, so the decoder is held to
    // the format tables on its own.
    const RecordValues back = decodeSlot(layout, RecordBuffer::fromBytes(golden.bytes()), slot);
    for (const Cell& c : cells) {
        const QVariant& got = back[static_cast<size_t>(layout.indexOf(c.name))];
        EXPECT_EQ(got, c.read) << layout.name << " " << c.name.toStdString() << " slot " << slot
                               << ": " << got.toString().toStdString();
    }
}

// Every field of a single-slot layout appears in the cells.
void expectAllFieldsCovered(const RecordLayout& layout, const std::vector<Cell>& cells) {
    // Only names are checked, so a field with several slots counts as covered by its slot 0 cell.
    std::set<QString> named;
    for (const Cell& c : cells) named.insert(c.name);
    for (const SlotField& f : layout.fields)
        EXPECT_TRUE(named.count(QString::fromLatin1(f.name))) << layout.name << " " << f.name;
}

}  // namespace

// Marks each byte with the field that uses it, across every slot of every field, so an overlap or
// a field running past the end fails and names both owners.
TEST(Nm8Layouts, SlotsLieInsideTheRecordAndNeverOverlap) {
    const RecordLayout* layouts[] = {
        &nm8::header0Layout(), &nm8::header1Layout(), &nm8::header2Layout(), &nm8::lineLayout(),
        &nm8::itemsLayout(), &nm8::gridLayout(), &nm8::memoLayout(), &nm8::longTextLayout(),
        &nm8::imageLayout(), &nm8::repNamesLayout(), &nm8::repFileLayout(), &nm8::saveLogLayout(),
    };
    for (const RecordLayout* l : layouts) {
        EXPECT_EQ(l->recordSize, 859);
        std::vector<QString> owner(static_cast<size_t>(l->recordSize));
        // Byte 0 holds the record type, and layouts with a tag also keep bytes 1 to 5, where the
        // tag begins before the size at 6.
        owner[0] = "type";
        if (l->tag) for (int b = 1; b < 6; ++b) owner[static_cast<size_t>(b)] = "tag";
        for (const SlotField& f : l->fields) {
            for (int s = 0; s < l->slotCount; ++s) {
                for (int b = f.offsetOf(s); b < f.offsetOf(s) + f.width; ++b) {
                    ASSERT_LT(b, l->recordSize) << l->name << " " << f.name;
                    EXPECT_TRUE(owner[static_cast<size_t>(b)].isEmpty())
                        << l->name << " " << f.name << " slot " << s << " byte " << b
                        << " already holds " << owner[static_cast<size_t>(b)].toStdString();
                    owner[static_cast<size_t>(b)] = f.name;
                }
            }
        }
    }
}

// Every field of header 0 at its format offset. fMisNo2 mixes full- and half-width characters, and
// MeiPatNo uses 40001, above the signed 16-bit range, to prove it is stored unsigned.
TEST(Nm8Layouts, HeaderPart1) {
    const std::vector<Cell> cells = {
        textOf("fMisNo2", 1, QString::fromUtf8("見積No.2024-0001ｱｲｳ")), text("fNengo1", 27, 5),
        shortNum("fYY1", 32), shortNum("fWa1", 34), byteNum("fMM1", 36), byteNum("fDD1", 37),
        text("fNengo2", 38, 5), shortNum("fYY2", 43), shortNum("fWa2", 45), byteNum("fMM2", 47),
        byteNum("fDD2", 48), shortCode("fTeiCD", 49), text("fTei1", 51, 65), text("fTei2", 116, 65),
        byteCode("fHKu", 181), shortNum("fTRitsu", 182), byteNum("fHasu", 184), text("fJyo1", 185, 11),
        text("fKMei", 196, 65), text("fKBasyo", 261, 65), shortCode("fTanCD", 326),
        text("fTMei", 328, 21), byteCode("fPHyo", 349), shortNum("fSyaCD", 352),
        text("fTAdd1", 354, 65), text("fTAdd2", 419, 65), text("fTTel1", 484, 16),
        text("fTTel2", 500, 16), text("fTYubin", 516, 9), shortNum("fGrpCD", 525),
        text("fGrpMei", 527, 65), byteNum("TreeViewSW", 592),
        {"MeiPatNo", 593, Stored::U16, 40001, 40001, 40001}, byteCode("fYusen", 595),
        byteNum("fKinHa", 596), byteNum("fTaniPer", 597), text("gMem1Str", 598, 17),
        text("gMem2Str", 615, 17), charOf("fRekiKu", 632, 'H'), text("fPrtOp", 633, 16),
        longNum("fPrtColor1", 649), longNum("fPrtColor2", 653),
    };
    expectAllFieldsCovered(nm8::header0Layout(), cells);
    checkRecord(nm8::header0Layout(), 0, cells);
}

// The ten print pattern flags alternate irregularly, so a shifted flag byte fails; numberText
// fields go in as text and are stored as doubles.
TEST(Nm8Layouts, HeaderPart2) {
    const std::vector<Cell> cells = {
        text("fHyodai", 1, 15), byteCode("fJyuKu", 16), byteCode("fZSyori", 17),
        shortNum("fZRitsu", 18), byteCode("fZHasu", 20), text("fJyo2", 21, 11),
        text("fJyo3", 32, 11), text("fJyo4", 43, 11), text("fJyo5", 54, 11), text("fJyo6", 65, 11),
        text("fKigen", 76, 65), numberText("fRoumu1", 141), numberText("fRoumu2", 149),
        numberText("fRoumu3", 157), numberText("fRoumu4", 165), numberText("fRoumu5", 173),
        flag("fPPatS1", 181, true), flag("fPPatS2", 182, false), flag("fPPatS3", 183, true),
        flag("fPPatS4", 184, false), flag("fPPatS5", 185, false), flag("fPPatS6", 186, true),
        flag("fPPatS7", 187, false), flag("fPPatS8", 188, false), flag("fPPatS9", 189, false),
        flag("fPPatS10", 190, true), real("fSouKin", 191), real("fZenSei", 199),
        real("fNyukin", 207), when("fCrDate", 215), when("fEdDate", 223), when("fPrDate", 231),
        byteNum("fNyuKu", 239), real("fBuKin2", 240), real("fBuGen2", 248), real("fTeiKin", 256),
        byteCode("fTanKu", 264), text("fTTel", 265, 16), text("fTMail", 281, 33),
        shortNum("fPrtInd", 314),
    };
    expectAllFieldsCovered(nm8::header1Layout(), cells);
    checkRecord(nm8::header1Layout(), 1, cells);
}

// fPPatNo, fZPatNo and fGPatNo each store one character as its code byte, for example '3' at 468.
TEST(Nm8Layouts, HeaderPart3CarriesTheVersionCode) {
    const std::vector<Cell> cells = {
        byteCode("fKeiCD", 1), text("fKeisyo", 2, 7), byteCode("fKeiKu", 9), text("fBikou", 10, 65),
        text("fMemo", 75, 65), text("fSeiMei", 140, 43), text("fGaiyo", 183, 65),
        text("fHarai", 248, 65), real("fKin", 313), real("fGenka", 321), real("fZai", 329),
        real("fZGen", 337), real("fRKin", 345), real("fRGen", 353), real("fKKin", 361),
        real("fKGen", 369), real("fTa0Kin", 377), real("fTa0Gen", 385), real("fTa1Kin", 393),
        real("fTa1Gen", 401), real("fTa2Kin", 409), real("fTa2Gen", 417), real("fZei", 425),
        real("fBuKin", 433), real("fBuGen", 441),
        // Written whatever the caller passes; read back as the file's version.
        {"version", 466, Stored::U16, QVariant(), 801, 801},
        charOf("fPPatNo", 468, '3'), charOf("fZPatNo", 469, 'A'), charOf("fGPatNo", 470, '9'),
        real("fTa3Kin", 471), real("fTa3Gen", 479), real("fTa4Kin", 487), real("fTa4Gen", 495),
    };
    expectAllFieldsCovered(nm8::header2Layout(), cells);
    checkRecord(nm8::header2Layout(), 2, cells);
}

// The last field, fHinSu, is a double at 851 and so ends at 858, the last byte of an 859-byte
// record; fHinCD is given as "90123", too big for 16 bits, and is stored as a 32-bit integer.
TEST(Nm8Layouts, DetailLineFillsTheRecordToItsLastByte) {
    const std::vector<Cell> cells = {
        shortNum("fKouNo", 1), shortNum("fGyoNo", 3),
        {"fHinCD", 5, Stored::I32, "90123", 90123, "90123"},
        byteNum("fGyoKu", 9), shortNum("fHinsyu", 10), text("fHinban", 12, 65), text("fMei", 77, 81),
        numberText("fMSu", 158), numberText("fGSu", 166), text("fTani", 174, 5), real("fKake", 179),
        numberText("fMTan", 187), real("fMasTan", 195), numberText("fMGen", 203),
        real("fMasGen", 211), real("fMKake1", 219), real("fMKake2", 227), numberText("fKin", 235),
        real("fGen", 243), real("fZai", 251), real("fZGen", 259), real("fRoumu", 267),
        real("fRGen", 275), real("fKeihi", 283), real("fKGen", 291), real("fEKei", 299),
        real("fEGen", 307), real("fEKei1", 315), real("fEGen1", 323), real("fEKei2", 331),
        real("fEGen2", 339), text("fBikou", 347, 31), shortNum("fRitsu1", 378),
        shortNum("fRitsu2", 380), byteNum("fKake1", 382), text("fTanStr", 383, 13),
        text("fKinStr", 396, 13), shortNum("fHikCD", 409), shortNum("fHatCD", 411),
        real("fSouTan", 413), real("fSouKin", 421), when("fDate", 429), real("fMKake3", 437),
        real("fMKake4", 445), real("fMKake5", 453), text("fTiiki", 461, 21), real("fHokyu", 482),
        text("fBikou2", 490, 31), text("fKaMei0", 521, 33), text("fKaMei1", 554, 33),
        text("fKaMei2", 587, 33), text("fKaMei3", 620, 33), text("fKaMei4", 653, 33),
        text("fKaMei5", 686, 33), text("fExpCD1", 719, 33), text("fExpCD2", 752, 19),
        real("fTeiTan", 771), real("fTeiKin", 779), real("fRouTan", 787), real("fRouGen", 795),
        real("fBuKin", 803), real("fBuGen", 811), real("fEKei3", 819), real("fEGen3", 827),
        real("fEKei4", 835), real("fEGen4", 843), real("fHinSu", 851),
    };
    expectAllFieldsCovered(nm8::lineLayout(), cells);
    checkRecord(nm8::lineLayout(), 3, cells);
}

// Each field keeps its base offset for slot 0 and moves by its own width per slot; three slots are
// filled into one record, checked slot by slot and then as a whole.
TEST(Nm8Layouts, ConstructionItemsAreInterleavedThreeToARecord) {
    struct Base { const char* name; int offset; Stored kind; };
    const Base bases[] = {
        {"fKouNo", 1, Stored::I16}, {"fFLG", 7, Stored::U8}, {"fOKouNo", 10, Stored::I16},
        {"fTKin", 16, Stored::F64}, {"fTGen", 40, Stored::F64}, {"fTZai", 64, Stored::F64},
        {"fTZGen", 88, Stored::F64}, {"fTRou", 112, Stored::F64}, {"fTRGen", 136, Stored::F64},
        {"fTKei", 160, Stored::F64}, {"fTKGen", 184, Stored::F64}, {"fTEKei", 208, Stored::F64},
        {"fTEGen", 232, Stored::F64}, {"fTEKei1", 256, Stored::F64}, {"fTEGen1", 280, Stored::F64},
        {"fTEKei2", 304, Stored::F64}, {"fTEGen2", 328, Stored::F64}, {"fTKake1", 352, Stored::F64},
        {"fTKake2", 376, Stored::F64}, {"fTZei", 400, Stored::F64}, {"fPNo", 424, Stored::I16},
        {"fRouTan", 430, Stored::F64}, {"fRouGen", 454, Stored::F64}, {"fLayout", 478, Stored::I16},
        {"fTSouKin", 484, Stored::F64}, {"fTNyukin", 508, Stored::F64},
        {"fTKakeF1", 532, Stored::F64}, {"fTKakeF2", 556, Stored::F64},
        {"fTTeiKin", 580, Stored::F64}, {"fPrtFlg", 604, Stored::U8}, {"fTEKei3", 607, Stored::F64},
        {"fTEGen3", 631, Stored::F64}, {"fTEKei4", 655, Stored::F64}, {"fTEGen4", 679, Stored::F64},
    };
    // Width of each stored kind; the table uses only U8, I16 and F64.
    const auto width = [](Stored k) { return k == Stored::U8 ? 1 : k == Stored::I16 ? 2 : 8; };
    GoldenRecord golden(4);
    RecordBuffer record(nm8::kRecordSize);
    beginRecord(nm8::itemsLayout(), record);
    for (int slot = 0; slot < 3; ++slot) {
        std::vector<Cell> cells;
        for (const Base& b : bases) {
            // For example fTKin in slot 1 lies at 16 + 8 = 24, and fFLG in slot 2 at 7 + 2 = 9.
            const int off = b.offset + slot * width(b.kind);
            // Doubles are offset + 0.75; the integers off % 250 + slot are at most 251, so they
            // fit in a byte.
            QVariant v = b.kind == Stored::F64 ? QVariant(off + 0.75) : QVariant(off % 250 + slot);
            cells.push_back({b.name, off, b.kind, v, v, v});
        }
        if (slot == 0) expectAllFieldsCovered(nm8::itemsLayout(), cells);
        checkRecord(nm8::itemsLayout(), 4, cells, slot, &golden, &record);
    }
    EXPECT_EQ(record.bytes(), golden.bytes()) << test::firstDifference(record.bytes(), golden.bytes()).toStdString();
    // The format's own examples: fKouNo of slot 2 at 5, fTKin of slot 1 at 24,
    // fTEGen4 of slot 2 at 695.
    EXPECT_EQ(record.i16(5), 5 % 250 + 2);
    EXPECT_EQ(record.f64(24), 24.75);
    EXPECT_EQ(record.f64(695), 695.75);
}

// Seventeen slots per field: fPHyo at 1 + i, fFldName in 9 bytes from 18 + 9i, fWidth at 171 + 2i,
// fRead at 205 + i, the colours in 4 bytes from 222 + 4i and 290 + 4i, and fTAlign at 358 + i. The
// colours are written but read back as null, so the reader leaves those columns alone.
TEST(Nm8Layouts, GridColumnsAreSeventeenToARecordAndColoursAreNotRead) {
    GoldenRecord golden(5);
    RecordBuffer record(nm8::kRecordSize);
    beginRecord(nm8::gridLayout(), record);
    for (int i = 0; i < 17; ++i) {
        // fCol0000 to fCol0016, each 8 bytes, one byte short of the 9-byte name slot.
        const QString name = QStringLiteral("fCol%1").arg(i, 4, 10, QLatin1Char('0'));  // 8 bytes
        const std::vector<Cell> cells = {
            {"fPHyo", 1 + i, Stored::U8, i + 1, i + 1, i + 1},
            textOf("fFldName", 18 + 9 * i, name),
            {"fWidth", 171 + 2 * i, Stored::I16, 60 + i, 60 + i, 60 + i},
            {"fRead", 205 + i, Stored::U8, i % 2 == 1, i % 2, i % 2 == 1},
            {"fCColor", 222 + 4 * i, Stored::I32, 0xFF0000 + i, 0xFF0000 + i, QVariant()},
            {"fFColor", 290 + 4 * i, Stored::I32, 0x00FF00 + i, 0x00FF00 + i, QVariant()},
            {"fTAlign", 358 + i, Stored::U8, i % 3, i % 3, i % 3},
        };
        if (i == 0) expectAllFieldsCovered(nm8::gridLayout(), cells);
        checkRecord(nm8::gridLayout(), 5, cells, i, &golden, &record);
    }
    EXPECT_EQ(record.bytes(), golden.bytes()) << test::firstDifference(record.bytes(), golden.bytes()).toStdString();
}

// Two long texts in one type 7 record: slot 0 has its keys at 1 and 5, its column name at 9 and
// its text at 35; slot 1 has its keys at 3 and 7, its column name at 22 and its text at 164.
TEST(Nm8Layouts, LongTextsOfTwoLines) {
    GoldenRecord golden(7);
    RecordBuffer record(nm8::kRecordSize);
    beginRecord(nm8::longTextLayout(), record);
    // 19 + 109 = 128 bytes filling 35 to 162, which leaves byte 163 before slot 1's text at 164.
    const QString urlA = QStringLiteral("https://example.jp/") + QString(109, QLatin1Char('a'));  // 128
    const std::vector<Cell> a = {
        shortNum("fKouNo", 1), {"fGyoNo", 5, Stored::I16, 12, 12, 12},
        textOf("column", 9, "fURL"), textOf("text", 35, urlA),
    };
    const std::vector<Cell> b = {
        {"fKouNo", 3, Stored::I16, 998, 998, 998}, {"fGyoNo", 7, Stored::I16, 999, 999, 999},
        textOf("column", 22, "fURL"), textOf("text", 164, QString::fromUtf8("file:///見積/図面.pdf")),
    };
    checkRecord(nm8::longTextLayout(), 7, a, 0, &golden, &record);
    checkRecord(nm8::longTextLayout(), 7, b, 1, &golden, &record);
    EXPECT_EQ(record.bytes(), golden.bytes()) << test::firstDifference(record.bytes(), golden.bytes()).toStdString();
}

TEST(Nm8Layouts, MemoPieceKeepsItsBytesEvenWhenACharacterIsCut) {
    // 799 bytes of text and the lead byte of "見": a piece boundary inside a
    // character; the bytes must come back as they are, to be joined.
    QByteArray piece = QByteArray(799, 'm') + QByteArray("\x8C", 1);
    GoldenRecord golden(6);
    golden.u8(1, 1).raw(2, piece);
    RecordBuffer record(nm8::kRecordSize);
    // The page number, then the piece, given as bytes rather than text.
    RecordValues values(2);
    values[0] = 1;
    values[1] = piece;
    encodeRecord(nm8::memoLayout(), record, values);
    EXPECT_EQ(record.bytes(), golden.bytes());
    const RecordValues back = decodeRecord(nm8::memoLayout(), record);
    EXPECT_EQ(back[0], QVariant(1));
    EXPECT_EQ(back[1].toByteArray(), piece);
    EXPECT_EQ(record.u8(802), 0);  // the piece ends with NUL
}

// Each tagged record has a three-character tag at 1, a 32-bit size at 6 and its payload from 10.
// The data is 10 + 441 = 451 bytes, and "ren" carries text with size 0.
TEST(Nm8Layouts, TaggedRecords) {
    const QByteArray data = QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(441, '\x5A');
    struct Case { const RecordLayout* layout; const char* tag; QVariant size; QVariant payload; };
    const QString names = QStringLiteral("001見積書標準\r\n003請求書\r\n");
    const Case cases[] = {
        {&nm8::imageLayout(), "jpg", 1000, data},
        {&nm8::repFileLayout(), "rep", 123456, data},
        {&nm8::repNamesLayout(), "ren", 0, names},
    };
    for (const auto& c : cases) {
        GoldenRecord golden(8);
        golden.raw(1, c.tag).i32(6, c.size.toInt());
        // Text payloads go in through text(), byte payloads as they are.
        if (c.payload.typeId() == QMetaType::QString) golden.text(10, c.payload.toString());
        else golden.raw(10, c.payload.toByteArray());
        RecordBuffer record(nm8::kRecordSize);
        encodeRecord(*c.layout, record, {c.size, c.payload});
        EXPECT_EQ(record.bytes(), golden.bytes()) << c.tag << " " << test::firstDifference(record.bytes(), golden.bytes()).toStdString();
        // recordTag reads back the tag bytes written at 1.
        EXPECT_EQ(recordTag(record), QByteArray(c.tag));
        const RecordValues back = decodeRecord(*c.layout, record);
        EXPECT_EQ(back[0], c.size) << c.tag;
        EXPECT_EQ(back[1], c.payload) << c.tag;
    }
}

// 3 + 798 = 801 bytes filling 10 to 810 with no zero after them; the decoder returns all of them.
TEST(Nm8Layouts, RepNamesTextMayFillBytes10To810) {
    // 801 bytes without a NUL: all of them belong to the text.
    QByteArray text = QByteArray("001") + QByteArray(798, 'n');
    GoldenRecord golden(8);
    golden.raw(1, "ren").raw(10, text);
    const RecordValues back = decodeRecord(nm8::repNamesLayout(), RecordBuffer::fromBytes(golden.bytes()));
    EXPECT_EQ(back[1].toString(), QString::fromLatin1(text));
}

TEST(Nm8Layouts, SaveHistoryEntry) {
    const std::vector<Cell> cells = {
        when("fSaveDate", 1), text("fPCName", 9, 65), text("fOldFName", 91, 129),
        flag("fKenEdit", 220, true), flag("fMeiEdit", 221, false), charOf("fNewMisKu", 223, '2'),
        text("fPrtMis", 224, 65), text("fPrtTa", 354, 65), real("fSaveKin", 419),
    };
    expectAllFieldsCovered(nm8::saveLogLayout(), cells);
    checkRecord(nm8::saveLogLayout(), 9, cells);

    // fPrtMis is read to 64 bytes of its 130-byte slot, never splitting a
    // character.
    GoldenRecord damaged(9);
    // 63 'p's and "見積" make 67 bytes. A 64-byte read would end after the lead byte of "見", so that
    // byte is dropped and only the 63 'p's remain.
    damaged.raw(224, QByteArray(63, 'p') + cp932::encode(QString::fromUtf8("見積")));
    const RecordValues back = decodeRecord(nm8::saveLogLayout(), RecordBuffer::fromBytes(damaged.bytes()));
    EXPECT_EQ(back[static_cast<size_t>(nm8::saveLogLayout().indexOf(u"fPrtMis"))].toString(),
              QString(63, QLatin1Char('p')));
}

// Columns that are empty or null, and how each is stored and read back.
TEST(Nm8Layouts, EmptyAndNullColumnsFollowTheirStoreAndReadRules) {
    // Each case encodes one column into slot 0 of a blank record, reads the raw stored number and
    // decodes it again. Empty text, null and 0 are stored as 0 for most fields, but fYusen stores
    // 1 and the colours 0x1FFFFFFF. Reading 0 gives null for fTeiCD or fDate, "0" for fHKu, "1"
    // for fJyuKu and "" for character fields such as fRekiKu.
    struct Case {
        const RecordLayout* layout;
        const char* name;
        QVariant column;
        qint64 stored;
        QVariant read;  // null: the reader leaves the column alone
    };
    const Case cases[] = {
        {&nm8::header0Layout(), "fTeiCD", QString(), 0, QVariant()},
        {&nm8::header0Layout(), "fTanCD", QString(""), 0, QVariant()},
        {&nm8::header0Layout(), "fPHyo", QString(), 0, QVariant()},
        {&nm8::header0Layout(), "fHasu", 0, 0, QVariant()},
        {&nm8::header0Layout(), "fHKu", QString(), 0, QString("0")},
        {&nm8::header0Layout(), "fYusen", QString(), 1, QString("1")},
        {&nm8::header0Layout(), "fRekiKu", QString(), 0, QString("")},
        {&nm8::header0Layout(), "fPrtColor1", QVariant(), 0x1FFFFFFF, 0x1FFFFFFF},
        {&nm8::header0Layout(), "fPrtColor2", QVariant(), 0x1FFFFFFF, 0x1FFFFFFF},
        {&nm8::header1Layout(), "fJyuKu", QString(), 0, QString("1")},
        {&nm8::header1Layout(), "fZSyori", QString(), 0, QVariant()},
        {&nm8::header1Layout(), "fZHasu", QString(), 0, QString("0")},
        {&nm8::header1Layout(), "fRoumu1", QString(), 0, QString("0")},
        {&nm8::header2Layout(), "fKeiCD", QString(), 0, QVariant()},
        {&nm8::header2Layout(), "fKeiKu", QString(), 0, QString("0")},
        {&nm8::header2Layout(), "fPPatNo", QString(), 0, QString("")},
        {&nm8::lineLayout(), "fMSu", QVariant(), 0, QString("0")},
        {&nm8::lineLayout(), "fKin", QString(""), 0, QString("0")},
        {&nm8::lineLayout(), "fKake", QVariant(), 0, 0.0},
        {&nm8::lineLayout(), "fDate", QVariant(), 0, QVariant()},
        {&nm8::lineLayout(), "fHatCD", QVariant(), 0, 0},
    };
    for (const auto& c : cases) {
        const SlotField& f = c.layout->field(QString::fromLatin1(c.name));
        RecordBuffer record(nm8::kRecordSize);
        encodeField(f, record, 0, c.column);
        // Doubles and dates are read as a double and cut to an integer; other fields are read by
        // width as u8, i16 or i32.
        qint64 stored = f.encoding == SlotEncoding::F64 || f.encoding == SlotEncoding::DateTime
                            ? static_cast<qint64>(record.f64(f.offset))
                        : f.width == 1 ? record.u8(f.offset)
                        : f.width == 2 ? record.i16(f.offset)
                                       : record.i32(f.offset);
        EXPECT_EQ(stored, c.stored) << c.name;
        EXPECT_EQ(decodeField(f, record), c.read) << c.name;
    }
}

// A code text that is not a number throws Error, and the message names the text; this holds for
// fHinCD inside encodeSlot as for fTeiCD on its own. Spaces around the digits are accepted, so "
// 12 " stores 12 at 49.
TEST(Nm8Layouts, CodeTextsThatAreNoNumberRaise) {
    RecordBuffer record(nm8::kRecordSize);
    RecordValues values(nm8::lineLayout().fields.size());
    values[static_cast<size_t>(nm8::lineLayout().indexOf(u"fHinCD"))] = QStringLiteral("12A");
    beginRecord(nm8::lineLayout(), record);
    try {
        encodeSlot(nm8::lineLayout(), record, 0, values);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("12A"));
    }
    const SlotField& teiCD = nm8::header0Layout().field(u"fTeiCD");
    EXPECT_THROW(encodeField(teiCD, record, 0, QStringLiteral("x1")), Error);
    EXPECT_NO_THROW(encodeField(teiCD, record, 0, QStringLiteral(" 12 ")));
    EXPECT_EQ(record.i16(49), 12);
}

TEST(Nm8Layouts, TextsLongerThanTheirSlotAreCutAtACharacterBoundary) {
    // fTani holds 4 bytes: "m見積" is 5, and byte 4 would be the first half
    // of "積"; the cut leaves "m見".
    const SlotField& tani = nm8::lineLayout().field(u"fTani");
    RecordBuffer record(nm8::kRecordSize);
    encodeField(tani, record, 0, QString::fromUtf8("m見積"));
    // The slot runs from 174 to 178: three bytes of "m見", then two zeros.
    EXPECT_EQ(record.bytesAt(174, 5), cp932::encode(QString::fromUtf8("m見")) + QByteArray(2, '\0'));
    EXPECT_EQ(decodeField(tani, record), QString::fromUtf8("m見"));
}
