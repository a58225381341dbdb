// The estimate export's writers: tab text, CSV, HTML and the workbook.
#include "app/exchange/estimate_export.h"

#include "common/comma_text.h"
#include "common/format_float.h"
#include "platform/cp932.h"
#include "platform/db/table_def.h"
#include "platform/errors.h"
#include "platform/utf8_text.h"
#include "platform/workbook/workbook.h"

namespace nm {

namespace {


// Fields a construction-item call line writes as "0".
bool zeroOnCallLine(const QString& field) {
    // The priced and rate fields are written as "0" on a line that calls a construction item,
    // whatever the table holds for them.
    return db::SameFieldName(field, {"fKake", "fMasTan", "fMasGen", "fMKake1", "fMKake2", "fRitsu1", "fSouTan", "fSouKin"});
}

// Lines of these kinds (tax, subtotal, remark) stay out of the text files.
bool textSkips(int gyoKu) { return gyoKu == 4 || gyoKu == 5 || gyoKu == 6; }

// The width becomes the HTML width attribute and align its ALIGN attribute. With formatted set,
// the stored value goes through formattedNumber before it is written.
struct HtmlColumn {
    int width;
    const char* align;
    bool formatted;
};

HtmlColumn htmlColumn(const QString& field) {
    if (db::SameFieldName(field, {"fGyoNo"})) return {30, "right", false};
    if (db::SameFieldName(field, {"fHinCD"})) return {50, "left", false};
    if (db::SameFieldName(field, {"fGyoKu"})) return {10, "left", false};
    if (db::SameFieldName(field, {"fHinsyu"})) return {30, "right", false};
    if (db::SameFieldName(field, {"fHinban"})) return {120, "left", false};
    if (db::SameFieldName(field, {"fMei"})) return {300, "left", false};
    if (db::SameFieldName(field, {"fMSu", "fGSu"})) return {60, "right", true};
    if (db::SameFieldName(field, {"fTani"})) return {30, "left", false};
    if (db::SameFieldName(field, {"fKake", "fMKake1", "fMKake2"})) return {50, "right", false};
    if (db::SameFieldName(field, {"fMTan", "fMasTan", "fMGen", "fMasGen", "fKin", "fGen", "fZai", "fZGen", "fRoumu", "fRGen",
                        "fKeihi", "fKGen", "fEKei", "fEGen", "fEKei1", "fEGen1", "fEKei2", "fEGen2"}))
        return {80, "right", true};
    if (db::SameFieldName(field, {"fRitsu1", "fRitsu2", "fHatCD"})) return {30, "right", false};
    // Every field not listed above, fHatMei included, gets a 200-wide left-aligned column.
    return {200, "left", false};
}

// A stored number with thousands separators and no decimals; an empty value
// stays empty, a value that is no number stops the export.
QString formattedNumber(const QString& text, const QString& field) {
    // Blank text stays blank rather than failing, so empty amounts leave empty cells.
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw Error(QStringLiteral("'%1' は数値ではありません（フィールド %2）。").arg(t, field));
    return FormatFloat(QStringLiteral("#,##0"), v);
}

// The width of a heading's column on a workbook's item sheet.
int excelColumnWidth(const QString& field, int tableWidth) {
    if (db::SameFieldName(field, {"fGyoNo"})) return 5;
    if (db::SameFieldName(field, {"fHinCD"})) return 8;
    if (db::SameFieldName(field, {"fGyoKu"})) return 3;
    if (db::SameFieldName(field, {"fHinsyu"})) return 5;
    if (db::SameFieldName(field, {"fMei"})) return 40;
    if (db::SameFieldName(field, {"fHatMei"})) return 20;
    // fHatMei needs a fixed width because its table width is 0. Fields not listed take the width
    // displayWidth found.
    return tableWidth;
}

// A stored number in the format given; an empty value stays empty, a value
// that is no number stops the export.
QString formattedValue(const QString& text, const QString& field, const QString& format) {
    // Like formattedNumber but with the caller's format, which comes from GetValueFormat.
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw Error(QStringLiteral("'%1' は数値ではありません（フィールド %2）。").arg(t, field));
    return FormatFloat(format, v);
}

}  // namespace

// Only quantities, unit prices and amounts have a format. An empty result makes fillExportWorkbook
// write the stored text, as a number only when the table type is numeric.
QString GetValueFormat(const QString& field) {
    if (db::SameFieldName(field, {"fMSu", "fGSu"})) return QStringLiteral(",#.##");
    if (db::SameFieldName(field, {"fMTan", "fMGen"})) return QStringLiteral(",#.#");
    if (db::SameFieldName(field, {"fKin", "fGen"})) return QStringLiteral(",#");
    return {};
}

void writeCoverBlock(xlsx::Sheet& sheet, const std::vector<ExportHeaderValue>& values) {
    using xlsx::Range;
    // Widths are passed as text. Labels go in column 1 and values in column 2, one row per header
    // value from row 1.
    sheet.SetColumnWidth(1, QStringLiteral("15"));
    sheet.SetColumnWidth(2, QStringLiteral("30"));
    int row = 1;
    for (const ExportHeaderValue& h : values) {
        sheet.SetText(Range::Cell(row, 1), h.label);
        if (h.excelAmount)
            sheet.SetNumberText(Range::Cell(row, 2), h.excelValue);
        else
            sheet.SetText(Range::Cell(row, 2), h.excelValue);
        ++row;
    }
}

void fillExportWorkbook(xlsx::Workbook& book, const ExportData& data, bool coverSheet) {
    using xlsx::Range;
    // A first sheet always exists. With coverSheet but no cover block the "件名" sheet stays empty.
    // With neither a cover sheet nor any item, the book holds only an empty "明細1".
    xlsx::Sheet* sheet = &book.AddSheet();
    sheet->SetName(coverSheet ? QStringLiteral("件名") : QStringLiteral("明細1"));
    if (coverSheet && data.coverBlock) {
        writeCoverBlock(*sheet, data.header);
    }
    const size_t columns = data.detailFields.size();
    std::vector<QString> formats;
    // Formats are worked out once per column, not per cell.
    for (const FieldRow& f : data.detailFields) formats.push_back(GetValueFormat(f.field));
    int itemNo = 0;
    for (const ExportItem& item : data.items) {
        ++itemNo;
        // Without a cover sheet the first item reuses the first sheet. Sheet names follow the
        // item's position, so with a cover the sheets are "件名", "明細1", "明細2", and so on.
        if (coverSheet || itemNo > 1) {
            sheet = &book.AddSheet();
            sheet->SetName(QStringLiteral("明細") + QString::number(itemNo));
        }
        for (size_t c = 0; c < columns; ++c) {
            const int col = int(c) + 1;
            sheet->SetText(Range::Cell(1, col), data.detailFields[c].label);
            sheet->SetColumnWidth(col, QString::number(excelColumnWidth(data.detailFields[c].field,
                                                                        data.detailWidths.at(c))));
        }
        // Skipped lines do not advance the row, so the sheet has no gaps.
        int row = 2;
        for (const ExportLine& line : item.lines) {
            if (textSkips(line.gyoKu)) continue;
            for (size_t c = 0; c < columns; ++c) {
                const QString& field = data.detailFields[c].field;
                const Range cell = Range::Cell(row, int(c) + 1);
                // The first case that fits wins: fHatMei is always text, then a call line's zero
                // field, then a formatted number, then a numeric type's stored text as a number,
                // else text.
                if (db::SameFieldName(field, {"fHatMei"}))
                    sheet->SetText(cell, line.values[qsizetype(c)]);
                else if (line.callsItem && zeroOnCallLine(field))
                    sheet->SetNumberText(cell, QStringLiteral("0"));
                else if (!formats[c].isEmpty())
                    sheet->SetNumberText(cell, formattedValue(line.values[qsizetype(c)], field, formats[c]));
                else if (data.detailNumeric.at(c))
                    sheet->SetNumberText(cell, line.values[qsizetype(c)]);
                else
                    sheet->SetText(cell, line.values[qsizetype(c)]);
            }
            ++row;
        }
    }
}

QString htmlEscaped(const QString& text) {
    QString out;
    // Escaped text is never shorter than the input, so its size is a lower bound for the reserve.
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

QByteArray textExportBytes(const ExportData& data, ExportKind kind, const ExportStepBegins& stepBegins) {
    // Kind 3 (the workbook's text form) is comma text without quoting.
    const bool csv = kind == ExportKind::Csv;
    // Only Csv quotes values through CsvValue. Excel shares the comma separator but writes values
    // unquoted, and Tab separates with tabs.
    const QChar separator = kind == ExportKind::Tab ? QLatin1Char('\t') : QLatin1Char(',');
    QByteArray out;
    // Cover is told with no bytes yet, and Lines with the encoded cover block.
    if (stepBegins) stepBegins(ExportStep::Cover, out);
    QString text;
    if (data.coverBlock)
        for (const ExportHeaderValue& h : data.header) text += h.value + kCrLf;
    out = cp932::encode(text);
    if (stepBegins) stepBegins(ExportStep::Lines, out);
    for (const ExportItem& item : data.items)
        for (const ExportLine& line : item.lines) {
            if (textSkips(line.gyoKu)) continue;
            QString row;
            for (size_t c = 0; c < data.detailFields.size(); ++c) {
                if (c > 0) row += separator;
                const QString& field = data.detailFields[c].field;
                // The call line's zero is chosen before quoting, so CSV quotes it like any other
                // value.
                const QString value = line.callsItem && zeroOnCallLine(field) ? QStringLiteral("0")
                                                                              : line.values[qsizetype(c)];
                row += csv ? CsvValue(value) : value;
            }
            // Each row is encoded and appended on its own.
            out += cp932::encode(row + kCrLf);
        }
    return out;
}

QByteArray textExportBytes(TFrmDbm& dbm, const ExportRequest& request, const ExportStepBegins& stepBegins) {
    // Open is told before the walk, so an Error from readEstimateExport comes before Cover is
    // told.
    if (stepBegins) stepBegins(ExportStep::Open, {});
    return textExportBytes(readEstimateExport(dbm, request), request.kind, stepBegins);
}

QString htmlPageHead(const QString& title) {
    // The charset named here matches the CP932 bytes htmlExportBytes writes.
    return QStringLiteral("<html><meta charset=\"Shift_JIS\"><title>") + htmlEscaped(title) +
           QStringLiteral("</title><body>");
}

QString exportStepText(ExportStep step) {
    switch (step) {
    case ExportStep::Open: return QStringLiteral("TblKen,Kbn,Mei OPEN");
    case ExportStep::Cover: return QStringLiteral("表紙出力");
    case ExportStep::Lines: return QStringLiteral("明細出力");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

QString htmlTableTag() { return QStringLiteral("<table border=\"1\" width=\"100%\">"); }

QByteArray htmlExportBytes(const ExportData& data) {
    const QString table = htmlTableTag();
    // The cover table's tags are written even when there is no cover block, leaving an empty
    // table.
    QString text = htmlPageHead(data.title) + kCrLf + table + kCrLf;
    if (data.coverBlock)
        for (const ExportHeaderValue& h : data.header)
            text += QStringLiteral("<tr><th>") + htmlEscaped(h.label) + QStringLiteral("</th><td>") +
                    htmlEscaped(h.htmlValue) + QStringLiteral("</td></tr>") + kCrLf;
    text += QStringLiteral("</table><br>") + kCrLf;
    QByteArray out = cp932::encode(text);

    // The columns and the heading row are built once and repeated in each item's table.
    std::vector<HtmlColumn> columns;
    QString headingRow = QStringLiteral("<tr>");
    for (const FieldRow& f : data.detailFields) {
        columns.push_back(htmlColumn(f.field));
        headingRow += QStringLiteral("<th width=%1>").arg(columns.back().width) + htmlEscaped(f.label) +
                      QStringLiteral("</th>");
    }
    headingRow += QStringLiteral("</tr>");

    for (const ExportItem& item : data.items) {
        QString part;
        // Only a called item gets a heading line: its number, a space and the calling line's fMei.
        if (item.called)
            part += QString::number(item.kouNo) + QLatin1Char(' ') + htmlEscaped(item.heading) +
                    QStringLiteral("<br>") + kCrLf;
        part += table + kCrLf + headingRow + kCrLf;
        // Unlike the text and workbook writers, every line is written here, tax, subtotal and
        // remark lines included.
        for (const ExportLine& line : item.lines) {
            part += QStringLiteral("<tr>");
            for (size_t c = 0; c < columns.size(); ++c) {
                const QString& field = data.detailFields[c].field;
                QString value = line.values[qsizetype(c)];
                // Formatting comes before the call-line zero, so a formatted field must still
                // parse as a number on a call line.
                if (columns[c].formatted) value = formattedNumber(value, field);
                if (line.callsItem && zeroOnCallLine(field)) value = QStringLiteral("0");
                part += QStringLiteral("<td ALIGN=%1 width=%2>").arg(QLatin1String(columns[c].align)).arg(columns[c].width) +
                        htmlEscaped(value) + QStringLiteral("</td>");
            }
            part += QStringLiteral("</tr>") + kCrLf;
        }
        part += QStringLiteral("</table><br>") + kCrLf;
        // Each item's table is encoded and appended on its own.
        out += cp932::encode(part);
    }
    out += cp932::encode(QStringLiteral("</body></html>") + kCrLf);
    return out;
}

}  // namespace nm
