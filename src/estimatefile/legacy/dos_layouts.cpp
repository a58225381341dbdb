// The DOS record layouts, one line per field.
#include "estimatefile/legacy/dos_layouts.h"

namespace nm::dos {

namespace {

// Texts run up to their first zero byte or fill their field; the reader
// decodes their bytes.
constexpr SlotField text(const char* name, int offset, int width) {
    // The width bounds both the bytes read and the limit, so fTei1 at offset 30 with width 42
    // covers bytes 30 to 71 and fTei2 begins at 72.
    return rawTextField(name, offset, width).limit(width);
}

}  // namespace

const RecordLayout& header1Layout() {
    // Built once on the first call and handed out by reference; offsets are byte positions in the
    // 256-byte record, two-byte fields stepping by 2, as fYY1 at 12 and fWa1 at 14.
    static const RecordLayout l{
        "nv4 header 1", kRecordSize, 0, nullptr, 1, 5, 1,
        {
            text("fMisNo2", 0, 8),        text("fNengo1", 8, 4),          i16BeField("fYY1", 12),
            i16BeField("fWa1", 14),       u8Field("fMM1", 16),            u8Field("fDD1", 17),
            text("fNengo2", 18, 4),       i16BeField("fYY2", 22),         i16BeField("fWa2", 24),
            u8Field("fMM2", 26),          u8Field("fDD2", 27),            i16BeField("fTeiCD", 28).ofText(),
            text("fTei1", 30, 42),        text("fTei2", 72, 42),          i8Field("fHKu", 114).ofText(),
            i16BeField("fTRitsu", 115),   u8Field("fHasu", 117),          text("fJyo1", 118, 10),
            text("fKMei", 128, 42),       text("fKBasyo", 170, 42),       i16BeField("fTanCD", 212).ofText(),
            text("fTMei", 214, 12),       u8Field("fPHyo", 226).ofText(), text("fHyodai", 227, 14),
            u8Field("fJyuKu", 241).ofText(), u8Field("fZSyori", 242).ofText(),
            i16BeField(kTaxRateTimes10, 243).extra(), u8Field("fZHasu", 245).ofText(),
        }};
    return l;
}

const RecordLayout& header2Layout() {
    // Bytes 121 and 122, between fKeisyo's six bytes and fKeiKu, are not read; the five reversed
    // eight-byte reals run from 170 to 209, just before fSeiMei.
    static const RecordLayout l{
        "nv4 header 2", kRecordSize, 0, nullptr, 1, 5, 1,
        {
            text("fJyo2", 0, 10),           text("fJyo3", 10, 10),          text("fJyo4", 20, 10),
            text("fKigen", 30, 42),         text("fBikou", 72, 42),         u8Field("fKeiCD", 114).ofText(),
            text("fKeisyo", 115, 6),        u8Field("fKeiKu", 123).ofText(), text("fMemo", 128, 42),
            mbf8ReversedField("fRoumu1", 170), mbf8ReversedField("fRoumu2", 178),
            mbf8ReversedField("fRoumu3", 186), mbf8ReversedField("fRoumu4", 194),
            mbf8ReversedField("fRoumu5", 202), text("fSeiMei", 210, 42),
        }};
    return l;
}

const RecordLayout& header3Layout() {
    // Fifteen reversed reals are laid end to end from byte 0: fKin at 0, fGenka at 8, up to fBuGen
    // at 112, ending at byte 119.
    static const RecordLayout l = [] {
        RecordLayout r{"nv4 header 3", kRecordSize, 0, nullptr, 1, 5, 1, {}};
        const char* totals[] = {"fKin",    "fGenka",  "fRKin",   "fRGen",   "fKKin",
                                "fKGen",   "fTa0Kin", "fTa0Gen", "fTa1Kin", "fTa1Gen",
                                "fTa2Kin", "fTa2Gen", "fZei",    "fBuKin",  "fBuGen"};
        int offset = 0;
        for (const char* name : totals) {
            r.fields.push_back(mbf8ReversedField(name, offset));
            offset += 8;
        }
        return r;
    }();
    return l;
}

const RecordLayout& itemLayout() {
    // Only bytes 0 to 4 and 112 to 113 are read; the rest of an item record is passed over.
    static const RecordLayout l{
        "nv4 item", kRecordSize, 0, nullptr, 1, 5, 1,
        {u8Field(kMarker, 0).extra(), i16Field("fKouNo", 1), i16Field("fOKouNo", 3), i16Field("fPNo", 112)}};
    return l;
}

const RecordLayout& lineLayout() {
    static const RecordLayout l = [] {
        // Fields overlap on purpose and the reader picks by line kind: remarkName (23, 64) covers
        // fMei and the numbers up to byte 86, the range numbers share fMSu's bytes 63 to 66, and
        // the head and tail pieces share the price and amount bytes.
        RecordLayout r{"nv4 line", kRecordSize, 0, nullptr, 1, 5, 1,
                       {
                           u8Field("fGyoKu", 0),          i16Field("fHinCD", 1),
                           i16Field("fHinsyu", 3),        text("fHinban", 11, 12),
                           text("fMei", 23, 40),          text(kRemarkName, 23, 64).extra(),
                           mbf4Field("fMSu", 63),         i16Field(kRangeFirst, 63).extra(),
                           mbf4Field("fGSu", 67),         i16Field(kRangeLast, 65).extra(),
                           text("fTani", 71, 4),          mbf4Field("fKake", 75),
                           mbf8Field("fMTan", 79),        bytesField(kTanHead, 79, 8).extra(),
                           mbf8Field("fMasTan", 87),      mbf8Field("fMGen", 95),
                           bytesField(kKinHead, 95, 8).extra(), mbf8Field("fMasGen", 103),
                           mbf4Field("fMKake1", 111),     mbf4Field("fMKake2", 115),
                           mbf8Field("fKin", 119),        bytesField(kTanTail, 119, 2).extra(),
                           bytesField(kKinTail, 121, 2).extra(), mbf8Field("fGen", 128),
                           text("fBikou", 216, 30),       i16Field("fRitsu1", 246),
                           i16Field("fRitsu2", 248),      i8Field("fKake1", 252),
                       }};
        // The block starts right after fGen's eight bytes at 128: ten eight-byte reals at 136,
        // 144, up to fEGen2 at 208, ending at 215 just before fBikou at 216.
        int offset = 136;
        for (const char* name : kAmountBlock) {
            r.fields.push_back(mbf8Field(name, offset));
            offset += 8;
        }
        return r;
    }();
    return l;
}

}  // namespace nm::dos
