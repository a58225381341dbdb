// The ini file (see ini_file.h): a parsed line list that reads and edits keep
// in file order, so a rewrite changes only the lines it means to.
#include "platform/settings/ini_file.h"

#include "platform/settings/settings_file.h"

#include <optional>
#include <vector>

namespace nm {

namespace {

// Qt's case-insensitive comparison, so "Path", "PATH" and "path" name the same section or key.
bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Keeping the raw text lets join write back untouched lines exactly as read, comments and spacing
// included.
struct Line {
    enum Kind { Section, Key, Other };
    Kind kind = Other;
    QString raw;    // the line as it stands in the file
    QString name;   // section or key name, trimmed
    QString value;  // key value, trimmed
};

std::vector<Line> parse(const QString& text) {
    std::vector<Line> lines;
    QStringList raws = text.split(QLatin1Char('\n'));
    // Splitting "a=1\n" gives "a=1" and an empty string; dropping that empty tail keeps a rewrite
    // from adding a blank line every time.
    if (!raws.isEmpty() && raws.last().isEmpty()) raws.removeLast();  // final line break
    for (QString raw : raws) {
        // A CRLF file parses like an LF one; join then writes LF only, so any rewrite turns CRLF
        // line ends into LF.
        if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
        Line line;
        line.raw = raw;
        const QString t = raw.trimmed();
        // The check is on the trimmed line, so "  [ Path ]  " is a section named "Path".
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            line.kind = Line::Section;
            line.name = t.mid(1, t.size() - 2).trimmed();
        } else if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            // A line with no '=' or starting with '=' stays Other; it is ignored on reading and
            // kept on writing.
            if (eq > 0) {
                line.kind = Line::Key;
                line.name = t.left(eq).trimmed();
                line.value = t.mid(eq + 1).trimmed();
                if (line.name.isEmpty()) line.kind = Line::Other;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Every line, the last included, gets a '\n', so a non-empty result always ends with a line break;
// an empty list gives an empty string.
QString join(const std::vector<Line>& lines) {
    QString text;
    for (const Line& line : lines) text += line.raw + QLatin1Char('\n');
    return text;
}

// [begin, end) of the body of every occurrence of the section.
struct Range { size_t header, begin, end; };

// A body runs from the line after the header up to the next header of any name or the end of the
// file. For the lines [A], x=1, [B], [a], y=2 and section "a", the result is one range {header 0,
// begin 1, end 2} and another {3, 4, 5}.
std::vector<Range> sectionRanges(const std::vector<Line>& lines, const QString& section) {
    std::vector<Range> ranges;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != Line::Section || !sameName(lines[i].name, section)) continue;
        size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != Line::Section) ++end;
        ranges.push_back({i, i + 1, end});
    }
    return ranges;
}

// The first matching key line within the range; a duplicate key further down is never seen.
std::optional<size_t> findKey(const std::vector<Line>& lines, const Range& r, const QString& key) {
    for (size_t i = r.begin; i < r.end; ++i)
        if (lines[i].kind == Line::Key && sameName(lines[i].name, key)) return i;
    return std::nullopt;
}

// The file is read and parsed on every call. Occurrences of the section are searched in file
// order, so the key comes from the first occurrence that holds it, even when an earlier occurrence
// lacks it.
std::optional<QString> lookup(const QString& fileName, const QString& section, const QString& key) {
    const std::vector<Line> lines = parse(settings_file::readText(fileName));
    for (const Range& r : sectionRanges(lines, section))
        if (auto i = findKey(lines, r, key)) return lines[*i].value;
    return std::nullopt;
}

QString oneLine(QString value) {
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

}  // namespace

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    return lookup(fileName_, section, key).value_or(def);
}

// The value is already trimmed, so " 7 " reads as 7; "", "12a" and values outside int's range fail
// toInt and give `def`.
int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const std::optional<QString> text = lookup(fileName_, section, key);
    if (!text) return def;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    return ok ? value : def;
}

