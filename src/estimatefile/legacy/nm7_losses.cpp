// The version 7 format against the current one.
#include "estimatefile/legacy/nm7_losses.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/format_losses.h"
#include "estimatefile/legacy/nm7_layouts.h"
#include "estimatefile/nm8/nm8_layouts.h"

namespace nm::nm7 {

namespace {

int linesWithoutCode(db::Table& lines, const QString& key) {
    auto cursor = nm8::openEstimateCursor(lines, key, nm8::CursorOrder::PrimaryKey);
    const db::Field& code = cursor->FieldByName(QStringLiteral("fHinCD"));
    int n = 0;
    for (; !cursor->Eof(); cursor->Next())
        if (code.AsString().isEmpty()) ++n;
    return n;
}

int rowsOf(db::Table& table, const QString& key) {
    auto cursor = nm8::openEstimateCursor(table, key, nm8::CursorOrder::PrimaryKey);
    int n = 0;
    for (; !cursor->Eof(); cursor->Next()) ++n;
    return n;
}

}  // namespace

QStringList LostInMisFile7(db::Table& header, db::Table& lines, db::Table& items, const SaveSources& sources,
                           db::Table* saveLog) {
    const QString key = header.FieldByName(QStringLiteral("fMisNo")).AsString();
    FormatLosses losses(key);
    // The calendar kind is set again from the era when the file is opened.
    losses.rows(QStringLiteral("見積書"), header, {&header0Layout(), &header1Layout(), &header2Layout()},
                {&nm8::header0Layout(), &nm8::header1Layout(), &nm8::header2Layout()}, {QStringLiteral("fRekiKu")});
    losses.rows(QStringLiteral("明細行"), lines, {&lineLayout()}, {&nm8::lineLayout()});
    losses.rows(QStringLiteral("工事項目"), items, {&itemsLayout()}, {&nm8::itemsLayout()});
    losses.rows(QStringLiteral("明細の列"), sources.grid, {&gridLayout()}, {&nm8::gridLayout()});
    if (const int n = linesWithoutCode(lines, key))
        losses.add(QStringLiteral("品コードのない明細行 %1行（その画像と長い文字も）").arg(n));
    losses.layouts(header, sources.repNames, sources.reportFolder, layoutExtensions());
    if (saveLog)
        if (const int n = rowsOf(*saveLog, key)) losses.add(QStringLiteral("保存履歴 %1件").arg(n));
    return losses.lines();
}

}  // namespace nm::nm7
