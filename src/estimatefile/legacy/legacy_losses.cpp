// A version's layouts and rules against the current format.
#include "estimatefile/legacy/legacy_losses.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/format_losses.h"
#include "estimatefile/nm8/nm8_layouts.h"
#include "estimatefile/nm8/nm8_writer.h"
#include "estimatefile/record_format_writer.h"
#include "platform/cp932.h"

namespace nm::legacy {

namespace {

// The layout names of the print patterns in use that the version keeps, by
// pattern.
std::vector<QString> patternNames(const LegacyFormat& f, db::Table& header, db::Table& repNames, const QString& key) {
    // Only patterns whose header flag fPPatS<n> is set and that have a non-empty name row for this
    // estimate count, in pattern order from 1 to the version's last pattern; a name used by two
    // patterns appears twice here.
    std::vector<QString> names;
    auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
    for (int n = 1; n <= f.repNamePatterns; ++n) {
        if (!header.FieldByName(QStringLiteral("fPPatS%1").arg(n)).AsBoolean()) continue;
        if (!rep->Locate(QStringLiteral("fMisNo;fGyoNo"), {key, n})) continue;
        const QString name = rep->FieldByName(QStringLiteral("fName")).AsString();
        if (!name.isEmpty()) names.push_back(name);
    }
    return names;
}

// Keeps first-seen order and drops repeats, so a name shared by several patterns or columns is
// reported once.
void addNames(QStringList& names, const QString& name) {
    if (!names.contains(name)) names << name;
}

// The names the version's layout-name field cuts.
QStringList namesCut(const LegacyFormat& f, const std::vector<QString>& names) {
    // Width is measured in CP932 bytes, not characters: a name of 10 double-byte characters
    // encodes to 20 bytes and is reported when repNameWidth is below 20.
    QStringList cut;
    for (const QString& name : names)
        if (cp932::encode(name).size() > f.repNameWidth) addNames(cut, name);
    return cut;
}

// The print patterns past the version's with a layout name.
QStringList patternsPast(const LegacyFormat& f, db::Table& repNames, const QString& key) {
    // Scans every rep-name row of the estimate rather than locating by pattern, so any pattern
    // number above the version's count that carries a name is listed.
    QStringList named;
    auto rep = nm8::openEstimateCursor(repNames, key, nm8::CursorOrder::PrimaryKey);
    for (; !rep->Eof(); rep->Next()) {
        const int n = rep->FieldByName(QStringLiteral("fGyoNo")).AsInteger();
        if (n > f.repNamePatterns && !rep->FieldByName(QStringLiteral("fName")).AsString().isEmpty())
            named << QString::number(n);
    }
    return named;
}

// Only page 0 with non-empty text counts as a memo.
bool hasMemo(db::Table& memo, const QString& key) {
    auto cursor = nm8::openEstimateCursor(memo, key, nm8::CursorOrder::PrimaryKey);
    return cursor->Locate(QStringLiteral("fMisNo;fPage"), {key, 0}) &&
           !cursor->FieldByName(QStringLiteral("fMemo")).AsString().isEmpty();
}

// Page 1 with non-empty text; page 0 is checked separately by hasMemo.
bool secondMemoPage(db::Table& memo, const QString& key) {
    auto cursor = nm8::openEstimateCursor(memo, key, nm8::CursorOrder::PrimaryKey);
    return cursor->Locate(QStringLiteral("fMisNo;fPage"), {key, 1}) &&
           !cursor->FieldByName(QStringLiteral("fMemo")).AsString().isEmpty();
}

// The grid columns the writer leaves out: fields the version cannot show,
// and the print kinds after its last. Where the version writes the kind-1
// columns again as kind 3, kind 3 is lost only when it shows other columns.
void gridLeftOut(const LegacyFormat& f, db::Table& grid, const QString& key, bool printKind3, FormatLosses& losses) {
    auto cursor = nm8::openEstimateCursor(grid, key, nm8::CursorOrder::PrimaryKey);
    const db::Field& kind = cursor->FieldByName(QStringLiteral("fPHyo"));
    const db::Field& field = cursor->FieldByName(QStringLiteral("fFldName"));
    // Copying applies only when the version rewrites kind 1 as kind 3 and this estimate prints
    // with kind 3.
    const bool copied = f.kind3Copy && printKind3;
    QStringList hidden, kind1, kind3;
    int laterKinds = 0, kind3Rows = 0;
    for (; !cursor->Eof(); cursor->Next()) {
        const QString name = field.AsString();
        const int k = kind.AsInteger();
        // A lastGridKind of 0 sets no limit, so no row counts as a later kind.
        const bool later = f.lastGridKind > 0 && k > f.lastGridKind;
        if (k == 3) ++kind3Rows;
        // When copied, kind-3 rows are exempt here and pass to the hidden check and the kind lists
        // instead.
        if (later && !(copied && k == 3))
            ++laterKinds;
        else if (!f.gridKeeps(name))
            addNames(hidden, name);
        else if (k == 1 || k == 3)
            (k == 1 ? kind1 : kind3) << name;
    }
    // The comparison is order-sensitive. With lastGridKind 2, kind 1 holding fA,fB and kind 3
    // holding fA,fB, nothing is lost; with kind 3 holding only fA, its 1 row is added.
    if (copied && kind3 != kind1) laterKinds += kind3Rows;
    if (!hidden.isEmpty())
        losses.add(QStringLiteral("明細の列: この形式で表示できない列 %1").arg(hidden.join(QStringLiteral(", "))));
    if (laterKinds)
        losses.add(QStringLiteral("明細の列: 印刷種類%1より後の列 %2列").arg(f.lastGridKind).arg(laterKinds));
}

}  // namespace

QStringList LostInLegacyFile(const LegacyFormat& f, db::Table& header, db::Table& lines, db::Table& items,
                             const SaveSources& sources, db::Table* saveLog) {
    // The header table must already stand on the estimate's row, since the key and the print kind
    // are both read from its current row.
    const QString key = header.FieldByName(QStringLiteral("fMisNo")).AsString();
    FormatLosses losses(key);
    // The calendar kind is set again from the era when the file is opened.
    losses.rows(QStringLiteral("見積書"), header, {&f.header0, &f.header1, &f.header2},
                {&nm8::header0Layout(), &nm8::header1Layout(), &nm8::header2Layout()}, {QStringLiteral("fRekiKu")});
    // Lines and items have one record layout each, compared field by field with the current
    // format's layout.
    losses.rows(QStringLiteral("明細行"), lines, {&f.line}, {&nm8::lineLayout()});
    losses.rows(QStringLiteral("工事項目"), items, {&f.items}, {&nm8::itemsLayout()});
    // These versions take the grid from the window's column state, so only the fields it cannot
    // show are reported, with no per-kind count.
    if (f.gridFromWindow) {
        QStringList hidden;
        for (const nm8::GridColumnState& c : sources.gridColumns)
            if (!f.gridKeeps(c.fieldName)) addNames(hidden, c.fieldName);
        if (!hidden.isEmpty())
            losses.add(QStringLiteral("明細の列: この形式で表示できない列 %1").arg(hidden.join(QStringLiteral(", "))));
    } else {
        losses.rows(QStringLiteral("明細の列"), sources.grid, {&f.grid}, {&nm8::gridLayout()});
        // The print kind is compared as trimmed text, so a stored " 3" also selects the kind-3
        // copy rule.
        const bool printKind3 =
            header.FieldByName(QStringLiteral("fPHyo")).AsString().trimmed() == QLatin1String("3");
        gridLeftOut(f, sources.grid, key, printKind3, losses);
    }
    // Payment lines are those of a kind the version does not know.
    const LineCensus counted = countLines(lines, key, f.leftOutLineKinds());
    if (counted.withoutCode)
        losses.add(QStringLiteral("品コードのない明細行 %1行（その画像と長い文字も）").arg(counted.withoutCode));
    if (counted.leftOutKind)
        losses.add(QStringLiteral("支払の行 %1行（その画像と長い文字も）").arg(counted.leftOutKind));
    // Pictures and long texts of kept lines are lost only when the version has no media records.
    if (!f.media && counted.pictures) losses.add(QStringLiteral("明細行の画像 %1件").arg(counted.pictures));
    if (!f.media && counted.longTexts) losses.add(QStringLiteral("明細行の長い文字 %1件").arg(counted.longTexts));
    // A version without memo records loses the whole memo; one with records but no pages loses
    // only page 1.
    if (!f.memoRecords && hasMemo(sources.memo, key)) losses.add(QStringLiteral("メモ"));
    if (!f.memoPages && secondMemoPage(sources.memo, key)) losses.add(QStringLiteral("メモの2ページ目"));
    // Names past the version's pattern count are lost outright, while names within it may only be
    // shortened.
    const QStringList past = patternsPast(f, sources.repNames, key);
    if (!past.isEmpty())
        losses.add(QStringLiteral("印刷パターン %1 のレイアウト名").arg(past.join(QStringLiteral(", "))));
    const std::vector<QString> names = patternNames(f, header, sources.repNames, key);
    const QStringList cut = namesCut(f, names);
    if (!cut.isEmpty())
        losses.add(QStringLiteral("切り詰められるレイアウト名 %1").arg(cut.join(QStringLiteral(", "))));
    losses.layouts(header, sources.repNames, sources.reportFolder, f.layoutExtensions);
    // The save history is reported only when the caller passes a log table.
    if (saveLog) losses.saveLog(*saveLog);
    return losses.lines();
}

}  // namespace nm::legacy
