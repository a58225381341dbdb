// The .nm8 record layouts, one table per record type. Offsets are those of
// slot 0; repeated slots follow at offset + slot * width.
#include "estimatefile/nm8/nm8_layouts.h"

#include <QStringList>

namespace nm::nm8 {

namespace {

RecordLayout make(const char* name, quint8 type, int slotCount, std::vector<SlotField> fields,
                  const char* tag = nullptr) {
    RecordLayout l;
    l.name = name;
    l.recordSize = kRecordSize;
    l.type = type;
    l.tag = tag;
    l.slotCount = slotCount;
    l.fields = std::move(fields);
    return l;
}

}  // namespace

// Header, first record: number, dates, customer, site, person, print kind, company,
// address, group, window state, print options.
const RecordLayout& header0Layout() {
    static const RecordLayout layout = make("header0", kHeader0, 1, {
        textField("fMisNo2", 1, 26),
        textField("fNengo1", 27, 5),
        i16Field("fYY1", 32),
        i16Field("fWa1", 34),
        u8Field("fMM1", 36),
        u8Field("fDD1", 37),
        textField("fNengo2", 38, 5),
        i16Field("fYY2", 43),
        i16Field("fWa2", 45),
        u8Field("fMM2", 47),
        u8Field("fDD2", 48),
        i16Field("fTeiCD", 49).ofText().nonZero(),
        textField("fTei1", 51, 65),
        textField("fTei2", 116, 65),
        u8Field("fHKu", 181).ofText(),
        i16Field("fTRitsu", 182),
        u8Field("fHasu", 184).nonZero(),
        textField("fJyo1", 185, 11),
        textField("fKMei", 196, 65),
        textField("fKBasyo", 261, 65),
        i16Field("fTanCD", 326).ofText().nonZero(),
        textField("fTMei", 328, 21),
        u8Field("fPHyo", 349).ofText().nonZero(),
        i16Field("fSyaCD", 352),
        textField("fTAdd1", 354, 65),
        textField("fTAdd2", 419, 65),
        textField("fTTel1", 484, 16),
        textField("fTTel2", 500, 16),
        textField("fTYubin", 516, 9),
        i16Field("fGrpCD", 525),
        textField("fGrpMei", 527, 65),
        u8Field(kTreeHiddenValue, 592).extra(),
        u16Field(kDetailPatternValue, 593).extra(),
        u8Field("fYusen", 595).ofText().whenEmpty(1),
        u8Field("fKinHa", 596),
        u8Field("fTaniPer", 597),
        textField(kMemoTab1Value, 598, 17).extra(),
        textField(kMemoTab2Value, 615, 17).extra(),
        u8Field("fRekiKu", 632).charOfText(),
        textField("fPrtOp", 633, 16),
        i32Field("fPrtColor1", 649).whenEmpty(kNullColour),
        i32Field("fPrtColor2", 653).whenEmpty(kNullColour),
    });
    return layout;
}

// Header, second record: title, tax settings, conditions, validity, labour prices,
// print-slot switches, totals, dates.
const RecordLayout& header1Layout() {
    static const RecordLayout layout = make("header1", kHeader1, 1, {
        textField("fHyodai", 1, 15),
        u8Field("fJyuKu", 16).ofText().zeroReads(1),
        u8Field("fZSyori", 17).ofText().nonZero(),
        i16Field("fZRitsu", 18),
        u8Field("fZHasu", 20).ofText(),
        textField("fJyo2", 21, 11),
        textField("fJyo3", 32, 11),
        textField("fJyo4", 43, 11),
        textField("fJyo5", 54, 11),
        textField("fJyo6", 65, 11),
        textField("fKigen", 76, 65),
        f64Field("fRoumu1", 141).ofText().limit(6),
        f64Field("fRoumu2", 149).ofText().limit(6),
        f64Field("fRoumu3", 157).ofText().limit(6),
        f64Field("fRoumu4", 165).ofText().limit(6),
        f64Field("fRoumu5", 173).ofText().limit(6),
        boolField("fPPatS1", 181),
        boolField("fPPatS2", 182),
        boolField("fPPatS3", 183),
        boolField("fPPatS4", 184),
        boolField("fPPatS5", 185),
        boolField("fPPatS6", 186),
        boolField("fPPatS7", 187),
        boolField("fPPatS8", 188),
        boolField("fPPatS9", 189),
        boolField("fPPatS10", 190),
        f64Field("fSouKin", 191),
        f64Field("fZenSei", 199),
        f64Field("fNyukin", 207),
        dateTimeField("fCrDate", 215),
        dateTimeField("fEdDate", 223),
        dateTimeField("fPrDate", 231),
        u8Field("fNyuKu", 239),
        f64Field("fBuKin2", 240),
        f64Field("fBuGen2", 248),
        f64Field("fTeiKin", 256),
        u8Field("fTanKu", 264).ofText(),
        textField("fTTel", 265, 16),
        textField("fTMail", 281, 33),
        i16Field("fPrtInd", 314),
    });
    return layout;
}

// Header, third record: texts, amount and cost totals, version code, pattern numbers.
// Bytes 449-465 and 503-510 are reserved.
const RecordLayout& header2Layout() {
    static const RecordLayout layout = make("header2", kHeader2, 1, {
        u8Field("fKeiCD", 1).ofText().nonZero(),
        textField("fKeisyo", 2, 7),
        u8Field("fKeiKu", 9).ofText(),
        textField("fBikou", 10, 65),
        textField("fMemo", 75, 65),
        textField("fSeiMei", 140, 43),
        textField("fGaiyo", 183, 65),
        textField("fHarai", 248, 65),
        f64Field("fKin", 313),
        f64Field("fGenka", 321),
        f64Field("fZai", 329),
        f64Field("fZGen", 337),
        f64Field("fRKin", 345),
        f64Field("fRGen", 353),
        f64Field("fKKin", 361),
        f64Field("fKGen", 369),
        f64Field("fTa0Kin", 377),
        f64Field("fTa0Gen", 385),
        f64Field("fTa1Kin", 393),
        f64Field("fTa1Gen", 401),
        f64Field("fTa2Kin", 409),
        f64Field("fTa2Gen", 417),
        f64Field("fZei", 425),
        f64Field("fBuKin", 433),
        f64Field("fBuGen", 441),
        u16Field(kVersionValue, 466).extra().fixed(kVersionCode),
        u8Field("fPPatNo", 468).charOfText(),
        u8Field("fZPatNo", 469).charOfText(),
        u8Field("fGPatNo", 470).charOfText(),
        f64Field("fTa3Kin", 471),
        f64Field("fTa3Gen", 479),
        f64Field("fTa4Kin", 487),
        f64Field("fTa4Gen", 495),
    });
    return layout;
}

// One detail line; fills the record to its last byte. fMisNo, fSHin, fURL
// (record 7) and fImage ("jpg" records) are not in it.
const RecordLayout& lineLayout() {
    static const RecordLayout layout = make("line", kLine, 1, {
        i16Field("fKouNo", 1),
        i16Field("fGyoNo", 3),
        i32Field("fHinCD", 5).ofText(),
        u8Field("fGyoKu", 9),
        i16Field("fHinsyu", 10),
        textField("fHinban", 12, 65),
        textField("fMei", 77, 81),
        f64Field("fMSu", 158).ofText().limit(11),
        f64Field("fGSu", 166).ofText().limit(11),
        textField("fTani", 174, 5),
        f64Field("fKake", 179),
        f64Field("fMTan", 187).ofText().limit(13),
        f64Field("fMasTan", 195),
        f64Field("fMGen", 203).ofText().limit(13),
        f64Field("fMasGen", 211),
        f64Field("fMKake1", 219),
        f64Field("fMKake2", 227),
        f64Field("fKin", 235).ofText().limit(15),
        f64Field("fGen", 243),
        f64Field("fZai", 251),
        f64Field("fZGen", 259),
        f64Field("fRoumu", 267),
        f64Field("fRGen", 275),
        f64Field("fKeihi", 283),
        f64Field("fKGen", 291),
        f64Field("fEKei", 299),
        f64Field("fEGen", 307),
        f64Field("fEKei1", 315),
        f64Field("fEGen1", 323),
        f64Field("fEKei2", 331),
        f64Field("fEGen2", 339),
        textField("fBikou", 347, 31),
        i16Field("fRitsu1", 378),
        i16Field("fRitsu2", 380),
        u8Field("fKake1", 382),
        textField("fTanStr", 383, 13),
        textField("fKinStr", 396, 13),
        i16Field("fHikCD", 409),
        i16Field("fHatCD", 411),
        f64Field("fSouTan", 413),
        f64Field("fSouKin", 421),
        dateTimeField("fDate", 429).nonZero(),
        f64Field("fMKake3", 437),
        f64Field("fMKake4", 445),
        f64Field("fMKake5", 453),
        textField("fTiiki", 461, 21),
        f64Field("fHokyu", 482),
        textField("fBikou2", 490, 31),
        textField("fKaMei0", 521, 33),
        textField("fKaMei1", 554, 33),
        textField("fKaMei2", 587, 33),
        textField("fKaMei3", 620, 33),
        textField("fKaMei4", 653, 33),
        textField("fKaMei5", 686, 33),
        textField("fExpCD1", 719, 33),
        textField("fExpCD2", 752, 19),
        f64Field("fTeiTan", 771),
        f64Field("fTeiKin", 779),
        f64Field("fRouTan", 787),
        f64Field("fRouGen", 795),
        f64Field("fBuKin", 803),
        f64Field("fBuGen", 811),
        f64Field("fEKei3", 819),
        f64Field("fEGen3", 827),
        f64Field("fEKei4", 835),
        f64Field("fEGen4", 843),
        f64Field("fHinSu", 851),
    });
    return layout;
}

// Three construction items per record, interleaved: slot i of a field at
// offset + i * width. An empty slot has fKouNo 0 and is all zero.
const RecordLayout& itemsLayout() {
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

// Seventeen detail-grid columns per record. The column number is not stored;
// an empty field name ends the record's list. The colours are written by the
// backup copies only and never read.
const RecordLayout& gridLayout() {
    static const RecordLayout layout = make("grid", kGrid, kGridColumnsPerRecord, {
        u8Field("fPHyo", 1),
        textField("fFldName", 18, 9),
        i16Field("fWidth", 171),
        boolField("fRead", 205),
        i32Field("fCColor", 222).notRead(),
        i32Field("fFColor", 290).notRead(),
        u8Field("fTAlign", 358),
    });
    return layout;
}

// A piece of at most 800 bytes of a memo page; pieces are joined as bytes.
const RecordLayout& memoLayout() {
    static const RecordLayout layout = make("memo", kMemo, 1, {
        u8Field("fPage", 1),
        rawTextField("fMemo", 2, kMemoPieceBytes + 1),
    });
    return layout;
}

// The long texts of two lines, slots A (0) and B (1).
const RecordLayout& longTextLayout() {
    static const RecordLayout layout = make("longText", kLongText, kLongTextsPerRecord, {
        i16Field("fKouNo", 1),
        i16Field("fGyoNo", 5),
        textField(kColumnNameValue, 9, 13).extra(),
        textField(kTextValue, 35, 129).extra(),
    });
    return layout;
}

// A 451-byte piece of a line image; the total size is in every piece.
const RecordLayout& imageLayout() {
    static const RecordLayout layout = make("jpg", kTagged, 1, {
        i32Field(kTotalSizeValue, 6).extra(),
        bytesField(kDataValue, kTaggedDataOffset, kTaggedDataBytes).extra(),
    }, kTagImage);
    return layout;
}

// Report-layout names: lines "nnn" + name + CR LF. The text may fill bytes
// 10 to 810 (801 bytes); a writer puts at most 800 bytes in one record.
const RecordLayout& repNamesLayout() {
    static const RecordLayout layout = make("ren", kTagged, 1, {
        i32Field(kTotalSizeValue, 6).extra(),
        textField(kTextValue, kTaggedDataOffset, kRepNameTextBytes + 1).extra()
            .limit(kRepNameTextBytes + 1),
    }, kTagRepNames);
    return layout;
}

// A 451-byte piece of an embedded layout file. The first piece begins with
// the name length byte and the name (kRepNameLengthOffset), followed by the
// file's first 450 - n bytes.
const RecordLayout& repFileLayout() {
    static const RecordLayout layout = make("rep", kTagged, 1, {
        i32Field(kTotalSizeValue, 6).extra(),
        bytesField(kDataValue, kTaggedDataOffset, kTaggedDataBytes).extra(),
    }, kTagRepFile);
    return layout;
}

// One save-history entry. Bytes 74-90 and 451-588 are reserved; fPrtMis is
// read to 64 bytes of its 130-byte slot, the width of its column.
const RecordLayout& saveLogLayout() {
    static const RecordLayout layout = make("saveLog", kSaveLog, 1, {
        dateTimeField("fSaveDate", 1),
        textField("fPCName", 9, 65),
        textField("fOldFName", 91, 129),
        boolField("fKenEdit", 220),
        boolField("fMeiEdit", 221),
        u8Field("fNewMisKu", 223).charOfText(),
        textField("fPrtMis", 224, 130).limit(64),
        textField("fPrtTa", 354, 65),
        f64Field("fSaveKin", 419),
    });
    return layout;
}

const QStringList& taxLineCostColumns() {
    static const QStringList columns = {
        "fGen", "fZai", "fZGen", "fRoumu", "fRGen", "fKeihi", "fKGen",
        "fEKei", "fEGen", "fEKei1", "fEGen1", "fEKei2", "fEGen2",
    };
    return columns;
}

}  // namespace nm::nm8
