// Column layout files; see column_layout_file.h.
#include "masters/column_layout_file.h"

#include <QFile>
#include <QSaveFile>

namespace nm {

namespace {

// The first line of a layout file must equal this text after trimming, or the whole file is
// ignored and the built-in columns are used.
const QByteArray kHeader = "NMCOLUMNS 1";

}  // namespace

std::vector<TColumn> LoadColumnLayout(const QString& path, const std::vector<TColumn>& builtIn) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return builtIn;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // An empty file still splits into one empty line, which fails the header test, so it also
    // gives `builtIn`.
    if (lines.isEmpty() || lines.first().trimmed() != kHeader) return builtIn;
    std::vector<TColumn> out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i];
        if (line.trimmed().isEmpty()) continue;
        const QList<QByteArray> parts = line.split('\t');
        // Each non-blank line after the header needs exactly four tab-separated parts (field,
        // width, visibility, title). A single bad line discards the whole file, not just that
        // line.
        if (parts.size() != 4) return builtIn;
        const QString field = QString::fromUtf8(parts[0]);
        auto known = std::find_if(builtIn.begin(), builtIn.end(), [&](const TColumn& c) {
            return c.FieldName.compare(field, Qt::CaseInsensitive) == 0;
        });
        bool widthOk = false;
        const int width = parts[1].toInt(&widthOk);
        // The field is matched against the built-in columns without regard to case. The width must
        // be an integer from 0 to 10000. A failure here also drops the whole file.
        if (known == builtIn.end() || !widthOk || width < 0 || width > 10000) return builtIn;
        // The column starts as a copy of its built-in entry, so every property the file does not
        // hold is kept. Only the text "1" makes a column visible; any other value hides it.
        TColumn column = *known;
        column.Width = width;
        column.Visible = parts[2] == "1";
        column.Title = QString::fromUtf8(parts[3]).trimmed();
        out.push_back(column);
    }
    // A file with only the header gives `builtIn`. Built-in columns the file does not list are
    // left out of the result.
    return out.empty() ? builtIn : out;
}

bool SaveColumnLayout(const QString& path, const std::vector<TColumn>& columns) {
    QByteArray text = kHeader + '\n';
    for (const TColumn& c : columns) {
        QString title = c.Title;
        // Tabs and newlines in a title become spaces, so each saved column stays on one four-part
        // line that `LoadColumnLayout` can read back.
        title.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += c.FieldName.toUtf8() + '\t' + QByteArray::number(c.Width) + '\t' + (c.Visible ? "1" : "0") + '\t' +
                title.toUtf8() + '\n';
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text);
    // The target file is replaced only at commit, and commit's result is what the caller gets.
    return file.commit();
}

}  // namespace nm
