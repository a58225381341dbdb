/*
 * Builds byte-exact sample files for tests in four foreign estimate formats: Galdan versions 1-3
 * and Pk1. Per-product field tables give each field's name, offset, width and type for record
 * kinds 0-2 (header), 3 (line) and 4 (item). foreignFields caches those tables, and
 * isGaldanOwnField with withoutOwn can drop marked fields from a write. The model builders fill
 * SampleModel rows from the tables with seeded values and wire the items into a call tree. The
 * byte writers then walk a model through SampleRecords, opening each record with begin(kind) and
 * closing it with end(), and the *Samples functions turn the small, empty and optional large
 * outputs into a set of files, some of them malformed.
 */
#include "samples/foreign_sample.h"

#include "platform/cp932.h"
#include "samples/sample_records.h"

#include <cstring>

namespace nm::samples {

namespace {

using T = FieldType;

// Header record 0 for product p. Pk1 omits fTRKu at 332, and only Galdan3 gets the three fields at
// 499, 500 and 533. The table leaves out bytes 328-329, where the writers put a value of 100, 200
// or 300 themselves.
std::vector<ForeignField> header0(Product p) {
    std::vector<ForeignField> f = {
        {"fMisNo2", 1, 12, T::Text}, {"fNengo1", 13, 4, T::Text}, {"fYY1", 17, 2, T::I16},
        {"fWa1", 19, 2, T::I16}, {"fMM1", 21, 1, T::I8}, {"fDD1", 22, 1, T::I8},
        {"fNengo2", 23, 4, T::Text}, {"fYY2", 27, 2, T::I16}, {"fWa2", 29, 2, T::I16},
        {"fMM2", 31, 1, T::I8}, {"fDD2", 32, 1, T::I8}, {"fTeiCD", 33, 2, T::I16, true},
        {"fTei1", 35, 64, T::Text}, {"fTei2", 99, 64, T::Text}, {"fHKu", 163, 1, T::I8, true},
        {"fTRitsu", 164, 2, T::I16}, {"fHasu", 166, 1, T::I8}, {"fJyo1", 167, 10, T::Text},
        {"fKMei", 177, 64, T::Text}, {"fKBasyo", 241, 64, T::Text}, {"fTanCD", 305, 2, T::I16, true},
        {"fTMei", 307, 20, T::Text}, {"fPHyo", 327, 1, T::I8, true}, {"fSyaCD", 330, 2, T::I16},
        {"fTAdd1", 333, 64, T::Text}, {"fTAdd2", 397, 64, T::Text}, {"fTTel1", 461, 15, T::Text},
        {"fTTel2", 476, 15, T::Text}, {"fTYubin", 491, 8, T::Text},
    };
    if (p != Product::Pk1)
        f.push_back({"fTRKu", 332, 1, T::U8});
    if (p == Product::Galdan3)
        for (const ForeignField& field : {ForeignField{"fKinHa", 499, 1, T::I8}, ForeignField{"fTaniPer", 500, 1, T::I8},
                                      ForeignField{"fRekiKu", 533, 1, T::Char}})
            f.push_back(field);
    return f;
}

// Version 3's header record 2: the conditions, rates and switches moved up,
// the file's dates behind them.
std::vector<ForeignField> gd3Header1() {
    std::vector<ForeignField> f = {
        {"fHyodai", 1, 14, T::Text}, {"fJyuKu", 15, 1, T::I8, true}, {"fZSyori", 16, 1, T::I8, true},
        {"fZRitsu", 17, 2, T::I16}, {"fZHasu", 19, 1, T::I8, true}, {"fJyo2", 20, 10, T::Text},
        {"fJyo3", 30, 10, T::Text}, {"fJyo4", 40, 10, T::Text}, {"fJyo5", 50, 10, T::Text},
        {"fJyo6", 60, 10, T::Text}, {"fKigen", 70, 64, T::Text}, {"fSouKin", 184, 8, T::F64},
        {"fCrDate", 192, 8, T::Date}, {"fEdDate", 200, 8, T::Date}, {"fPrDate", 208, 8, T::Date},
    };
    // Five 8-byte rates packed from 134: fRoumu1 sits at 134 and fRoumu5 at 166, so they end at
    // 173, just before the switches at 174.
    static const char* const rates[] = {"fRoumu1", "fRoumu2", "fRoumu3", "fRoumu4", "fRoumu5"};
    for (int i = 0; i < 5; ++i)
        f.push_back({rates[i], 134 + 8 * i, 8, T::F64, true});
    // Ten one-byte switches fill 174-183, which leaves 184 for fSouKin from the list above.
    static const char* const switches[] = {"fPPatS1", "fPPatS2", "fPPatS3", "fPPatS4", "fPPatS5",
                                        "fPPatS6", "fPPatS7", "fPPatS8", "fPPatS9", "fPPatS10"};
    for (int i = 0; i < 10; ++i)
        f.push_back({switches[i], 174 + i, 1, T::Bool});
    return f;
}

// Header record 1 for versions 1 and 2 and for Pk1; version 3 uses gd3Header1 instead. Bytes
// 20-211 hold the six 32-byte repNames slots, which the writers fill outside the table, so fJyo2
// starts at 212.
std::vector<ForeignField> header1(Product p) {
    std::vector<ForeignField> f = {
        {"fHyodai", 1, 14, T::Text}, {"fJyuKu", 15, 1, T::I8, true}, {"fZSyori", 16, 1, T::I8, true},
        {"fZRitsu", 17, 2, T::I16}, {"fZHasu", 19, 1, T::I8, true}, {"fJyo2", 212, 10, T::Text},
        {"fJyo3", 222, 10, T::Text}, {"fJyo4", 232, 10, T::Text}, {"fJyo5", 242, 10, T::Text},
        {"fJyo6", 252, 10, T::Text}, {"fKigen", 262, 64, T::Text},
    };
    // Pk1 has no rates. The Galdan versions place them at 326-365, right after fKigen's 64 bytes
    // from 262.
    if (p != Product::Pk1)
        for (int i = 0; i < 5; ++i) {
            static const char* const names[] = {"fRoumu1", "fRoumu2", "fRoumu3", "fRoumu4", "fRoumu5"};
            f.push_back({names[i], 326 + 8 * i, 8, T::F64, true});
        }
    // Only version 2 reaches this branch through foreignFields, because version 3's record 1 comes
    // from gd3Header1. It adds the switches at 366-375 and fSouKin at 376.
    if (p == Product::Galdan2 || p == Product::Galdan3) {
        static const char* const switches[] = {"fPPatS1", "fPPatS2", "fPPatS3", "fPPatS4", "fPPatS5",
                                            "fPPatS6", "fPPatS7", "fPPatS8", "fPPatS9", "fPPatS10"};
        for (int i = 0; i < 10; ++i)
            f.push_back({switches[i], 366 + i, 1, T::Bool});
        f.push_back({"fSouKin", 376, 8, T::F64});
    }
    return f;
}

// Header record 2. Bytes 331-346 hold fBuKin and fBuGen for the Galdan versions only; they sit
// between fZei, which ends at 330, and fPPatNo at 359.
std::vector<ForeignField> header2(Product p) {
    std::vector<ForeignField> f = {
        {"fKeiCD", 1, 1, T::I8, true}, {"fKeisyo", 2, 6, T::Text}, {"fKeiKu", 8, 1, T::I8, true},
        {"fBikou", 9, 64, T::Text}, {"fMemo", 73, 64, T::Text}, {"fSeiMei", 137, 42, T::Text},
        {"fGaiyo", 179, 64, T::Text}, {"fHarai", 243, 64, T::Text}, {"fKin", 307, 8, T::F64},
        {"fGenka", 315, 8, T::F64}, {"fZei", 323, 8, T::F64},
        {"fPPatNo", 359, 1, T::Char}, {"fZPatNo", 360, 1, T::Char}, {"fGPatNo", 361, 1, T::Char},
    };
    if (p != Product::Pk1) {
        f.push_back({"fBuKin", 331, 8, T::F64});
        f.push_back({"fBuGen", 339, 8, T::F64});
    }
    return f;
}

// Version 1's line record. Its offsets run on without gaps, so each field starts where the
// previous one ends, up to fHokyu, which ends at 513.
std::vector<ForeignField> gd1Line() {
    return {
        {"fKouNo", 1, 4, T::I32}, {"fGyoNo", 5, 2, T::I16}, {"fHinCD", 7, 4, T::I32, true},
        {"fGyoKu", 11, 1, T::I8}, {"fHinsyu", 12, 2, T::I16}, {"fHinban", 14, 32, T::Text},
        {"fMei", 46, 64, T::Text}, {"fMSu", 110, 8, T::F64, true}, {"fGSu", 118, 8, T::F64, true},
        {"fTani", 126, 5, T::Text}, {"fKake", 131, 8, T::F64}, {"fMTan", 139, 8, T::F64, true},
        {"fMasTan", 147, 8, T::F64}, {"fMGen", 155, 8, T::F64, true}, {"fMasGen", 163, 8, T::F64},
        {"fMKake1", 171, 8, T::F64}, {"fMKake2", 179, 8, T::F64}, {"fKin", 187, 8, T::F64, true},
        {"fGen", 195, 8, T::F64}, {"fBikou", 203, 30, T::Text}, {"fRitsu1", 233, 2, T::I16},
        {"fRitsu2", 235, 2, T::I16}, {"fKake1", 237, 1, T::I8}, {"fTanStr", 238, 12, T::Text},
        {"fKinStr", 250, 12, T::Text}, {"fHikCD", 262, 2, T::I16}, {"fHatCD", 264, 2, T::I16},
        {"fTanKu", 266, 1, T::I8}, {"fMasTan2", 267, 8, T::F64}, {"fMasTan3", 275, 8, T::F64},
        {"fMasTan4", 283, 8, T::F64}, {"fMasTan5", 291, 8, T::F64}, {"fMKake3", 299, 8, T::F64},
        {"fMKake4", 307, 8, T::F64}, {"fHensu", 315, 8, T::F64}, {"fSiyo", 323, 64, T::Text},
        {"fCKouNo", 387, 4, T::I32}, {"fTanMei", 391, 30, T::Text}, {"fBuMei", 421, 30, T::Text},
        {"fFukMei", 451, 20, T::Text}, {"fSikMei", 471, 14, T::Text}, {"fTHenKu", 485, 2, T::I16},
        {"fTRitsu", 487, 8, T::F64}, {"fGHenKu", 495, 2, T::I16}, {"fGRitsu", 497, 8, T::F64},
        {"fHirKu", 505, 1, T::U8}, {"fHokyu", 506, 8, T::F64},
    };
}

// Version 1's line with fHirKu widened and the fields behind it moved.
std::vector<ForeignField> gd2Line() {
    // The two fields dropped here are the table's last two. Appending their new forms after the
    // copy therefore keeps the order: fHirKu widened to 505-506, fHokyu moved to 507, then three
    // new fields ending at 538.
    std::vector<ForeignField> f;
    for (const auto& field : gd1Line())
        if (std::strcmp(field.name, "fHirKu") != 0 && std::strcmp(field.name, "fHokyu") != 0)
            f.push_back(field);
    for (const ForeignField& field : {ForeignField{"fHirKu", 505, 2, T::U16}, ForeignField{"fHokyu", 507, 8, T::F64},
                                  ForeignField{"fSouTan", 515, 8, T::F64}, ForeignField{"fSouKin", 523, 8, T::F64},
                                  ForeignField{"fMKake5", 531, 8, T::F64}})
        f.push_back(field);
    return f;
}

// Version 3's line record. fHinban, fMei and fSiyo are wider here, so every field from fMei onward
// shifts, and fTiiki through fFTanCD extend the record to byte 728.
std::vector<ForeignField> gd3Line() {
    return {
        {"fKouNo", 1, 4, T::I32}, {"fGyoNo", 5, 2, T::I16}, {"fHinCD", 7, 4, T::I32, true},
        {"fGyoKu", 11, 1, T::I8}, {"fHinsyu", 12, 2, T::I16}, {"fHinban", 14, 64, T::Text},
        {"fMei", 78, 80, T::Text}, {"fMSu", 158, 8, T::F64, true}, {"fGSu", 166, 8, T::F64, true},
        {"fTani", 174, 5, T::Text}, {"fKake", 179, 8, T::F64}, {"fMTan", 187, 8, T::F64, true},
        {"fMasTan", 195, 8, T::F64}, {"fMGen", 203, 8, T::F64, true}, {"fMasGen", 211, 8, T::F64},
        {"fMKake1", 219, 8, T::F64}, {"fMKake2", 227, 8, T::F64}, {"fKin", 235, 8, T::F64, true},
        {"fGen", 243, 8, T::F64}, {"fBikou", 251, 30, T::Text}, {"fRitsu1", 281, 2, T::I16},
        {"fRitsu2", 283, 2, T::I16}, {"fKake1", 285, 1, T::I8}, {"fTanStr", 286, 12, T::Text},
        {"fKinStr", 298, 12, T::Text}, {"fHikCD", 310, 2, T::I16}, {"fHatCD", 312, 2, T::I16},
        {"fTanKu", 314, 1, T::I8}, {"fMasTan2", 315, 8, T::F64}, {"fMasTan3", 323, 8, T::F64},
        {"fMasTan4", 331, 8, T::F64}, {"fMasTan5", 339, 8, T::F64}, {"fMKake3", 347, 8, T::F64},
        {"fMKake4", 355, 8, T::F64}, {"fHensu", 363, 8, T::F64}, {"fSiyo", 371, 80, T::Text},
        {"fCKouNo", 451, 4, T::I32}, {"fTanMei", 455, 30, T::Text}, {"fBuMei", 485, 30, T::Text},
        {"fFukMei", 515, 20, T::Text}, {"fSikMei", 535, 14, T::Text}, {"fTHenKu", 549, 2, T::I16},
        {"fTRitsu", 551, 8, T::F64}, {"fGHenKu", 559, 2, T::I16}, {"fGRitsu", 561, 8, T::F64},
        {"fHirKu", 569, 2, T::U16}, {"fHokyu", 571, 8, T::F64}, {"fSouTan", 579, 8, T::F64},
        {"fSouKin", 587, 8, T::F64}, {"fMKake5", 595, 8, T::F64}, {"fTiiki", 603, 20, T::Text},
        {"fBikou2", 623, 30, T::Text}, {"fExpCD1", 653, 32, T::Text}, {"fExpCD2", 685, 18, T::Text},
        {"fBuKin", 703, 8, T::F64}, {"fBuGen", 711, 8, T::F64}, {"fHinSu", 719, 8, T::F64},
        {"fFTanCD", 727, 2, T::I16},
    };
}

// Pk1's line record keeps a subset of the fields at its own offsets and leaves gaps, such as
// 163-170 and 203-218. It has no fKake, which is why makeCall skips that field for Pk1.
std::vector<ForeignField> pk1Line() {
    return {
        {"fKouNo", 1, 4, T::I32}, {"fGyoNo", 5, 2, T::I16}, {"fHinCD", 7, 4, T::I32, true},
        {"fGyoKu", 11, 1, T::I8}, {"fHinsyu", 12, 2, T::I16}, {"fHinban", 14, 64, T::Text},
        {"fMei", 78, 64, T::Text}, {"fMSu", 142, 8, T::F64, true}, {"fGSu", 150, 8, T::F64, true},
        {"fTani", 158, 5, T::Text}, {"fMTan", 171, 8, T::F64, true}, {"fMasTan", 179, 8, T::F64},
        {"fMGen", 187, 8, T::F64, true}, {"fMasGen", 195, 8, T::F64}, {"fKin", 219, 8, T::F64, true},
        {"fGen", 227, 8, T::F64}, {"fBikou", 235, 30, T::Text}, {"fRitsu1", 265, 2, T::I16},
        {"fRitsu2", 267, 2, T::I16}, {"fTanStr", 270, 12, T::Text}, {"fKinStr", 282, 12, T::Text},
        {"fHikCD", 294, 2, T::I16}, {"fHatCD", 296, 2, T::I16}, {"fCKouNo", 419, 4, T::I32},
    };
}

// Version 1's item table. The writers put two items in each kind-4 record and pass each item's
// position, 0 or 1, to putFields.
std::vector<ForeignField> gd1Items() {
    return {
        {"fKouNo", 1, 4, T::I32}, {"fFLG", 9, 1, T::I8}, {"fOKouNo", 11, 2, T::I16},
        {"fTKin", 15, 8, T::F64}, {"fTGen", 31, 8, T::F64}, {"fTKake1", 47, 8, T::F64},
        {"fTKake2", 63, 8, T::F64}, {"fTZei", 79, 8, T::F64}, {"fPNo", 95, 2, T::I16},
        {"fPrtFlg", 99, 1, T::U8},
    };
}

// Versions 2 and 3 share this table: all of version 1's fields plus fLayout and fTSouKin.
std::vector<ForeignField> gd2Items() {
    std::vector<ForeignField> f = gd1Items();
    f.push_back({"fLayout", 133, 2, T::I16});
    f.push_back({"fTSouKin", 137, 8, T::F64});
    return f;
}

// Pk1's item table spans 198 bytes, and pk1Bytes packs four items into each record.
std::vector<ForeignField> pk1Items() {
    return {
        {"fKouNo", 1, 4, T::I32}, {"fFLG", 17, 1, T::I8}, {"fOKouNo", 21, 4, T::I32},
        {"fTKin", 37, 8, T::F64}, {"fTGen", 69, 8, T::F64}, {"fTZei", 165, 8, T::F64},
        {"fPNo", 197, 2, T::I16},
    };
}

// Copies fields, leaving out those that isGaldanOwnField marks for product p and this record kind.
// The writers use it when ownFields is false.
std::vector<ForeignField> withoutOwn(Product p, int kind, const std::vector<ForeignField>& fields) {
    std::vector<ForeignField> f;
    for (const auto& entry : fields)
        if (!isGaldanOwnField(kind, entry.name, p))
            f.push_back(entry);
    return f;
}

// The ガルダン grid's 22 columns.
const char* const kGaldanGrid[] = {"fGyoNo", "fHinCD", "fMei",   "fSiyo",   "fMSu",    "fGSu",   "fTani",  "fMTan",
                                   "fMGen",  "fKin",   "fGen",   "fKake",   "fHinban", "fHinsyu", "fBikou", "fHatCD",
                                   "fRitsu1", "fRitsu2", "fTanKu", "fTanMei", "fKake1",  "fBuMei"};
// 21 columns ペルカ's grid keeps.
const char* const kPk1Grid[] = {"fGyoNo", "fHinCD", "fMei",   "fMSu",   "fGSu",    "fTani",  "fMTan",
                                "fMGen",  "fKin",   "fGen",   "fHinban", "fHinsyu", "fBikou", "fHatCD",
                                "fRitsu1", "fRitsu2", "fSHin", "fGyoKu", "fTanStr", "fKinStr", "fHikCD"};

// A line row for item kouNo at line gyoNo. It is the product's line table sampled with seed, then
// overridden so that it calls nothing (fCKouNo 0). fSHin takes fHinCD's text as a number, which is
// 0 if the text is not numeric, and fZHsyCD comes from fHinsyu through galdanItemKind.
Row lineRow(Product p, int kouNo, int gyoNo, int seed) {
    Row r = sampleRow(foreignFields(p, 3), seed);
    r["fKouNo"] = kouNo;
    r["fGyoNo"] = gyoNo;
    // seed 1090 gives 1090 % 3 = 1, so fGyoKu is 2; the value is always between 1 and 3.
    r["fGyoKu"] = 1 + seed % 3;  // never a payment line
    r["fCKouNo"] = 0;
    r["fSHin"] = r["fHinCD"].toString().toInt();
    r["fZHsyCD"] = galdanItemKind(r["fHinsyu"].toInt());
    return r;
}

// A line that calls construction item `item`: no item code, no rate.
void makeCall(Product p, Row& line, int item) {
    // fHinCD is stored as text, matching how lineRow reads it with toString, and fSHin is cleared
    // so it agrees with fHinCD.
    line["fHinCD"] = QStringLiteral("0");
    line["fSHin"] = 0;
    line["fCKouNo"] = item;
    if (p != Product::Pk1)
        line["fKake"] = 0.0;
}

// An item row numbered kouNo under item parent. The root passes 0 as its own parent.
Row itemRow(Product p, int kouNo, int parent, int seed) {
    Row r = sampleRow(foreignFields(p, 4), seed);
    r["fKouNo"] = kouNo;
    r["fOKouNo"] = parent;
    return r;
}

// Memo bytes per kind-6 record: 450 for Pk1 and 344 for the Galdan writers. For Galdan the small
// memo starts with 343 'm' bytes, so the first 344-byte piece ends on the first byte of 表.
int memoPiece(Product p) { return p == Product::Pk1 ? 450 : 344; }

// The layout file of print slot 3 in the .gd2 sample.
const char kSlot3Layout[] = "様式3";

}  // namespace

// Moves the hundreds of h into the thousands: h = 1203 gives 12*1000 + 3 = 12003. A result ending
// in 00 is raised by 100, so h = 1200 gives 12000 and then 12100, and h = 0 gives 100.
int galdanItemKind(int h) {
    const int v = (h / 100) * 1000 + h % 100;
    return v % 100 == 0 ? v + 100 : v;
}

// Returns true when withoutOwn should drop name from records of this kind for product p. The
// exceptions are checked first: versions 2 and 3 keep fMKake3 and fMKake4 in lines, and version 3
// drops fFTanCD from lines but keeps fPrtFlg in items. After that, the list for the kind decides.
bool isGaldanOwnField(int kind, const char* name, Product p) {
    // Versions 2 and 3 write fMKake3 and fMKake4.
    if ((p == Product::Galdan2 || p == Product::Galdan3) && kind == 3 && (std::strcmp(name, "fMKake3") == 0 || std::strcmp(name, "fMKake4") == 0))
        return false;
    static const std::vector<const char*> header = {"fTRKu"};
    // Together with fTRKu for the header and fPrtFlg for items, these seventeen line fields are
    // the ones withoutOwn removes.
    static const std::vector<const char*> line = {"fTanKu",  "fMasTan2", "fMasTan3", "fMasTan4", "fMasTan5", "fMKake3",
                                                  "fMKake4", "fHensu",   "fSiyo",    "fTanMei",  "fFukMei",  "fSikMei",
                                                  "fTHenKu", "fTRitsu",  "fGHenKu",  "fGRitsu",  "fHirKu"};
    // The estimate's lines have no fFTanCD: version 3 carries it from the
    // other product only.
    if (p == Product::Galdan3 && kind == 3 && std::strcmp(name, "fFTanCD") == 0)
        return true;
    // Version 3 writes the item's print flag.
    if (p == Product::Galdan3 && kind == 4 && std::strcmp(name, "fPrtFlg") == 0)
        return false;
    static const std::vector<const char*> item = {"fPrtFlg"};
    static const std::vector<const char*> none;
    // The kind picks the list: 0 for the header, 3 for lines, 4 for items. Kinds 1 and 2, and any
    // other kind, match nothing, so the function returns false.
    const auto& own = kind == 0 ? header : kind == 3 ? line : kind == 4 ? item : none;
    for (const char* o : own)
        if (std::strcmp(o, name) == 0)
            return true;
    return false;
}

// The tables for all four products are built once, on the first call, and the returned reference
// stays valid. kind must be 0-4, because the index is not checked. Version 3 reuses gd2Items for
// its items.
const std::vector<ForeignField>& foreignFields(Product p, int kind) {
    static const std::vector<std::vector<ForeignField>> gd1 = {header0(Product::Galdan1), header1(Product::Galdan1),
                                                            header2(Product::Galdan1), gd1Line(), gd1Items()};
    static const std::vector<std::vector<ForeignField>> gd2 = {header0(Product::Galdan2), header1(Product::Galdan2),
                                                            header2(Product::Galdan2), gd2Line(), gd2Items()};
    static const std::vector<std::vector<ForeignField>> gd3 = {header0(Product::Galdan3), gd3Header1(),
                                                            header2(Product::Galdan3), gd3Line(), gd2Items()};
    static const std::vector<std::vector<ForeignField>> pk = {header0(Product::Pk1), header1(Product::Pk1),
                                                           header2(Product::Pk1), pk1Line(), pk1Items()};
    // Any product other than the three Galdan versions gets Pk1's tables.
    return (p == Product::Galdan1 ? gd1 : p == Product::Galdan2 ? gd2 : p == Product::Galdan3 ? gd3 : pk)[size_t(kind)];
}

// A header-only model. The three header records' tables are sampled into one Row, and the seed
// advances by each part's size so the records draw different values: if record 0 yields 30
// entries, record 1 starts at seed 31. Era names and codes are then set by hand.
SampleModel foreignEmptyModel(Product p) {
    SampleModel m;
    int seed = 1;
    for (int kind = 0; kind < 3; ++kind) {
        const Row part = sampleRow(foreignFields(p, kind), seed);
        seed += int(part.size());
        m.header.insert(part.begin(), part.end());
    }
    m.header["fNengo1"] = QStringLiteral("令和");
    m.header["fNengo2"] = QStringLiteral("平成");
    m.header["fZSyori"] = QStringLiteral("2");
    m.header["fPPatNo"] = QStringLiteral("1");
    m.header["fZPatNo"] = QString();  // stored as 0, read back empty
    m.header["fGPatNo"] = QStringLiteral("3");
    m.header["fPHyo"] = QStringLiteral("2");
    // Versions 2 and 3 switch on fPPatS3 alone and set fZSyori to 3.
    if (p == Product::Galdan2 || p == Product::Galdan3) {
        for (int n = 1; n <= 10; ++n)
            m.header[QStringLiteral("fPPatS%1").arg(n)] = n == 3;
        m.header["fZSyori"] = QStringLiteral("3");  // written as it is
    }
    return m;
}

// Builds on the empty model with five items, six lines, grid columns and a memo. Item 0 is the
// root, items 1 and 3 sit under 0, item 2 under 1 and item 4 under 3. Items 0-2 get two lines
// each, with seeds 1090, 1180 and so on up to 1540.
SampleModel foreignSmallModel(Product p) {
    SampleModel m = foreignEmptyModel(p);
    // Six name slots, with slot 3 left empty. Versions 2 and 3 replace them with ten slots below.
    for (int n = 0; n < 6; ++n)
        m.repNames[size_t(n)] = n == 3 ? QString() : QStringLiteral("様式%1ｶﾅ表ソ").arg(n);
    m.items = {itemRow(p, 0, 0, 700), itemRow(p, 1, 0, 740), itemRow(p, 2, 1, 780), itemRow(p, 3, 0, 820),
               itemRow(p, 4, 3, 860)};
    int seed = 1000;
    for (int k = 0; k < 3; ++k)
        for (int g = 1; g <= 2; ++g)
            m.lines.push_back({lineRow(p, k, g, seed += 90), std::nullopt, {}});
    // Item 0 calls items 1 and 3, item 1 calls item 2.
    makeCall(p, m.lines[0].fields, 1);
    // lines[0] and lines[1] belong to item 0 and lines[2] is item 1's first line, so item 4 is
    // never called and items 3 and 4 have no lines.
    makeCall(p, m.lines[1].fields, 3);
    makeCall(p, m.lines[2].fields, 2);
    const bool galdan = p != Product::Pk1;
    // Grid columns get width 40+i, odd columns are read-only and the title alignment is i%3. Only
    // pk1Bytes writes the colours set here; the Galdan writers write fixed values instead.
    const int columns = galdan ? 22 : 21;
    for (int i = 0; i < columns; ++i)
        m.grid.push_back({2, QString::fromLatin1(galdan ? kGaldanGrid[i] : kPk1Grid[i]), 40 + i, i % 2 == 1, i % 3,
                          0x00100000 + i, 0x00200000 + 7 * i});
    // Version 3 adds two grid columns, the memo tab captions and memo page 1, all of which only
    // the version-3 writer outputs.
    if (p == Product::Galdan3) {
        m.grid.push_back({2, QStringLiteral("fBikou2"), 92, false, 0, 0, 0});
        m.grid.push_back({2, QStringLiteral("fExpCD2"), 93, true, 1, 0, 0});
        m.memoTab1 = QStringLiteral("注意事項");
        m.memoTab2 = QStringLiteral("社内ﾒﾓ");
        m.memo[1] = QStringLiteral("二頁目の覚え");
    }
    // Ten name slots replace the six. The third one (index 2) holds kSlot3Layout, which the layout
    // below reuses as its file name with .rp7 or .rp3.
    if (p == Product::Galdan2 || p == Product::Galdan3) {
        m.grid.push_back({2, QStringLiteral("fURL"), 90, false, 1, 0, 0});
        m.grid.push_back({2, QStringLiteral("fImage"), 91, true, 2, 0, 0});
        m.repNames = {QStringLiteral("様式0ｶﾅ"), QStringLiteral("様式1"), QString::fromUtf8(kSlot3Layout),
                      QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("様式9表ソ")};
        // 1000 bytes with the pattern i*7+3, wrapped into char. gd2Chunks splits them into 451 +
        // 451 + 98 bytes.
        QByteArray picture(1000, '\0');
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7 + 3);
        m.lines[0].picture = picture;
        m.lines[1].url = QStringLiteral("https://example.jp/表ソ");
        // Exactly 128 characters, which fills gd2Url's 128-byte text field. lines[1] and lines[2]
        // share one URL record, and lines[4] is written alone.
        m.lines[2].url = QString(128, QLatin1Char('u'));
        m.lines[4].url = QStringLiteral("file:///見積");
        // 703 bytes of layout. With a one-byte name length and the 9-byte CP932 name, the stream
        // is 713 bytes, written as two chunks of 451 and 262.
        m.layouts = {{QString::fromUtf8(kSlot3Layout) + (p == Product::Galdan3 ? ".rp7" : ".rp3"),
                      QByteArray(700, 'L') + "end"}};
    }
    // A kanji split between the first two pieces.
    m.memo[0] = QString(memoPiece(p) - 1, QLatin1Char('m')) + QStringLiteral("表ソ\\ｶﾅ見積");
    return m;
}

