// Japanese eras on the era table M10Rki.db and on estimate header rows:
// reading the eras, reloading them from the system, and the calendar kind of
// a header and its creation date.
#include "app/eras.h"

#include "platform/db/table.h"

#include <QDateTime>

namespace nm {

namespace {

// Opens the era table on its descending year index and closes it on leaving.
class OpenEras {
public:
    explicit OpenEras(db::Table& rki) : rki_(rki) {
        rki_.Close();
        rki_.SetIndexName("ix2");
        rki_.Open();
    }
    ~OpenEras() { rki_.Close(); }
    OpenEras(const OpenEras&) = delete;
    OpenEras& operator=(const OpenEras&) = delete;

private:
    db::Table& rki_;
};

}  // namespace

std::vector<EraRow> readEraRows(db::Table& rki) {
    OpenEras open(rki);
    std::vector<EraRow> rows;
    for (rki.First(); !rki.Eof(); rki.Next())
        rows.push_back({rki.FieldByName("fMei1").AsString(), rki.FieldByName("fMei2").AsString(),
                        rki.FieldByName("fSa1").AsInteger()});
    return rows;
}

void loadSystemEras(db::Table& rki, const std::vector<SystemEra>& entries) {
    if (entries.empty())
        return;
    const std::vector<EraRow> rows = eraRowsFrom(entries);
    OpenEras open(rki);
    // All rows are replaced or none: a failure half-way keeps the old eras.
    db::Database::Transaction transaction(rki.GetDatabase());
    rki.EmptyTable();
    for (const EraRow& row : rows) {
        rki.Append();
        rki.FieldByName("fMei1").SetAsString(row.name);
        rki.FieldByName("fMei2").SetAsString(row.letter);
        rki.FieldByName("fSa1").SetAsInteger(row.offset);
        rki.Post();
    }
    transaction.Commit();
}

bool SetRekiKubun(db::Table& ken, db::Table& rki) {
    const EraDate date{ken.FieldByName("fNengo2").AsString(), ken.FieldByName("fYY2").AsInteger(),
                       ken.FieldByName("fWa2").AsInteger()};
    const std::optional<RekiKubun> kind = deriveRekiKubun(date, readEraRows(rki));
    if (!kind)
        return false;
    ken.Edit();
    ken.FieldByName("fRekiKu").SetAsString(kind->kind);
    ken.FieldByName("fYY2").SetAsInteger(kind->yy);
    ken.FieldByName("fWa2").SetAsInteger(kind->wa);
    ken.Post();
    return true;
}

void SetCreateDate(db::Table& header) {
    const int y = header.FieldByName("fYY1").AsInteger();
    const int m = header.FieldByName("fMM1").AsInteger();
    const int d = header.FieldByName("fDD1").AsInteger();
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
        return;
    // A day the calendar lacks (30 February) leaves the date as it is
    // rather than ending the opening of the estimate.
    const QDate date(y, m, d);
    if (!date.isValid())
        return;
    header.FieldByName("fCrDate").SetAsDateTime(QDateTime(date, QTime(0, 0)));
}

int CheckRekiKubun(db::Table& ken, db::Table& rki) {
    const QString rekiKu = ken.FieldByName("fRekiKu").AsString();
    if (rekiKu == "0")
        return kEraKnown;
    return checkRekiKubun(rekiKu, readEraRows(rki));
}

}  // namespace nm
