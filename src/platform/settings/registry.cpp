// The per-user registry file and its ini-style view (see registry.h).
#include "platform/settings/registry.h"

#include "platform/settings/settings_file.h"

#include <QStandardPaths>

#include <vector>

namespace nm {

namespace {

// One named value as the file holds it. `binary` decides whether `text` or `bytes` carries the
// data, and serialize writes only that one.
struct Value {
    QString name;
    bool binary = false;
    QString text;
    QByteArray bytes;
};

// A key path in normalized form, holding its values in file order. parseStore and put keep at most
// one Value per name, compared without regard to case.
struct Key {
    QString path;
    std::vector<Value> values;
};

using Store = std::vector<Key>;

// Used for key paths and value names alike, so stored spellings that differ only in case name the
// same entry.
bool sameKeyName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// "\Software\\X\" and "Software\X" name one key.
QString normalizeKey(const QString& key) {
    // An empty key, or one made only of backslashes, normalizes to the empty string. isAtOrBelow
    // treats that string as the root above every key.
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

// Tells whether `path` equals `key` or lies beneath it. The backslash test at index key.size()
// keeps siblings apart: with key "Software\X" (10 characters), "Software\X\Y" has '\' at index 10
// and matches, while "Software\XY" has 'Y' there and does not. An empty key matches every path.
bool isAtOrBelow(const QString& path, const QString& key) {
    return key.isEmpty() || sameKeyName(path, key) ||
           (path.size() > key.size() && path.at(key.size()) == QLatin1Char('\\') &&
            sameKeyName(path.left(key.size()), key));
}

// A function-local static holding the override from SetStorePathForTesting. While it is empty,
// StorePath falls back to the user's config location.
QString& testStorePath() {
    static QString path;
    return path;
}

// --- reading the file --------------------------------------------------------

// Reads a quoted text starting at line[pos] == '"'; returns the position after
// the closing quote, or -1 when the text is malformed.
qsizetype readQuoted(const QString& line, qsizetype pos, QString& out) {
    out.clear();
    for (qsizetype i = pos + 1; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) return i + 1;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (++i >= line.size()) return -1;
        switch (line.at(i).unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case '"': out += QLatin1Char('"'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        default: return -1;
        }
    }
    // The line ended before any closing quote.
    return -1;
}

// Parses a comma-separated list of two-digit hex bytes, so "ff, 0a" gives 0xFF 0x0A. A blank list
// yields an empty array, which is a zero-length binary value. Any part that is not exactly two hex
// digits after trimming, such as "f" or "100", rejects the whole list.
std::optional<QByteArray> readHex(const QString& list) {
    QByteArray bytes;
    if (list.trimmed().isEmpty()) return bytes;
    for (const QString& part : list.split(QLatin1Char(','))) {
        const QString digits = part.trimmed();
        bool ok = false;
        const uint b = digits.toUInt(&ok, 16);
        if (!ok || digits.size() != 2 || b > 0xFF) return std::nullopt;
        bytes.append(static_cast<char>(b));
    }
    return bytes;
}

// Accepts `"name"=` followed by either a quoted string or a hex: list. Anything else, including an
// empty name, gives nullopt, and parseStore then skips the line.
std::optional<Value> readValueLine(const QString& line) {
    Value value;
    qsizetype pos = readQuoted(line, 0, value.name);
    if (pos < 0 || value.name.isEmpty()) return std::nullopt;
    while (pos < line.size() && line.at(pos).isSpace()) ++pos;
    if (pos >= line.size() || line.at(pos) != QLatin1Char('=')) return std::nullopt;
    const QString rest = line.mid(pos + 1).trimmed();
    if (rest.startsWith(QLatin1Char('"'))) {
        // The closing quote must be the last character. Any trailing text after it makes the line
        // unreadable.
        if (readQuoted(rest, 0, value.text) != rest.size()) return std::nullopt;
        return value;
    }
    // The prefix matches in any case; mid(4) drops its four characters.
    if (rest.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        const std::optional<QByteArray> bytes = readHex(rest.mid(4));
        if (!bytes) return std::nullopt;
        value.binary = true;
        value.bytes = *bytes;
        return value;
    }
    return std::nullopt;
}

// A linear search by case-insensitive path. The returned pointer points into the vector, so a
// later push_back onto the store can invalidate it.
Key* findKey(Store& store, const QString& path) {
    for (Key& key : store)
        if (sameKeyName(key.path, path)) return &key;
    return nullptr;
}

// A null key yields null, so callers can chain findValue(findKey(...)) without checking in
// between.
Value* findValue(Key* key, const QString& name) {
    if (!key) return nullptr;
    for (Value& value : key->values)
        if (sameKeyName(value.name, name)) return &value;
    return nullptr;
}

// Skips lines starting with ';'. A header repeated later in the file reopens the existing key
// instead of adding a second one. Where a value name repeats within a key, the first occurrence
// wins. Value lines before any header are dropped.
Store parseStore(const QString& text) {
    Store store;
    Key* current = nullptr;
    // Trimming each piece of the '\n' split also strips the '\r' of CRLF line ends.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString path = normalizeKey(line.mid(1, line.size() - 2));
            current = findKey(store, path);
            if (!current) {
                store.push_back({path, {}});
                current = &store.back();
            }
            continue;
        }
        if (!current || !line.startsWith(QLatin1Char('"'))) continue;
        std::optional<Value> value = readValueLine(line);
        if (value && !findValue(current, value->name)) current->values.push_back(*value);
    }
    return store;
}

// Reads and parses the whole file on every call; nothing is kept between calls.
Store load() { return parseStore(settings_file::readText(Registry::StorePath())); }

// --- writing the file --------------------------------------------------------

QString quoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString serialize(const Store& store) {
    // The header line starts with ';', so parseStore skips it when reading the file back.
    QString text = QStringLiteral("; Per-user settings of Nemoria (the registry of the Windows version).\n");
    for (const Key& key : store) {
        text += QLatin1String("\n[") + key.path + QLatin1String("]\n");
        for (const Value& value : key.values) {
            text += quoted(value.name) + QLatin1Char('=');
            if (value.binary) {
                QStringList hex;
                for (const char b : value.bytes)
                    hex << QStringLiteral("%1").arg(static_cast<uchar>(b), 2, 16, QLatin1Char('0'));
                text += QLatin1String("hex:") + hex.join(QLatin1Char(','));
            } else {
                text += quoted(value.text);
            }
            text += QLatin1Char('\n');
        }
    }
    return text;
}

// Applies `change` to the stored keys; writes only when it reports a change.
void update(const std::function<bool(Store&)>& change) {
    // Parses the text that rewrite hands in rather than calling load, so the change applies to
    // exactly the contents being replaced.
    settings_file::rewrite(Registry::StorePath(), [&](const QString& old) -> std::optional<QString> {
        Store store = parseStore(old);
        if (!change(store)) return std::nullopt;
        return serialize(store);
    });
}

// Creates the key when it is absent, then replaces a value of the same name or appends a new one.
// It always reports a change, so every write rewrites the file even when the value is unchanged.
void put(const QString& key, Value value) {
    const QString path = normalizeKey(key);
    update([&](Store& store) {
        Key* k = findKey(store, path);
        if (!k) {
            store.push_back({path, {}});
            k = &store.back();
        }
        if (Value* v = findValue(k, value.name)) {
            value.name = v->name;  // keeps the stored spelling
            *v = value;
        } else {
            k->values.push_back(value);
        }
        return true;
    });
}

}  // namespace

