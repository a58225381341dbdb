// The material guide's layout files; see guide_layout_files.h.
#include "shell/guides/guide_layout_files.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>

namespace nm {

namespace {

// Required first line of a grid-columns file; the pane-widths file has no signature.
constexpr char kSignature[] = "NMGUIDECOLS 1";
constexpr qint64 kMaxFileSize = 64 * 1024;
constexpr int kMaxWidth = 10000;

std::optional<QByteArray> readSmallFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened or is larger than 64 KiB gives nullopt without being read,
    // which the readers pass on as "no saved layout".
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) return std::nullopt;
    return file.readAll();
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old file as it was and returns false.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

std::optional<int> width(const QByteArray& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Surrounding whitespace, such as the '\r' of a CRLF line, is trimmed first; for example
    // "120\r" gives 120, while "-5", "abc" or "20000" give nullopt.
    if (!ok || v < 0 || v > kMaxWidth) return std::nullopt;
    return v;
}

bool plainFieldName(const QByteArray& name) {
    // Only 1 to 32 ASCII letters, digits or underscores are accepted, so a name can never bring a
    // comma or a line break into the "field,width" lines.
    if (name.isEmpty() || name.size() > 32) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

QString guideLayoutPath(const QString& folder, int n) {
    // For example, n = 3 gives "<folder>/M8zaicol3.dat".
    return QDir(folder).filePath(QStringLiteral("M8zaicol%1.dat").arg(n));
}

std::optional<std::pair<int, int>> readPaneWidths(const QString& path) {
    const std::optional<QByteArray> bytes = readSmallFile(path);
    if (!bytes) return std::nullopt;
    const QList<QByteArray> lines = bytes->split('\n');
    // Only the first line counts; "200,150\r\n" gives (200, 150), while a single number or three
    // numbers give nullopt.
    const QList<QByteArray> parts = lines.value(0).trimmed().split(',');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<int> a = width(parts[0]), b = width(parts[1]);
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

bool writePaneWidths(const QString& path, int classListWidth, int treeWidth) {
    return writeWhole(path, QByteArray::number(classListWidth) + ',' + QByteArray::number(treeWidth) + "\r\n");
}

std::optional<std::vector<SavedColumn>> readGridColumns(const QString& path) {
    const std::optional<QByteArray> bytes = readSmallFile(path);
    if (!bytes) return std::nullopt;
    QList<QByteArray> lines = bytes->split('\n');
    // Trimming every line lets CRLF files match the signature, and dropping trailing empty lines
    // keeps a final line break from being read as a bad column line.
    for (QByteArray& line : lines) line = line.trimmed();
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty() || lines.first() != kSignature) return std::nullopt;
    std::vector<SavedColumn> columns;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split(',');
        // One malformed line rejects the whole file, not just that line.
        if (parts.size() != 2 || !plainFieldName(parts[0])) return std::nullopt;
        const std::optional<int> w = width(parts[1]);
        if (!w) return std::nullopt;
        columns.push_back({QString::fromLatin1(parts[0]), *w});
    }
    // A file with the signature but no column lines counts as no layout.
    if (columns.empty()) return std::nullopt;
    return columns;
}

bool writeGridColumns(const QString& path, const std::vector<SavedColumn>& columns) {
    QByteArray bytes = QByteArray(kSignature) + "\r\n";
    for (const SavedColumn& c : columns)
        bytes += c.field.toLatin1() + ',' + QByteArray::number(c.width) + "\r\n";
    return writeWhole(path, bytes);
}

std::vector<SavedColumn> gridColumns(const QTableView& grid, const QStringList& fields) {
    std::vector<SavedColumn> out;
    const QHeaderView* header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Header sections with no matching entry in `fields` are left out of the result.
        if (logical < 0 || logical >= fields.size()) continue;
        out.push_back({fields[logical], header->sectionSize(logical)});
    }
    return out;
}

void applyGridColumns(QTableView& grid, const QStringList& fields, const std::vector<SavedColumn>& columns) {
    QHeaderView* header = grid.horizontalHeader();
    int place = 0;
    for (const SavedColumn& c : columns) {
        int logical = -1;
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(c.field, Qt::CaseInsensitive) == 0) logical = i;
        // A saved name that the grid does not have is skipped without taking a place.
        if (logical < 0 || logical >= header->count()) continue;
        // Each found column moves to the next visual slot in turn; for example, saved [B, A] on a
        // grid A, B, C puts B first and A second, and C stays after them.
        header->moveSection(header->visualIndex(logical), place++);
        header->resizeSection(logical, c.width);
    }
}

}  // namespace nm
