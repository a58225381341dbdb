// The per-user registry (HKEY_CURRENT_USER) as one file that the three
// programs share: ~/.config/Nemoria/registry.conf.
//
// The file holds keys ("Software\QUARVEL Software\NMRA\8.0") with named
// values, each a string or a binary value (REG_SZ, REG_BINARY):
//
//     [Software\QUARVEL Software\NMRA\8.0]
//     "TaniPer"="1"
//     "CodeFColor"=hex:ff,ff,ff,00
//
// Names and strings are quoted with backslash escapes (\\ \" \r \n \t), so any
// text survives. Key, section and value names match without regard to case
// ("KakeKu" and "Kakeku" are one value). Every call reads the file anew and
// every change rewrites it at once (locked, atomically). Lines that cannot be
// read are skipped; a damaged file never stops a reader, who gets the default.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace nm {

class Registry {
public:
    // The file in force: the user's one, or the one set for tests.
    static QString StorePath();
    // Makes every access use `path` (tests); an empty `path` restores the user's file.
    static void SetStorePathForTesting(const QString& path);

    // True when the key or any key below it holds something.
    static bool KeyExists(const QString& key);
    static bool ValueExists(const QString& key, const QString& name);
    // The value names of the key, in stored order.
    static QStringList ValueNames(const QString& key);

    // A string value; nullopt when missing or binary.
    static std::optional<QString> ReadString(const QString& key, const QString& name);
    static void WriteString(const QString& key, const QString& name, const QString& value);

    // A binary value of exactly `expectedLength` bytes; nullopt when missing,
    // not binary or of another length, so that the caller uses its default.
    static std::optional<QByteArray> ReadBinary(const QString& key, const QString& name,
                                                qsizetype expectedLength);
    static void WriteBinary(const QString& key, const QString& name, const QByteArray& value);

    static void DeleteValue(const QString& key, const QString& name);
    // Removes the key with its values and every key below it.
    static void DeleteKey(const QString& key);
};

// The ini-style view of a registry key: a section is a subkey of `key`, and
// integers and Booleans are stored as strings (decimal; "1"/"0"), the form
// an ini-style view of the registry writes. An empty section is the key
// itself. Writes throw nm::Error when the file cannot be written.
class RegistryIniFile {
public:
    explicit RegistryIniFile(QString key);

    const QString& Key() const { return key_; }

    // The string, or `def` when missing or not a string.
    QString ReadString(const QString& section, const QString& name, const QString& def) const;
    // The string as a decimal integer; `def` when missing, empty or malformed.
    int ReadInteger(const QString& section, const QString& name, int def) const;
    // ReadInteger(section, name, def ? 1 : 0) != 0.
    bool ReadBool(const QString& section, const QString& name, bool def) const;

    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, int value);
    void WriteBool(const QString& section, const QString& name, bool value);

    void DeleteKey(const QString& section, const QString& name);  // one value
    void EraseSection(const QString& section);                     // the subkey
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& name) const;
    QStringList ReadSection(const QString& section) const;  // value names

private:
    QString sectionKey(const QString& section) const;
    QString key_;
};

}  // namespace nm
