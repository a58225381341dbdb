// The .gd1 and .pk1 record layouts, one table per record kind. Texts may
// fill their field without a terminating zero byte. Fields marked
// notWritten are the other product's own: this program writes them as zero
// and reads them into the import columns of the same names.
#include "estimatefile/foreign/foreign_layouts.h"

#include "common/old_fields.h"

namespace nm::foreign {

namespace {

constexpr int kGd1RecordSize = 514;
constexpr int kPk1RecordSize = 546;

// The system colours of window backgrounds and window text.
constexpr qint64 kWindowColour = -16777211;
constexpr qint64 kWindowTextColour = -16777208;

RecordLayout make(const char* name, int recordSize, quint8 type, int slotCount, std::vector<SlotField> fields) {
    RecordLayout l;
    l.name = name;
    l.recordSize = recordSize;
    l.type = type;
    l.slotCount = slotCount;
    l.fields = std::move(fields);
    return l;
}

// A text that may fill its whole field.
constexpr SlotField text(const char* n, int off, int width) { return textField(n, off, width).limit(width); }

std::vector<SlotField> operator+(std::vector<SlotField> a, const std::vector<SlotField>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Header record 1 up to byte 327, the same in both products.
std::vector<SlotField> header0Start() {
    return {
        text("fMisNo2", 1, 12),
        text("fNengo1", 13, 4),
        i16Field("fYY1", 17),
        i16Field("fWa1", 19),
        u8Field("fMM1", 21),
        u8Field("fDD1", 22),
        text("fNengo2", 23, 4),
        i16Field("fYY2", 27),
        i16Field("fWa2", 29),
        u8Field("fMM2", 31),
        u8Field("fDD2", 32),
        i16Field("fTeiCD", 33).ofText().nonZero(),
        text("fTei1", 35, 64),
        text("fTei2", 99, 64),
        u8Field("fHKu", 163).ofText(),
        i16Field("fTRitsu", 164),
        u8Field("fHasu", 166).nonZero(),
        text("fJyo1", 167, 10),
        text("fKMei", 177, 64),
        text("fKBasyo", 241, 64),
        i16Field("fTanCD", 305).ofText().nonZero(),
        text("fTMei", 307, 20),
        u8Field("fPHyo", 327).ofText().nonZero(),
    };
}

// Header record 1 from byte 330.
std::vector<SlotField> header0End() {
    return {
        i16Field("fSyaCD", 330),
        text("fTAdd1", 333, 64),
        text("fTAdd2", 397, 64),
        text("fTTel1", 461, 15),
        text("fTTel2", 476, 15),
        text("fTYubin", 491, 8),
    };
}

// Header record 2 without the report names (bytes 20-211).
std::vector<SlotField> header1Fields() {
    return {
        text("fHyodai", 1, 14),
        u8Field("fJyuKu", 15).ofText().zeroReads(1),
        u8Field("fZSyori", 16).ofText().nonZero(),
        i16Field("fZRitsu", 17),
        u8Field("fZHasu", 19).ofText(),
        text("fJyo2", 212, 10),
        text("fJyo3", 222, 10),
        text("fJyo4", 232, 10),
        text("fJyo5", 242, 10),
        text("fJyo6", 252, 10),
        text("fKigen", 262, 64),
    };
}

std::vector<SlotField> roumu() {
    return {
        f64Field("fRoumu1", 326).ofText().limit(6),
        f64Field("fRoumu2", 334).ofText().limit(6),
        f64Field("fRoumu3", 342).ofText().limit(6),
        f64Field("fRoumu4", 350).ofText().limit(6),
        f64Field("fRoumu5", 358).ofText().limit(6),
    };
}

std::vector<SlotField> header2Start() {
    return {
        u8Field("fKeiCD", 1).ofText().nonZero(),
        text("fKeisyo", 2, 6),
        u8Field("fKeiKu", 8).ofText(),
        text("fBikou", 9, 64),
        text("fMemo", 73, 64),
        text("fSeiMei", 137, 42),
        text("fGaiyo", 179, 64),
        text("fHarai", 243, 64),
        f64Field("fKin", 307),
        f64Field("fGenka", 315),
        f64Field("fZei", 323),
    };
}

std::vector<SlotField> header2End() {
    return {
        text("fID", 347, 10).notRead(),
        u8Field("fPPatNo", 359).charOfText(),
        u8Field("fZPatNo", 360).charOfText(),
        u8Field("fGPatNo", 361).charOfText(),
    };
}

// ガルダン version 1 ------------------------------------------------------

const RecordLayout& gd1Header0() {
    static const RecordLayout l = make("gd1 header0", kGd1RecordSize, kHeader0, 1,
                                       header0Start() +
                                           std::vector<SlotField>{
                                               u16Field(kVersionValue, 328).extra().fixed(100),
                                               u8Field("fTRKu", 332).notWritten(),
                                           } +
                                           header0End());
    return l;
}

const RecordLayout& gd1Header1() {
    static const RecordLayout l = make("gd1 header1", kGd1RecordSize, kHeader1, 1, header1Fields() + roumu());
    return l;
}

const RecordLayout& gd1Header2() {
    static const RecordLayout l = make("gd1 header2", kGd1RecordSize, kHeader2, 1,
                                       header2Start() +
                                           std::vector<SlotField>{f64Field("fBuKin", 331), f64Field("fBuGen", 339)} +
                                           header2End());
    return l;
}

const RecordLayout& gd1Line() {
    static const RecordLayout l = make("gd1 line", kGd1RecordSize, kLine, 1, {
        i32Field("fKouNo", 1),
        i16Field("fGyoNo", 5),
        i32Field("fHinCD", 7).ofText(),
        u8Field("fGyoKu", 11),
        i16Field("fHinsyu", 12),
        text("fHinban", 14, 32),
        text("fMei", 46, 64),
        f64Field("fMSu", 110).ofText().limit(11),
        f64Field("fGSu", 118).ofText().limit(11),
        textField("fTani", 126, 5).limit(4),
        f64Field("fKake", 131),
        f64Field("fMTan", 139).ofText().limit(13),
        f64Field("fMasTan", 147),
        f64Field("fMGen", 155).ofText().limit(13),
        f64Field("fMasGen", 163),
        f64Field("fMKake1", 171),
        f64Field("fMKake2", 179),
        f64Field("fKin", 187).ofText().limit(15),
        f64Field("fGen", 195),
        text("fBikou", 203, 30),
        i16Field("fRitsu1", 233),
        i16Field("fRitsu2", 235),
        u8Field("fKake1", 237),
        text("fTanStr", 238, 12),
        text("fKinStr", 250, 12),
        i16Field("fHikCD", 262),
        i16Field("fHatCD", 264),
        u8Field("fTanKu", 266).notWritten(),
        f64Field("fMasTan2", 267).notWritten(),
        f64Field("fMasTan3", 275).notWritten(),
        f64Field("fMasTan4", 283).notWritten(),
        f64Field("fMasTan5", 291).notWritten(),
        f64Field("fMKake3", 299).notWritten(),
        f64Field("fMKake4", 307).notWritten(),
        f64Field("fHensu", 315).notWritten(),
        text("fSiyo", 323, 64).notWritten(),
        i32Field(kCallColumn, 387),
        text("fTanMei", 391, 30).notWritten(),
        text(kRateNameColumn, 421, 30),
        text("fFukMei", 451, 20).notWritten(),
        text("fSikMei", 471, 14).notWritten(),
        i16Field("fTHenKu", 485).notWritten(),
        f64Field("fTRitsu", 487).notWritten(),
        i16Field("fGHenKu", 495).notWritten(),
        f64Field("fGRitsu", 497).notWritten(),
        u8Field("fHirKu", 505).notWritten(),
        f64Field("fHokyu", 506),
    });
    return l;
}

// Two items per record: slot s of a field at its offset + s * width.
const RecordLayout& gd1Items() {
    static const RecordLayout l = make("gd1 items", kGd1RecordSize, kItems, 2, {
        i32Field("fKouNo", 1),
        u8Field("fFLG", 9),
        i16Field("fOKouNo", 11),
        f64Field("fTKin", 15),
        f64Field("fTGen", 31),
        f64Field("fTKake1", 47),
        f64Field("fTKake2", 63),
        f64Field("fTZei", 79),
        i16Field("fPNo", 95),
        u8Field("fPrtFlg", 99).notWritten(),
    });
    return l;
}

// Seventeen columns per record; the colours are always the window's.
const RecordLayout& gd1Grid() {
    static const RecordLayout l = make("gd1 grid", kGd1RecordSize, kGrid, 17, {
        text("fFldName", 1, 8),
        i16Field("fWidth", 137),
        boolField("fRead", 171),
        i32Field("fCColor", 188).fixed(kWindowColour).notRead(),
        i32Field("fFColor", 256).fixed(kWindowTextColour).notRead(),
        u8Field("fTAlign", 324),
    });
    return l;
}

// ペルカ -------------------------------------------------------------------

const RecordLayout& pk1Header0() {
    static const RecordLayout l = make("pk1 header0", kPk1RecordSize, kHeader0, 1, header0Start() + header0End());
    return l;
}

const RecordLayout& pk1Header1() {
    static const RecordLayout l = make("pk1 header1", kPk1RecordSize, kHeader1, 1,
                                       header1Fields() +
                                           std::vector<SlotField>{u16Field(kVersionValue, 328).extra().fixed(100)});
    return l;
}

const RecordLayout& pk1Header2() {
    static const RecordLayout l = make("pk1 header2", kPk1RecordSize, kHeader2, 1, header2Start() + header2End());
    return l;
}

const RecordLayout& pk1Line() {
    static const RecordLayout l = make("pk1 line", kPk1RecordSize, kLine, 1, {
        i32Field("fKouNo", 1),
        i16Field("fGyoNo", 5),
        i32Field("fHinCD", 7).ofText(),
        u8Field("fGyoKu", 11),
        i16Field("fHinsyu", 12),
        text("fHinban", 14, 64),
        text("fMei", 78, 64),
        f64Field("fMSu", 142).ofText().limit(11),
        f64Field("fGSu", 150).ofText().limit(11),
        textField("fTani", 158, 5).limit(4),
        f64Field("fMTan", 171).ofText().limit(13),
        f64Field("fMasTan", 179),
        f64Field("fMGen", 187).ofText().limit(13),
        f64Field("fMasGen", 195),
        f64Field("fKin", 219).ofText().limit(15),
        f64Field("fGen", 227),
        text("fBikou", 235, 30),
        i16Field("fRitsu1", 265),
        i16Field("fRitsu2", 267),
        text("fTanStr", 270, 12),
        text("fKinStr", 282, 12),
        i16Field("fHikCD", 294),
        i16Field("fHatCD", 296),
        i32Field(kCallColumn, 419),
    });
    return l;
}

// Four items per record.
const RecordLayout& pk1Items() {
    static const RecordLayout l = make("pk1 items", kPk1RecordSize, kItems, 4, {
        i32Field("fKouNo", 1),
        u8Field("fFLG", 17),
        i32Field("fOKouNo", 21),
        f64Field("fTKin", 37),
        f64Field("fTGen", 69),
        f64Field("fTZei", 165),
        i16Field("fPNo", 197),
    });
    return l;
}

// Twenty columns per record with their own colours.
const RecordLayout& pk1Grid() {
    static const RecordLayout l = make("pk1 grid", kPk1RecordSize, kGrid, 20, {
        text("fFldName", 1, 8),
        i16Field("fWidth", 161),
        boolField("fRead", 201),
        i32Field("fCColor", 221),
        i32Field("fFColor", 301),
        u8Field("fTAlign", 381),
    });
    return l;
}

// The columns ペルカ's grid has: none of the media and cost columns, and
// none of the line and expense columns that the older own formats lack.
bool pk1WritesGridColumn(const QString& name) {
    static const QStringList left = {"fURL",   "fImage", "fZai",    "fZGen",   "fRoumu", "fRGen",
                                     "fKeihi", "fKGen",  "fEKei",   "fEGen",   "fEKei1", "fEGen1",
                                     "fEKei2", "fEGen2", "fKake",   "fSouTan", "fSouKin", "fDate",
                                     "fTiiki", "fHokyu"};
    return !left.contains(name) && !UseExpenseFieldOld(name) && !UseMeiFieldOld(name);
}

}  // namespace

const ForeignFormat& galdanV1() {
    static const ForeignFormat f{
        "gd1", kGd1RecordSize, &gd1Header0(), &gd1Header1(), &gd1Header2(), &gd1Line(), &gd1Items(),
        &gd1Grid(), UseGaldanMeiField,
        /*memoOffset*/ 1, /*memoPieceBytes*/ 344, /*memoReadBytes*/ 345,
        /*repNameOffset*/ 20, /*repNameWidth*/ 32, /*repNameSlots*/ 6,
        /*skippedLineKind*/ 11, 11, /*taxModeAboveTwoAsOne*/ true,
    };
    return f;
}

const ForeignFormat& pk1() {
    static const ForeignFormat f{
        "pk1", kPk1RecordSize, &pk1Header0(), &pk1Header1(), &pk1Header2(), &pk1Line(), &pk1Items(),
        &pk1Grid(), pk1WritesGridColumn,
        /*memoOffset*/ 1, /*memoPieceBytes*/ 450, /*memoReadBytes*/ 451,
        /*repNameOffset*/ 20, /*repNameWidth*/ 32, /*repNameSlots*/ 6,
        /*skippedLineKind*/ 11, 255, /*taxModeAboveTwoAsOne*/ true,
    };
    return f;
}

}  // namespace nm::foreign
