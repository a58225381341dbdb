// The field tables of the estimate record kinds, one column per version
// (.nm8, .nm7, .nm6, .nm5, .nm4, and .nm3 for versions 1 to 3). A text's
// placement is {offset, width}; a number's its offset; -1 or kAbsent: the
// version lacks the field. Repeated slots (items, grid columns, long texts)
// lie at offset + slot * width.
#include "estimatefile/records/versioned_layouts.h"

#include <stdexcept>

namespace nm {

namespace {

// Offset of a number that a version lacks; versionedLayout leaves out every placement whose offset
// is below zero.
constexpr int no = -1;

// The placements go in .nm8-to-.nm3 order because versionedLayout indexes them with the
// FileVersion value, and columnsLacking takes the first one as the .nm8 placement.
VersionedField at(SlotField f, Placement v8, Placement v7, Placement v6, Placement v5, Placement v4,
                  Placement v3) {
    return {f, {v8, v7, v6, v5, v4, v3}};
}
// A number: its offset per version.
VersionedField num(SlotField f, int v8, int v7, int v6, int v5, int v4, int v3) {
    return at(f, {v8}, {v7}, {v6}, {v5}, {v4}, {v3});
}
// A text: {offset, width} per version.
VersionedField txt(const char* name, Placement v8, Placement v7, Placement v6, Placement v5, Placement v4,
                   Placement v3) {
    // The text field is made with width 0, so its width comes only from the placement of each
    // version: fTei1 is 65 bytes in .nm8 and 64 in the others.
    return at(textField(name, 0, 0), v8, v7, v6, v5, v4, v3);
}
// n fields of one encoding side by side, `step` apart in every version.
void run(std::vector<VersionedField>& out, std::initializer_list<const char*> names, SlotField (*make)(const char*, int),
         int step, int v8, int v7, int v6, int v5, int v4, int v3) {
    int i = 0;
    for (const char* n : names) {
        // Name i lies at base + step * i in each version, and a negative base gives `no` for every
        // name; fPPatS1 to fPPatS10 with step 1 and .nm8 base 181 lie at 181 to 190, so fSouKin
        // follows at 191.
        const auto o = [&](int base) { return base < 0 ? no : base + step * i; };
        out.push_back(num(make(n, 0), o(v8), o(v7), o(v6), o(v5), o(v4), o(v3)));
        ++i;
    }
}

std::vector<VersionedField> header0() {
    // Entries go in the order their values take in a RecordValues for the built layout, less the
    // fields a version lacks; extra() entries go to the caller instead of a header column, and
    // columnsLacking never lists them.
    return {
        txt("fMisNo2", {1, 26}, {1, 12}, {1, 12}, {1, 12}, {1, 12}, {1, 12}),
        txt("fNengo1", {27, 5}, {13, 4}, {13, 4}, {13, 4}, {13, 4}, {13, 4}),
        num(i16Field("fYY1", 0), 32, 17, 17, 17, 17, 17),
        num(i16Field("fWa1", 0), 34, 19, 19, 19, 19, 19),
        num(u8Field("fMM1", 0), 36, 21, 21, 21, 21, 21),
        num(u8Field("fDD1", 0), 37, 22, 22, 22, 22, 22),
        txt("fNengo2", {38, 5}, {23, 4}, {23, 4}, {23, 4}, {23, 4}, {23, 4}),
        num(i16Field("fYY2", 0), 43, 27, 27, 27, 27, 27),
        num(i16Field("fWa2", 0), 45, 29, 29, 29, 29, 29),
        num(u8Field("fMM2", 0), 47, 31, 31, 31, 31, 31),
        num(u8Field("fDD2", 0), 48, 32, 32, 32, 32, 32),
        num(i16Field("fTeiCD", 0).ofText().nonZero(), 49, 33, 33, 33, 33, 33),
        txt("fTei1", {51, 65}, {35, 64}, {35, 64}, {35, 64}, {35, 64}, {35, 64}),
        txt("fTei2", {116, 65}, {99, 64}, {99, 64}, {99, 64}, {99, 64}, {99, 64}),
        num(u8Field("fHKu", 0).ofText(), 181, 163, 163, 163, 163, 163),
        num(i16Field("fTRitsu", 0), 182, 164, 164, 164, 164, 164),
        num(u8Field("fHasu", 0).nonZero(), 184, 166, 166, 166, 166, 166),
        txt("fJyo1", {185, 11}, {167, 10}, {167, 10}, {167, 10}, {167, 10}, {167, 10}),
        txt("fKMei", {196, 65}, {177, 64}, {177, 64}, {177, 64}, {177, 64}, {177, 64}),
        txt("fKBasyo", {261, 65}, {241, 64}, {241, 64}, {241, 64}, {241, 64}, {241, 64}),
        num(i16Field("fTanCD", 0).ofText().nonZero(), 326, 305, 305, 305, 305, 305),
        txt("fTMei", {328, 21}, {307, 20}, {307, 20}, {307, 20}, {307, 20}, {307, 20}),
        num(u8Field("fPHyo", 0).ofText().nonZero(), 349, 327, 327, 327, 327, 327),
        num(i16Field("fSyaCD", 0), 352, 330, 330, 330, 330, 330),
        txt("fTAdd1", {354, 65}, {332, 64}, {332, 64}, {332, 64}, {332, 64}, kAbsent),
        txt("fTAdd2", {419, 65}, {396, 64}, {396, 64}, {396, 64}, {396, 64}, kAbsent),
        txt("fTTel1", {484, 16}, {460, 15}, {460, 15}, {460, 15}, {460, 15}, kAbsent),
        txt("fTTel2", {500, 16}, {475, 15}, {475, 15}, {475, 15}, {475, 15}, kAbsent),
        txt("fTYubin", {516, 9}, {490, 8}, {490, 8}, {490, 8}, {490, 8}, kAbsent),
        num(i16Field("fGrpCD", 0), 525, 498, 498, no, no, no),
        txt("fGrpMei", {527, 65}, {500, 64}, {500, 64}, kAbsent, kAbsent, kAbsent),
        num(u8Field(kTreeHiddenValue, 0).extra(), 592, 564, 564, no, no, no),
        num(u16Field(kDetailPatternValue, 0).extra(), 593, 565, 565, no, no, no),
        num(u8Field("fYusen", 0).ofText(), 595, 567, 567, no, no, no),
        num(u8Field("fKinHa", 0), 596, 568, no, no, no, no),
        num(u8Field("fTaniPer", 0), 597, 569, no, no, no, no),
        at(textField(kMemoTab1Value, 0, 0).extra(), {598, 17}, {570, 16}, kAbsent, kAbsent, kAbsent, kAbsent),
        at(textField(kMemoTab2Value, 0, 0).extra(), {615, 17}, {586, 16}, kAbsent, kAbsent, kAbsent, kAbsent),
        num(u8Field("fRekiKu", 0).charOfText(), 632, no, no, no, no, no),
        txt("fPrtOp", {633, 16}, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent),
        num(i32Field("fPrtColor1", 0).whenEmpty(kNullPrintColour), 649, no, no, no, no, no),
        num(i32Field("fPrtColor2", 0).whenEmpty(kNullPrintColour), 653, no, no, no, no, no),
    };
}

// Versions 1 to 3 keep the layout names of patterns 1-6 at bytes 20-211
// and end the record with the labour rates.
std::vector<VersionedField> header1() {
    std::vector<VersionedField> f = {
        txt("fHyodai", {1, 15}, {1, 14}, {1, 14}, {1, 14}, {1, 14}, {1, 14}),
        num(u8Field("fJyuKu", 0).ofText().zeroReads(1), 16, 15, 15, 15, 15, 15),
        num(u8Field("fZSyori", 0).ofText().nonZero(), 17, 16, 16, 16, 16, 16),
        num(i16Field("fZRitsu", 0), 18, 17, 17, 17, 17, 17),
        num(u8Field("fZHasu", 0).ofText(), 20, 19, 19, 19, 19, 19),
        txt("fJyo2", {21, 11}, {404, 10}, {212, 10}, {212, 10}, {212, 10}, {212, 10}),
        txt("fJyo3", {32, 11}, {414, 10}, {222, 10}, {222, 10}, {222, 10}, {222, 10}),
        txt("fJyo4", {43, 11}, {424, 10}, {232, 10}, {232, 10}, {232, 10}, {232, 10}),
        txt("fJyo5", {54, 11}, {434, 10}, {242, 10}, {242, 10}, {242, 10}, kAbsent),
        txt("fJyo6", {65, 11}, {444, 10}, {252, 10}, {252, 10}, {252, 10}, kAbsent),
        txt("fKigen", {76, 65}, {454, 64}, {262, 64}, {262, 64}, {262, 64}, {242, 64}),
    };
    for (int i = 0; i < 5; ++i) {
        static const char* const names[] = {"fRoumu1", "fRoumu2", "fRoumu3", "fRoumu4", "fRoumu5"};
        // Each rate is a double stored for a text column (ofText on an F64 field gives
        // NumberOfText), and its text is made to fit 6 bytes; in .nm8 the five lie at 141 to 173,
        // ending at 181 where the pattern flags begin.
        f.push_back(num(f64Field(names[i], 0).ofText().limit(6), 141 + 8 * i, 518 + 8 * i, 326 + 8 * i, 326 + 8 * i,
                        326 + 8 * i, 306 + 8 * i));
    }
    run(f, {"fPPatS1", "fPPatS2", "fPPatS3", "fPPatS4", "fPPatS5", "fPPatS6", "fPPatS7", "fPPatS8", "fPPatS9",
            "fPPatS10"},
        boolField, 1, 181, 558, 366, 366, 366, no);
    // Version 4 ends the record with fSouKin.
    f.push_back(num(f64Field("fSouKin", 0), 191, 568, 376, 376, 376, no));
    // These follow fSouKin at .nm8 199 and 207 (191 + 8); they and each field after them are
    // absent from the .nm4 and .nm3 layouts.
    run(f, {"fZenSei", "fNyukin"}, f64Field, 8, 199, 576, 384, 384, no, no);
    // Three TDateTime doubles at .nm8 215, 223 and 231, so fNyuKu sits at 239.
    run(f, {"fCrDate", "fEdDate", "fPrDate"}, dateTimeField, 8, 215, 592, 400, 400, no, no);
    f.push_back(num(u8Field("fNyuKu", 0), 239, 616, 424, 424, no, no));
    run(f, {"fBuKin2", "fBuGen2"}, f64Field, 8, 240, 617, 425, 425, no, no);
    f.push_back(num(f64Field("fTeiKin", 0), 256, 633, 441, no, no, no));
    f.push_back(num(u8Field("fTanKu", 0).ofText(), 264, 641, 449, no, no, no));
    // fTTel, fTMail and fPrtInd exist only in .nm8.
    f.push_back(txt("fTTel", {265, 16}, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent));
    f.push_back(txt("fTMail", {281, 33}, kAbsent, kAbsent, kAbsent, kAbsent, kAbsent));
    f.push_back(num(i16Field("fPrtInd", 0), 314, no, no, no, no, no));
    return f;
}

std::vector<VersionedField> header2() {
    std::vector<VersionedField> f = {
        num(u8Field("fKeiCD", 0).ofText().nonZero(), 1, 1, 1, 1, 1, 1),
        txt("fKeisyo", {2, 7}, {2, 6}, {2, 6}, {2, 6}, {2, 6}, {2, 6}),
        num(u8Field("fKeiKu", 0).ofText(), 9, 8, 8, 8, 8, 8),
        txt("fBikou", {10, 65}, {9, 64}, {9, 64}, {9, 64}, {9, 64}, {9, 64}),
        txt("fMemo", {75, 65}, {73, 64}, {73, 64}, {73, 64}, {73, 64}, {73, 64}),
        txt("fSeiMei", {140, 43}, {137, 42}, {137, 42}, {137, 42}, {137, 42}, {137, 42}),
        txt("fGaiyo", {183, 65}, {179, 64}, {179, 64}, {179, 64}, {179, 64}, kAbsent),
        txt("fHarai", {248, 65}, {243, 64}, {243, 64}, {243, 64}, {243, 64}, kAbsent),
    };
    // Seventeen doubles 8 apart: in .nm8 they run from fKin at 313 to fBuGen at 441, and in .nm3
    // from 179.
    run(f, {"fKin", "fGenka", "fZai", "fZGen", "fRKin", "fRGen", "fKKin", "fKGen", "fTa0Kin", "fTa0Gen", "fTa1Kin",
            "fTa1Gen", "fTa2Kin", "fTa2Gen", "fZei", "fBuKin", "fBuGen"},
        f64Field, 8, 313, 307, 307, 307, 307, 179);
    // The file's version number goes to the caller as an extra value, not to a column.
    f.push_back(num(u16Field(kVersionValue, 0).extra(), 466, 453, 453, 453, 453, 325));
    // A lambda without captures converts to the function pointer run expects; each pattern number
    // is a one-character text column stored as its first byte.
    run(f, {"fPPatNo", "fZPatNo", "fGPatNo"}, [](const char* n, int o) { return u8Field(n, o).charOfText(); }, 1,
        468, 455, 455, 455, 455, 327);
    // In .nm7 these four lie at 714, well past fGPatNo, while in .nm8 they follow it directly at
    // 471.
    run(f, {"fTa3Kin", "fTa3Gen", "fTa4Kin", "fTa4Gen"}, f64Field, 8, 471, 714, no, no, no, no);
    return f;
}

// fMisNo, fSHin, fURL (long-text records) and fImage ("jpg" chunks) are not
// in it. Version 4 keeps 64 bytes of fMei, so the fields after it lie 16
// bytes earlier than in version 5; versions 1 to 3 keep 16 bytes of
// fHinban as well, 48 bytes earlier.
std::vector<VersionedField> line() {
    // The .nm8 offsets run from field to field without a gap, through the thirteen doubles and the
    // `rest` table appended below, up to fHinSu ending at 859.
    std::vector<VersionedField> f = {
        num(i16Field("fKouNo", 0), 1, 1, 1, 1, 1, 1),
        num(i16Field("fGyoNo", 0), 3, 3, 3, 3, 3, 3),
        num(i32Field("fHinCD", 0).ofText(), 5, 5, 5, 5, 5, 5),
        num(u8Field("fGyoKu", 0), 9, 9, 9, 9, 9, 9),
        num(i16Field("fHinsyu", 0), 10, 10, 10, 10, 10, 10),
        txt("fHinban", {12, 65}, {12, 64}, {12, 64}, {12, 64}, {12, 64}, {12, 16}),
        txt("fMei", {77, 81}, {76, 80}, {76, 80}, {76, 80}, {76, 64}, {28, 64}),
        num(f64Field("fMSu", 0).ofText().limit(11), 158, 156, 156, 156, 140, 92),
        num(f64Field("fGSu", 0).ofText().limit(11), 166, 164, 164, 164, 148, 100),
        // Four bytes and a zero byte in every version.
        txt("fTani", {174, 5}, {172, 5, 4}, {172, 5, 4}, {172, 5, 4}, {156, 5, 4}, {108, 5, 4}),
        num(f64Field("fKake", 0), 179, 177, 177, 177, 161, 113),
        num(f64Field("fMTan", 0).ofText().limit(13), 187, 185, 185, 185, 169, 121),
        num(f64Field("fMasTan", 0), 195, 193, 193, 193, 177, 129),
        num(f64Field("fMGen", 0).ofText().limit(13), 203, 201, 201, 201, 185, 137),
        num(f64Field("fMasGen", 0), 211, 209, 209, 209, 193, 145),
        num(f64Field("fMKake1", 0), 219, 217, 217, 217, 201, 153),
        num(f64Field("fMKake2", 0), 227, 225, 225, 225, 209, 161),
        num(f64Field("fKin", 0).ofText().limit(15), 235, 233, 233, 233, 217, 169),
    };
    // fGen through fEGen2 are thirteen doubles 8 apart: .nm8 243 to 339, so fBikou starts at 347;
    // in .nm4 the base is 225, 16 bytes below .nm5, because fMei is shorter there.
    run(f, {"fGen", "fZai", "fZGen", "fRoumu", "fRGen", "fKeihi", "fKGen", "fEKei", "fEGen", "fEKei1", "fEGen1",
            "fEKei2", "fEGen2"},
        f64Field, 8, 243, 241, 241, 241, 225, 177);
    // The .nm7 offsets here lie 2 to 6 bytes below the .nm8 ones because each .nm8 text before
    // them is one byte wider, fTani excepted.
    const std::vector<VersionedField> rest = {
        txt("fBikou", {347, 31}, {345, 30}, {345, 30}, {345, 30}, {329, 30}, {281, 30}),
        num(i16Field("fRitsu1", 0), 378, 375, 375, 375, 359, 311),
        num(i16Field("fRitsu2", 0), 380, 377, 377, 377, 361, 313),
        num(u8Field("fKake1", 0), 382, 379, 379, 379, 363, 315),
        txt("fTanStr", {383, 13}, {380, 12}, {380, 12}, {380, 12}, {364, 12}, {316, 12}),
        txt("fKinStr", {396, 13}, {392, 12}, {392, 12}, {392, 12}, {376, 12}, {328, 12}),
        num(i16Field("fHikCD", 0), 409, 404, 404, 404, 388, 340),
        num(i16Field("fHatCD", 0), 411, 406, 406, 406, 390, 342),
        num(f64Field("fSouTan", 0), 413, 408, 408, 408, 392, no),
        num(f64Field("fSouKin", 0), 421, 416, 416, 416, 400, no),
        num(dateTimeField("fDate", 0).nonZero(), 429, 424, 424, 424, no, no),
        num(f64Field("fMKake3", 0), 437, 432, 432, 432, no, no),
        num(f64Field("fMKake4", 0), 445, 440, 440, 440, no, no),
        num(f64Field("fMKake5", 0), 453, 448, 448, 448, no, no),
        txt("fTiiki", {461, 21}, {456, 20}, {456, 20}, {456, 20}, kAbsent, kAbsent),
        num(f64Field("fHokyu", 0), 482, 476, 476, 476, no, no),
        txt("fBikou2", {490, 31}, {484, 30}, {484, 30}, kAbsent, kAbsent, kAbsent),
    };
    // These are appended after the thirteen doubles, so the values of a RecordValues follow the
    // record's byte order.
    f.insert(f.end(), rest.begin(), rest.end());
    for (int i = 0; i < 6; ++i) {
        static const char* const names[] = {"fKaMei0", "fKaMei1", "fKaMei2", "fKaMei3", "fKaMei4", "fKaMei5"};
        // Six texts side by side: in .nm8 at 521 + 33 * i, ending at 719 where fExpCD1 begins; in
        // .nm7 and .nm6 at 514 + 32 * i, ending at 706.
        f.push_back(txt(names[i], {521 + 33 * i, 33}, {514 + 32 * i, 32}, {514 + 32 * i, 32}, kAbsent, kAbsent,
                        kAbsent));
    }
    f.push_back(txt("fExpCD1", {719, 33}, {706, 32}, {706, 32}, kAbsent, kAbsent, kAbsent));
    f.push_back(txt("fExpCD2", {752, 19}, {738, 18}, {738, 18}, kAbsent, kAbsent, kAbsent));
    // fTeiTan follows fExpCD2 at 771 = 752 + 19 in .nm8 and at 756 = 738 + 18 in .nm7 and .nm6;
    // the next run starts 32 bytes further on.
    run(f, {"fTeiTan", "fTeiKin", "fRouTan", "fRouGen"}, f64Field, 8, 771, 756, 756, no, no, no);
    run(f, {"fBuKin", "fBuGen", "fEKei3", "fEGen3", "fEKei4", "fEGen4", "fHinSu"}, f64Field, 8, 803, 788, no, no, no,
        no);
    return f;
}

// Slot s of a field at its offset + s * width: the doubles of three items
// lie 24 apart, of two items (versions 1 to 5) 16 apart.
std::vector<VersionedField> items() {
    // With three item slots a field fills three widths, so fKouNo (i16 at 1) takes 1, 3 and 5 and
    // fFLG starts at 7; in .nm5 and earlier, two slots end fKouNo at 5, where fFLG lies.
    std::vector<VersionedField> f = {
        num(i16Field("fKouNo", 0), 1, 1, 1, 1, 1, 1),
        num(u8Field("fFLG", 0), 7, 7, 7, 5, 5, 5),
        num(i16Field("fOKouNo", 0), 10, 10, 10, 7, 7, 7),
    };
    for (int i = 0; i < 17; ++i) {
        static const char* const names[] = {"fTKin", "fTGen", "fTZai", "fTZGen", "fTRou", "fTRGen",
                                            "fTKei", "fTKGen", "fTEKei", "fTEGen", "fTEKei1", "fTEGen1",
                                            "fTEKei2", "fTEGen2", "fTKake1", "fTKake2", "fTZei"};
        // Each name's doubles take slots times 8 bytes: 24 in .nm8 to .nm6 and 16 in older
        // versions, so the seventeenth, fTZei, ends at 424 = 16 + 24 * 17 (283 = 11 + 16 * 17 in
        // .nm5), where fPNo lies.
        f.push_back(num(f64Field(names[i], 0), 16 + 24 * i, 16 + 24 * i, 16 + 24 * i, 11 + 16 * i, 11 + 16 * i,
                        11 + 16 * i));
    }
    f.push_back(num(i16Field("fPNo", 0), 424, 424, 424, 283, 283, 283));
    f.push_back(num(f64Field("fRouTan", 0), 430, 430, 430, 287, 287, no));
    f.push_back(num(f64Field("fRouGen", 0), 454, 454, 454, 303, 303, no));
    // fLayout's three 2-byte slots end at 484, where fTSouKin begins.
    f.push_back(num(i16Field("fLayout", 0), 478, 478, 478, 319, 319, no));
    f.push_back(num(f64Field("fTSouKin", 0), 484, 484, 484, 323, 323, no));
    f.push_back(num(f64Field("fTNyukin", 0), 508, 508, 508, 339, no, no));
    f.push_back(num(f64Field("fTKakeF1", 0), 532, 532, 532, 355, no, no));
    f.push_back(num(f64Field("fTKakeF2", 0), 556, 556, 556, 371, no, no));
    f.push_back(num(f64Field("fTTeiKin", 0), 580, 580, 580, no, no, no));
    f.push_back(num(u8Field("fPrtFlg", 0), 604, 604, 604, no, no, no));
    // The u8 fPrtFlg takes 604 to 606, so this run begins at 607, with its doubles one slot group
    // (24 bytes) apart.
    run(f, {"fTEKei3", "fTEGen3", "fTEKei4", "fTEGen4"}, f64Field, 24, 607, 607, no, no, no, no);
    return f;
}

// Seventeen columns per record; versions 5 to 8 describe rows of the grid
// table by print kind, versions 1 to 4 the columns of the window's grid.
// The colours are written for the old programs; no reader takes them back.
std::vector<VersionedField> grid() {
    // With seventeen slots each field fills seventeen widths: in .nm8 fPHyo takes 1 to 17,
    // fFldName ends at 18 + 9 * 17 = 171 where fWidth starts, fRead starts at 171 + 34 = 205, and
    // each colour takes 68 bytes. In versions 5 to 7 fTAlign sits 136 bytes past the end of fRead
    // (205 to 341) with no field covering those bytes.
    return {
        num(u8Field("fPHyo", 0), 1, 1, 1, 1, no, no),
        txt("fFldName", {18, 9}, {18, 8}, {18, 8}, {18, 8}, {1, 8}, {1, 8}),
        num(i16Field("fWidth", 0), 171, 154, 154, 154, 137, 137),
        num(boolField("fRead", 0), 205, 188, 188, 188, 171, 171),
        num(i32Field("fCColor", 0).notRead(), 222, no, no, no, 188, 188),
        num(i32Field("fFColor", 0).notRead(), 290, no, no, no, 256, 256),
        num(u8Field("fTAlign", 0), 358, 341, 341, 341, 324, 324),
    };
}

// Two entries: item and line numbers side by side, then the column names,
// then the texts, at the same offsets in every version that has them.
std::vector<VersionedField> longText() {
    // Each placement is {offset, width, bytes held}: fKouNo and fGyoNo fill 1 to 8 with two slots,
    // the column names lie at 9 and 22, and the texts at 35 and 164. They hold at most 12 and 128
    // bytes in every version, .nm8 included, because a held count overrides the .nm8 default.
    const Placement column{9, 13, 12}, text{35, 129, 128};
    return {
        num(i16Field("fKouNo", 0), 1, 1, 1, 1, 1, no),
        num(i16Field("fGyoNo", 0), 5, 5, 5, 5, 5, no),
        at(textField(kColumnNameValue, 0, 0).extra(), column, column, column, column, column, kAbsent),
        at(textField(kTextValue, 0, 0).extra(), text, text, text, text, text, kAbsent),
    };
}

}  // namespace

const std::vector<VersionedField>& versionedFields(RecordKind kind) {
    // The tables are built once, on the first call, and indexed by the RecordKind value, so their
    // order here must follow RecordKind's; the reference stays valid for the program's life.
    static const std::vector<VersionedField> tables[] = {header0(), header1(), header2(), line(),
                                                        items(),   grid(),    longText()};
    return tables[static_cast<int>(kind)];
}

RecordLayout versionedLayout(RecordKind kind, FileVersion version, const char* name, quint8 type, int recordSize,
                             int slotCount) {
    RecordLayout l;
    l.name = name;
    l.recordSize = recordSize;
    l.type = type;
    l.slotCount = slotCount;
    for (const VersionedField& v : versionedFields(kind)) {
        const Placement& p = v.at[static_cast<size_t>(version)];
        // A version without the field adds no entry, so its RecordValues are shorter and the
        // indexes of later fields shift.
        if (p.offset < 0) continue;
        // This is a copy, so the shared table never changes, and the setters below act on this
        // layout alone.
        SlotField f = v.field;
        f.offset = p.offset;
        if (p.width > 0) f.width = p.width;
        // A held count from the placement wins. Otherwise .nm8 keeps textLimit -1 (width - 1 bytes
        // before a NUL) while older versions may fill the whole slot: fMei holds 80 of its 81
        // bytes in .nm8 and all 80 in .nm7.
        if (f.encoding == SlotEncoding::Text) {
            if (p.held >= 0) f.textLimit = p.held;
            else if (version != FileVersion::V8) f.textLimit = f.width;
        }
        l.fields.push_back(f);
    }
    return l;
}

bool versionHasField(RecordKind kind, FileVersion version, const char* name) {
    // Finds the first entry of that name in the kind's table; a name the kind does not have gives
    // false, as does an entry the version lacks.
    for (const VersionedField& v : versionedFields(kind))
        if (qstrcmp(v.field.name, name) == 0) return v.at[static_cast<size_t>(version)].offset >= 0;
    return false;
}

QStringList columnsLacking(RecordKind kind, FileVersion version) {
    QStringList out;
    for (const VersionedField& v : versionedFields(kind))
        if (v.field.source == ValueSource::Column && v.at[0].offset >= 0 && v.at[static_cast<size_t>(version)].offset < 0)
            out << QString::fromLatin1(v.field.name);
    return out;
}

namespace {

SlotField& fieldNamed(RecordLayout& layout, const char* name) {
    const int i = layout.indexOf(name);
    // This is reached when a caller names a field the built layout does not have, such as one the
    // chosen version lacks.
    if (i < 0) throw std::logic_error("record layout has no such field");
    return layout.fields[static_cast<size_t>(i)];
}

}  // namespace

// Changes only this layout's copy of the field; the tables behind versionedLayout stay as they
// are.
void setFixedValue(RecordLayout& layout, const char* name, qint64 value) { fieldNamed(layout, name).fixedValue = value; }

void setEmptyValue(RecordLayout& layout, const char* name, qint64 value) { fieldNamed(layout, name).emptyValue = value; }

void setCurrency(RecordLayout& layout, const char* name) { fieldNamed(layout, name).currency = true; }

// Both members are set together, since capAbove alone would cap to the default capValue of 0.
void setCapped(RecordLayout& layout, const char* name, qint64 above, qint64 writtenAs) {
    SlotField& f = fieldNamed(layout, name);
    f.capAbove = above;
    f.capValue = writtenAs;
}

}  // namespace nm
