// The picker rows of every report kind and band, and the used marks of the
// layout shown.
#include "layoutfile/printitems/print_item_picker.h"

#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace nm::printitems {

namespace {

using Codes = std::vector<int>;

// The picker lists written out, the header and cumulative lists for each
// report kind that offers them.
const Codes S = {39, 40, 41, 42, 2};
// C follows S in bands 0, 1 and 3 of kinds 1, 2, 3, 5 and 7. In kind 6 it comes after H6, in band
// 0 and in the detail band 2 only.
const Codes C = {145, 146, 147, 148, 149, 151, 152, 153, 321, 320, 352};
// D is kind 1's detail list. The all-bands list of kind 1 places it between H1 and T.
const Codes D = {24, 25, 26, 150, 323, 27, 28, 29, 30, 31, 76, 78, 143, 293, 299, 302, 303, 304, 291,
                 306, 177, 301, 313, 325, 326};
const Codes T = {32, 33, 34, 141, 328, 329, 330};
// K holds 133 to 140, 294, 308, 314 to 318, 331 and 332, and H1 holds all of these too. So kind
// 1's band-0 list carries each of them twice, and the marking test counts which of the two rows is
// used.
const Codes K = {133, 134, 135, 181, 324, 136, 137, 138, 139, 140, 294, 308, 314, 315, 316, 317, 318,
                 331, 332};
const Codes M = {68, 25, 26, 150, 323, 27, 45, 28, 29, 46, 30, 47, 48, 49, 50, 51, 52, 177, 301, 325, 326};
const Codes G = {24, 67, 68, 25, 26, 150, 323, 27, 45, 69, 70, 28, 29, 46, 71, 72, 30, 47, 48, 49, 73,
                 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 339, 340, 341, 342, 90,
                 91, 51, 52, 92, 93, 94, 95, 96, 97, 98, 99, 31, 313, 293, 291, 142, 143, 306, 277, 177,
                 301, 325, 326, 333};
const Codes I = {127, 128, 98, 132, 131};
const Codes J = {24, 67, 25, 68, 26, 150, 323, 27, 28, 29, 46, 129, 130, 174, 175, 300, 76, 78, 176,
                 306, 293, 277, 177, 301, 305, 325};
const Codes P = {0, 1, 142, 143, 100, 319, 4, 5, 43, 66, 10, 353, 354, 14, 44, 15, 16, 17, 18, 184, 185,
                 19, 20, 21, 22, 182, 183, 23, 334, 144, 335, 336, 169};
const Codes Q = {24, 67, 68, 25, 26, 150, 323, 27, 45, 28, 29, 46, 30, 47, 48, 49, 50, 51, 52, 92, 177, 301};
const Codes U = {103, 104, 105, 106, 107};
const Codes L = {154, 155, 156, 157, 165, 292, 295, 158};
const Codes X = {24, 68, 25, 26, 150, 27, 45, 28, 276, 277, 278, 279, 280, 281, 282};

// H1 is kind 1's header list. Unlike H2, H3, H6 and H7 it has no code 100.
const Codes H1 = {0, 1, 3, 36, 37, 38, 319, 4, 5, 283, 284, 285, 286, 287, 6, 7, 8, 9, 10, 353, 354,
                  11, 12, 13, 14, 15, 16, 17, 18, 184, 185, 19, 20, 21, 22, 182, 183, 23, 334, 144, 335,
                  336, 35, 133, 134, 135, 136, 137, 138, 139, 140, 294, 308, 314, 315, 316, 317, 318, 331,
                  332, 101, 102, 337, 338, 54, 56, 58, 60, 62, 347, 349, 64, 296, 297, 307, 298, 327, 351};
// H2 and H7 differ only near the end: H2 has 169 where H7 has 35.
const Codes H2 = {0, 1, 3, 36, 37, 38, 100, 319, 4, 5, 283, 284, 285, 286, 287, 43, 66, 10, 353, 354, 14,
                  44, 15, 16, 17, 18, 184, 185, 19, 20, 21, 22, 182, 183, 23, 334, 144, 335, 336, 169, 327};
const Codes H3 = {0, 1, 3, 36, 37, 38, 100, 319, 4, 5, 283, 284, 285, 286, 287, 43, 66, 10, 353, 354, 11,
                  12, 13, 14, 44, 15, 16, 17, 18, 184, 185, 19, 20, 21, 22, 182, 183, 23, 334, 144, 335,
                  336, 35, 101, 102, 337, 338, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 347, 348, 349,
                  350, 64, 65, 327, 351};
// H6 is the only header list without code 0. It also holds 49, which gives code 49 its kind-6
// caption in the detail band.
const Codes H6 = {1, 3, 36, 37, 38, 100, 319, 4, 5, 283, 284, 285, 286, 287, 43, 66, 10, 353, 354, 11, 12,
                  13, 14, 44, 15, 16, 17, 18, 184, 185, 19, 20, 21, 22, 182, 183, 23, 334, 144, 335, 336,
                  53, 49, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 347, 348, 349, 350, 64, 65, 161, 159, 162,
                  163, 296, 297, 307, 298, 327, 351};
const Codes H7 = {0, 1, 3, 36, 37, 38, 100, 319, 4, 5, 283, 284, 285, 286, 287, 43, 66, 10, 353, 354, 14,
                  44, 15, 16, 17, 18, 184, 185, 19, 20, 21, 22, 182, 183, 23, 334, 144, 335, 336, 35, 327};
// R3 and R6 both end with 328, the cumulative list entry whose caption is checked per kind below.
const Codes R3 = {103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                  120, 343, 344, 345, 346, 121, 122, 123, 124, 125, 126, 328};
const Codes R6 = {166, 167, 168, 103, 104, 105, 106, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
                  343, 344, 345, 346, 121, 122, 160, 309, 310, 311, 312, 328};

// Appends the lists end to end in the order given and keeps duplicates. An empty braced list gives
// an empty result.
Codes Cat(std::initializer_list<Codes> lists) {
    Codes all;
    for (const Codes& l : lists) all.insert(all.end(), l.begin(), l.end());
    return all;
}

// The designer as the marks see it: names of components and band grids.
class FakeDesigner : public DesignerObjects {
public:
    // CurPage returns this, and the marking test sets it before each case to choose the shown
    // layout.
    int page = 1;
    // HasComponent answers by exact membership in this set.
    QSet<QString> names;
    // BandGrids returns a copy of this vector.
    std::vector<BandGrid> grids;

