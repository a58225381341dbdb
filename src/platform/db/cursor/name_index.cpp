// Field-name lookup without regard to case (see name_index.h).
#include "platform/db/cursor/name_index.h"

#include <cstring>

namespace nm::db::detail {

namespace {

// Letters A to Z are lowered by arithmetic, with no Qt call. Any unit from 0x80 up goes through
// Qt's case folding of that one UTF-16 unit. Both hashOf and sameName fold through here, so the
// two always agree on which names match.
inline char16_t fold(char16_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + ('a' - 'A')) : c;
    return QChar(c).toCaseFolded().unicode();
}

struct Utf16 {
    const char16_t* p;
    char16_t operator[](qsizetype i) const { return p[i]; }
};
// Bytes are widened as unsigned. find(const char*) only passes this form when every byte is below
// 0x80, so each byte is its own UTF-16 unit.
struct Ascii {
    const char* p;
    char16_t operator[](qsizetype i) const { return static_cast<unsigned char>(p[i]); }
};

// Every unit is folded before it is mixed in, so names that differ only in case hash alike and
// land on the same probe chain.
template <typename Chars>
quint32 hashOf(const Chars& chars, qsizetype length) {
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < length; ++i) {
        h ^= fold(chars[i]);
        h *= 16777619u;
    }
    return h;
}

template <typename Chars>
bool sameName(const QString& name, const Chars& chars, qsizetype length) {
    // Folding maps one unit to one unit, so names of different lengths can never match.
    if (name.size() != length) return false;
    const char16_t* n = reinterpret_cast<const char16_t*>(name.utf16());
    for (qsizetype i = 0; i < length; ++i)
        if (n[i] != chars[i] && fold(n[i]) != fold(chars[i])) return false;
    return true;
}

}  // namespace

void NameIndex::build(const std::vector<QString>& names) {
    names_ = names;
    // The table size is the smallest power of two that is at least 8 and at least 2n+2. For
    // example, 20 names need 42, which gives 64. At least half the slots stay empty, so every
    // probe ends at a -1.
    size_t size = 8;
    while (size < names.size() * 2 + 2) size *= 2;
    slots_.assign(size, -1);
    for (size_t i = 0; i < names_.size(); ++i) {
        const QString& n = names_[i];
        // Lookup runs against the slots filled so far. A later name equal to an earlier one in any
        // case is not inserted, and find returns the earlier index.
        if (find(QStringView(n)) >= 0) continue;  // a repeated name keeps its first place
        size_t s = hashOf(Utf16{reinterpret_cast<const char16_t*>(n.utf16())}, n.size()) & (size - 1);
        while (slots_[s] >= 0) s = (s + 1) & (size - 1);
        slots_[s] = static_cast<int>(i);
    }
}

template <typename Chars>
int NameIndex::lookup(const Chars& chars, qsizetype length) const {
    // Only a NameIndex never built has no slots; clear() builds eight empty ones.
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t s = hashOf(chars, length) & mask;; s = (s + 1) & mask) {
        const int i = slots_[s];
        if (i < 0) return -1;
        if (sameName(names_[static_cast<size_t>(i)], chars, length)) return i;
    }
}

int NameIndex::find(QStringView name) const {
    return lookup(Utf16{reinterpret_cast<const char16_t*>(name.utf16())}, name.size());
}

// A byte of 0x80 or more starts a multi-byte UTF-8 sequence. In that case the name is decoded once
// and looked up as UTF-16. Pure ASCII is looked up straight from the bytes, with no allocation.
int NameIndex::find(const char* utf8Name) const {
    const size_t length = std::strlen(utf8Name);
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(utf8Name[i]) >= 0x80) {
            const QString name = QString::fromUtf8(utf8Name, static_cast<qsizetype>(length));
            return find(QStringView(name));
        }
    return lookup(Ascii{utf8Name}, static_cast<qsizetype>(length));
}

}  // namespace nm::db::detail
