// The paper layouts' constants; see paper_layouts.h.
#include "app/excel/paper_layouts.h"

#include <stdexcept>

namespace nm {
namespace {

using xlsx::HAlign;
using xlsx::Orientation;

// The A4 portrait cover with remarks; the portrait layouts without remarks
// differ from it by the cells of their own rows below.
CoverLayout A4PortraitCover() {
    // The designated initialisers must follow the member order of CoverLayout, so reordering its
    // fields means reordering every cover literal in this file. A height key such as "15:18" sets
    // rows 15 to 18 alike.
    return CoverLayout{
        .heights = {{"1", "13.5"}, {"2", "28.5"}, {"3", "13.5"}, {"4", "17.25"}, {"5", "18"},
                    {"6", "13.5"}, {"7", "13.5"}, {"8", "13.5"}, {"9", "18.75"}, {"10", "18.75"},
                    {"11", "24"}, {"14", "18"}, {"15:18", "13.5"}},
        .firstSheetFontSize = 0,
        .pageNumber = "I1",
        .title = "D2",
        .titleSize = 24,
        .titleMerge = "D2:E2",
        .date = "I2",
        .dateSize = 0,
        .customer = {"B4", "B5"},
        .customerAlwaysTwoLines = false,
        .customerSize = {"B4:B5", 14},
        .customerMerges = "B4:D8",
        .numberCaption = "H4",
        .number = "I4",
        .numberSizeRange = nullptr,
        .greetings = {"B6", "B7", "B8"},
        .greetingsSizeRange = nullptr,
        .amountCaptionCells = {"B9", "B10", "B11"},
        .amountCaptions = {"金　　額", "消費税", "合　　計"},
        .amountCaptionSizes = {{"B11", 14}},
        .amounts = {"C9", "C10", "C11"},
        .amountSizes = {{"C9:C10", 16}, {"C11", 20}},
        .amountMerges = nullptr,
        .company = {"E8", "E9", "E10"},
        .postcode = "D11",
        .address = {"E11", "G12"},
        .tel = "E13",
        .fax = "H13",
        .faxJoint = nullptr,
        .companySizes = {{"E9", 14}, {"D11", 10}, {"E13:H13", 10}},
        .companyMerges = {"E8:I11", "E13:G13", "H13:I13"},
        .companyAligns = {{"D11", HAlign::Right}},
        .companySizesLast = {},
        .personCaption = "F14",
        .person = "G14",
        .personMerge = "G14:H14",
        .conditionCaptions = {"B15", "B16", "B17", "B18", "B19", "B20"},
        .conditionValues = {"C15", "C16", "C17", "C18", "C19", "C20"},
        .conditionMerges = {"C15:E20"},
        .conditionValueSize = {nullptr, 0},
        .stampLefts = {385, 421, 457},
        .stampTop = 245,
        .underlines = {{"B5:D5", 0, 3}, {"B9:C11", 0, 2}, {"B15:E19", 2, 2}},
        .textFormats = {"B4:B8", "I4", "E8:E11", "G12", "G14", "C15:C20"},
        .textFormatsUnlessSpeed = {},
        .pageBreakAfter = false,
        .endRow = 21,
        .firstLineLimit = 24,
    };
}

BreakdownLayout A4PortraitBreakdown() {
    return BreakdownLayout{
        .lastColumn = kColI,
        .quantity = kColE, .unit = kColF, .price = kColG, .amount = kColH, .remarks = kColI,
        .splitName = false,
        .headOnEveryPage = false,
        .laterLineLimit = 39,
        .titleColumn = kColD,
        .titleSize = 24,
        .titleHeight = "28.5",
        .titleMergeLeft = kColD, .titleMergeRight = kColE,
        .titleToHeading = 2,
        .headingRowSize = 0,
        .footTextSize = 0, .footSumSize = 0,
        .footMergedAlone = false,
        .nameMergeRight = kColD,
        .remarksMergeRight = 0,
        .rowHeight = "17.25",
        .heightBelowFoot = 0,
        .lineRowsSize = 0,
        .hairFromColumn = kColE,
        .textColumns = {kColB, kColF, kColI},
    };
}

// The page fields are paper size 9, orientation, then header, top, left, right, footer and bottom
// margins, then a sheet font size of 0 (none). The nine widths cover A to I, the breakdown's last
// column.
PaperLayout A4Portrait() {
    return {2,
            {9, Orientation::Portrait, 0, 50, 40, 40, 0, 50, 0,
             {"1.13", "10.25", "18.5", "15.5", "7.38", "4.25", "8", "9.88", "11.5"}},
            A4PortraitCover(), A4PortraitBreakdown()};
}

PaperLayout A4PortraitWithoutRemarks() {
    CoverLayout c = A4PortraitCover();
    // Index 8 is the entry for row 9 in A4PortraitCover's list, so this depends on that list
    // keeping its order. It raises row 9 from 18.75 to 21.
    c.heights[8] = {"9", "21"};
    c.pageNumber = "H1";
    c.date = "H2";
    c.numberCaption = "G4";
    c.number = "H4";
    // With no fax cell, the fax goes into the tel cell after the two-space joint.
    c.fax = nullptr;
    c.faxJoint = "  ";
    c.companySizes = {{"E9", 14}, {"D11", 10}, {"E13:G13", 10}};
    c.companyMerges = {"E8:H11", "G12:H12", "E13:G13", "G13:H13"};
    // The stamp boxes move 30 points right, to the right-hand edge of a sheet that is one column
    // narrower.
    c.stampLefts = {415, 451, 487};
    c.textFormats = {"B4:B8", "H4", "E8:E11", "G12", "G14", "C15:C20"};
    BreakdownLayout b = A4PortraitBreakdown();
    b.lastColumn = kColH;
    // Remarks 0 means no remarks column; WriteMeisaiTitle likewise skips the remarks caption for
    // papers 3 and 4.
    b.remarks = 0;
    b.textColumns = {kColB, kColF};
    // Eight widths, A to H, match lastColumn H.
    return {3,
            {9, Orientation::Portrait, 0, 50, 40, 40, 0, 50, 0,
             {"1.13", "10.25", "21", "18", "8", "5", "9.25", "13.88"}},
            c, b};
}

PaperLayout B5Portrait() {
    CoverLayout c = A4PortraitWithoutRemarks().cover;
    c.heights = {{"1", "13.5"}, {"2", "26.25"}, {"3", "14.25"}, {"4", "15.75"}, {"5", "15.75"},
                 {"6", "13.5"}, {"7", "13.5"}, {"8", "13.5"}, {"9", "18"}, {"10", "17.25"},
                 {"11", "21"}, {"12", "13.5"}, {"13", "13.5"}, {"14", "13.5"}, {"15:18", "13.5"}};
    c.firstSheetFontSize = 10;
    c.titleSize = 22;
    c.titleMerge = "C2:G2";
    c.customerSize = {"B4:B5", 12};
    c.amountCaptionSizes = {{"B11", 12}};
    c.amountSizes = {{"C9", 15}, {"C10", 14}, {"C11", 18}};
    c.faxJoint = " ";
    c.companySizes = {{"E9", 14}, {"D11", 9}, {"E13:G13", 9}};
    c.companyMerges = {"E8:H11", "G12:H12", "E13:H13"};
    c.conditionValueSize = {"C15:C20", 11};
    c.stampLefts = {320, 356, 392};
    c.stampTop = 225;
    c.firstLineLimit = 17;
    // The B5 breakdown keeps the without-remarks columns, ending at H with no remarks.
    BreakdownLayout b = A4PortraitWithoutRemarks().breakdown;
    b.laterLineLimit = 30;
    b.titleSize = 22;
    b.titleHeight = "26.25";
    b.titleMergeLeft = kColC;
    b.titleMergeRight = kColG;
    b.titleToHeading = 1;
    b.footSumSize = 11;
    b.rowHeight = "18.75";
    b.lineRowsSize = 11;
    // Paper size 13 is B5. Its margins are 34 top and 28 left, right and bottom, and eight widths
    // cover A to H.
    return {4,
            {13, Orientation::Portrait, 0, 34, 28, 28, 0, 28, 0,
             {"1.13", "10.5", "17.5", "10", "7.5", "4", "7.5", "14.5"}},
            c, b};
}

// B5 landscape with remarks; `split` keeps the detail in D.
PaperLayout B5Landscape(int paper, bool split) {
    // This cover is written out whole rather than derived. Its heights start at row 2, so row 1
    // keeps the sheet's default height.
    CoverLayout c{
        .heights = {{"2", "28.5"}, {"3", "17.25"}, {"4", "17.25"}, {"5", "15"}, {"6", "13.5"},
                    {"7", "13.5"}, {"8", "18.75"}, {"9", "18.75"}, {"10", "24"}},
        .firstSheetFontSize = 0,
        .pageNumber = "I1",
        .title = "D2",
        .titleSize = 24,
        .titleMerge = "D2:G2",
        .date = "I2",
        .dateSize = 10,
        .customer = {"B3", "B4"},
        .customerAlwaysTwoLines = true,
        .customerSize = {"B3:B4", 14},
        .customerMerges = "B3:D7",
        .numberCaption = "H3",
        .number = "I3",
        .numberSizeRange = "H3:I3",
        .greetings = {"B5", "B6", "B7"},
        .greetingsSizeRange = "B5:B7",
        .amountCaptionCells = {"B8", "B9", "B10"},
        .amountCaptions = {"金　　　額", "消　費　税", "合　　計"},
        .amountCaptionSizes = {{"B10", 14}},
        .amounts = {"C8", "C9", "C10"},
        .amountSizes = {{"C8:C9", 16}, {"C10", 20}},
        .amountMerges = nullptr,
        .company = {"G7", "G8", "G9"},
        .postcode = "F10",
        .address = {"G10", "H11"},
        .tel = "G12",
        .fax = "I12",
        .faxJoint = nullptr,
        .companySizes = {{"G7", 10}, {"G8", 14}, {"F10", 9}, {"G12:I12", 9}, {"G9:I11", 10},
                         {"G13:H13", 10}},
        .companyMerges = {"G7:I10", "E10:F10", "H11:I11", "G12:H12"},
        .companyAligns = {{"F10", HAlign::Right}},
        .companySizesLast = {{"B16:I17", 10}},
        .personCaption = "G13",
        .person = "H13",
        .personMerge = "H13:I13",
        .conditionCaptions = {"B16", "B17", "B18", "E16", "E17", "E18"},
        .conditionValues = {"C16", "C17", "C18", "F16", "F17", "F18"},
        .conditionMerges = {"C16:D18", "F16:I18"},
        .conditionValueSize = {nullptr, 0},
        .stampLefts = {600, 636},
        .stampTop = 210,
        .underlines = {{"B4:D4", 0, 3}, {"B8:C10", 0, 2}, {"B16:I17", 2, 2}},
        .textFormats = {"B3:B7", "I3", "G7:G10", "H11", "H13", "C16:C18", "F16:F18"},
        .textFormatsUnlessSpeed = {},
        .pageBreakAfter = false,
        .endRow = 19,
        .firstLineLimit = 6,
    };
    BreakdownLayout b = A4PortraitBreakdown();
    b.splitName = split;
    b.laterLineLimit = 21;
    b.titleMergeRight = kColG;
    b.titleToHeading = 1;
    b.headingRowSize = 10;
    b.footTextSize = 10;
    b.footMergedAlone = true;
    b.heightBelowFoot = 1;
    // Splitting stops the name merge at C and starts the inner rules at D, so the detail after "_"
    // has its own column D. D is then also formatted as text.
    if (split) {
        b.nameMergeRight = kColC;
        b.hairFromColumn = kColD;
        b.textColumns = {kColB, kColF, kColI, kColD};
    }
    // Landscape B5 sets a sheet font size of 11 on every sheet, where the A4 layouts set none.
    return {paper,
            {13, Orientation::Landscape, 0, 34, 40, 40, 0, 28, 11,
             {"1.13", "8", "19", "27", "8.25", "4.25", "9.38", "11.5", "21.5"}},
            c, b};
}

// B5 landscape with the cover on a page of its own.
PaperLayout B5LandscapeSeparateCover() {
    // pageNumber nullptr and pageBreakAfter true give this cover a page of its own without a
    // number. The breakdown then starts below endRow 30.
    CoverLayout c{
        .heights = {{"1", "30.75"}, {"2", "13.5"}, {"3", "17.25"}, {"4", "17.25"}, {"5", "15"},
                    {"6", "15"}, {"7", "15"}, {"8", "18"}, {"9", "18"}, {"10", "27"}, {"11", "12"},
                    {"12", "13.5"}, {"13:18", "18"}, {"19", "15"}, {"20", "14.25"},
                    {"21", "18.75"}, {"22", "14.25"}, {"23", "8"}, {"24:27", "14.25"}},
        .firstSheetFontSize = 0,
        .pageNumber = nullptr,
        .title = "H1",
        .titleSize = 26,
        .titleMerge = "E1:J1",
        .date = "K1",
        .dateSize = 0,
        .customer = {"B3", "B4"},
        .customerAlwaysTwoLines = false,
        .customerSize = {"B3:B4", 14},
        .customerMerges = "B3:G7",
        .numberCaption = "B12",
        .number = "C12",
        .numberSizeRange = nullptr,
        .greetings = {"B5", "B6", "B7"},
        .greetingsSizeRange = "B5:B7",
        .amountCaptionCells = {"E8", "E9", "E10"},
        .amountCaptions = {"金　　額", "消 費 税", "合　　計"},
        .amountCaptionSizes = {{"E8:E9", 12}, {"E10", 14}},
        .amounts = {"G8", "G9", "G10"},
        .amountSizes = {{"G8:G9", 16}, {"G10", 20}},
        .amountMerges = "G8:I10",
        .company = {"H20", "H21", "H22"},
        .postcode = "E24",
        .address = {"I24", "I25"},
        .tel = "F26",
        .fax = "I26",
        .faxJoint = nullptr,
        .companySizes = {{"H21", 14}, {"E24", 10}, {"E26:H26", 10}},
        .companyMerges = {"E20:J22", "D24:E24", "F24:J24", "G25:J25", "E26:G26", "H26:J26"},
        .companyAligns = {{"E24", HAlign::Right}, {"H20:H22", HAlign::Center},
                          {"D24", HAlign::Right}, {"I24:I25", HAlign::Center},
                          {"F26", HAlign::Center}, {"I26", HAlign::Center}},
        .companySizesLast = {},
        .personCaption = "F27",
        .person = "G27",
        .personMerge = "G27:I27",
        .conditionCaptions = {"C13", "C14", "C15", "C16", "C17", "C18"},
        .conditionValues = {"E13", "E14", "E15", "E16", "E17", "E18"},
        .conditionMerges = {"E13:J18"},
        .conditionValueSize = {nullptr, 0},
        .stampLefts = {500, 536, 572},
        .stampTop = 375,
        .underlines = {{"B4:G4", 0, 3}, {"E8:I10", 0, 2}, {"C13:J18", 0, 2}},
        .textFormats = {"B3:B7", "C12", "E13:E18", "H20:H22", "I24:I25", "G27"},
        .textFormatsUnlessSpeed = {"E20:E22", "F24", "G25"},
        .pageBreakAfter = true,
        .endRow = 30,
        .firstLineLimit = 20,
    };
    // The breakdown is written out whole, because its number columns sit two to the right (G to
    // K). This is the shift of 2 that WriteMeisaiTitle uses for paper 6. headOnEveryPage gives the
    // first block a page head too.
    BreakdownLayout b{
        .lastColumn = kColK,
        .quantity = kColG, .unit = kColH, .price = kColI, .amount = kColJ, .remarks = kColK,
        .splitName = false,
        .headOnEveryPage = true,
        .laterLineLimit = 20,
        .titleColumn = kColH,
        .titleSize = 24,
        .titleHeight = "28.5",
        .titleMergeLeft = kColE, .titleMergeRight = kColJ,
        .titleToHeading = 1,
        .headingRowSize = 0,
        .footTextSize = 0, .footSumSize = 0,
        .footMergedAlone = false,
        .nameMergeRight = kColF,
        .remarksMergeRight = 0,
        .rowHeight = "18.75",
        .heightBelowFoot = 0,
        .lineRowsSize = 0,
        .hairFromColumn = kColG,
        .textColumns = {kColB, kColH, kColK},
    };
    // Eleven widths cover A to K, matching lastColumn K.
    return {6,
            {13, Orientation::Landscape, 0, 28, 40, 40, 0, 20, 11,
             {"1.13", "14.25", "10.75", "1.75", "9", "6", "8.5", "4", "11", "13.5", "26.5"}},
            c, b};
}

// A4 landscape with remarks merged over I:J; `split` keeps the
// detail in D.
PaperLayout A4Landscape(int paper, bool split) {
    // The heights reach row 31 at 10.5.
    CoverLayout c{
        .heights = {{"1", "10.5"}, {"2", "30.75"}, {"3", "13.5"}, {"4", "17.25"}, {"5", "18"},
                    {"6", "15"}, {"7", "13.5"}, {"8", "14.25"}, {"9", "19.5"}, {"10", "18.75"},
                    {"11", "24"}, {"12", "13.5"}, {"13", "15"}, {"14", "19.5"}, {"15", "13.5"},
                    {"16", "13.5"}, {"17", "21"}, {"31", "10.5"}},
        .firstSheetFontSize = 0,
        .pageNumber = "J1",
        .title = "D2",
        .titleSize = 26,
        .titleMerge = "D2:G2",
        .date = "J2",
        .dateSize = 0,
        .customer = {"B4", "B5"},
        .customerAlwaysTwoLines = false,
        .customerSize = {"B4:B5", 14},
        .customerMerges = "B4:D8",
        .numberCaption = "I4",
        .number = "J4",
        .numberSizeRange = nullptr,
        .greetings = {"B6", "B7", "B8"},
        .greetingsSizeRange = nullptr,
        .amountCaptionCells = {"B9", "B10", "B11"},
        .amountCaptions = {"金　　額", "消費税", "合　　計"},
        .amountCaptionSizes = {},
        .amounts = {"C9", "C10", "C11"},
        .amountSizes = {{"C9:C10", 16}, {"C11", 20}},
        .amountMerges = nullptr,
        .company = {"H8", "H9", "H10"},
        .postcode = "G11",
        .address = {"H11", "I12"},
        .tel = "H13",
        .fax = "J13",
        .faxJoint = nullptr,
        .companySizes = {{"H9", 14}, {"G11", 10}, {"H13:J13", 10}},
        .companyMerges = {"H8:J11", "I12:J12", "H13:I13"},
        .companyAligns = {{"G11", HAlign::Right}},
        .companySizesLast = {},
        .personCaption = "H14",
        .person = "I14",
        .personMerge = "I14:J14",
        .conditionCaptions = {"B18", "B19", "B20", "E18", "E19", "E20"},
        .conditionValues = {"C18", "C19", "C20", "F18", "F19", "F20"},
        .conditionMerges = {"C18:D20", "F18:J20"},
        .conditionValueSize = {nullptr, 0},
        .stampLefts = {640, 676, 712},
        .stampTop = 248,
        .underlines = {{"B5:D5", 0, 3}, {"B9:C11", 0, 2}, {"B18:J19", 2, 2}},
        .textFormats = {"B4:B8", "J4", "H8:H11", "I12", "I14", "C18:C20", "F18:F20"},
        .textFormatsUnlessSpeed = {},
        .pageBreakAfter = false,
        .endRow = 21,
        .firstLineLimit = 8,
    };
    BreakdownLayout b = A4PortraitBreakdown();
    b.lastColumn = kColJ;
    b.remarksMergeRight = kColJ;
    b.splitName = split;
    b.laterLineLimit = 24;
    b.titleSize = 26;
    b.titleHeight = "30.75";
    b.titleMergeRight = kColG;
    b.titleToHeading = 1;
    b.footMergedAlone = true;
    b.heightBelowFoot = 1;
    // D is a text column here whether or not the name is split, unlike B5Landscape, which adds D
    // only when split.
    b.textColumns = {kColB, kColD, kColF, kColI};
    // Splitting changes only where the name merge ends and where the inner rules begin.
    if (split) {
        b.nameMergeRight = kColC;
        b.hairFromColumn = kColD;
    }
    return {paper,
            {9, Orientation::Landscape, 0, 40, 40, 40, 0, 57, 0,
             {"1.13", "11", "23", "28", "11", "5", "10", "14", "4", "19.13"}},
            c, b};
}

const std::vector<PaperLayout>& Layouts() {
    // Built once, on the first call. PaperLayoutOf indexes this vector by paper number, so each
    // entry's paper field must equal its position: 0 to 7 as listed here.
    static const std::vector<PaperLayout> layouts{
        A4Landscape(0, true),  A4Landscape(1, false),      A4Portrait(), A4PortraitWithoutRemarks(),
        B5Portrait(),          B5Landscape(5, false), B5LandscapeSeparateCover(), B5Landscape(7, true)};
    return layouts;
}

}  // namespace

// Matches the eight entries of Layouts().
bool HasPaperLayout(int paper) { return paper >= 0 && paper <= 7; }

const PaperLayout& PaperLayoutOf(int paper) {
    // The check rules out negative numbers before the cast to size_t, as well as numbers past the
    // end.
    if (!HasPaperLayout(paper)) throw std::out_of_range("no sheet layout for this paper");
    return Layouts()[size_t(paper)];
}

}  // namespace nm
