// The .nm7 record layouts, one table per record kind. Texts may fill their
// field without a terminating zero byte. Offsets are those of slot 0.
#include "estimatefile/legacy/nm7_layouts.h"

namespace nm::nm7 {

namespace {

// Every layout shares the 844-byte record size. type is the kind byte at offset 0, which is why
// every field offset below starts at 1 or later. slotCount is how many entries one record carries:
// 1 for the header, line and memo kinds.
RecordLayout make(const char* name, quint8 type, int slotCount, std::vector<SlotField> fields) {
    RecordLayout l;
    l.name = name;
    l.recordSize = kRecordSize;
    l.type = type;
    l.slotCount = slotCount;
    l.fields = std::move(fields);
    return l;
}

// A text that may fill its whole field.
constexpr SlotField text(const char* n, int off, int width) { return textField(n, off, width).limit(width); }

}  // namespace

// The layout is built once, on the first call, as a function-local static, so every caller gets
// the same object for the life of the program. The four fields marked extra are no header-table
// columns: the Writer's header method fills them from the WindowState after reading the table row.
// The texts lie back to back: fTei1 at 35 with width 64 covers 35..98, and fTei2 starts at 99.
const RecordLayout& header0Layout() {
    static const RecordLayout layout = make("header0", kHeader0, 1, {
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
        i16Field("fSyaCD", 330),
        text("fTAdd1", 332, 64),
        text("fTAdd2", 396, 64),
        text("fTTel1", 460, 15),
        text("fTTel2", 475, 15),
        text("fTYubin", 490, 8),
        i16Field("fGrpCD", 498),
        text("fGrpMei", 500, 64),
        u8Field(kTreeHiddenValue, 564).extra(),
        u16Field(kDetailPatternValue, 565).extra(),
        u8Field("fYusen", 567).ofText(),
        u8Field("fKinHa", 568),
        u8Field("fTaniPer", 569),
        text(kMemoTab1Value, 570, 16).extra(),
        text(kMemoTab2Value, 586, 16).extra(),
    });
    return layout;
}

// Bytes 20..403 are not in this table because they hold the names of print patterns 1 to 6.
// repNameOffset places these names 64 bytes apart: pattern 1 at 20 and pattern 6 at 340, ending at
// 403 just before fJyo2. The ten fPPatS flags at 558..567 take one byte per print pattern.
const RecordLayout& header1Layout() {
    static const RecordLayout layout = make("header1", kHeader1, 1, {
        text("fHyodai", 1, 14),
        u8Field("fJyuKu", 15).ofText().zeroReads(1),
        u8Field("fZSyori", 16).ofText().nonZero(),
        i16Field("fZRitsu", 17),
        u8Field("fZHasu", 19).ofText(),
        text("fJyo2", 404, 10),
        text("fJyo3", 414, 10),
        text("fJyo4", 424, 10),
        text("fJyo5", 434, 10),
        text("fJyo6", 444, 10),
        text("fKigen", 454, 64),
        f64Field("fRoumu1", 518).ofText().limit(6),
        f64Field("fRoumu2", 526).ofText().limit(6),
        f64Field("fRoumu3", 534).ofText().limit(6),
        f64Field("fRoumu4", 542).ofText().limit(6),
        f64Field("fRoumu5", 550).ofText().limit(6),
        boolField("fPPatS1", 558),
        boolField("fPPatS2", 559),
        boolField("fPPatS3", 560),
        boolField("fPPatS4", 561),
        boolField("fPPatS5", 562),
        boolField("fPPatS6", 563),
        boolField("fPPatS7", 564),
        boolField("fPPatS8", 565),
        boolField("fPPatS9", 566),
        boolField("fPPatS10", 567),
        f64Field("fSouKin", 568),
        f64Field("fZenSei", 576),
        f64Field("fNyukin", 584),
        dateTimeField("fCrDate", 592),
        dateTimeField("fEdDate", 600),
        dateTimeField("fPrDate", 608),
        u8Field("fNyuKu", 616),
        f64Field("fBuKin2", 617),
        f64Field("fBuGen2", 625),
        f64Field("fTeiKin", 633),
        u8Field("fTanKu", 641).ofText(),
    });
    return layout;
}

// Bytes 458..713 hold the names of print patterns 7 to 10: pattern 7 at 458 and pattern 10 at 650,
// whose 64 bytes end at 713, so fTa3Kin follows at 714. The version value at 453 is marked extra
// and declared with kVersionCode (703). The Writer sets nothing for it, unlike the header0 extras.
const RecordLayout& header2Layout() {
    static const RecordLayout layout = make("header2", kHeader2, 1, {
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
        f64Field("fZai", 323),
        f64Field("fZGen", 331),
        f64Field("fRKin", 339),
        f64Field("fRGen", 347),
        f64Field("fKKin", 355),
        f64Field("fKGen", 363),
        f64Field("fTa0Kin", 371),
        f64Field("fTa0Gen", 379),
        f64Field("fTa1Kin", 387),
        f64Field("fTa1Gen", 395),
        f64Field("fTa2Kin", 403),
        f64Field("fTa2Gen", 411),
        f64Field("fZei", 419),
        f64Field("fBuKin", 427),
        f64Field("fBuGen", 435),
        u16Field(kVersionValue, 453).extra().fixed(kVersionCode),
        u8Field("fPPatNo", 455).charOfText(),
        u8Field("fZPatNo", 456).charOfText(),
        u8Field("fGPatNo", 457).charOfText(),
        f64Field("fTa3Kin", 714),
        f64Field("fTa3Gen", 722),
        f64Field("fTa4Kin", 730),
        f64Field("fTa4Gen", 738),
    });
    return layout;
}

// fMisNo, fSHin, fURL (record 7) and fImage ("jpg" chunks) are not in it.
const RecordLayout& lineLayout() {
    // The fields are packed back to back from offset 1. fHinSu at 836 with 8 bytes ends at 843,
    // the last byte of the 844-byte record. fTani is declared with textField and a limit of 4
    // inside its 5-byte field, unlike the text() helper, which lets a text use its whole width.
    static const RecordLayout layout = make("line", kLine, 1, {
        i16Field("fKouNo", 1),
        i16Field("fGyoNo", 3),
        i32Field("fHinCD", 5).ofText(),
        u8Field("fGyoKu", 9),
        i16Field("fHinsyu", 10),
        text("fHinban", 12, 64),
        text("fMei", 76, 80),
        f64Field("fMSu", 156).ofText().limit(11),
        f64Field("fGSu", 164).ofText().limit(11),
        textField("fTani", 172, 5).limit(4),
        f64Field("fKake", 177),
        f64Field("fMTan", 185).ofText().limit(13),
        f64Field("fMasTan", 193),
        f64Field("fMGen", 201).ofText().limit(13),
        f64Field("fMasGen", 209),
        f64Field("fMKake1", 217),
        f64Field("fMKake2", 225),
        f64Field("fKin", 233).ofText().limit(15),
        f64Field("fGen", 241),
        f64Field("fZai", 249),
        f64Field("fZGen", 257),
        f64Field("fRoumu", 265),
        f64Field("fRGen", 273),
        f64Field("fKeihi", 281),
        f64Field("fKGen", 289),
        f64Field("fEKei", 297),
        f64Field("fEGen", 305),
        f64Field("fEKei1", 313),
        f64Field("fEGen1", 321),
        f64Field("fEKei2", 329),
        f64Field("fEGen2", 337),
        text("fBikou", 345, 30),
        i16Field("fRitsu1", 375),
        i16Field("fRitsu2", 377),
        u8Field("fKake1", 379),
        text("fTanStr", 380, 12),
        text("fKinStr", 392, 12),
        i16Field("fHikCD", 404),
        i16Field("fHatCD", 406),
        f64Field("fSouTan", 408),
        f64Field("fSouKin", 416),
        dateTimeField("fDate", 424).nonZero(),
        f64Field("fMKake3", 432),
        f64Field("fMKake4", 440),
        f64Field("fMKake5", 448),
        text("fTiiki", 456, 20),
        f64Field("fHokyu", 476),
        text("fBikou2", 484, 30),
        text("fKaMei0", 514, 32),
        text("fKaMei1", 546, 32),
        text("fKaMei2", 578, 32),
        text("fKaMei3", 610, 32),
        text("fKaMei4", 642, 32),
        text("fKaMei5", 674, 32),
        text("fExpCD1", 706, 32),
        text("fExpCD2", 738, 18),
        f64Field("fTeiTan", 756),
        f64Field("fTeiKin", 764),
        f64Field("fRouTan", 772),
        f64Field("fRouGen", 780),
        f64Field("fBuKin", 788),
        f64Field("fBuGen", 796),
        f64Field("fEKei3", 804),
        f64Field("fEGen3", 812),
        f64Field("fEKei4", 820),
        f64Field("fEGen4", 828),
        f64Field("fHinSu", 836),
    });
    return layout;
}

// Three items per record: slot s of a field at its offset + s * width
// (doubles 8 apart, so the seventeen totals lie 24 apart).
const RecordLayout& itemsLayout() {
    // Slot s of fTKin lies at 16, 24 and 32, so fTGen begins at 40. The i16 fKouNo slots take 1, 3
    // and 5, and fFLG takes 7, 8 and 9 before fOKouNo at 10. The last slot of fTEGen4 lies at
    // 695..702.
    static const RecordLayout layout = make("items", kItems, kItemsPerRecord, {
        i16Field("fKouNo", 1),
        u8Field("fFLG", 7),
        i16Field("fOKouNo", 10),
        f64Field("fTKin", 16),
        f64Field("fTGen", 40),
        f64Field("fTZai", 64),
        f64Field("fTZGen", 88),
        f64Field("fTRou", 112),
        f64Field("fTRGen", 136),
        f64Field("fTKei", 160),
        f64Field("fTKGen", 184),
        f64Field("fTEKei", 208),
        f64Field("fTEGen", 232),
        f64Field("fTEKei1", 256),
        f64Field("fTEGen1", 280),
        f64Field("fTEKei2", 304),
        f64Field("fTEGen2", 328),
        f64Field("fTKake1", 352),
        f64Field("fTKake2", 376),
        f64Field("fTZei", 400),
        i16Field("fPNo", 424),
        f64Field("fRouTan", 430),
        f64Field("fRouGen", 454),
        i16Field("fLayout", 478),
        f64Field("fTSouKin", 484),
        f64Field("fTNyukin", 508),
        f64Field("fTKakeF1", 532),
        f64Field("fTKakeF2", 556),
        f64Field("fTTeiKin", 580),
        u8Field("fPrtFlg", 604),
        f64Field("fTEKei3", 607),
        f64Field("fTEGen3", 631),
        f64Field("fTEKei4", 655),
        f64Field("fTEGen4", 679),
    });
    return layout;
}

// Seventeen columns per record; the colours are not stored.
const RecordLayout& gridLayout() {
    // The seventeen one-byte fPHyo values take 1..17. The 8-byte fFldName names take 18..153, and
    // the seventeen i16 fWidth values take 154..187. fTAlign starts at 341.
    static const RecordLayout layout = make("grid", kGrid, kGridColumnsPerRecord, {
        u8Field("fPHyo", 1),
        text("fFldName", 18, 8),
        i16Field("fWidth", 154),
        boolField("fRead", 188),
        u8Field("fTAlign", 341),
    });
    return layout;
}

const RecordLayout& memoLayout() {
    // The text field spans 458 bytes from offset 2 (2..459), more than the 344 bytes the Writer's
    // memo method puts in each record. That method writes the kind, page and piece into the buffer
    // directly and does not go through this layout.
    static const RecordLayout layout = make("memo", kMemo, 1, {
        u8Field("fPage", 1),
        rawTextField("fMemo", 2, kMemoPieceReadBytes).limit(kMemoPieceReadBytes),
    });
    return layout;
}

// Two entries: item and line numbers side by side, then the column names,
// then the texts.
const RecordLayout& longTextLayout() {
    // Copies a field and sets its stride, so slot s of that field lies at offset + s * stride.
    auto field = [](SlotField f, int stride) {
        f.stride = stride;
        return f;
    };
    // Slots 0 and 1 of each field lie as follows: fKouNo at 1 and 3, fGyoNo at 5 and 7, the
    // 13-byte column names at 9 and 22, and the 129-byte texts at 35 and 164. The second text ends
    // at 292.
    static const RecordLayout layout = make("longText", kLongText, kLongTextsPerRecord, {
        field(i16Field("fKouNo", 1), 2),
        field(i16Field("fGyoNo", 5), 2),
        field(textField(kColumnNameValue, 9, 13).extra(), 13),
        field(textField(kTextValue, 35, 129).extra(), 129),
    });
    return layout;
}

// Patterns 1 to 6 go to header1 and every higher number goes to header2. The callers in this code
// pass only 1 to kReportPatterns (10).
int repNameRecord(int pattern) { return pattern <= 6 ? kHeader1 : kHeader2; }
// Pattern 3 lands at 20 + 64 * 2 = 148 in header1, and pattern 8 at 458 + 64 * 1 = 522 in header2.
// Each name then takes kRepNameWidth (64) bytes.
int repNameOffset(int pattern) { return pattern <= 6 ? 20 + 64 * (pattern - 1) : 458 + 64 * (pattern - 7); }

const QStringList& layoutExtensions() {
    // The Writer's layouts method passes this list to findLayoutFile and embeds the file it finds
    // for each pattern. Neither .rp8 nor .rp7 is among these extensions.
    static const QStringList extensions = {".rp6", ".rp5", ".rp4", ".rp2", ".nrp"};
    return extensions;
}

const std::vector<const char*>& taxLineCosts() {
    // Every name here is a column of lineLayout. The later cost columns fEKei3, fEGen3, fEKei4 and
    // fEGen4 are not among them.
    static const std::vector<const char*> costs = {"fGen", "fZai", "fZGen", "fRoumu", "fRGen",
                                                    "fKeihi", "fKGen", "fEKei", "fEGen", "fEKei1",
                                                    "fEGen1", "fEKei2", "fEGen2"};
    return costs;
}

}  // namespace nm::nm7