// Keeps the small model's header, grid, names, memo and layouts, but rebuilds the items and lines
// with no calls, pictures or URLs. The 300 items form a ten-way tree: item k's parent is (k-1)/10,
// so items 1-10 hang under 0 and 291-299 under 29.
SampleModel foreignLargeModel(Product p) {
    SampleModel m = foreignSmallModel(p);
    m.lines.clear();
    m.items.clear();
    for (int k = 0; k < 300; ++k)
        m.items.push_back(itemRow(p, k, k == 0 ? 0 : (k - 1) / 10, 2000 + k));
    int seed = 5000;
    for (int g = 1; g <= 999; ++g)
        m.lines.push_back({lineRow(p, 0, g, ++seed), std::nullopt, {}});
    // Items 1-164 get 64 lines and items 165-299 get 63, so with the root's lines the total is 999
    // + 164*64 + 135*63 = 20,000.
    for (int k = 1; k < 300; ++k)
        for (int g = 1; g <= 63 + (k <= 164 ? 1 : 0); ++g)
            m.lines.push_back({lineRow(p, k, g, ++seed), std::nullopt, {}});
    return m;
}

// Version 1 writer: three header records, one record per line, two items per record, 17 grid
// columns per record, and the memo in 344-byte pieces. When ownFields is false, the fields that
// isGaldanOwnField marks are not written.
QByteArray gd1Bytes(const SampleModel& m, bool ownFields) {
    const Product p = Product::Galdan1;
    auto fields = [&](int kind) { return ownFields ? foreignFields(p, kind) : withoutOwn(p, kind, foreignFields(p, kind)); };
    SampleRecords w(kGd1RecordSize);
    w.begin(0);
    w.putFields(fields(0), m.header);
    // Bytes 328-329 of header record 0, which header0 leaves out, carry 100 here; versions 2 and 3
    // write 200 and 300.
    w.put<quint16>(328, 100);
    w.end();
    w.begin(1);
    w.putFields(fields(1), m.header);
    // Six 32-byte name slots at 20-211, between fZHasu at 19 and fJyo2 at 212.
    for (int n = 0; n < 6; ++n)
        w.putText(20 + 32 * n, 32, m.repNames[size_t(n)]);
    w.end();
    w.begin(2);
    w.putFields(fields(2), m.header);
    w.end();
    const auto line = fields(3);
    for (const auto& l : m.lines) {
        w.begin(3);
        w.putFields(line, l.fields);
        w.end();
    }
    const auto item = fields(4);
    for (size_t i = 0; i < m.items.size(); ++i) {
        if (i % 2 == 0)
            w.begin(4);
        // The third argument is the item's position in its record. An odd item count ends with a
        // half-filled record, which the i + 1 == size test closes; the small model's items 0-1,
        // 2-3 and 4 make three records.
        w.putFields(item, m.items[i], int(i % 2));
        if (i % 2 == 1 || i + 1 == m.items.size())
            w.end();
    }
    // Grid columns are stored 17 to a record as per-column arrays: names (8 bytes each, from 1),
    // widths (from 137), read-only flags (171), two fixed colours (188 and 256) and title
    // alignments (324). 22 columns fill one record and 5 slots of the next.
    for (size_t i = 0; i < m.grid.size(); ++i) {
        const int s = int(i % 17);
        if (s == 0)
            w.begin(5);
        const auto& c = m.grid[i];
        w.putText(1 + 8 * s, 8, c.fieldName);
        w.put<qint16>(137 + 2 * s, qint16(c.width));
        w.rec[171 + s] = char(c.readOnly ? 1 : 0);
        w.put<qint32>(188 + 4 * s, qint32(0xFF000005));
        w.put<qint32>(256 + 4 * s, qint32(0xFF000008));
        w.rec[324 + s] = char(c.titleAlignment);
        if (s == 16 || i + 1 == m.grid.size())
            w.end();
    }
    // The memo is encoded to CP932 before it is cut, so a 344-byte cut can fall inside a two-byte
    // character. An empty memo writes no kind-6 record.
    const QByteArray memo = cp932::encode(m.memo[0]);
    for (qsizetype at = 0; at < memo.size(); at += 344) {
        w.begin(6);
        w.putBytes(1, memo.mid(at, 344));
        w.end();
    }
    return w.out;
}

