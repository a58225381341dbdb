// The estimate export's writers: tab text, CSV and HTML.
#include "app/exchange/estimate_export.h"

#include "common/comma_text.h"
#include "common/format_float.h"
#include "platform/cp932.h"
#include "platform/db/table_def.h"
#include "platform/errors.h"
#include "platform/utf8_text.h"

namespace nm {

namespace {


// Fields a construction-item call line writes as "0".
bool zeroOnCallLine(const QString& field) {
    return db::SameFieldName(field, {"fKake", "fMasTan", "fMasGen", "fMKake1", "fMKake2", "fRitsu1", "fSouTan", "fSouKin"});
}

// Lines of these kinds (tax, subtotal, remark) stay out of the text files.
bool textSkips(int gyoKu) { return gyoKu == 4 || gyoKu == 5 || gyoKu == 6; }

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
    return {200, "left", false};
}

// A stored number with thousands separators and no decimals; an empty value
// stays empty, a value that is no number stops the export.
QString formattedNumber(const QString& text, const QString& field) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw Error(QStringLiteral("'%1' は数値ではありません（フィールド %2）。").arg(t, field));
    return FormatFloat(QStringLiteral("#,##0"), v);
}

}  // namespace

QString htmlEscaped(const QString& text) {
    QString out;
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

QByteArray textExportBytes(const ExportData& data, ExportKind kind) {
    const bool csv = kind == ExportKind::Csv;
    const QChar separator = csv ? QLatin1Char(',') : QLatin1Char('\t');
    QString text;
    if (data.coverBlock)
        for (const ExportHeaderValue& h : data.header) text += h.value + kCrLf;
    QByteArray out = cp932::encode(text);
    for (const ExportItem& item : data.items)
        for (const ExportLine& line : item.lines) {
            if (textSkips(line.gyoKu)) continue;
            QString row;
            for (size_t c = 0; c < data.detailFields.size(); ++c) {
                if (c > 0) row += separator;
                const QString& field = data.detailFields[c].field;
                const QString value = line.callsItem && zeroOnCallLine(field) ? QStringLiteral("0")
                                                                              : line.values[qsizetype(c)];
                row += csv ? CsvValue(value) : value;
            }
            out += cp932::encode(row + kCrLf);
        }
    return out;
}

QString htmlPageHead(const QString& title) {
    return QStringLiteral("<html><meta charset=\"Shift_JIS\"><title>") + htmlEscaped(title) +
           QStringLiteral("</title><body>");
}

QString htmlTableTag() { return QStringLiteral("<table border=\"1\" width=\"100%\">"); }

QByteArray htmlExportBytes(const ExportData& data) {
    const QString table = htmlTableTag();
    QString text = htmlPageHead(data.title) + kCrLf + table + kCrLf;
    if (data.coverBlock)
        for (const ExportHeaderValue& h : data.header)
            text += QStringLiteral("<tr><th>") + htmlEscaped(h.label) + QStringLiteral("</th><td>") +
                    htmlEscaped(h.htmlValue) + QStringLiteral("</td></tr>") + kCrLf;
    text += QStringLiteral("</table><br>") + kCrLf;
    QByteArray out = cp932::encode(text);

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
        if (item.called)
            part += QString::number(item.kouNo) + QLatin1Char(' ') + htmlEscaped(item.heading) +
                    QStringLiteral("<br>") + kCrLf;
        part += table + kCrLf + headingRow + kCrLf;
        for (const ExportLine& line : item.lines) {
            part += QStringLiteral("<tr>");
            for (size_t c = 0; c < columns.size(); ++c) {
                const QString& field = data.detailFields[c].field;
                QString value = line.values[qsizetype(c)];
                if (columns[c].formatted) value = formattedNumber(value, field);
                if (line.callsItem && zeroOnCallLine(field)) value = QStringLiteral("0");
                part += QStringLiteral("<td ALIGN=%1 width=%2>").arg(QLatin1String(columns[c].align)).arg(columns[c].width) +
                        htmlEscaped(value) + QStringLiteral("</td>");
            }
            part += QStringLiteral("</tr>") + kCrLf;
        }
        part += QStringLiteral("</table><br>") + kCrLf;
        out += cp932::encode(part);
    }
    out += cp932::encode(QStringLiteral("</body></html>") + kCrLf);
    return out;
}

}  // namespace nm
