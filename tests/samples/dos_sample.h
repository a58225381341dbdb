// DOS estimate files (.nv4, 256-byte records) written from the format's field
// tables, with an encoder of Microsoft Binary Format reals of its own.
#pragma once

#include "samples/legacy_sample.h"
#include "samples/sample_model.h"

#include <QByteArray>

#include <vector>

namespace nm::samples {

inline constexpr int kNv4RecordSize = 256;

// Microsoft Binary Format reals, little-endian (exponent byte last). The
// value must lie within MBF's range; 0 gives eight (four) zero bytes.
QByteArray mbf8(double value);
QByteArray mbf4(float value);
// The eight bytes of mbf8 in reverse order, as the header records hold them.
QByteArray mbf8Reversed(double value);

// One record after the header: an item (its fields: "marker", "fKouNo",
// "fOKouNo", "fPNo", a null fPNo written as two blanks) or a detail line (its
// fields by column name as the file stores them: numbers as doubles before
// any conversion, the special codes 25000-25003 as stored; "rangeFirst" and
// "rangeLast" for tax and subtotal lines, "tanStr" and "kinStr" for a
// price-as-text line, "remarkName" for a remark line).
struct Nv4Record {
    bool item = false;
    Row fields;
};

struct Nv4Model {
    // The header's fields by column name as stored ("zRitsu10": the tax rate
    // times 10; the totals as doubles).
    Row header;
    std::vector<Nv4Record> records;
};

// Every line kind 0-8, item markers 121 and 122, the four special codes,
// price-text lines, a remark line, items called and not called.
Nv4Model smallNv4Model();
// 20,000 lines: the root's 20 calls and 999 lines in each item it calls.
Nv4Model largeNv4Model();

QByteArray nv4Bytes(const Nv4Model& model);

// small, three records only, zero bytes, one and two records, cut short
// (257 bytes); `large` adds the large sample.
std::vector<SampleFile> nv4Samples(bool large);

}  // namespace nm::samples
