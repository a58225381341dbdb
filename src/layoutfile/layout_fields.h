// The field tables of the 225-byte layout records, one namespace per record
// kind. Lengths and positions are 0.1 mm (signed 16-bit), colours 0x00BBGGRR
// (unsigned 32-bit); slots of objects packed into one record are reached by
// the stride.
#pragma once

#include "layoutfile/object_fields.h"

namespace nm::layout {

// Gives the byte place of each field a layout reader pulls out of a record, so reading code names
// fields instead of offsets. A RecordField holds the value type and the offset. For records that
// pack several objects it also holds the stride from one slot to the next, and text fields add
// their length. Slot s lies at offset + s × stride, so a strided field fills kSlots × stride bytes
// and the next field starts right after it: layouts::Rows spans 161-170 and AutoRows begins at
// 171. The reader switches on RecordKind to pick a table, and the kFields bundles hand the shared
// placement fields plus the kind's own fields to the common object walk.
constexpr int kRecordSize = 225;
// The other product's first layouts (".rp1"): the first 207 bytes of each
// record, the same fields, no picture data.
constexpr int kShortRecordSize = 207;

// Values 9, 11, 13 and 14 have no entry, so records of those kinds reach the reader's default
// branch and are skipped.
enum RecordKind : uint8_t {
    kHeader = 0, kEstimateTexts = 1, kInvoiceTexts = 2, kOtherTexts = 3,
    kShapes = 4, kImages = 5, kLabel = 6, kItems = 7, kLineGrids = 8,
    kMeisaiGrid = 10, kHiroiGrid = 12, kLayoutTable = 15, kPictureData = 16,
};

using F = FieldType;

namespace header {
// Header fields are single values with no stride; the band heights among them go through
// BandHeight when read.
constexpr RecordField Version{F::UInt16, 1};
constexpr RecordField ReportKind{F::Byte, 3};
constexpr RecordField Paper{F::Int16, 4};
constexpr RecordField PageWidth{F::Int16, 6};
constexpr RecordField PageLength{F::Int16, 8};
constexpr RecordField LeftMargin{F::Int16, 10};
constexpr RecordField TopMargin{F::Int16, 12};
constexpr RecordField RightMargin{F::Int16, 14};
constexpr RecordField BottomMargin{F::Int16, 16};
// Band heights come in pairs for layouts 1 and 2; layouts 3-7 take theirs from the kind-15 table.
constexpr RecordField HeadHeight1{F::Int16, 18};
constexpr RecordField HeadHeight2{F::Int16, 20};
constexpr RecordField ColHeadHeight1{F::Int16, 22};
constexpr RecordField ColHeadHeight2{F::Int16, 24};
constexpr RecordField DetailHeight1{F::Int16, 26};
constexpr RecordField DetailHeight2{F::Int16, 28};
constexpr RecordField FootHeight1{F::Int16, 30};
constexpr RecordField FootHeight2{F::Int16, 32};
// A zero here makes the reader set the column-head height of both layouts to 0, after their values
// were still checked.
constexpr RecordField ColHeadUsed{F::Byte, 34};
constexpr RecordField Rows1{F::Int16, 35};
constexpr RecordField Rows2{F::Int16, 37};
constexpr RecordField AutoRows1{F::Byte, 39};
constexpr RecordField AutoRows2{F::Byte, 40};
constexpr RecordField PgSta{F::Int16, 41};
constexpr RecordField PgInt{F::Int16, 43};
constexpr RecordField PgPat{F::Int16, 45};
// The signed bytes read bytes above 127 as negative values.
constexpr RecordField rSu1{F::SignedByte, 48};
constexpr RecordField rSyo0{F::SignedByte, 49};
constexpr RecordField rSyousu{F::Byte, 50};
constexpr RecordField rSu0{F::SignedByte, 51};
constexpr RecordField rTan0{F::SignedByte, 52};
constexpr RecordField rKin0{F::SignedByte, 53};
// Three 30-byte texts lie back to back at 54-83, 84-113 and 114-143, then the 32-byte font name at
// 144-175 and its Int32 size at 176-179.
constexpr RecordField rJiyoM1{F::Text, 54, 0, 30};
constexpr RecordField rJiyoM2{F::Text, 84, 0, 30};
constexpr RecordField rZenM1{F::Text, 114, 0, 30};
constexpr RecordField FontName{F::Text, 144, 0, 32};
constexpr RecordField FontSize{F::Int32, 176};
constexpr RecordField HeadSW{F::Byte, 180};
constexpr RecordField gTitle2{F::Text, 181, 0, 12};
constexpr RecordField rRuiKu{F::Byte, 193};
constexpr RecordField UseHead2{F::Byte, 194};
constexpr RecordField UseGHead2{F::Byte, 195};
constexpr RecordField UseDetail2{F::Byte, 196};
constexpr RecordField UseFoot2{F::Byte, 197};
// Codes 0-3 choose the date pattern in the reader; a separator byte of 0 stands for "/".
constexpr RecordField DateFormat{F::Byte, 198};
constexpr RecordField DateSeparator{F::Byte, 199};
}  // namespace header

namespace texts {
constexpr RecordField Text1{F::Text, 1, 0, 64};
constexpr RecordField Text2{F::Text, 65, 0, 64};
constexpr RecordField Text3{F::Text, 129, 0, 64};
// The three 64-byte texts fill 1-192 and this 32-byte mark fills 193-224, the last byte of a
// 225-byte record. A 207-byte record ends at 206, so only the 10 bytes 193-202 are read there.
constexpr RecordField RepeatMark{F::Text, 193, 0, 32};
// The repeat mark of a 207-byte record (".rp1"): its first 10 bytes.
constexpr RecordField ShortRepeatMark{F::Text, 193, 0, 10};
}  // namespace texts

namespace layouts {  // kind 15, slot k = layout k + 3
// Slot k holds layout k + 3, so slot 0 is layout 3. The names take 24 bytes each at 1-120, then
// each height field takes 2 bytes × 5 slots: HeadHeight fills 121-130 and ColHeadHeight starts at
// 131. A slot whose name reads empty takes layout 2's values.
constexpr int kSlots = 5;
constexpr RecordField Name{F::Text, 1, 24, 24};
constexpr RecordField HeadHeight{F::Int16, 121, 2};
constexpr RecordField ColHeadHeight{F::Int16, 131, 2};
constexpr RecordField DetailHeight{F::Int16, 141, 2};
constexpr RecordField FootHeight{F::Int16, 151, 2};
constexpr RecordField Rows{F::Int16, 161, 2};
constexpr RecordField AutoRows{F::Byte, 171, 1};
constexpr RecordField UseHead{F::Byte, 176, 1};
constexpr RecordField UseGHead{F::Byte, 181, 1};
constexpr RecordField UseDetail{F::Byte, 186, 1};
constexpr RecordField UseFoot{F::Byte, 191, 1};
}  // namespace layouts

namespace shapes {  // kind 4
// With seven shapes per record, Byte fields take 7 bytes, Int16 fields 14 and UInt32 fields 28. So
// Left (15-28) ends where Top starts at 29, and BrushColor (71-98) ends where BrushStyle starts at
// 99.
constexpr int kSlots = 7;
constexpr RecordField Band{F::Byte, 1, 1};
constexpr RecordField Layout{F::Byte, 8, 1};
constexpr RecordField Left{F::Int16, 15, 2};
constexpr RecordField Top{F::Int16, 29, 2};
constexpr RecordField Width{F::Int16, 43, 2};
constexpr RecordField Height{F::Int16, 57, 2};
constexpr RecordField BrushColor{F::UInt32, 71, 4};
constexpr RecordField BrushStyle{F::Byte, 99, 1};
constexpr RecordField PenColor{F::UInt32, 106, 4};
constexpr RecordField PenStyle{F::Byte, 134, 1};
constexpr RecordField PenWidth{F::Byte, 141, 1};
constexpr RecordField ShapeType{F::Byte, 148, 1};
constexpr RecordField ZOrder{F::Int16, 155, 2};
constexpr ShapeFields kFields{kSlots, {Band, Layout, Left, Top, Width, Height, ZOrder},
                              BrushColor, BrushStyle, PenColor, PenStyle, PenWidth, ShapeType};
}  // namespace shapes

namespace images {  // kind 5
// With four images per record, the 32-byte picture name of slot s lies at 41 + 32 s, so slot 3
// ends at byte 168 just before AutoSize.
constexpr int kSlots = 4;
constexpr RecordField Band{F::Byte, 1, 1};
constexpr RecordField Layout{F::Byte, 5, 1};
constexpr RecordField Left{F::Int16, 9, 2};
constexpr RecordField Top{F::Int16, 17, 2};
constexpr RecordField Width{F::Int16, 25, 2};
constexpr RecordField Height{F::Int16, 33, 2};
constexpr RecordField Picture{F::Text, 41, 32, 32};
constexpr RecordField AutoSize{F::Byte, 169, 1};
constexpr RecordField Stretch{F::Byte, 173, 1};
constexpr RecordField ZOrder{F::Int16, 177, 2};
constexpr RecordField Transparent{F::Byte, 185, 1};
constexpr ImageFields kFields{kSlots, {Band, Layout, Left, Top, Width, Height, ZOrder}, Picture, Stretch, Transparent};
}  // namespace images

namespace label {  // kind 6
// One label per record, so no field carries a stride; the 128-byte caption fills 11-138.
constexpr RecordField Band{F::Byte, 1};
constexpr RecordField Layout{F::Byte, 2};
constexpr RecordField Left{F::Int16, 3};
constexpr RecordField Top{F::Int16, 5};
constexpr RecordField Width{F::Int16, 7};
constexpr RecordField Height{F::Int16, 9};
constexpr RecordField Caption{F::Text, 11, 0, 128};
constexpr RecordField Alignment{F::Byte, 139};
constexpr RecordField FontName{F::Text, 140, 0, 32};
constexpr RecordField FontSize{F::Int32, 172};
constexpr RecordField FontStyle{F::Byte, 176};
constexpr RecordField ZOrder{F::Int16, 177};
constexpr RecordField AutoSize{F::Byte, 179};
constexpr RecordField FontColor{F::UInt32, 180};
constexpr RecordField Derived{F::Byte, 184};
constexpr LabelFields kFields{{Band, Layout, Left, Top, Width, Height, ZOrder}, Caption, Alignment,
                              FontName, FontSize, FontStyle, FontColor};
}  // namespace label

namespace items {  // kind 7
// With three items per record, FontName of slot s lies at 40 + 32 s (40-135) and the Int32
// FontSize at 136 + 4 s (136-147). The last field, TextLayout, ends at 198, inside the 207 bytes
// of a short record.
constexpr int kSlots = 3;
constexpr RecordField Band{F::Byte, 1, 1};
constexpr RecordField Layout{F::Byte, 4, 1};
constexpr RecordField Left{F::Int16, 7, 2};
constexpr RecordField Top{F::Int16, 13, 2};
constexpr RecordField Width{F::Int16, 19, 2};
constexpr RecordField Height{F::Int16, 25, 2};
// The reader treats some items by number, for example item 26, which keeps its alignment byte in
// the Tag property.
constexpr RecordField ItemNo{F::Int16, 31, 2};
constexpr RecordField Alignment{F::Byte, 37, 1};
constexpr RecordField FontName{F::Text, 40, 32, 32};
constexpr RecordField FontSize{F::Int32, 136, 4};
constexpr RecordField FontStyle{F::Byte, 148, 1};
constexpr RecordField ZOrder{F::Int16, 151, 2};
constexpr RecordField AutoSize{F::Byte, 157, 1};
constexpr RecordField ShowYen{F::Byte, 160, 1};
constexpr RecordField ShowKanma{F::Byte, 163, 1};
constexpr RecordField FontSpace{F::SignedByte, 166, 1};
// In the reader, codes 1 and 3 upward turn word wrap on; 0 and 2 leave it off.
constexpr RecordField Wrap{F::Byte, 169, 1};
constexpr RecordField FontColor{F::UInt32, 172, 4};
// Read as a signed 16-bit value into the label.
constexpr RecordField HsyCD{F::Int16, 184, 2};
// The name suffix: on entries derived from grid columns the column's link
// number, 0 on items placed by themselves.
constexpr RecordField LinkNo{F::Int16, 190, 2};
constexpr RecordField TextLayout{F::Byte, 196, 1};
constexpr ItemFields kFields{kSlots, {Band, Layout, Left, Top, Width, Height, ZOrder}, ItemNo, Alignment,
                             FontName, FontSize, FontStyle, FontColor, LinkNo};
}  // namespace items

// Brush and the six pens of a grid, as the ruled grid packs them per slot
// and the detail and take-off grids once.
struct GridStyleFields {
    // Indexes 0-5 of penWidth and penStyle follow the order named on the next line.
    RecordField brushColor, brushStyle, penColor;
    RecordField penWidth[6], penStyle[6];  // left, top, right, bottom, horizontal, vertical
};

namespace linegrids {  // kind 8
// For the two ruled grids of a record the style fields interleave. Pen width k of slot s lies at
// 39 + 4k + s and pen style k at 41 + 4k + s, so each pen pair takes 4 bytes.
constexpr int kSlots = 2;
// 19 Int16 rules per slot make the 38-byte stride of Rule, so slot 0's rules fill 71-108 and slot
// 1's fill 109-146.
constexpr int kMaxRules = 19;
constexpr RecordField Band{F::Byte, 1, 1};
constexpr RecordField Layout{F::Byte, 3, 1};
constexpr RecordField Left{F::Int16, 5, 2};
constexpr RecordField Top{F::Int16, 9, 2};
constexpr RecordField Width{F::Int16, 13, 2};
constexpr RecordField Height{F::Int16, 17, 2};
constexpr GridStyleFields Style{
    {F::UInt32, 21, 4}, {F::Byte, 29, 1}, {F::UInt32, 31, 4},
    {{F::Byte, 39, 1}, {F::Byte, 43, 1}, {F::Byte, 47, 1}, {F::Byte, 51, 1}, {F::Byte, 55, 1}, {F::Byte, 59, 1}},
    {{F::Byte, 41, 1}, {F::Byte, 45, 1}, {F::Byte, 49, 1}, {F::Byte, 53, 1}, {F::Byte, 57, 1}, {F::Byte, 61, 1}}};
// A count above TNMLineGridEx::kMaxColumns is damage; a grid of n columns reads n - 1 rules.
constexpr RecordField ColCount{F::Byte, 63, 1};
constexpr RecordField RowCount{F::Byte, 65, 1};
constexpr RecordField ZOrder{F::Int16, 67, 2};
// Inner rule c of slot i at 71 + 38 i + 2 c, pixels at 96 per inch.
constexpr RecordField Rule(int slot) { return {F::Int16, 71 + 38 * slot, 2}; }
}  // namespace linegrids

namespace meisai {  // kind 10
// Byte 1 tells a detail grid's head, column and caption records apart, and each sub-kind reads the
// same offsets differently: ColumnNo at 2-7 overlaps the head's Band, Layout and Left.
enum SubKind : uint8_t { kHead = 0, kColumns = 1, kCaption = 2 };
constexpr RecordField SubKindField{F::Byte, 1};
constexpr RecordField Band{F::Byte, 2};
constexpr RecordField Layout{F::Byte, 3};
constexpr RecordField Left{F::Int16, 4};
constexpr RecordField Top{F::Int16, 6};
constexpr RecordField Width{F::Int16, 8};
constexpr RecordField Height{F::Int16, 10};
// A single style per record: brush colour at 12-15, brush style at 16, pen colour at 17-20, then
// pen width and pen style alternate from 21 to 32.
constexpr GridStyleFields Style{
    {F::UInt32, 12}, {F::Byte, 16}, {F::UInt32, 17},
    {{F::Byte, 21}, {F::Byte, 23}, {F::Byte, 25}, {F::Byte, 27}, {F::Byte, 29}, {F::Byte, 31}},
    {{F::Byte, 22}, {F::Byte, 24}, {F::Byte, 26}, {F::Byte, 28}, {F::Byte, 30}, {F::Byte, 32}}};
constexpr RecordField ColCount{F::Byte, 33};
constexpr RecordField RowCount{F::Byte, 34};
constexpr RecordField ZOrder{F::Int16, 35};
constexpr RecordField LinkNo{F::Int16, 37};
// The cell margins fill 39-46.
constexpr RecordField OffLeft{F::Int16, 39};
constexpr RecordField OffTop{F::Int16, 41};
constexpr RecordField OffRight{F::Int16, 43};
constexpr RecordField OffBottom{F::Int16, 45};
// A version-100 head holds no cell margins but its first three columns,
// laid out as the take-off grid's (a number above 999 marks an empty slot).
constexpr RecordField InlineColumnNo{F::Int16, 39, 2};
// The inline slots overlap the margin fields: column numbers at 39-44 and widths at 45-50, the
// same places as hiroi::ColumnNo and ColWidth.
constexpr RecordField InlineColWidth{F::Int16, 45, 2};
// Column records: three slots, a slot whose number is above 999 is empty
// (written as 1000).
constexpr int kColumnSlots = 3;
// The readers stop at the first slot numbered above 999, so a slot holding 1000 ends the columns
// of its record.
constexpr int kEmptyColumn = 1000;
// With three slots at stride 2, numbers fill 2-7, widths 8-13 and print numbers 20-25.
constexpr RecordField ColumnNo{F::Int16, 2, 2};
constexpr RecordField ColWidth{F::Int16, 8, 2};
constexpr RecordField PrintNo{F::Int16, 20, 2};
// The font names of the three columns fill 26-121, then the Int32 sizes fill 122-133.
constexpr RecordField FontName{F::Text, 26, 32, 32};
constexpr RecordField FontSize{F::Int32, 122, 4};
constexpr RecordField FontStyle{F::Byte, 134, 1};
constexpr RecordField Space{F::SignedByte, 137, 1};
constexpr RecordField FontColor{F::UInt32, 140, 4};
constexpr RecordField Yen{F::Byte, 152, 1};
constexpr RecordField Kanma{F::Byte, 155, 1};
constexpr RecordField Alignment{F::Byte, 158, 1};
constexpr RecordField TextLayout{F::Byte, 161, 1};
constexpr RecordField Code1{F::Int16, 164, 2};
constexpr RecordField Wrap{F::Byte, 170, 1};
// Caption records.
constexpr RecordField CaptionColumn{F::Int16, 2};
constexpr RecordField Caption{F::Text, 4, 0, 128};
}  // namespace meisai

namespace hiroi {  // kind 12
// Offsets 2-37 match the detail grid's head record, and the style is the same table.
constexpr RecordField Band{F::Byte, 2};
constexpr RecordField Layout{F::Byte, 3};
constexpr RecordField Left{F::Int16, 4};
constexpr RecordField Top{F::Int16, 6};
constexpr RecordField Width{F::Int16, 8};
constexpr RecordField Height{F::Int16, 10};
constexpr GridStyleFields Style = meisai::Style;
constexpr RecordField ColCount{F::Byte, 33};
constexpr RecordField RowCount{F::Byte, 34};
constexpr RecordField ZOrder{F::Int16, 35};
constexpr RecordField LinkNo{F::Int16, 37};
// Column slots at stride 2: numbers at 39-44, widths at 45-50, print numbers at 57-62. The reader
// takes only the widths of the first two.
constexpr RecordField ColumnNo{F::Int16, 39, 2};
constexpr RecordField ColWidth{F::Int16, 45, 2};
constexpr RecordField PrintNo{F::Int16, 57, 2};
}  // namespace hiroi

namespace picture {  // kind 16
// Each picture record carries up to 216 bytes from offset 7, reaching byte 222; a 207-byte record
// cannot hold a full chunk, and the reader skips picture records of short files.
constexpr int kChunk = 216;
// The number matches the four-digit name of an image; the total at 3 is the whole picture size,
// read from the first record of a run, so a total of 500 spreads over chunks of 216, 216 and 68.
constexpr RecordField Number{F::UInt16, 1};
constexpr RecordField Total{F::Int32, 3};
constexpr int kData = 7;
}  // namespace picture

}  // namespace nm::layout
