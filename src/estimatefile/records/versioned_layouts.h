// The record kinds that the estimate files of versions 1 to 8 share, one
// field table per kind, with the versions' differences as data: per field
// and version, where the field lies (or that the version lacks it). The
// layout of one version is built from its column of the table, so the
// readers and writers of every version walk the same fields in the same
// order and only the table knows where a version keeps them.
#pragma once

#include "estimatefile/records/record_layout.h"

#include <QStringList>

#include <array>

namespace nm {

// The columns of the tables, newest first; V3 serves versions 1 to 3.
enum class FileVersion : quint8 { V8, V7, V6, V5, V4, V3 };
inline constexpr int kFileVersions = 6;

// Where one version keeps a field. A text's `held` is the bytes it holds;
// -1 takes the version's rule (.nm8: its width less the ending zero byte;
// older versions: the whole width).
struct Placement {
    int offset = -1;  // -1: the version lacks the field
    int width = 0;    // 0: the encoding's width
    int held = -1;
};
inline constexpr Placement kAbsent{};

struct VersionedField {
    SlotField field;  // name, encoding and column rules
    std::array<Placement, kFileVersions> at;
};

enum class RecordKind : quint8 { Header0, Header1, Header2, Line, Items, Grid, LongText };

// The field table of a record kind.
const std::vector<VersionedField>& versionedFields(RecordKind kind);

// The layout of `kind` in `version`: the fields the version has, in the
// table's order.
RecordLayout versionedLayout(RecordKind kind, FileVersion version, const char* name, quint8 type,
                             int recordSize, int slotCount = 1);

// True when `version` keeps the field of `kind` named `name`.
bool versionHasField(RecordKind kind, FileVersion version, const char* name);

// The table columns of `kind` that .nm8 keeps and `version` lacks, in the
// table's order: what a file of that version loses of an estimate.
QStringList columnsLacking(RecordKind kind, FileVersion version);

// Rules that one version alone applies to a field of its layout.
void setFixedValue(RecordLayout& layout, const char* name, qint64 value);
void setEmptyValue(RecordLayout& layout, const char* name, qint64 value);
void setCurrency(RecordLayout& layout, const char* name);
void setCapped(RecordLayout& layout, const char* name, qint64 above, qint64 writtenAs);

// The value .nm8 stores for a null print colour (fPrtColor1/2).
inline constexpr qint32 kNullPrintColour = 0x1FFFFFFF;

// Values of the records that are no table column.
inline constexpr char kTreeHiddenValue[] = "TreeViewSW";
inline constexpr char kDetailPatternValue[] = "MeiPatNo";
inline constexpr char kMemoTab1Value[] = "gMem1Str";
inline constexpr char kMemoTab2Value[] = "gMem2Str";
inline constexpr char kVersionValue[] = "version";
inline constexpr char kColumnNameValue[] = "column";
inline constexpr char kTextValue[] = "text";

}  // namespace nm
