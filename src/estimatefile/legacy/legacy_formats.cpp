// The older versions as data.
#include "estimatefile/legacy/legacy_formats.h"

#include "common/old_fields.h"
#include "estimatefile/record_format_writer.h"

#include <climits>

namespace nm::legacy {

namespace {

// The layouts of one version from the shared field tables, and its memo
// record: with a page byte (version 7) or without (page 0 alone).
void buildLayouts(LegacyFormat& f) {
    // Binds this format's version and record size, so each layout below names only its kind, name,
    // record type and slot count (one slot unless given).
    const auto make = [&](RecordKind kind, const char* name, quint8 type, int slotCount = 1) {
        return versionedLayout(kind, f.version, name, type, f.recordSize, slotCount);
    };
    f.header0 = make(RecordKind::Header0, "header0", kHeader0);
    f.header1 = make(RecordKind::Header1, "header1", kHeader1);
    f.header2 = make(RecordKind::Header2, "header2", kHeader2);
    // Record 2 carries the version's code as a fixed value, for example 703 for version 7 and 600
    // for version 6.
    setFixedValue(f.header2, kVersionValue, f.versionCode);
    f.line = make(RecordKind::Line, "line", kLine);
    f.items = make(RecordKind::Items, "items", kItems, f.itemsPerRecord);
    f.grid = make(RecordKind::Grid, "grid", kGrid, kGridColumnsPerRecord);
    f.longText = make(RecordKind::LongText, "longText", kLongText, kLongTextsPerRecord);
    f.memo.name = "memo";
    f.memo.recordSize = f.recordSize;
    f.memo.type = kMemo;
    // With a page byte the text starts after the kind and page bytes, else after the kind byte
    // alone. Version 7: 460 − 2 = 458 bytes of room; versions 1 to 3: 346 − 1 = 345.
    const int textAt = f.memoPages ? 2 : 1;
    const int room = f.memoEnd - textAt;  // the text up to its zero byte, read to the record's memo end
    if (f.memoPages) f.memo.fields.push_back(u8Field("fPage", 1));
    f.memo.fields.push_back(rawTextField("fMemo", textAt, room).limit(room));
}

// Defaults shared by the versions. Each format overrides what differs before calling buildLayouts,
// which reads the record size, items per record, memo page flag, memo end and version code, so
// those must be set first.
LegacyFormat base(FileVersion version) {
    LegacyFormat f;
    f.version = version;
    f.itemsPerRecord = 3;
    f.repNameWidth = 32;
    f.memoPages = false;
    f.layoutExtensions = {".rp5", ".rp4", ".rp2", ".nrp"};
    f.gridWithoutNewExpenses = true;
    f.gridWithoutNewLineFields = false;
    f.lastGridKind = 0;
    f.kind3Copy = false;
    f.kakeCodeLimit = 999;
    f.lineNumbersZero = true;
    f.itemNumbersZero = false;
    f.gridFromWindow = false;
    f.lastLineKind = 0;
    f.repNamePatterns = kReportPatterns;
    f.memoEnd = 460;
    f.memoRecords = true;
    f.media = true;
    return f;
}

}  // namespace

// A field is kept only if none of the three exclusions hits: the old-expense filter, the
// old-line-field filter (each applied only when its flag is on), and the explicit leave-out list.
bool LegacyFormat::gridKeeps(const QString& field) const {
    return !(gridWithoutNewExpenses && UseExpenseFieldOld(field)) &&
           !(gridWithoutNewLineFields && UseMeiFieldOld(field)) && !gridLeavesOut.contains(field);
}

const LegacyFormat& nm7Format() {
    // Built once on the first call by the lambda; later calls return the same object, so the
    // reference stays valid for the program's life.
    static const LegacyFormat format = [] {
        LegacyFormat f = base(FileVersion::V7);
        f.extension = QStringLiteral(".nm7");
        f.recordSize = 844;
        f.versionCode = 703;
        f.notThisVersion = QStringLiteral("ネモリアV7のファイルではありません");
        f.chunks = kNm7Chunks;
        f.repNameWidth = 64;
        f.memoPages = true;
        // Prepended so an embedded ".rp6" layout is tried before the older extensions.
        f.layoutExtensions.prepend(QStringLiteral(".rp6"));
        f.gridWithoutNewExpenses = false;
        // With 0 the "above the limit" test is off, so fKake is written for every code.
        f.kakeCodeLimit = 0;
        // Unlike the other versions, numeric line columns that the record lacks are not read as 0
        // here.
        f.lineNumbersZero = false;
        buildLayouts(f);
        return f;
    }();
    return format;
}

const LegacyFormat& nm6Format() {
    static const LegacyFormat format = [] {
        LegacyFormat f = base(FileVersion::V6);
        f.extension = QStringLiteral(".nm6");
        f.recordSize = 788;
        f.versionCode = 600;
        f.notThisVersion = QStringLiteral("ネモリアV6のファイルではありません");
        f.chunks = kNm6Chunks;
        buildLayouts(f);
        return f;
    }();
    return format;
}

const LegacyFormat& nm5Format() {
    static const LegacyFormat format = [] {
        LegacyFormat f = base(FileVersion::V5);
        f.extension = QStringLiteral(".nm5");
        f.recordSize = 586;
        f.versionCode = 500;
        f.notThisVersion = QStringLiteral("ネモリアV5のファイルではありません");
        f.chunks = kNm5Chunks;
        f.itemsPerRecord = 2;
        f.gridWithoutNewLineFields = true;
        // The grid walk stops at print kinds above 2. With kind3Copy, the kind-1 columns are
        // written again as kind 3 when the header's print kind is 3.
        f.lastGridKind = 2;
        f.kind3Copy = true;
        f.itemNumbersZero = true;
        buildLayouts(f);
        return f;
    }();
    return format;
}

const LegacyFormat& nm4Format() {
    static const LegacyFormat format = [] {
        LegacyFormat f = base(FileVersion::V4);
        f.extension = QStringLiteral(".nm4");
        f.recordSize = 586;
        f.versionCode = 400;
        f.notThisVersion = QStringLiteral("ネモリアV4のファイルではありません");
        f.chunks = kNm4Chunks;
        f.itemsPerRecord = 2;
        f.gridWithoutNewLineFields = true;
        f.gridFromWindow = true;
        f.gridLeavesOut = {QStringLiteral("fDate"), QStringLiteral("fTiiki"), QStringLiteral("fHokyu")};
        // Gives leftOutLineKinds() the range 11 to INT_MAX.
        f.lastLineKind = 10;  // payment lines
        f.itemNumbersZero = true;
        buildLayouts(f);
        return f;
    }();
    return format;
}

namespace {

// Returned by value, so nm3OlderFormat can take a copy and change it without touching the version
// 3 format.
LegacyFormat versions1to3() {
    LegacyFormat f = base(FileVersion::V3);
    f.extension = QStringLiteral(".nm3");
    f.recordSize = 346;
    f.versionCode = 300;
    f.notThisVersion = QStringLiteral("ネモリアのファイルではありません");
    f.chunks = kNm4Chunks;  // not used: the format has no chunk records
    f.itemsPerRecord = 2;
    f.layoutExtensions.clear();
    f.gridWithoutNewLineFields = true;
    f.gridFromWindow = true;
    f.gridLeavesOut = {QStringLiteral("fURL"),  QStringLiteral("fImage"), QStringLiteral("fSouTan"),
                       QStringLiteral("fSouKin"), QStringLiteral("fDate"), QStringLiteral("fTiiki"),
                       QStringLiteral("fHokyu")};
    f.lastLineKind = 10;
    f.itemNumbersZero = true;
    // Only patterns 1 to 6 are kept, all of which lie in record 1 by repNameRecord.
    f.repNamePatterns = 6;
    // The memo is read to the end of the 346-byte record.
    f.memoEnd = 346;
    f.media = false;
    f.headerZeros = {QStringLiteral("fSouKin")};
    // The capping and currency changes below edit the layouts that buildLayouts has just made, so
    // they must follow it.
    buildLayouts(f);
    // Tax handling 3 (tax included) is unknown to these versions.
    setCapped(f.header1, "fZSyori", 2, 1);
    for (const char* name : {"fBuKin", "fBuGen"}) setCurrency(f.header2, name);
    for (const char* name : {"fKake", "fMasTan", "fMasGen", "fMKake1", "fMKake2"}) setCurrency(f.line, name);
    for (const char* name : {"fTKake1", "fTKake2"}) setCurrency(f.items, name);
    return f;
}

}  // namespace

const LegacyFormat& nm3Format() {
    static const LegacyFormat format = versions1to3();
    return format;
}

const LegacyFormat& nm3OlderFormat() {
    static const LegacyFormat format = [] {
        LegacyFormat f = versions1to3();
        // The older variant pins the own-company and order-destination codes to 0 and writes no
        // memo.
        setFixedValue(f.header0, "fSyaCD", 0);
        setFixedValue(f.line, "fHatCD", 0);
        f.memoRecords = false;
        return f;
    }();
    return format;
}

const LegacyFormat& nm3FormatFor(const QString& fileName) {
    // QString::endsWith compares case-sensitively by default, so "X.NMA" gets the version 3
    // format, not the older one.
    return fileName.endsWith(QLatin1String(".nma")) || fileName.endsWith(QLatin1String(".nem")) ? nm3OlderFormat()
                                                                                                : nm3Format();
}

LineKinds LegacyFormat::leftOutLineKinds() const {
    // lastLineKind 10 gives {11, INT_MAX}. A value of 0 gives an empty LineKinds, which leaves out
    // no kind.
    return lastLineKind > 0 ? LineKinds{lastLineKind + 1, INT_MAX} : LineKinds{};
}

}  // namespace nm::legacy
