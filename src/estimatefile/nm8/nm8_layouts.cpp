// The .nm8 record layouts, one table per record type. Offsets are those of
// slot 0; repeated slots follow at offset + slot * width.
#include "estimatefile/nm8/nm8_layouts.h"

#include <QStringList>

namespace nm::nm8 {

namespace {

RecordLayout make(const char* name, quint8 type, int slotCount, std::vector<SlotField> fields,
                  const char* tag = nullptr) {
    RecordLayout l;
    l.name = name;
    l.recordSize = kRecordSize;
    l.type = type;
    l.tag = tag;
    l.slotCount = slotCount;
    l.fields = std::move(fields);
    return l;
}

RecordLayout v8(RecordKind kind, const char* name, quint8 type, int slotCount = 1) {
    return versionedLayout(kind, FileVersion::V8, name, type, kRecordSize, slotCount);
}

}  // namespace

// The records of the kinds that the older versions share come from their
// field tables (versioned_layouts.cpp), .nm8's column.
const RecordLayout& header0Layout() {
    static const RecordLayout layout = [] {
        RecordLayout l = v8(RecordKind::Header0, "header0", kHeader0);
        setEmptyValue(l, "fYusen", 1);
        return l;
    }();
    return layout;
}

const RecordLayout& header1Layout() {
    static const RecordLayout layout = v8(RecordKind::Header1, "header1", kHeader1);
    return layout;
}

// Bytes 449-465 and 503-510 are reserved.
const RecordLayout& header2Layout() {
    static const RecordLayout layout = [] {
        RecordLayout l = v8(RecordKind::Header2, "header2", kHeader2);
        setFixedValue(l, kVersionValue, kVersionCode);
        return l;
    }();
    return layout;
}

// One detail line; fills the record to its last byte.
const RecordLayout& lineLayout() {
    static const RecordLayout layout = v8(RecordKind::Line, "line", kLine);
    return layout;
}

// An empty slot has fKouNo 0 and is all zero.
const RecordLayout& itemsLayout() {
    static const RecordLayout layout = v8(RecordKind::Items, "items", kItems, kItemsPerRecord);
    return layout;
}

// The column number is not stored; an empty field name ends the record's
// list. The colours are written by the backup copies only and never read.
const RecordLayout& gridLayout() {
    static const RecordLayout layout = v8(RecordKind::Grid, "grid", kGrid, kGridColumnsPerRecord);
    return layout;
}

// A piece of at most 800 bytes of a memo page; pieces are joined as bytes.
const RecordLayout& memoLayout() {
    static const RecordLayout layout = make("memo", kMemo, 1, {
        u8Field("fPage", 1),
        rawTextField("fMemo", 2, kMemoPieceBytes + 1),
    });
    return layout;
}

// The long texts of two lines, slots A (0) and B (1).
const RecordLayout& longTextLayout() {
    static const RecordLayout layout = v8(RecordKind::LongText, "longText", kLongText, kLongTextsPerRecord);
    return layout;
}

// A 451-byte piece of a line image; the total size is in every piece.
const RecordLayout& imageLayout() {
    static const RecordLayout layout = make("jpg", kTagged, 1, {
        i32Field(kTotalSizeValue, 6).extra(),
        bytesField(kDataValue, kTaggedDataOffset, kTaggedDataBytes).extra(),
    }, kTagImage);
    return layout;
}

// Report-layout names: lines "nnn" + name + CR LF. The text may fill bytes
// 10 to 810 (801 bytes); a writer puts at most 800 bytes in one record.
const RecordLayout& repNamesLayout() {
    static const RecordLayout layout = make("ren", kTagged, 1, {
        i32Field(kTotalSizeValue, 6).extra(),
        textField(kTextValue, kTaggedDataOffset, kRepNameTextBytes + 1).extra()
            .limit(kRepNameTextBytes + 1),
    }, kTagRepNames);
    return layout;
}

// A 451-byte piece of an embedded layout file. The first piece begins with
// the name length byte and the name (kRepNameLengthOffset), followed by the
// file's first 450 - n bytes.
const RecordLayout& repFileLayout() {
    static const RecordLayout layout = make("rep", kTagged, 1, {
        i32Field(kTotalSizeValue, 6).extra(),
        bytesField(kDataValue, kTaggedDataOffset, kTaggedDataBytes).extra(),
    }, kTagRepFile);
    return layout;
}

// One save-history entry. Bytes 74-90 and 451-588 are reserved; fPrtMis is
// read to 64 bytes of its 130-byte slot, the width of its column.
const RecordLayout& saveLogLayout() {
    static const RecordLayout layout = make("saveLog", kSaveLog, 1, {
        dateTimeField("fSaveDate", 1),
        textField("fPCName", 9, 65),
        textField("fOldFName", 91, 129),
        boolField("fKenEdit", 220),
        boolField("fMeiEdit", 221),
        u8Field("fNewMisKu", 223).charOfText(),
        textField("fPrtMis", 224, 130).limit(64),
        textField("fPrtTa", 354, 65),
        f64Field("fSaveKin", 419),
    });
    return layout;
}

const QStringList& taxLineCostColumns() {
    static const QStringList columns = {
        "fGen", "fZai", "fZGen", "fRoumu", "fRGen", "fKeihi", "fKGen",
        "fEKei", "fEGen", "fEKei1", "fEGen1", "fEKei2", "fEGen2",
    };
    return columns;
}

}  // namespace nm::nm8
