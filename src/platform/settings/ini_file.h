// A plain Windows-style ini file ("[Section]" lines and "Key=Value" lines),
// the stand-in for the platform's ini-file class.
//
// Every call reads the file anew and every write rewrites it at once (locked,
// atomically), so two objects on the same file never hide each other's
// changes and a value is always read as it is now. Sections and keys match
// without regard to case ("Path" and "PATH" are one section). The file is
// UTF-8; a file that is not valid UTF-8 is read as CP932 (an ini file carried
// over from Windows). Lines that are neither a section, a key nor a comment
// are ignored when reading and kept as they are when writing. Where a section
// or key appears twice the first one counts.
#pragma once

#include <QString>
#include <QStringList>

namespace nm {

class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    // The value (trimmed), or `def` when the section or key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // The value as a decimal integer; `def` when missing, empty or malformed.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // ReadInteger(section, key, def ? 1 : 0) != 0.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Writes keep the other sections, keys and lines of the file as they are.
    // A line break in a value would split the line, so it is written as a blank.
    // Throw nm::Error when the file cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"

    // Removes the key (every occurrence) from the section.
    void DeleteKey(const QString& section, const QString& key);
    // Removes the section (every occurrence) with all its keys.
    void EraseSection(const QString& section);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The key names of the section, in file order.
    QStringList ReadSection(const QString& section) const;

private:
    QString fileName_;
};

}  // namespace nm
