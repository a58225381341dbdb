// The version 7 format against the current one.
#include "estimatefile/legacy/nm7_losses.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/format_losses.h"
#include "estimatefile/legacy/legacy_formats.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/nm8/nm8_writer.h"

namespace nm::nm7 {

namespace {

// Counts the rows of the estimate whose fHinCD is empty. This is the same test the Writer's lines
// method uses to skip a line, so the count matches the lines dropped from the file.
int linesWithoutCode(db::Table& lines, const QString& key) {
    auto cursor = nm8::openEstimateCursor(lines, key, nm8::CursorOrder::PrimaryKey);
    const db::Field& code = cursor->FieldByName(QStringLiteral("fHinCD"));
    int n = 0;
    for (; !cursor->Eof(); cursor->Next())
        if (code.AsString().isEmpty()) ++n;
    return n;
}

// Counts every row of the estimate in the given table; here it is used for the save history.
int rowsOf(db::Table& table, const QString& key) {
    auto cursor = nm8::openEstimateCursor(table, key, nm8::CursorOrder::PrimaryKey);
    int n = 0;
    for (; !cursor->Eof(); cursor->Next()) ++n;
    return n;
}

// The layout files the current format embeds and version 7 does not (only
// .rp8 and .rp7 files of the pattern's name).
QStringList layoutsLeftOut(db::Table& header, db::Table& repNames, const QString& key, const QString& folder) {
    // Stays empty when no folder is given, matching the Writer, which embeds nothing in that case.
    QStringList names;
    if (folder.isEmpty()) return names;
    auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
    for (int n = 1; n <= legacy::kReportPatterns; ++n) {
        if (!header.FieldByName(QStringLiteral("fPPatS%1").arg(n)).AsBoolean()) continue;
        if (!rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, n})) continue;
        const QString name = rep->FieldByName(QStringLiteral("fName")).AsString();
        // A pattern counts only if its fPPatS flag is set, its name row exists and some layout
        // file of that name is found at all. It is reported only when none of the version 7
        // extensions finds a file for it.
        if (name.isEmpty() || nm8::findLayoutFile(folder, name).isEmpty()) continue;
        // The contains check keeps a name shared by two patterns from being listed twice.
        if (nm8::findLayoutFile(folder, name, legacy::nm7Format().layoutExtensions).isEmpty() && !names.contains(name)) names << name;
    }
    return names;
}

}  // namespace

QStringList LostInMisFile7(db::Table& header, db::Table& lines, db::Table& items, const SaveSources& sources,
                           db::Table* saveLog) {
    const QString key = header.FieldByName(QStringLiteral("fMisNo")).AsString();
    const legacy::LegacyFormat& f = legacy::nm7Format();
    FormatLosses losses(key);
    // The calendar kind is set again from the era when the file is opened.
    losses.rows(QStringLiteral("見積書"), header, {&f.header0, &f.header1, &f.header2},
                {&nm8::header0Layout(), &nm8::header1Layout(), &nm8::header2Layout()}, {QStringLiteral("fRekiKu")});
    losses.rows(QStringLiteral("明細行"), lines, {&f.line}, {&nm8::lineLayout()});
    losses.rows(QStringLiteral("工事項目"), items, {&f.items}, {&nm8::itemsLayout()});
    losses.rows(QStringLiteral("明細の列"), sources.grid, {&f.grid}, {&nm8::gridLayout()});
    if (const int n = linesWithoutCode(lines, key))
        losses.add(QStringLiteral("品コードのない明細行 %1行（その画像と長い文字も）").arg(n));
    const QStringList layouts = layoutsLeftOut(header, sources.repNames, key, sources.reportFolder);
    if (!layouts.isEmpty())
        losses.add(QStringLiteral("見積書に添付されないレイアウト %1").arg(layouts.join(QStringLiteral(", "))));
    // saveLog may be null; the save history is then not counted. An empty log adds no line either.
    if (saveLog)
        if (const int n = rowsOf(*saveLog, key)) losses.add(QStringLiteral("保存履歴 %1件").arg(n));
    return losses.lines();
}

}  // namespace nm::nm7