// --- Registry ------------------------------------------------------------------

QString Registry::StorePath() {
    // A non-empty test override takes precedence over the user's config location.
    if (!testStorePath().isEmpty()) return testStorePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Nemoria/registry.conf");
}

void Registry::SetStorePathForTesting(const QString& path) { testStorePath() = path; }

// A key with no values still counts, because parseStore keeps every header it reads. An empty key
// is true as soon as the file holds any key.
bool Registry::KeyExists(const QString& key) {
    const QString path = normalizeKey(key);
    for (const Key& k : load())
        if (isAtOrBelow(k.path, path)) return true;
    return false;
}

// One file read; findValue accepts the null that findKey returns for a missing key.
bool Registry::ValueExists(const QString& key, const QString& name) {
    Store store = load();
    return findValue(findKey(store, normalizeKey(key)), name) != nullptr;
}

// Names come back in their stored spelling and file order. A missing key gives an empty list.
QStringList Registry::ValueNames(const QString& key) {
    Store store = load();
    QStringList names;
    if (Key* k = findKey(store, normalizeKey(key)))
        for (const Value& v : k->values) names << v.name;
    return names;
}

std::optional<QString> Registry::ReadString(const QString& key, const QString& name) {
    Store store = load();
    const Value* v = findValue(findKey(store, normalizeKey(key)), name);
    // A binary value under this name reads as missing rather than being converted.
    if (!v || v->binary) return std::nullopt;
    return v->text;
}

