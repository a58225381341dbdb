// Text order of the table layer: CP932 byte order, as Paradox sorted with the
// Japanese language driver, and a variant that ignores ASCII letter case.
//
// Texts are stored as UTF-8; the collations compare the CP932 bytes the texts
// would have, character by character, without converting whole strings
// (ASCII, the common case, is compared directly). Two different texts with
// the same CP932 bytes (characters CP932 lacks) are told apart by their UTF-8
// bytes in the case-sensitive order, so that order never calls two different
// texts equal.
#pragma once

#include <QByteArray>

struct sqlite3;

namespace nm::db::detail {

inline constexpr const char* kCollation = "CP932";
inline constexpr const char* kCollationNoCase = "CP932NOCASE";

// <0, 0, >0 as a sorts before, with or after b (UTF-8 inputs).
int compareCp932(const char* a, int aLength, const char* b, int bLength, bool noCase);

// Registers both collations on a connection.
void registerCollations(sqlite3* db);

}  // namespace nm::db::detail
