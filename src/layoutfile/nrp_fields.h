// The field tables of the old 193-byte layout records (".nrp"): lengths in
// millimetres as single-precision floats, two layouts, three bands.
#pragma once

#include "layoutfile/object_fields.h"

namespace nm::nrp {

// FileLoad refuses any file whose records are not this size.
constexpr int kRecordSize = 193;
using F = FieldType;

// Record kinds.
namespace kind {
// The kind is byte 0 of each record, and the reader dispatches on it. Kinds 1-3 are compared
// directly with the context's estimate print kind (1 estimate, 2 invoice, 3 other), so these
// values must stay equal to those.
constexpr uint8_t Header = 0, EstimateTexts = 1, InvoiceTexts = 2, OtherTexts = 3, Shapes = 4, Images = 5,
                  Label = 6, Items = 7, LineGrids = 8, RuiKu = 9;
}

namespace header {
// Paper code 10 is the user size, and only for it are PageWidth and PageLength read; for other
// codes they are ignored.
constexpr RecordField Paper{F::Int16, 1};
constexpr RecordField PageWidth{F::Float32, 3};
constexpr RecordField PageLength{F::Float32, 7};
constexpr RecordField LeftMargin{F::Float32, 11};
constexpr RecordField TopMargin{F::Float32, 15};
constexpr RecordField PgSta{F::Int16, 19};
constexpr RecordField PgInt{F::Int16, 21};
constexpr RecordField PgPat{F::Int16, 23};
constexpr RecordField rSu1{F::SignedByte, 26};
constexpr RecordField rSyo0{F::SignedByte, 27};
constexpr RecordField rSyousu{F::Byte, 28};
constexpr RecordField rSu0{F::SignedByte, 29};
constexpr RecordField rTan0{F::SignedByte, 30};
constexpr RecordField rKin0{F::SignedByte, 31};
// Detail row counts of the first page and of later pages. A first page with 0 rows sets HyosiSW.
constexpr RecordField Rows1{F::Int16, 32};
constexpr RecordField Rows2{F::Int16, 34};
constexpr RecordField RowHeight{F::Float32, 36};
constexpr RecordField HeadHeight1{F::Float32, 40};
constexpr RecordField HeadHeight2{F::Float32, 44};
constexpr RecordField rJiyoM1{F::Text, 48, 0, 30};
constexpr RecordField rJiyoM2{F::Text, 78, 0, 30};
constexpr RecordField rZenM1{F::Text, 108, 0, 30};
constexpr RecordField ReportKind{F::Byte, 138};
// Decides how the reader treats item options (below 200 they take defaults) and ruled-grid rules
// (below 202 they are screen pixels at the given resolution).
constexpr RecordField Version{F::Int16, 139};
constexpr RecordField FontName{F::Text, 141, 0, 32};
constexpr RecordField FontSize{F::Int32, 173};
constexpr RecordField HeadSW{F::Byte, 177};
constexpr RecordField gTitle2{F::Text, 178, 0, 12};
constexpr RecordField FootHeight{F::Int16, 190};  // 0.1 mm, versions above 200
}  // namespace header

// The version the designer writes; files of versions 1 to 3 hold 200 or less.
constexpr int kWrittenVersion = 202;

namespace texts {
// Three 64-byte texts at offsets 1, 65 and 129 fill the record exactly to byte 192.
constexpr RecordField Text1{F::Text, 1, 0, 64};
constexpr RecordField Text2{F::Text, 65, 0, 64};
constexpr RecordField Text3{F::Text, 129, 0, 64};
}  // namespace texts

constexpr RecordField RuiKu{F::Byte, 1};  // kind 9

namespace shapes {  // kind 4
// Six shapes per record. Byte fields take one byte per slot (Band at 1-6, Layout at 7-12), floats
// take four (Left at 13-36), and ZOrder takes two bytes per slot at 181-192, the record's last
// byte.
constexpr int kSlots = 6;
constexpr RecordField Band{F::Byte, 1, 1};
constexpr RecordField Layout{F::Byte, 7, 1};
constexpr RecordField Left{F::Float32, 13, 4};
constexpr RecordField Top{F::Float32, 37, 4};
constexpr RecordField Width{F::Float32, 61, 4};
constexpr RecordField Height{F::Float32, 85, 4};
constexpr RecordField BrushColor{F::UInt32, 109, 4};
constexpr RecordField BrushStyle{F::Byte, 133, 1};
constexpr RecordField PenColor{F::UInt32, 139, 4};
constexpr RecordField PenStyle{F::Byte, 163, 1};
constexpr RecordField PenWidth{F::Byte, 169, 1};
constexpr RecordField ShapeType{F::Byte, 175, 1};
constexpr RecordField ZOrder{F::Int16, 181, 2};
constexpr ShapeFields kFields{kSlots, {Band, Layout, Left, Top, Width, Height, ZOrder},
                              BrushColor, BrushStyle, PenColor, PenStyle, PenWidth, ShapeType};
}  // namespace shapes

namespace images {  // kind 5
// Three pictures per record. The names take 32 bytes each at 55-150, so slot 2's name starts at
// 119.
constexpr int kSlots = 3;
constexpr RecordField Band{F::Byte, 1, 1};
constexpr RecordField Layout{F::Byte, 4, 1};
constexpr RecordField Left{F::Float32, 7, 4};
constexpr RecordField Top{F::Float32, 19, 4};
constexpr RecordField Width{F::Float32, 31, 4};
constexpr RecordField Height{F::Float32, 43, 4};
constexpr RecordField Picture{F::Text, 55, 32, 32};
constexpr RecordField AutoSize{F::Byte, 151, 1};
constexpr RecordField Stretch{F::Byte, 154, 1};
constexpr RecordField ZOrder{F::Int16, 157, 2};
constexpr ImageFields kFields{kSlots, {Band, Layout, Left, Top, Width, Height, ZOrder}, Picture, Stretch, std::nullopt};
}  // namespace images

namespace label {  // kind 6
// One label per record, so its fields have no stride.
constexpr RecordField Band{F::Byte, 1};
constexpr RecordField Layout{F::Byte, 2};
constexpr RecordField Left{F::Float32, 3};
constexpr RecordField Top{F::Float32, 7};
constexpr RecordField Width{F::Float32, 11};
constexpr RecordField Height{F::Float32, 15};
constexpr RecordField Caption{F::Text, 19, 0, 128};
constexpr RecordField Alignment{F::Byte, 147};
constexpr RecordField FontName{F::Text, 148, 0, 32};
constexpr RecordField FontSize{F::Int32, 180};
constexpr RecordField FontStyle{F::Byte, 184};
constexpr RecordField ZOrder{F::Int16, 185};
constexpr RecordField AutoSize{F::Byte, 187};
constexpr LabelFields kFields{{Band, Layout, Left, Top, Width, Height, ZOrder}, Caption, Alignment,
                              FontName, FontSize, FontStyle, std::nullopt};
}  // namespace label

namespace items {  // kind 7
// Three print items per record. The five option fields from AutoSize to Wrap (bytes 178-192) are
// read only for version 200 and above.
constexpr int kSlots = 3;
constexpr RecordField Band{F::Byte, 1, 1};
constexpr RecordField Layout{F::Byte, 4, 1};
constexpr RecordField Left{F::Float32, 7, 4};
constexpr RecordField Top{F::Float32, 19, 4};
constexpr RecordField Width{F::Float32, 31, 4};
constexpr RecordField Height{F::Float32, 43, 4};
constexpr RecordField ItemNo{F::Byte, 55, 1};
constexpr RecordField Alignment{F::Byte, 58, 1};
// 32 bytes per slot at 61-156; the font sizes follow at 157-168.
constexpr RecordField FontName{F::Text, 61, 32, 32};
constexpr RecordField FontSize{F::Int32, 157, 4};
constexpr RecordField FontStyle{F::Byte, 169, 1};
constexpr RecordField ZOrder{F::Int16, 172, 2};
constexpr RecordField AutoSize{F::Byte, 178, 1};
constexpr RecordField ShowYen{F::Byte, 181, 1};
constexpr RecordField ShowKanma{F::Byte, 184, 1};
constexpr RecordField FontSpace{F::SignedByte, 187, 1};
constexpr RecordField Wrap{F::Byte, 190, 1};
constexpr ItemFields kFields{kSlots, {Band, Layout, Left, Top, Width, Height, ZOrder}, ItemNo, Alignment,
                             FontName, FontSize, FontStyle, std::nullopt};
}  // namespace items

namespace linegrids {  // kind 8
// Two ruled grids per record. No pen colour is stored, so the reader draws every pen black.
constexpr int kSlots = 2;
constexpr RecordField Band{F::Byte, 1, 1};
constexpr RecordField Layout{F::Byte, 3, 1};
constexpr RecordField Left{F::Float32, 5, 4};
constexpr RecordField Top{F::Float32, 13, 4};
constexpr RecordField Width{F::Float32, 21, 4};
constexpr RecordField Height{F::Float32, 29, 4};
constexpr RecordField BrushColor{F::UInt32, 37, 4};
constexpr RecordField BrushStyle{F::Byte, 45, 1};
// Width and style of the left, top, right, bottom, horizontal and vertical
// pens of slot i at 55 + 4 p + i and 57 + 4 p + i.
constexpr RecordField PenWidth(int pen) { return {F::Byte, 55 + 4 * pen, 1}; }
// For pen 0 of slot 1, the width is at 56 and the style at 58. For pen 5 of slot 0, the width is
// at 75 and the style at 77, so slot 1's last pen style is byte 78, just before ColCount.
constexpr RecordField PenStyle(int pen) { return {F::Byte, 57 + 4 * pen, 1}; }
constexpr RecordField ColCount{F::Byte, 79, 1};
constexpr RecordField RowCount{F::Byte, 81, 1};
constexpr RecordField ZOrder{F::Int16, 83, 2};
// Grid `slot`'s rules start at 87 + 38 × slot. The reader passes the column as the field slot, so
// the rule after column c of grid 1 lies at 125 + 2c. The 38 bytes hold 19 rules, one between each
// pair of neighbouring columns of a 20-column grid, and grid 1's run ends at byte 162.
constexpr RecordField Rule(int slot) { return {F::Int16, 87 + 38 * slot, 2}; }
}  // namespace linegrids

}  // namespace nm::nrp
