// Japanese eras: the eras the system knows, the rows of the era table
// M10Rki.db, and the two routines that keep the era fields of an estimate
// header consistent with that table (deriving the calendar kind of a header
// written by an older version, and checking that a header's era is known).
//
// The conversions work on plain values so that they can be checked without
// tables; the table-bound forms below walk the era table through its "ix2"
// index (newest era first), as every era list of the program does.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace nm {

namespace db {
class Table;
}

// One era as the era table keeps it.
struct EraRow {
    QString name;    // fMei1: "令和"
    QString letter;  // fMei2: "R", the key
    int offset = 0;  // fSa1: Western year minus the year within the era

    bool operator==(const EraRow&) const = default;
};

// One entry of the system's era list, in the form the system's calendar
// settings give it: the era's first day as "yyyy mm dd" and four texts
// joined by "_": name, one-character abbreviation, English name and English
// abbreviation ("令和_令_Reiwa_R").
struct SystemEra {
    QString firstDay;
    QString data;
};

// The eras of the system's Japanese calendar from Meiji on, taken from ICU;
// the built-in list when ICU cannot give them.
std::vector<SystemEra> systemEras();
std::vector<SystemEra> builtInEras();

// The Latin letter of an era: ICU's narrow English form ("R") when it is one
// letter; for an era that ICU gives no such form (it then repeats the
// abbreviated name, "Keiō (1865–1868)"), the first letter of its English
// name without diacritics, upper case. Empty when neither is Latin.
QString eraLetter(const QString& narrow, const QString& englishName);

// Era rows for the given entries, ordered by their first days compared as
// texts: name, English abbreviation as the letter, first year - 1 as the
// offset. Throws nm::Error when a first day does not consist of three numbers
// or an entry's data lacks one of its four parts.
std::vector<EraRow> eraRowsFrom(std::vector<SystemEra> entries);

// The era fields of an estimate date (fNengo2, fYY2, fWa2); the year shown
// is yy - wa.
struct EraDate {
    QString nengo;
    int yy = 0;
    int wa = 0;
};

// What deriving the calendar kind sets: fRekiKu, fYY2 and fWa2.
struct RekiKubun {
    QString kind;  // "0" for the Western calendar, else an era letter
    int yy = 0;
    int wa = 0;

    bool operator==(const RekiKubun&) const = default;
};

// Calendar kind of a header written by an older version. `eras` are in the
// era table's index order (newest first); the first match wins. Empty when
// no kind can be told; the header then stays as it is.
std::optional<RekiKubun> deriveRekiKubun(const EraDate& date, const std::vector<EraRow>& eras);

// Result codes of checkRekiKubun.
constexpr int kEraKnown = 0;
constexpr int kEraUnknown = 2;

// kEraKnown when the calendar kind is "0" or the letter of one of `eras`,
// else kEraUnknown.
int checkRekiKubun(const QString& rekiKu, const std::vector<EraRow>& eras);

// ---- Table-bound forms. `rki` is a table component on M10Rki.db; each
// routine opens it on "ix2" and closes it again.

// The era table's rows, newest first.
std::vector<EraRow> readEraRows(db::Table& rki);

// Replaces the era table's rows by the given system eras (one row each, in
// date order). An empty list changes nothing; a malformed entry throws
// nm::Error before the table is touched.
void loadSystemEras(db::Table& rki, const std::vector<SystemEra>& entries);

// Derives and posts fRekiKu, fYY2 and fWa2 on the header row that `ken` is
// positioned on. True when it set the calendar kind.
bool SetRekiKubun(db::Table& ken, db::Table& rki);

// SetCreateDate: fCrDate of the header row that `header` is on, from fYY1,
// fMM1, fDD1 when they make a date; otherwise it stays. The table must be
// in edit or insert state.
void SetCreateDate(db::Table& header);

// checkRekiKubun for the fRekiKu of the header row that `ken` is on.
int CheckRekiKubun(db::Table& ken, db::Table& rki);

}  // namespace nm