namespace {

// Splits stream into kind-11 records of up to 451 bytes each. Every record carries tag at 1, the
// given total at 5 and its piece of the stream at 9. total is taken from the caller: layouts pass
// only the size of the layout bytes, not the length of the whole stream.
void gd2Chunks(SampleRecords& w, const char* tag, qint32 total, const QByteArray& stream) {
    for (qsizetype at = 0; at < stream.size(); at += 451) {
        w.begin(11);
        w.putBytes(1, QByteArray(tag));
        w.put<qint32>(5, total);
        w.putBytes(9, stream.mid(at, 451));
        w.end();
    }
}

// A URL together with the item and line it belongs to.
struct LongTextEntry {
    int kouNo, gyoNo;
    QString text;
};

// One kind-10 record holding up to two URLs. a's item and line numbers go at 1 and 5 and b's at 3
// and 7, each entry followed by the name fURL and 128 bytes of text. With b null, the second entry
// is not written.
void gd2Url(SampleRecords& w, const LongTextEntry& a, const LongTextEntry* b) {
    w.begin(10);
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

namespace {

// Versions 2 and 3: the same records at their record size; version 3 adds
// the memo tab captions, memo page 1 and the page byte of a memo record.
QByteArray chunkedGaldanBytes(Product p, const SampleModel& m, bool ownFields) {
    // Versions 2 and 3 differ in record size, in the header value (300 instead of 200), in the
    // memo tab captions at 501 and 517 of header record 0, and in version 3's two memo pages, each
    // piece prefixed with a page byte.
    const bool v3 = p == Product::Galdan3;
    auto fields = [&](int kind) {
        return ownFields ? foreignFields(p, kind) : withoutOwn(p, kind, foreignFields(p, kind));
    };
    SampleRecords w(v3 ? kGd3RecordSize : kGd2RecordSize);
    w.begin(0);
    w.putFields(fields(0), m.header);
    w.put<quint16>(328, v3 ? 300 : 200);
    if (v3) {
        w.putText(501, 16, m.memoTab1);
        w.putText(517, 16, m.memoTab2);
    }
    w.end();
    w.begin(1);
    w.putFields(fields(1), m.header);
    w.end();
    w.begin(2);
    w.putFields(fields(2), m.header);
    w.end();
    const auto line = fields(3);
    // A URL waits here until a second one arrives, so URLs are written two to a record, and a
    // leftover one is written alone after the loop. A line's picture chunks follow its line record
    // directly, before any URL record.
    std::optional<LongTextEntry> pending;
    for (const auto& l : m.lines) {
        w.begin(3);
        w.putFields(line, l.fields);
        w.end();
        if (l.picture)
            gd2Chunks(w, "jpg", qint32(l.picture->size()), *l.picture);
        if (l.url.isEmpty())
            continue;
        const LongTextEntry e{l.fields.at("fKouNo").toInt(), l.fields.at("fGyoNo").toInt(), l.url};
        if (pending) {
            gd2Url(w, *pending, &e);
            pending.reset();
        } else {
            pending = e;
        }
    }
    if (pending)
        gd2Url(w, *pending, nullptr);
    const auto item = fields(4);
    // Items go two to a record, as in gd1Bytes.
    for (size_t i = 0; i < m.items.size(); ++i) {
        if (i % 2 == 0)
            w.begin(4);
        w.putFields(item, m.items[i], int(i % 2));
        if (i % 2 == 1 || i + 1 == m.items.size())
            w.end();
    }
    for (size_t i = 0; i < m.grid.size(); ++i) {
        const int s = int(i % 17);
        if (s == 0)
            w.begin(5);
        const auto& c = m.grid[i];
        w.putText(1 + 8 * s, 8, c.fieldName);
        w.put<qint16>(137 + 2 * s, qint16(c.width));
        w.rec[171 + s] = char(c.readOnly ? 1 : 0);
        w.put<qint32>(188 + 4 * s, qint32(0xFF000005));
        w.put<qint32>(256 + 4 * s, qint32(0xFF000008));
        w.rec[324 + s] = char(c.titleAlignment);
        if (s == 16 || i + 1 == m.grid.size())
            w.end();
    }
    // Version 3 writes memo pages 0 and 1, each piece tagged with its page at byte 1 and followed
    // by the data from byte 2. Version 2 writes page 0 only, starting at byte 1.
    for (int page = 0; page < (v3 ? 2 : 1); ++page) {
        const QByteArray memo = cp932::encode(m.memo[size_t(page)]);
        for (qsizetype at = 0; at < memo.size(); at += 344) {
            w.begin(6);
            if (v3)
                w.rec[1] = char(page);
            w.putBytes(v3 ? 2 : 1, memo.mid(at, 344));
            w.end();
        }
    }
    // The named slots, as many to a record as fit 451 bytes with a zero.
    QByteArray names;
    // Writes the gathered names as one kind-11 record tagged "ren", with the text at 9, then
    // empties the buffer.
    auto flushNames = [&] {
        w.begin(11);
        w.putBytes(1, QByteArray("ren"));
        w.putBytes(9, names);
        w.end();
        names.clear();
    };
    for (int n = 1; n <= 10; ++n) {
        const QString& name = m.repNames[size_t(n - 1)];
        if (name.isEmpty())
            continue;
        // Each entry is the slot number in three digits, the CP932 name and CRLF. Slot 2, "様式1",
        // gives "002" + 5 bytes + "\r\n" = 10 bytes. Empty slots write nothing, and with no names
        // at all no "ren" record is written.
        const QByteArray entry = QByteArray::number(n).rightJustified(3, '0') + cp932::encode(name) + "\r\n";
        // A new record starts when the entry plus a trailing zero would go past 451 bytes, so an
        // entry is never split across records.
        if (!names.isEmpty() && names.size() + entry.size() + 1 > 451)
            flushNames();
        names += entry;
    }
    if (!names.isEmpty())
        flushNames();
    // Each layout is written as a "rep" chunk stream made of a name-length byte, the CP932 name
    // and the layout bytes.
    for (const auto& layout : m.layouts) {
        const QByteArray name = cp932::encode(layout.name);
        gd2Chunks(w, "rep", qint32(layout.bytes.size()), char(name.size()) + name + layout.bytes);
    }
    return w.out;
}

}  // namespace

QByteArray gd2Bytes(const SampleModel& m, bool ownFields) { return chunkedGaldanBytes(Product::Galdan2, m, ownFields); }

QByteArray gd3Bytes(const SampleModel& m, bool ownFields) { return chunkedGaldanBytes(Product::Galdan3, m, ownFields); }

// Pk1 writer. It always writes the full field tables and puts the 328 value in header record 1
// rather than 0. It packs four items per record and 20 grid columns per record, writes the model's
// own colours, and cuts the memo into 450-byte pieces.
QByteArray pk1Bytes(const SampleModel& m) {
    const Product p = Product::Pk1;
    SampleRecords w(kPk1RecordSize);
    w.begin(0);
    w.putFields(foreignFields(p, 0), m.header);
    w.end();
    w.begin(1);
    w.putFields(foreignFields(p, 1), m.header);
    for (int n = 0; n < 6; ++n)
        w.putText(20 + 32 * n, 32, m.repNames[size_t(n)]);
    w.put<quint16>(328, 100);
    w.end();
    w.begin(2);
    w.putFields(foreignFields(p, 2), m.header);
    w.end();
    for (const auto& l : m.lines) {
        w.begin(3);
        w.putFields(foreignFields(p, 3), l.fields);
        w.end();
    }
    for (size_t i = 0; i < m.items.size(); ++i) {
        if (i % 4 == 0)
            w.begin(4);
        w.putFields(foreignFields(p, 4), m.items[i], int(i % 4));
        if (i % 4 == 3 || i + 1 == m.items.size())
            w.end();
    }
    for (size_t i = 0; i < m.grid.size(); ++i) {
        // Pk1's grid arrays start at 1 (names), 161 (widths), 201 (flags), 221 (colours), 301
        // (font colours) and 381 (alignment). 21 columns give one full record and one record with
        // a single column.
        const int s = int(i % 20);
        if (s == 0)
            w.begin(5);
        const auto& c = m.grid[i];
        w.putText(1 + 8 * s, 8, c.fieldName);
        w.put<qint16>(161 + 2 * s, qint16(c.width));
        w.rec[201 + s] = char(c.readOnly ? 1 : 0);
        w.put<qint32>(221 + 4 * s, c.colour);
        w.put<qint32>(301 + 4 * s, c.fontColour);
        w.rec[381 + s] = char(c.titleAlignment);
        if (s == 19 || i + 1 == m.grid.size())
            w.end();
    }
    const QByteArray memo = cp932::encode(m.memo[0]);
    for (qsizetype at = 0; at < memo.size(); at += 450) {
        w.begin(6);
        w.putBytes(1, memo.mid(at, 450));
        w.end();
    }
    return w.out;
}

namespace {

// Builds one format's file set from its fixed-size records. With record size R, "cut" keeps R + 1
// bytes of small, "out_of_order" copies the fourth record (from offset 3R), the first line record,
// to the front, and "header_twice" appends small's first record again. large is added only when a
// pointer is given.
std::vector<SampleFile> samplesOf(const QString& extension, int recordSize, const QByteArray& small,
                                  const QByteArray& empty, const QByteArray* large) {
    std::vector<SampleFile> files;
    files.push_back({"small." + extension, small});
    files.push_back({"empty." + extension, empty});
    files.push_back({"zero." + extension, {}});
    files.push_back({QString("cut%1.").arg(recordSize + 1) + extension, small.left(recordSize + 1)});
    // A line record before the header records.
    files.push_back({"out_of_order." + extension, small.mid(3 * recordSize, recordSize) + small});
    files.push_back({"header_twice." + extension, small + small.left(recordSize)});
    if (large)
        files.push_back({"large." + extension, *large});
    return files;
}

}  // namespace

std::vector<SampleFile> gd1Samples(bool large) {
    // The large bytes are built only when asked for and passed by pointer; big stays alive until
    // samplesOf returns.
    const QByteArray big = large ? gd1Bytes(foreignLargeModel(Product::Galdan1)) : QByteArray();
    return samplesOf("gd1", kGd1RecordSize, gd1Bytes(foreignSmallModel(Product::Galdan1)),
                     gd1Bytes(foreignEmptyModel(Product::Galdan1)), large ? &big : nullptr);
}

std::vector<SampleFile> gd2Samples(bool large) {
    const QByteArray big = large ? gd2Bytes(foreignLargeModel(Product::Galdan2)) : QByteArray();
    return samplesOf("gd2", kGd2RecordSize, gd2Bytes(foreignSmallModel(Product::Galdan2)),
                     gd2Bytes(foreignEmptyModel(Product::Galdan2)), large ? &big : nullptr);
}

std::vector<SampleFile> gd3Samples(bool large) {
    const QByteArray big = large ? gd3Bytes(foreignLargeModel(Product::Galdan3)) : QByteArray();
    return samplesOf("gd3", kGd3RecordSize, gd3Bytes(foreignSmallModel(Product::Galdan3)),
                     gd3Bytes(foreignEmptyModel(Product::Galdan3)), large ? &big : nullptr);
}

// The same file set for Pk1, whose writer has no ownFields switch.
std::vector<SampleFile> pk1Samples(bool large) {
    const QByteArray big = large ? pk1Bytes(foreignLargeModel(Product::Pk1)) : QByteArray();
    return samplesOf("pk1", kPk1RecordSize, pk1Bytes(foreignSmallModel(Product::Pk1)),
                     pk1Bytes(foreignEmptyModel(Product::Pk1)), large ? &big : nullptr);
}

}  // namespace nm::samples