    int CurPage() const override { return page; }
    bool HasComponent(const QString& name) const override { return names.contains(name); }
    std::vector<BandGrid> BandGrids() const override { return grids; }
};

// Keeps the codes of rows that have one, in row order. Rows without a code are skipped.
Codes CodesOf(const std::vector<PickerRow>& rows) {
    Codes codes;
    for (const PickerRow& r : rows)
        if (r.code) codes.push_back(*r.code);
    return codes;
}

}  // namespace

// Each case lists, in row order, only the coded rows expected for one report kind and band.
// Codeless rows are left out because CodesOf drops them.
TEST(FillPrintItemList, OffersTheListsOfEachKindAndBand) {
    // kind is the report kind and band is the band number. codes is built with Cat, so an expected
    // list reads as the picker's sections in sequence.
    struct Case { int kind, band; Codes codes; };
    const Case cases[] = {
        {1, 0, Cat({S, C, H1, D, T, K})},  // the column headers of the header list come again in K
        {1, 1, Cat({S, C, H1})},
        {1, 2, D},
        {1, 3, Cat({S, C, H1, T})},
        {1, 4, K},
        {2, 0, Cat({S, C, H2, M})},
        {2, 1, Cat({S, C, H2})},
        {2, 2, M},
        {2, 3, Cat({S, C, H2})},
        {2, 4, H2},                        // the header list alone
        {3, 0, Cat({S, C, H3, G, R3})},
        {3, 1, Cat({S, C, H3})},
        {3, 2, G},
        {3, 3, Cat({S, C, R3})},
        {3, 4, {}},                        // the title row and one empty row
        {4, 0, Cat({S, I, J})},
        {4, 1, Cat({S, I})},
        {4, 2, J},
        {4, 3, S},
        {4, 4, {}},
        {5, 0, Cat({S, C, P, Q, U})},
        {5, 1, Cat({S, C, P})},
        {5, 2, Q},
        {5, 3, Cat({S, C, U})},
        {5, 4, {}},
        {6, 0, Cat({S, L, H6, C, R6})},
        {6, 1, Cat({S, L})},               // no header or own company items in the page header
        {6, 2, Cat({H6, C})},              // but in the detail band
        {6, 3, Cat({S, L, R6})},
        {6, 4, {}},
        {7, 0, Cat({S, C, H7, X})},
        {7, 1, Cat({S, C, H7})},
        {7, 2, X},
        {7, 3, Cat({S, C, H7})},
        {7, 4, H7},
        {0, 0, {}},                        // a kind outside 1 to 7
        {8, 2, {}},
    };
    const FakeDesigner designer;
    for (const Case& c : cases) {
        const std::vector<PickerRow> rows = FillPrintItemList(c.kind, c.band, designer);
        EXPECT_EQ(CodesOf(rows), c.codes) << "kind " << c.kind << " band " << c.band;
        // Every kind and band gives at least one row, even kinds 0 and 8, which offer no codes.
        ASSERT_FALSE(rows.empty());
        for (size_t i = 0; i < rows.size(); ++i) {
            // Numbers run from 1 in row order and count codeless rows too, so a gap in the codes
            // never leaves a gap in the numbers.
            EXPECT_EQ(rows[i].number, int(i) + 1);
            // A row has a caption exactly when it carries a code.
            EXPECT_EQ(rows[i].caption.isEmpty(), !rows[i].code) << "kind " << c.kind << " row " << i;
            EXPECT_FALSE(rows[i].used);
        }
        if (c.codes.empty()) {
            EXPECT_EQ(rows.size(), 1u) << "kind " << c.kind << " band " << c.band;
        }
    }
}