void Registry::WriteString(const QString& key, const QString& name, const QString& value) {
    put(key, {name, false, value, {}});
}

std::optional<QByteArray> Registry::ReadBinary(const QString& key, const QString& name,
                                               qsizetype expectedLength) {
    Store store = load();
    const Value* v = findValue(findKey(store, normalizeKey(key)), name);
    // For example, a request for 4 bytes rejects a stored 3-byte value just as it rejects a
    // missing one.
    if (!v || !v->binary || v->bytes.size() != expectedLength) return std::nullopt;
    return v->bytes;
}

void Registry::WriteBinary(const QString& key, const QString& name, const QByteArray& value) {
    put(key, {name, true, {}, value});
}

void Registry::DeleteValue(const QString& key, const QString& name) {
    // A plain read first avoids any rewrite when the value is absent. The lambda checks again on
    // the text the rewrite supplies, and reports no change if the key or value is gone by then.
    if (!ValueExists(key, name)) return;
    const QString path = normalizeKey(key);
    update([&](Store& store) {
        Key* k = findKey(store, path);
        if (!k) return false;
        const auto before = k->values.size();
        std::erase_if(k->values, [&](const Value& v) { return sameKeyName(v.name, name); });
        return k->values.size() != before;
    });
}

void Registry::DeleteKey(const QString& key) {
    if (!KeyExists(key)) return;
    const QString path = normalizeKey(key);
    update([&](Store& store) {
        // Removes the key and every key below it. An empty or all-backslash key matches every key,
        // so it empties the whole file.
        return std::erase_if(store, [&](const Key& k) { return isAtOrBelow(k.path, path); }) > 0;
    });
}

// --- RegistryIniFile -------------------------------------------------------------

RegistryIniFile::RegistryIniFile(QString key) : key_(normalizeKey(key)) {}

QString RegistryIniFile::sectionKey(const QString& section) const {
    // Gives, for example, "Software\A\8.0" for key_ "Software\A" and section "8.0". The section is
    // not normalized here, but every Registry call normalizes the joined path, so "\8.0\" names
    // the same key.
    return section.isEmpty() ? key_ : key_ + QLatin1Char('\\') + section;
}

QString RegistryIniFile::ReadString(const QString& section, const QString& name,
                                    const QString& def) const {
    return Registry::ReadString(sectionKey(section), name).value_or(def);
}

int RegistryIniFile::ReadInteger(const QString& section, const QString& name, int def) const {
    const std::optional<QString> text = Registry::ReadString(sectionKey(section), name);
    if (!text) return def;
    bool ok = false;
    // " 7 " gives 7. An empty string, "1.5" or "abc" gives def, and so does a binary value, since
    // Registry::ReadString returns nullopt for it.
    const int value = text->trimmed().toInt(&ok, 10);
    return ok ? value : def;
}

bool RegistryIniFile::ReadBool(const QString& section, const QString& name, bool def) const {
    // Any nonzero integer, such as "2" or "-1", reads true. Missing or malformed text falls back
    // to def through its 1/0 mapping.
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

void RegistryIniFile::WriteString(const QString& section, const QString& name,
                                  const QString& value) {
    Registry::WriteString(sectionKey(section), name, value);
}

void RegistryIniFile::WriteInteger(const QString& section, const QString& name, int value) {
    // Stored as decimal text, so -5 becomes "-5", which ReadInteger parses back.
    WriteString(section, name, QString::number(value));
}

void RegistryIniFile::WriteBool(const QString& section, const QString& name, bool value) {
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void RegistryIniFile::DeleteKey(const QString& section, const QString& name) {
    Registry::DeleteValue(sectionKey(section), name);
}

void RegistryIniFile::EraseSection(const QString& section) {
    // With an empty section this erases key_ itself along with all its subkeys.
    Registry::DeleteKey(sectionKey(section));
}

bool RegistryIniFile::SectionExists(const QString& section) const {
    // A subkey with no values still counts as existing.
    return Registry::KeyExists(sectionKey(section));
}

bool RegistryIniFile::ValueExists(const QString& section, const QString& name) const {
    return Registry::ValueExists(sectionKey(section), name);
}

QStringList RegistryIniFile::ReadSection(const QString& section) const {
    return Registry::ValueNames(sectionKey(section));
}

}  // namespace nm
