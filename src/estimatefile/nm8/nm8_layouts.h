// The record layouts of the .nm8 estimate file.
//
// A .nm8 file is a plain sequence of 859-byte records with no header; byte 0
// of each record is its type:
//   0, 1, 2  the estimate header (M10KENMEI), in three parts, exactly one each
//   3        one detail line (M9MEISAI)
//   4        three construction items (M10KBN), slots 0 to 2
//   5        seventeen detail-grid columns (M7Grid), slots 0 to 16
//   6        an 800-byte piece of a memo page (M9memo)
//   7        the long texts (fURL) of two detail lines, slots A and B
//   8        tagged: "jpg" piece of a line image, "ren" report-layout names,
//            "rep" piece of an embedded report-layout file
//   9        one save-history entry (M10MisLog)
// Bytes that no layout names are zero. Integers are little-endian, texts
// CP932 ended by NUL within their slot, date-times Delphi TDateTime.
//
// The writer, the reader and the undo and backup copies all work from these
// tables; nothing else in the program knows an offset of the format.
#pragma once

#include "estimatefile/records/versioned_layouts.h"

namespace nm::nm8 {

inline constexpr int kRecordSize = 859;
// Version code stored in record 2 and returned by the reader.
inline constexpr int kVersionCode = 801;

enum RecordType : quint8 {
    kHeader0 = 0, kHeader1 = 1, kHeader2 = 2, kLine = 3, kItems = 4,
    kGrid = 5, kMemo = 6, kLongText = 7, kTagged = 8, kSaveLog = 9,
};

// Slots per record of the repeated layouts.
inline constexpr int kItemsPerRecord = 3;
inline constexpr int kGridColumnsPerRecord = 17;
inline constexpr int kLongTextsPerRecord = 2;
// Data bytes per piece.
inline constexpr int kMemoPieceBytes = 800;
// Memo pages 0 and 1, the estimate window's two memo tabs.
inline constexpr int kMemoPages = 2;
inline constexpr int kTaggedDataOffset = 10;
inline constexpr int kTaggedDataBytes = 451;   // "jpg" and "rep" pieces
inline constexpr int kRepNameTextBytes = 800;  // text a writer puts in one "ren"
// Value written for a null print colour (fPrtColor1/2).
inline constexpr qint32 kNullColour = kNullPrintColour;
// The column that record 7 carries.
inline constexpr char kLongTextColumn[] = "fURL";

inline constexpr char kTagImage[] = "jpg";
inline constexpr char kTagRepNames[] = "ren";
inline constexpr char kTagRepFile[] = "rep";

// The value names of records 0, 2 and 7 (versioned_layouts.h).
using nm::kColumnNameValue;
using nm::kDetailPatternValue;
using nm::kMemoTab1Value;
using nm::kMemoTab2Value;
using nm::kTextValue;
using nm::kTreeHiddenValue;
using nm::kVersionValue;
// Tagged records' values.
inline constexpr char kTotalSizeValue[] = "size";
inline constexpr char kDataValue[] = "data";
// Record 2 of an undo snapshot or backup copy counts the records that
// follow it, in bytes of its reserved range (which every reader ignores):
// the mark "NMRC" at kRecordCountMarkOffset, the count (int32) at
// kRecordCountOffset. A file whose records after record 2 are not that many
// was cut or grew, and is refused; a file without the mark (a saved
// estimate, another program's) is not checked.
inline constexpr int kRecordCountMarkOffset = 449;
inline constexpr int kRecordCountOffset = 453;
inline constexpr char kRecordCountMark[] = "NMRC";
// A "rep" record's first piece: the name length byte and the name.
inline constexpr int kRepNameLengthOffset = 10;
inline constexpr int kRepNameOffset = 11;

const RecordLayout& header0Layout();
const RecordLayout& header1Layout();
const RecordLayout& header2Layout();
const RecordLayout& lineLayout();
const RecordLayout& itemsLayout();
const RecordLayout& gridLayout();
const RecordLayout& memoLayout();
const RecordLayout& longTextLayout();
const RecordLayout& imageLayout();     // tagged "jpg"
const RecordLayout& repNamesLayout();  // tagged "ren"
const RecordLayout& repFileLayout();   // tagged "rep"
const RecordLayout& saveLogLayout();

// The line columns that a tax line (fGyoKu 4) reads as 0, in table order.
const QStringList& taxLineCostColumns();

}  // namespace nm::nm8
