// The partner formats against the current one.
#include "estimatefile/foreign/foreign_losses.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/format_losses.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/record_format_writer.h"

namespace nm::foreign {

namespace {

// The fields of a layout that keep a column of the estimate: the partner's
// own fields are written as zero and keep nothing, and the rate name field
// keeps the line's fKaMei0.
RecordLayout keptFieldsOf(const RecordLayout& layout) {
    RecordLayout kept = layout;
    kept.fields.clear();
    for (SlotField f : layout.fields) {
        if (!f.written) continue;
        if (qstrcmp(f.name, kRateNameColumn) == 0) f.name = kRateNameSource;
        kept.fields.push_back(f);
    }
    return kept;
}

// The print slots whose report names the format carries.
int namedSlots(const ForeignFormat& format) { return format.chunks ? format.chunkSlots : format.repNameSlots; }

// The print slots past the format's with a report name.
QStringList slotsPast(const ForeignFormat& format, db::Table& repNames, const QString& key) {
    QStringList named;
    auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
    for (; !rep->Eof(); rep->Next()) {
        const int slot = rep->FieldByName(QStringLiteral("fGyoNo")).AsInteger();
        if (slot > namedSlots(format) && !rep->FieldByName(QStringLiteral("fName")).AsString().isEmpty())
            named << QString::number(slot);
    }
    return named;
}

// The memo pages with a text that the format does not carry.
int memoPagesPast(const ForeignFormat& format, db::Table& memo, const QString& key) {
    auto cursor = nm8::openEstimateCursor(memo, key, nm8::CursorOrder::PrimaryKey);
    int n = 0;
    for (; !cursor->Eof(); cursor->Next())
        if (cursor->FieldByName(QStringLiteral("fPage")).AsInteger() >= format.memoPages &&
            !cursor->FieldByName(QStringLiteral("fMemo")).AsString().isEmpty())
            ++n;
    return n;
}

}  // namespace

QStringList LostInForeignFile(const ForeignFormat& format, db::Table& header, db::Table& lines, db::Table& items,
                              const ForeignSources& sources, db::Table* saveLog) {
    const QString key = header.FieldByName(QStringLiteral("fMisNo")).AsString();
    FormatLosses losses(key);
    const RecordLayout header0 = keptFieldsOf(*format.header0), header1 = keptFieldsOf(*format.header1),
                       header2 = keptFieldsOf(*format.header2), line = keptFieldsOf(*format.line),
                       itemSlots = keptFieldsOf(*format.items);
    // The calendar kind is set again from the era when the file is opened.
    losses.rows(QStringLiteral("見積書"), header, {&header0, &header1, &header2},
                {&nm8::header0Layout(), &nm8::header1Layout(), &nm8::header2Layout()}, {QStringLiteral("fRekiKu")});
    losses.rows(QStringLiteral("明細行"), lines, {&line}, {&nm8::lineLayout()});
    losses.rows(QStringLiteral("工事項目"), items, {&itemSlots}, {&nm8::itemsLayout()});

    // Pictures and long texts are counted of every line, written or not.
    const LineCensus counted = countLines(lines, key, {format.skippedLineKindFrom, format.skippedLineKindTo});
    const int leftOut = counted.withoutCode + counted.leftOutKind;
    const int pictures = counted.pictures + counted.leftOutPictures;
    const int longTexts = counted.longTexts + counted.leftOutLongTexts;
    if (leftOut) losses.add(QStringLiteral("品コードのない明細行と支払の行 %1行").arg(leftOut));
    // Formats with chunk records carry the pictures and long texts.
    if (pictures && !format.chunks) losses.add(QStringLiteral("明細行の画像 %1件").arg(pictures));
    if (longTexts && !format.chunks) losses.add(QStringLiteral("明細行の長い文字 %1件").arg(longTexts));

    const QStringList pastSlots = slotsPast(format, sources.repNames, key);
    if (!pastSlots.isEmpty()) losses.add(QStringLiteral("印刷パターン %1 の名前").arg(pastSlots.join(QStringLiteral(", "))));

    QStringList columns;
    for (const nm8::GridColumnState& c : sources.gridColumns)
        if (gridFieldName(format, c.fieldName).isEmpty()) columns << c.fieldName;
    if (!columns.isEmpty()) losses.add(QStringLiteral("明細の列: この形式にない列 %1").arg(columns.join(QStringLiteral(", "))));

    if (const int n = memoPagesPast(format, sources.memo, key))
        losses.add(QStringLiteral("%1ページ目以降のメモ %2件").arg(format.memoPages + 1).arg(n));
    losses.layouts(header, sources.repNames, sources.reportFolder,
                   format.layoutExtensions ? *format.layoutExtensions : QStringList());
    if (saveLog) losses.saveLog(*saveLog);
    return losses.lines();
}

}  // namespace nm::foreign
