// The records of DOS estimate files (.nv4) as record layouts: 256-byte
// records without kind bytes, three header records first, then construction
// items and their detail lines. Numbers are Microsoft Binary Format reals and
// 16-bit integers; the header records hold both in reversed byte order.
#pragma once

#include "estimatefile/records/record_layout.h"

namespace nm::dos {

inline constexpr int kRecordSize = 256;
inline constexpr int kHeaderRecords = 3;
// Byte 0 of a record from this value on marks a construction item; below
// it, it is the line kind of a detail line.
inline constexpr int kItemMarker = 121;
inline constexpr int kShownItemMarker = 121;  // the item's fFLG is 1
// Items are numbered 0 to 999, each once; an item holds at most 32767 lines
// (fGyoNo is a 16-bit column).
inline constexpr int kLargestItem = 999;
inline constexpr int kLargestLineNumber = 32767;
// The largest file the format holds: the header, every item and all their
// lines. A larger file cannot be an estimate.
inline constexpr qint64 kLargestFileSize =
    qint64(kHeaderRecords + (kLargestItem + 1) * (1 + qint64(kLargestLineNumber))) * kRecordSize;

// The three header records. The first holds "zRitsu10", the tax rate times
// 10; the third the estimate's fifteen totals.
const RecordLayout& header1Layout();
const RecordLayout& header2Layout();
const RecordLayout& header3Layout();
inline constexpr const char* kTaxRateTimes10 = "zRitsu10";

// A construction item: "marker" (byte 0), fKouNo, fOKouNo, fPNo.
const RecordLayout& itemLayout();
inline constexpr const char* kMarker = "marker";

// A detail line. Extras: "remarkName" (the 64-byte name of a remark line),
// "rangeFirst"/"rangeLast" (the line range of tax and subtotal lines),
// "tanHead"/"tanTail" and "kinHead"/"kinTail" (the pieces of the price texts
// of a price-as-text line).
const RecordLayout& lineLayout();
inline constexpr const char* kRemarkName = "remarkName";
inline constexpr const char* kRangeFirst = "rangeFirst";
inline constexpr const char* kRangeLast = "rangeLast";
inline constexpr const char* kTanHead = "tanHead";
inline constexpr const char* kTanTail = "tanTail";
inline constexpr const char* kKinHead = "kinHead";
inline constexpr const char* kKinTail = "kinTail";

// The line's amount block after fGen, in the table's column order.
inline constexpr const char* kAmountBlock[] = {"fRoumu", "fRGen",  "fKeihi", "fKGen",  "fEKei",  "fEGen",
                                               "fEKei1", "fEGen1", "fEKei2", "fEGen2"};

}  // namespace nm::dos