TEST(FillPrintItemList, CaptionsFollowTheList) {
    struct Case { int kind, band, code; const char* caption; };
    const Case cases[] = {
        {3, 2, 49, "利益率"},
        {6, 2, 49, "粗利率計"},
        {5, 3, 107, "工数\x20\x20累計"},
        {3, 3, 107, "歩掛×見積数\x20\x20累計"},
        {4, 2, 29, "単\u3000価"},
        {1, 2, 29, "単\x20\x20価"},
        {3, 3, 328, "定価金額\u3000累計"},
        {1, 3, 328, "累計（定価金額）"},
    };
    const FakeDesigner designer;
    for (const Case& c : cases) {
        std::vector<QString> captions;
        for (const PickerRow& r : FillPrintItemList(c.kind, c.band, designer))
            if (r.code == c.code) captions.push_back(r.caption);
        EXPECT_EQ(captions, std::vector<QString>{QString::fromUtf8(c.caption)}) << c.kind << " " << c.code;
    }
}

TEST(MarkUsedPrintItems, MarksWhatTheShownLayoutUses) {
    FakeDesigner designer;
    // Traced through the expectations: KPrt1133 marks both rows of 133 on layout 1, and KPrt2135
    // marks both rows of 135 on layout 2. LPrt1134 adds no second 134 row, and KPrt1999 marks
    // nothing.
    designer.names = {"KPrt1133", "KPrt12", "LPrt1134", "KPrt2135", "KPrt1999"};
    // Grid columns mark only the first row of their code. That is why 134 and 138 show as (code,
    // 0) only. -1 and 999 match no row, and the grid flagged true leaves 136 unmarked.
    designer.grids = {
        {"MPrt11", false, {134, -1, 24, 25, 999}},  // a detail grid of layout 1
        {"HPrt11", true, {136}},                   // a take-off grid
        {"MPrt21", false, {137}},                  // a detail grid of layout 2
        {"MPrt12", false, {2, 138}},
    };
    struct Case {
        int page;
        std::vector<std::pair<int, int>> used;  // (code, which of its rows: 0 first, 1 second)
    };
    const Case cases[] = {
        // Both rows of a placed print item, the first row of a grid column.
        {1, {{133, 0}, {133, 1}, {2, 0}, {134, 0}, {24, 0}, {25, 0}, {138, 0}}},
        {2, {{135, 0}, {135, 1}, {137, 0}}},
        {3, {}},
    };
    for (const Case& c : cases) {
        designer.page = c.page;
        // AllBands puts H1 and K in one list, so some codes have two rows to tell apart.
        const std::vector<PickerRow> rows = FillPrintItemList(1, AllBands, designer);
        std::vector<std::pair<int, int>> used;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].used) continue;
            // earlier counts the rows above i with the same code. The first occurrence gives 0,
            // and the copy in K gives 1.
            int earlier = 0;
            for (size_t j = 0; j < i; ++j) earlier += rows[j].code == rows[i].code;
            used.emplace_back(*rows[i].code, earlier);
        }
        // Both sides are sorted so that only the set of marked rows matters, not the order in
        // which they appear.
        std::sort(used.begin(), used.end());
        std::vector<std::pair<int, int>> wanted = c.used;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(used, wanted) << "layout " << c.page;
    }
}

}  // namespace nm::printitems