// Any non-zero integer counts as true ("2" too); a malformed value yields `def` itself.
bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// rewrite hands the closure the file's current text and writes back the text it returns.
void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString text = oneLine(value);
    settings_file::rewrite(fileName_, [&](const QString& old) -> std::optional<QString> {
        std::vector<Line> lines = parse(old);
        const std::vector<Range> ranges = sectionRanges(lines, section);
        if (ranges.empty()) {
            // A blank line separates the new section from the text before it, unless the file is
            // empty or already ends with a blank line.
            if (!lines.empty() && !lines.back().raw.trimmed().isEmpty()) lines.push_back({});
            lines.push_back({Line::Section, QLatin1Char('[') + section + QLatin1Char(']'), section, {}});
            lines.push_back({Line::Key, key + QLatin1Char('=') + text, key, text});
            return join(lines);
        }
        for (const Range& r : ranges) {
            if (auto i = findKey(lines, r, key)) {
                Line& line = lines[*i];
                // The line is rebuilt, so indentation and spaces around '=' are lost: "  Key = a"
                // becomes "Key=b".
                line.raw = line.name + QLatin1Char('=') + text;  // keeps the key's spelling
                line.value = text;
                return join(lines);
            }
        }
        // The key exists in no occurrence, so it is added to the first occurrence.
        const Range& r = ranges.front();
        // A new key goes after the section's last key, before its trailing blank lines.
        size_t at = r.begin;
        // `at` starts right after the header and follows the last non-blank line. For [S], a=1,
        // blank, blank, it ends at 2, so the key lands before the two blanks.
        for (size_t i = r.begin; i < r.end; ++i)
            if (!lines[i].raw.trimmed().isEmpty()) at = i + 1;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     Line{Line::Key, key + QLatin1Char('=') + text, key, text});
        return join(lines);
    });
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    // When the key is absent, the file is not rewritten at all.
    if (!ValueExists(section, key)) return;
    settings_file::rewrite(fileName_, [&](const QString& old) -> std::optional<QString> {
        std::vector<Line> lines = parse(old);
        // Lines are only marked during the scan and filtered afterwards, so the indices the ranges
        // hold stay valid while marking.
        std::vector<bool> drop(lines.size(), false);
        for (const Range& r : sectionRanges(lines, section))
            for (size_t i = r.begin; i < r.end; ++i)
                if (lines[i].kind == Line::Key && sameName(lines[i].name, key)) drop[i] = true;
        std::vector<Line> kept;
        for (size_t i = 0; i < lines.size(); ++i)
            if (!drop[i]) kept.push_back(lines[i]);
        return join(kept);
    });
}

void IniFile::EraseSection(const QString& section) {
    if (!SectionExists(section)) return;
    settings_file::rewrite(fileName_, [&](const QString& old) -> std::optional<QString> {
        std::vector<Line> lines = parse(old);
        std::vector<bool> drop(lines.size(), false);
        // Starting at the header drops the header line and the whole body, comments and blank
        // lines included, up to the next header.
        for (const Range& r : sectionRanges(lines, section))
            for (size_t i = r.header; i < r.end; ++i) drop[i] = true;
        std::vector<Line> kept;
        for (size_t i = 0; i < lines.size(); ++i)
            if (!drop[i]) kept.push_back(lines[i]);
        return join(kept);
    });
}

bool IniFile::SectionExists(const QString& section) const {
    return !sectionRanges(parse(settings_file::readText(fileName_)), section).empty();
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return lookup(fileName_, section, key).has_value();
}

QStringList IniFile::ReadSection(const QString& section) const {
    const std::vector<Line> lines = parse(settings_file::readText(fileName_));
    QStringList keys;
    for (const Range& r : sectionRanges(lines, section)) {
        for (size_t i = r.begin; i < r.end; ++i) {
            if (lines[i].kind != Line::Key) continue;
            // Keys repeated in one occurrence or across occurrences are listed once, in the
            // spelling of their first appearance.
            bool seen = false;
            for (const QString& k : keys) seen = seen || sameName(k, lines[i].name);
            if (!seen) keys << lines[i].name;
        }
    }
    return keys;
}

}  // namespace nm
