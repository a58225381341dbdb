// The .gd1 and .pk1 record layouts, one table per record kind. Texts may
// fill their field without a terminating zero byte. Fields marked
// notWritten are the other product's own: this program writes them as zero
// and reads them into the import columns of the same names.
#include "estimatefile/foreign/foreign_layouts.h"

#include "common/old_fields.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/records/versioned_layouts.h"

namespace nm::foreign {

namespace {

// Every record of a format has that format's size, and byte 0 holds its kind. The last line fields
// fill the record exactly: gd1's fHokyu, an f64 at 506, ends at byte 514, and gd3's fFTanCD, an
// i16 at 727, ends at byte 729.
constexpr int kGd1RecordSize = 514;
constexpr int kGd2RecordSize = 539;
constexpr int kGd3RecordSize = 729;
constexpr int kPk1RecordSize = 546;

// The system colours of window backgrounds and window text.
constexpr qint64 kWindowColour = -16777211;
constexpr qint64 kWindowTextColour = -16777208;

// Builds a layout from its parts. RecordLayout members not set here keep whatever defaults
// RecordLayout gives them.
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

// Appends b to a copy of a, so a chained sum keeps each part's fields in order, left part first.
// Each part is a fresh vector from its builder, so no shared list is changed.
std::vector<SlotField> operator+(std::vector<SlotField> a, const std::vector<SlotField>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Header record 1 up to byte 327, the same in both products.
std::vector<SlotField> header0Start() {
    // Offsets count from byte 0, the kind byte, so the first field starts at 1. The list stops at
    // fPHyo (byte 327) because the gd formats put their version code at bytes 328 to 329 and fTRKu
    // at 332. The pk1 format joins header0End directly, so no pk1 field covers those bytes.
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
    // Starts with the two-byte fSyaCD at 330, which leaves byte 332 for the gd formats' one-byte
    // fTRKu. fTYubin ends at byte 498, and gd3 adds its own fields from 499.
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
    // The fields jump from fZHasu (byte 19) to fJyo2 at 212. The gap holds the report names, which
    // galdanV1 and pk1 describe with repNameOffset 20, repNameWidth 32 and repNameSlots 6: 20 + 6
    // × 32 = 212.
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

// Five f64 values, 8 bytes apart, starting at 326, right after fKigen (262 + 64). They end at byte
// 365, and gd2's fPPatS flags begin at 366. The pk1 format has no such values and puts its version
// code at 328 instead.
std::vector<SlotField> roumu() {
    return {
        f64Field("fRoumu1", 326).ofText().limit(6),
        f64Field("fRoumu2", 334).ofText().limit(6),
        f64Field("fRoumu3", 342).ofText().limit(6),
        f64Field("fRoumu4", 350).ofText().limit(6),
        f64Field("fRoumu5", 358).ofText().limit(6),
    };
}

// The start of the third header record (kHeader2), shared by all four formats, ends with the f64
// totals fKin, fGenka and fZei. fZei ends at byte 330, where the gd formats place fBuKin and
// fBuGen; pk1 has neither.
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

// fID is marked notRead, and its 10 bytes end at 356. Bytes 357 and 358 lie outside any field
// here, before the three single-byte pattern numbers at 359 to 361.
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
    // The version code 100 at bytes 328 to 329 is marked extra and fixed, so its value comes from
    // this layout and not from a table column. The static is built on the first call and lives for
    // the rest of the program, so galdanV1 can keep its address.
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
    // The gd1 second header record is the shared fields plus the five roumu values. No field lies
    // past byte 365. The report names at bytes 20 to 211 are described by galdanV1's repName
    // members, not by this layout.
    static const RecordLayout l = make("gd1 header1", kGd1RecordSize, kHeader1, 1, header1Fields() + roumu());
    return l;
}

const RecordLayout& gd1Header2() {
    // fBuKin and fBuGen fill bytes 331 to 346, between fZei and the shared tail that starts with
    // fID at 347.
    static const RecordLayout l = make("gd1 header2", kGd1RecordSize, kHeader2, 1,
                                       header2Start() +
                                           std::vector<SlotField>{f64Field("fBuKin", 331), f64Field("fBuGen", 339)} +
                                           header2End());
    return l;
}

// The line record of ガルダン's versions 1 and 2 up to byte 298, and from
// byte 315 to 504.
std::vector<SlotField> galdanLineStart() {
    // Bytes 299 to 314 are left to each version's own line layout. fTani's 5-byte field is limited
    // to 4, one less than its width, unlike the texts built by text(). From byte 315 on, only the
    // call at 387 and the rate name at 421 are written; every other field there is notWritten.
    return {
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
    };
}

const RecordLayout& gd1Line() {
    // gd1 marks fMKake3 and fMKake4 notWritten and ends with a one-byte fHirKu at 505 and fHokyu
    // at 506, filling the 514-byte record.
    static const RecordLayout l = make("gd1 line", kGd1RecordSize, kLine, 1,
                                       galdanLineStart() + std::vector<SlotField>{
                                                               f64Field("fMKake3", 299).notWritten(),
                                                               f64Field("fMKake4", 307).notWritten(),
                                                               u8Field("fHirKu", 505).notWritten(),
                                                               f64Field("fHokyu", 506),
                                                           });
    return l;
}

// Two items per record: slot s of a field at its offset + s * width.
std::vector<SlotField> galdanItems() {
    // Offsets are those of slot 0, and each array takes two field widths. For example, fKouNo's
    // two i32 values take bytes 1 to 8, so fFLG starts at 9; fTKin's two f64 values take 15 to 30,
    // so fTGen starts at 31.
    return {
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
    };
}

// fPrtFlg, the last shared item field, takes bytes 99 and 100. gd1 adds nothing after it.
const RecordLayout& gd1Items() {
    static const RecordLayout l = make("gd1 items", kGd1RecordSize, kItems, 2, galdanItems());
    return l;
}

// Seventeen columns per record; the colours are always the window's.
std::vector<SlotField> galdanGrid() {
    // The seventeen slots of each field lie side by side. The 8-byte names take bytes 1 to 136, so
    // fWidth starts at 137. Its 2-byte values end at 170, so fRead starts at 171. After that,
    // fCColor starts at 171 + 17 = 188, fFColor at 188 + 17 × 4 = 256, and fTAlign at 256 + 68 =
    // 324.
    return {
        text("fFldName", 1, 8),
        i16Field("fWidth", 137),
        boolField("fRead", 171),
        i32Field("fCColor", 188).fixed(kWindowColour).notRead(),
        i32Field("fFColor", 256).fixed(kWindowTextColour).notRead(),
        u8Field("fTAlign", 324),
    };
}

// gd1, gd2 and gd3 build their grid from galdanGrid, so they differ only in name and record size.
const RecordLayout& gd1Grid() {
    static const RecordLayout l = make("gd1 grid", kGd1RecordSize, kGrid, 17, galdanGrid());
    return l;
}

// ガルダン version 2: version 1 with more fields; the report names move to
// "ren" chunk records ------------------------------------------------------

const RecordLayout& gd2Header0() {
    // Matches gd1's first header record except that the fixed version code is 200.
    static const RecordLayout l = make("gd2 header0", kGd2RecordSize, kHeader0, 1,
                                       header0Start() +
                                           std::vector<SlotField>{
                                               u16Field(kVersionValue, 328).extra().fixed(200),
                                               u8Field("fTRKu", 332).notWritten(),
                                           } +
                                           header0End());
    return l;
}

const RecordLayout& gd2Header1() {
    // Version 2 appends ten one-byte flags at 366 to 375, right after the roumu values end at 365.
    // It then adds an f64 total at 376, which ends at byte 383.
    static const RecordLayout l = make("gd2 header1", kGd2RecordSize, kHeader1, 1,
                                       header1Fields() + roumu() +
                                           std::vector<SlotField>{
                                               boolField("fPPatS1", 366),
                                               boolField("fPPatS2", 367),
                                               boolField("fPPatS3", 368),
                                               boolField("fPPatS4", 369),
                                               boolField("fPPatS5", 370),
                                               boolField("fPPatS6", 371),
                                               boolField("fPPatS7", 372),
                                               boolField("fPPatS8", 373),
                                               boolField("fPPatS9", 374),
                                               boolField("fPPatS10", 375),
                                               f64Field("fSouKin", 376),
                                           });
    return l;
}

const RecordLayout& gd2Header2() {
    // Same fields as gd1's third header record; only the name and record size differ.
    static const RecordLayout l = make("gd2 header2", kGd2RecordSize, kHeader2, 1,
                                       header2Start() +
                                           std::vector<SlotField>{f64Field("fBuKin", 331), f64Field("fBuGen", 339)} +
                                           header2End());
    return l;
}

const RecordLayout& gd2Line() {
    // Version 2 writes fMKake3 and fMKake4, which gd1 marks notWritten. It widens fHirKu to two
    // bytes at 505, so fHokyu moves from 506 to 507. The three added f64 values then run to byte
    // 538, the last byte of the 539-byte record.
    static const RecordLayout l = make("gd2 line", kGd2RecordSize, kLine, 1,
                                       galdanLineStart() + std::vector<SlotField>{
                                                               f64Field("fMKake3", 299),
                                                               f64Field("fMKake4", 307),
                                                               u16Field("fHirKu", 505).notWritten(),
                                                               f64Field("fHokyu", 507),
                                                               f64Field("fSouTan", 515),
                                                               f64Field("fSouKin", 523),
                                                               f64Field("fMKake5", 531),
                                                           });
    return l;
}

const RecordLayout& gd2Items() {
    // The two added fields lie past the shared items, which end at 100. fLayout's two i16 slots
    // take bytes 133 to 136, and fTSouKin's two f64 slots take 137 to 152.
    static const RecordLayout l = make("gd2 items", kGd2RecordSize, kItems, 2,
                                       galdanItems() + std::vector<SlotField>{
                                                           i16Field("fLayout", 133),
                                                           f64Field("fTSouKin", 137),
                                                       });
    return l;
}

const RecordLayout& gd2Grid() {
    static const RecordLayout l = make("gd2 grid", kGd2RecordSize, kGrid, 17, galdanGrid());
    return l;
}

// Two fURL texts per record, at the offsets every format shares.
const RecordLayout& gd2LongText() {
    // Copies nm8's long-text layout and changes only its name, size and kind, so its fields and
    // offsets carry over unchanged. The lambda runs once, on the first call.
    static const RecordLayout l = [] {
        RecordLayout t = nm8::longTextLayout();
        t.name = "gd2 longText";
        t.recordSize = kGd2RecordSize;
        t.type = kLongText;
        return t;
    }();
    return l;
}

// A column goes into the gd2 grid when either predicate accepts it.
bool gd2WritesGridColumn(const QString& name) { return UseGaldanMeiField(name) || UseGaldanMediaField(name); }

// galdanV2 keeps a pointer to this namespace-scope list, so the list must stay alive as long as
// the format is used.
const QStringList kGd2LayoutExtensions = {".rp3", ".rp1", ".rp6", ".rp5", ".rp4", ".rp2", ".nrp"};

// ガルダン version 3: wider lines, the header record 2 in a layout of its own,
// two memo pages -----------------------------------------------------------

const RecordLayout& gd3Header0() {
    // Same as gd1's first header record but with version code 300, followed by fields from byte
    // 499, right after fTYubin ends at 498. These are two one-byte values, two 16-byte memo tab
    // names marked extra, and fRekiKu at 533.
    static const RecordLayout l = make("gd3 header0", kGd3RecordSize, kHeader0, 1,
                                       header0Start() +
                                           std::vector<SlotField>{
                                               u16Field(kVersionValue, 328).extra().fixed(300),
                                               u8Field("fTRKu", 332).notWritten(),
                                           } +
                                           header0End() +
                                           std::vector<SlotField>{
                                               i8Field("fKinHa", 499),
                                               i8Field("fTaniPer", 500),
                                               text(kMemoTab1Value, 501, 16).extra(),
                                               text(kMemoTab2Value, 517, 16).extra(),
                                               u8Field("fRekiKu", 533).charOfText(),
                                           });
    return l;
}

const RecordLayout& gd3Header1() {
    // Version 3 drops the 192 bytes (6 × 32) that gd2 keeps for report names, so everything from
    // fJyo2 on sits 192 bytes earlier: fJyo2 moves from 212 to 20, and fSouKin from 376 to 184.
    // Three date-time fields follow at 192, 200 and 208.
    static const RecordLayout l = make("gd3 header1", kGd3RecordSize, kHeader1, 1, {
        text("fHyodai", 1, 14),
        u8Field("fJyuKu", 15).ofText().zeroReads(1),
        u8Field("fZSyori", 16).ofText().nonZero(),
        i16Field("fZRitsu", 17),
        u8Field("fZHasu", 19).ofText(),
        text("fJyo2", 20, 10),
        text("fJyo3", 30, 10),
        text("fJyo4", 40, 10),
        text("fJyo5", 50, 10),
        text("fJyo6", 60, 10),
        text("fKigen", 70, 64),
        f64Field("fRoumu1", 134).ofText().limit(6),
        f64Field("fRoumu2", 142).ofText().limit(6),
        f64Field("fRoumu3", 150).ofText().limit(6),
        f64Field("fRoumu4", 158).ofText().limit(6),
        f64Field("fRoumu5", 166).ofText().limit(6),
        boolField("fPPatS1", 174),
        boolField("fPPatS2", 175),
        boolField("fPPatS3", 176),
        boolField("fPPatS4", 177),
        boolField("fPPatS5", 178),
        boolField("fPPatS6", 179),
        boolField("fPPatS7", 180),
        boolField("fPPatS8", 181),
        boolField("fPPatS9", 182),
        boolField("fPPatS10", 183),
        f64Field("fSouKin", 184),
        dateTimeField("fCrDate", 192),
        dateTimeField("fEdDate", 200),
        dateTimeField("fPrDate", 208),
    });
    return l;
}

// The number's text takes 12 bytes; ten digits are read back.
const RecordLayout& gd3Header2() {
    // Lists its tail in full rather than appending header2End. This fID has no notRead mark, and
    // its 12 bytes cover 347 to 358, ending just before fPPatNo.
    static const RecordLayout l = make("gd3 header2", kGd3RecordSize, kHeader2, 1,
                                       header2Start() + std::vector<SlotField>{
                                                            f64Field("fBuKin", 331),
                                                            f64Field("fBuGen", 339),
                                                            textField("fID", 347, 12).limit(10),
                                                            u8Field("fPPatNo", 359).charOfText(),
                                                            u8Field("fZPatNo", 360).charOfText(),
                                                            u8Field("fGPatNo", 361).charOfText(),
                                                        });
    return l;
}

const RecordLayout& gd3Line() {
    // The fields are listed in full because the widths change. fHinban grows to 64 bytes and fMei
    // to 80, which moves every later field by 48 bytes (fMSu goes from 110 to 158). fTani may fill
    // all 5 bytes. New fields from fTiiki at 603 run up to fFTanCD, whose two bytes end at 728.
    static const RecordLayout l = make("gd3 line", kGd3RecordSize, kLine, 1, {
        i32Field("fKouNo", 1),
        i16Field("fGyoNo", 5),
        i32Field("fHinCD", 7).ofText(),
        u8Field("fGyoKu", 11),
        i16Field("fHinsyu", 12),
        text("fHinban", 14, 64),
        text("fMei", 78, 80),
        f64Field("fMSu", 158).ofText().limit(11),
        f64Field("fGSu", 166).ofText().limit(11),
        text("fTani", 174, 5),
        f64Field("fKake", 179),
        f64Field("fMTan", 187).ofText().limit(13),
        f64Field("fMasTan", 195),
        f64Field("fMGen", 203).ofText().limit(13),
        f64Field("fMasGen", 211),
        f64Field("fMKake1", 219),
        f64Field("fMKake2", 227),
        f64Field("fKin", 235).ofText().limit(15),
        f64Field("fGen", 243),
        text("fBikou", 251, 30),
        i16Field("fRitsu1", 281),
        i16Field("fRitsu2", 283),
        u8Field("fKake1", 285),
        text("fTanStr", 286, 12),
        text("fKinStr", 298, 12),
        i16Field("fHikCD", 310),
        i16Field("fHatCD", 312),
        u8Field("fTanKu", 314).notWritten(),
        f64Field("fMasTan2", 315).notWritten(),
        f64Field("fMasTan3", 323).notWritten(),
        f64Field("fMasTan4", 331).notWritten(),
        f64Field("fMasTan5", 339).notWritten(),
        f64Field("fMKake3", 347),
        f64Field("fMKake4", 355),
        f64Field("fHensu", 363).notWritten(),
        text("fSiyo", 371, 80).notWritten(),
        i32Field(kCallColumn, 451),
        text("fTanMei", 455, 30).notWritten(),
        text(kRateNameColumn, 485, 30),
        text("fFukMei", 515, 20).notWritten(),
        text("fSikMei", 535, 14).notWritten(),
        i16Field("fTHenKu", 549).notWritten(),
        f64Field("fTRitsu", 551).notWritten(),
        i16Field("fGHenKu", 559).notWritten(),
        f64Field("fGRitsu", 561).notWritten(),
        u16Field("fHirKu", 569).notWritten(),
        f64Field("fHokyu", 571),
        f64Field("fSouTan", 579),
        f64Field("fSouKin", 587),
        f64Field("fMKake5", 595),
        text("fTiiki", 603, 20),
        text("fBikou2", 623, 30),
        text("fExpCD1", 653, 32),
        text("fExpCD2", 685, 18),
        f64Field("fBuKin", 703),
        f64Field("fBuGen", 711),
        f64Field("fHinSu", 719),
        i16Field("fFTanCD", 727),
    });
    return l;
}

const RecordLayout& gd3Items() {
    static const RecordLayout l = [] {
        // Starting from gd2Items carries over every field and offset, including fLayout and
        // fTSouKin. The lookup below relies on fPrtFlg being in galdanItems.
        RecordLayout t = gd2Items();
        t.name = "gd3 items";
        t.recordSize = kGd3RecordSize;
        // Version 3 writes the item's print flag, which the older versions
        // leave zero.
        t.fields[size_t(t.indexOf("fPrtFlg"))].written = true;
        return t;
    }();
    return l;
}

const RecordLayout& gd3Grid() {
    static const RecordLayout l = make("gd3 grid", kGd3RecordSize, kGrid, 17, galdanGrid());
    return l;
}

const RecordLayout& gd3LongText() {
    // Built from gd2LongText, so the kLongText kind and the shared offsets carry over; only the
    // name and size change.
    static const RecordLayout l = [] {
        RecordLayout t = gd2LongText();
        t.name = "gd3 longText";
        t.recordSize = kGd3RecordSize;
        return t;
    }();
    return l;
}

// gd3's grid takes every column gd2's grid does, plus any that UseGaldanV3Field accepts.
bool gd3WritesGridColumn(const QString& name) { return gd2WritesGridColumn(name) || UseGaldanV3Field(name); }

// ".rp7" comes first, then gd2's list in its own order. kGd2LayoutExtensions is defined earlier in
// this file, so it is initialised before this list is built.
const QStringList kGd3LayoutExtensions = QStringList{".rp7"} + kGd2LayoutExtensions;

// ペルカ -------------------------------------------------------------------

const RecordLayout& pk1Header0() {
    // pk1's first header record is the shared fields alone. No field covers bytes 328, 329 or 332,
    // which the gd formats use for their version code and fTRKu.
    static const RecordLayout l = make("pk1 header0", kPk1RecordSize, kHeader0, 1, header0Start() + header0End());
    return l;
}

const RecordLayout& pk1Header1() {
    // pk1 keeps its version code, 100, in the second header record at 328. That position falls
    // inside the 8 bytes the gd formats give fRoumu1.
    static const RecordLayout l = make("pk1 header1", kPk1RecordSize, kHeader1, 1,
                                       header1Fields() +
                                           std::vector<SlotField>{u16Field(kVersionValue, 328).extra().fixed(100)});
    return l;
}

const RecordLayout& pk1Header2() {
    // There is no fBuKin or fBuGen here, so bytes 331 to 346 lie outside any field before the
    // shared tail at 347.
    static const RecordLayout l = make("pk1 header2", kPk1RecordSize, kHeader2, 1, header2Start() + header2End());
    return l;
}

const RecordLayout& pk1Line() {
    // The line has no fKake, fMKake1 or fMKake2, which leaves bytes 163 to 170 and 203 to 218
    // outside any field. It also has no fBuMei field, so gridFieldName leaves fKaMei0 under its
    // own name for this format.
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
    // Each field has four slots. fKouNo's four i32 values take bytes 1 to 16, fFLG takes 17 to 20,
    // and fOKouNo (i32 here, i16 in the gd items) takes 21 to 36. fTKin and fTGen take 32 bytes
    // each from 37 and 69, and bytes 101 to 164 lie outside any field.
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
    // With twenty slots the arrays are wider: names take bytes 1 to 160, widths 161 to 200 and
    // flags 201 to 220. Each colour array takes 80 bytes, from 221 and from 301, and fTAlign
    // starts at 381. Neither colour is fixed or notRead here.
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
    // Columns kept out of pk1's grid by name; the two old-format predicates exclude more.
    static const QStringList left = {"fURL",   "fImage", "fZai",    "fZGen",   "fRoumu", "fRGen",
                                     "fKeihi", "fKGen",  "fEKei",   "fEGen",   "fEKei1", "fEGen1",
                                     "fEKei2", "fEGen2", "fKake",   "fSouTan", "fSouKin", "fDate",
                                     "fTiiki", "fHokyu"};
    // A column is kept only when the list and both predicates all reject it. For example, "fURL"
    // is dropped whatever the predicates return.
    return !left.contains(name) && !UseExpenseFieldOld(name) && !UseMeiFieldOld(name);
}

}  // namespace

QString gridFieldName(const ForeignFormat& format, const QString& fieldName) {
    // Only fKaMei0 is renamed, and only when the format's line layout has a fBuMei field. All
    // three gd lines have one; pk1's line does not.
    const QString name = fieldName == QLatin1String(kRateNameSource) && format.line->indexOf(kRateNameColumn) >= 0
                             ? QString::fromLatin1(kRateNameColumn)
                             : fieldName;
    // The name, renamed or not, then goes through the format's own grid test. A rejected column
    // yields an empty QString.
    return format.writesGridColumn(name) ? name : QString();
}

const ForeignFormat& galdanV1() {
    // The initialisers follow the ForeignFormat member order. The memo text starts at byte 1, with
    // 344 bytes written and 345 read per record. The report names sit in the third header record
    // as six 32-byte slots from byte 20. Only line kind 11 is skipped, and the tax-mode flag is
    // on.
    static const ForeignFormat f{
        "gd1", kGd1RecordSize, &gd1Header0(), &gd1Header1(), &gd1Header2(), &gd1Line(), &gd1Items(),
        &gd1Grid(), UseGaldanMeiField,
        /*memoOffset*/ 1, /*memoPieceBytes*/ 344, /*memoReadBytes*/ 345,
        /*repNameOffset*/ 20, /*repNameWidth*/ 32, /*repNameSlots*/ 6,
        /*skippedLineKind*/ 11, 11, /*taxModeAboveTwoAsOne*/ true,
    };
    return f;
}

const ForeignFormat& galdanV2() {
    static const ForeignFormat f = [] {
        // The repName members are zero because version 2 sends its report names in "ren" chunk
        // records. The tax-mode flag is off.
        ForeignFormat g{
            "gd2", kGd2RecordSize, &gd2Header0(), &gd2Header1(), &gd2Header2(), &gd2Line(), &gd2Items(),
            &gd2Grid(), gd2WritesGridColumn,
            /*memoOffset*/ 1, /*memoPieceBytes*/ 344, /*memoReadBytes*/ 345,
            /*repNameOffset*/ 0, /*repNameWidth*/ 0, /*repNameSlots*/ 0,
            /*skippedLineKind*/ 11, 11, /*taxModeAboveTwoAsOne*/ false,
        };
        // The members after the aggregate are set inside the lambda, which runs once, so the
        // static copy keeps every setting.
        g.chunks = &kGd2Chunks;
        g.longText = &gd2LongText();
        g.chunkSlots = 10;
        g.layoutExtensions = &kGd2LayoutExtensions;
        g.backupCopyKeepsNoPath = true;
        return g;
    }();
    return f;
}

const ForeignFormat& galdanV3() {
    static const ForeignFormat f = [] {
        ForeignFormat g{
            "gd3", kGd3RecordSize, &gd3Header0(), &gd3Header1(), &gd3Header2(), &gd3Line(), &gd3Items(),
            &gd3Grid(), gd3WritesGridColumn,
            /*memoOffset*/ 2, /*memoPieceBytes*/ 344, /*memoReadBytes*/ 345,
            /*repNameOffset*/ 0, /*repNameWidth*/ 0, /*repNameSlots*/ 0,
            /*skippedLineKind*/ 11, 11, /*taxModeAboveTwoAsOne*/ false,
        };
        g.chunks = &kGd3Chunks;
        g.longText = &gd3LongText();
        g.chunkSlots = 10;
        g.layoutExtensions = &kGd3LayoutExtensions;
        g.backupCopyKeepsNoPath = true;
        // There are two memo pages. Each memo record keeps its page number at byte 1, so
        // memoOffset moves the memo text to byte 2.
        g.memoPages = 2;
        g.memoPageOffset = 1;
        return g;
    }();
    return f;
}

const ForeignFormat& pk1() {
    // pk1 writes 450 memo bytes per record and reads 451. Line kinds 11 through 255 are all
    // skipped. Chunks, long texts and layout files keep their defaults: none.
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
