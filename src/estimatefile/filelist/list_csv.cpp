// The list's CSV output.
#include "estimatefile/filelist/list_csv.h"

#include "estimatefile/records/record_file.h"
#include "platform/cp932.h"
#include "platform/errors.h"

#include <QSaveFile>

namespace nm::filelist {

QString csvField(const QString& text) {
    bool quote = false;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 1 && u <= 32) || u == '"' || u == ',') {
            quote = true;
            break;
        }
    }
    if (!quote) return text;
    QString s = text;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

namespace {

QString amount(const std::optional<qint64>& value) { return value ? formatCurrency(*value) : QString(); }

void writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw Error(cannotCreateMessage(path));
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        throw Error(cannotCreateMessage(path));
    }
}

// Appends the title line, then one line per row; an estimate that cannot be
// opened raises Error, the lines before its row already in `out`.
void appendFileListCsv(const std::vector<FileListRow>& rows, QByteArray& out) {
    QStringList titles;
    for (const QString& t : columnTitles()) titles << csvField(t);
    titles << QStringLiteral("合計金額") << QStringLiteral("消費税") << QStringLiteral("原価金額");
    out += cp932::encode(titles.join(QLatin1Char(','))) + "\r\n";
    int number = 0;
    for (const FileListRow& row : rows) {
        QStringList fields{QString::number(++number)};
        for (int c = 1; c < kColumnCount; ++c) fields << csvField(row.cells[c]);
        if (!row.damaged() && row.hasFile()) {
            const QString name = row.cells[kColFile];
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            const HeaderFormat* format = dot < 0 ? nullptr : headerFormatFor(name.mid(dot).toLower());
            EstimateTotals totals{std::nullopt, std::nullopt, std::nullopt};
            if (format) totals = readFileTotals(row.path(), *format);
            fields << amount(totals.total) << amount(totals.tax) << amount(totals.cost);
        }
        out += cp932::encode(fields.join(QLatin1Char(','))) + "\r\n";
    }
}

}  // namespace

void writeFileListCsv(const QString& path, const std::vector<FileListRow>& rows) {
    QByteArray bytes;
    try {
        appendFileListCsv(rows, bytes);
    } catch (const Error&) {
        // An estimate that cannot be opened ends the output; the lines before
        // it are kept, so the user sees how far it went.
        writeBytes(path, bytes);
        throw;
    }
    writeBytes(path, bytes);
}

}  // namespace nm::filelist
