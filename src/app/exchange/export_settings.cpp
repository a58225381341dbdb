// The export settings file; see export_settings.h.
#include "app/exchange/export_settings.h"

#include "app/exchange/export_file.h"
#include "common/comma_text.h"
#include "platform/cp932.h"
#include "platform/errors.h"

#include <QFile>
#include <QStringList>

namespace nm {

namespace {

// The first cell of the label line; the field line holds an empty cell below it.
const QString kHeading = QStringLiteral("項目名");

// The count line is the base plus the rows plus 1 for the heading: 3 detail rows give "2004".
// readBlock later takes the three digits after the base digit from it.
QString block(int base, const ChosenFields& list) {
    QStringList labels{kHeading}, fields{QString()};
    for (const FieldRow& r : list.rows()) {
        labels << r.label;
        fields << r.field;
    }
    return QString::number(base + list.size() + 1) + QStringLiteral("\r\n") + CommaText(labels) +
           QStringLiteral("\r\n") + CommaText(fields) + QStringLiteral("\r\n");
}

// Only ASCII digits; an empty text or a sign gives false.
bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A block's rows from its count line and the two comma-text lines after it;
// false (the list unchanged) when the count is not a number.
bool readBlock(const QStringList& lines, qsizetype& at, ChosenFields& list) {
    // Skips the leading base digit: "2004" gives "004", so 4 rows with the heading and rows 1 to 3
    // are read.
    const QString countText = lines[at].mid(1, 3);
    if (!allDigits(countText)) return false;
    const int rowCount = countText.toInt();  // heading included
    ++at;
    // Missing label or field lines give empty lists, and `at` moves only past lines that exist, so
    // the caller's next check looks at the line after this block.
    const QStringList labels = at < lines.size() ? ParseCommaText(lines[at]) : QStringList();
    if (at < lines.size()) ++at;
    const QStringList fields = at < lines.size() ? ParseCommaText(lines[at]) : QStringList();
    if (at < lines.size()) ++at;
    std::vector<FieldRow> rows;
    for (int r = 1; r < rowCount; ++r)
        rows.push_back({labels.value(r).trimmed(), fields.value(r).trimmed()});
    // The list is replaced even when the count is 0 or 1, leaving it empty.
    list.assign(std::move(rows));
    return true;
}

}  // namespace

// The header block is written only when header fields are chosen; the detail block is always
// written, as "2001" when it is empty.
QByteArray exportSettingsBytes(const ExportSettings& s) {
    QString text = QString::number(s.kind) + QLatin1Char(',') + (s.cover ? QLatin1Char('1') : QLatin1Char('0')) +
                   QStringLiteral("\r\n");
    if (!s.header.isEmpty()) text += block(1000, s.header);
    text += block(2000, s.detail);
    return cp932::encode(text);
}

void readExportSettings(const QByteArray& bytes, ExportSettings& s) {
    QString text = cp932::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty()) return;
    const QString& first = lines[0];
    const qsizetype comma = first.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QString kindText = first.left(comma).trimmed();
        // A kind that is not all digits, or lies outside the written kinds, becomes 0: "7,1" reads
        // as kind 0 with the cover on.
        const int kind = allDigits(kindText) ? kindText.toInt() : 0;
        s.kind = kind >= 0 && kind < kExportKindCount ? kind : 0;
        const QString cover = first.mid(comma + 1);
        // An empty cover after the comma keeps the current switch; any text but "1" turns it off.
        if (!cover.isEmpty()) s.cover = cover == QLatin1String("1");
    } else if (!first.isEmpty()) {
        s.cover = first == QLatin1String("1");
    }
    qsizetype at = 1;
    // A header block is read only when its line starts with '1'. A header count that cannot be
    // read stops here, so the detail list also keeps its defaults.
    if (at < lines.size() && lines[at].startsWith(QLatin1Char('1')))
        if (!readBlock(lines, at, s.header)) return;
    if (at < lines.size() && lines[at].startsWith(QLatin1Char('2'))) readBlock(lines, at, s.detail);
}

// A file that does not exist leaves `settings` as it was. A file that exists but will not open
// raises Error.
void loadExportSettings(const QString& path, ExportSettings& settings) {
    QFile file(path);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("\nファイル %1 を開けません。").arg(path));
    // A settings file is a few lines; anything far beyond is not one.
    readExportSettings(file.read(1 << 20), settings);
}

void saveExportSettings(const QString& path, const ExportSettings& settings) {
    writeWholeFile(path, exportSettingsBytes(settings));
}

}  // namespace nm
