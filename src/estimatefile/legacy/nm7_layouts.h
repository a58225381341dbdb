// The record layouts of version 7 estimate files (.nm7): 844-byte records
// without a file header, byte 0 the record kind.
#pragma once

#include "estimatefile/record_layout.h"

#include <QStringList>

namespace nm::nm7 {

inline constexpr int kRecordSize = 844;
inline constexpr int kVersionCode = 703;

// Record kinds.
inline constexpr quint8 kHeader0 = 0;
inline constexpr quint8 kHeader1 = 1;
inline constexpr quint8 kHeader2 = 2;
inline constexpr quint8 kLine = 3;
inline constexpr quint8 kItems = 4;
inline constexpr quint8 kGrid = 5;
inline constexpr quint8 kMemo = 6;
inline constexpr quint8 kLongText = 7;
inline constexpr quint8 kChunk = 8;

inline constexpr int kItemsPerRecord = 3;
inline constexpr int kGridColumnsPerRecord = 17;
inline constexpr int kLongTextsPerRecord = 2;
inline constexpr int kMemoPieceBytes = 344;  // written per record
inline constexpr int kMemoPieceReadBytes = 458;
inline constexpr int kMemoPages = 2;
inline constexpr int kReportPatterns = 10;

// Kind 8 records are laid out as chunk_records.h's kNm7Chunks tells.
inline constexpr char kLongTextColumn[] = "fURL";

// Values of the records that are no table column.
inline constexpr char kTreeHiddenValue[] = "TreeViewSW";
inline constexpr char kDetailPatternValue[] = "MeiPatNo";
inline constexpr char kMemoTab1Value[] = "gMem1Str";
inline constexpr char kMemoTab2Value[] = "gMem2Str";
inline constexpr char kVersionValue[] = "version";
inline constexpr char kColumnNameValue[] = "column";
inline constexpr char kTextValue[] = "text";

const RecordLayout& header0Layout();
const RecordLayout& header1Layout();
const RecordLayout& header2Layout();
const RecordLayout& lineLayout();
const RecordLayout& itemsLayout();
const RecordLayout& gridLayout();
const RecordLayout& memoLayout();
const RecordLayout& longTextLayout();

// The layout name of print pattern n (1 to 10): its record (1 or 2) and offset.
int repNameRecord(int pattern);
int repNameOffset(int pattern);
inline constexpr int kRepNameWidth = 64;

// The layout files a version 7 file embeds, in order of preference.
const QStringList& layoutExtensions();

// The thirteen cost columns that a tax line reads as 0.
const std::vector<const char*>& taxLineCosts();

}  // namespace nm::nm7
