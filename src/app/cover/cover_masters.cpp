// Master look-ups and registrations of the cover sheet; see cover_masters.h.
#include "app/cover/cover_masters.h"

#include "app/data_module.h"

namespace nm::cover {

namespace {

// A whole-number code typed as text; nothing for another text.
std::optional<int> codeNumber(const QString& text) {
    // QString::toInt reads base ten after trimming, so " 0012 " gives 12, while "", "12a" and a
    // number beyond int range give nothing.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A master row found by its key, on a cursor of its own.
class MasterRow {
public:
    // The cursor is opened as soon as it is made, so find can be called at once; it is a separate
    // db::Table on the given database and does not move any other cursor on that file.
    MasterRow(db::Database& db, const QString& file) : table_(db, file) { table_.Open(); }
    // The single key is wrapped in a one-value key list; true leaves the cursor on the matching
    // row.
    bool find(const QVariant& key) { return table_.FindKey({key}); }
    db::Table& table() { return table_; }
    // Reads from the row under the cursor, so the text is meaningful only after find returned
    // true.
    QString text(const char* field) { return table_.FieldByName(QLatin1String(field)).AsString(); }

private:
    db::Table table_;
};

// The field's value is carried as a QVariant, null included; `to` must already be in append or
// edit state for SetValue to take.
void copy(db::Table& to, const char* toField, db::Table& from, const char* fromField) {
    to.FieldByName(QLatin1String(toField)).SetValue(from.FieldByName(QLatin1String(fromField)).Value());
}

// Returns nothing when there is no row, and an empty text when the row exists with an empty name
// field, so callers can tell the two apart.
std::optional<QString> nameOf(TFrmDbm& dbm, const QString& file, int code, const char* field) {
    MasterRow row(dbm.DbTbl, file);
    if (!row.find(code)) return std::nullopt;
    return row.text(field);
}

}  // namespace

bool CopyCustomer(TFrmDbm& dbm, const QString& code, db::Table& header) {
    const std::optional<int> n = codeNumber(code);
    // A code that is not a number returns false before the master is opened, so the header is left
    // untouched.
    if (!n) return false;
    MasterRow row(dbm.DbTbl, QStringLiteral("M8TIS.DB"));
    if (!row.find(*n)) return false;
    db::Table& tis = row.table();
    copy(header, "fTei1", tis, "fTei1");
    copy(header, "fTei2", tis, "fTei2");
    copy(header, "fTAdd1", tis, "fAdd1");
    copy(header, "fTAdd2", tis, "fAdd2");
    copy(header, "fTTel1", tis, "fTel1");
    copy(header, "fTTel2", tis, "fTel2");
    copy(header, "fTYubin", tis, "fYubin");
    copy(header, "fTRitsu", tis, "fTRitsu");
    const int hasu = tis.FieldByName("fHasu").AsInteger();
    header.FieldByName("fHasu").SetAsInteger(hasu < 1 ? 1 : hasu);
    // The group comes from the master's fCD2; a customer appended by RegisterCustomer has fCD2 0,
    // so copying it back gives group 0.
    header.FieldByName("fGrpCD").SetAsInteger(tis.FieldByName("fCD2").AsInteger());
    return true;
}

bool CopyPerson(TFrmDbm& dbm, const QString& code, db::Table& header) {
    const std::optional<int> n = codeNumber(code);
    if (!n) return false;
    MasterRow row(dbm.DbTbl, QStringLiteral("M10TNT.DB"));
    if (!row.find(*n)) return false;
    // The field names differ between the two tables (header fTTel and fTMail against master fTel
    // and fMail); RegisterPerson writes them back in the opposite direction.
    copy(header, "fTMei", row.table(), "fTMei");
    copy(header, "fTTel", row.table(), "fTel");
    copy(header, "fTMail", row.table(), "fMail");
    return true;
}

Registration RegisterCustomer(TFrmDbm& dbm, db::Table& header) {
    const std::optional<int> n = codeNumber(header.FieldByName("fTeiCD").AsString());
    MasterRow row(dbm.DbTbl, QStringLiteral("M8TIS.DB"));
    // A code that does not parse and a code already in the master both give TakenMeanwhile, so
    // neither case appends a row.
    if (!n || row.find(*n)) return Registration::TakenMeanwhile;
    db::Table& tis = row.table();
    tis.Append();
    // The key is set first, then the copied fields, and Post writes the whole row. Rounding is
    // copied as it stands, without the 0-to-1 change that CopyCustomer applies.
    tis.FieldByName("fTeiCD").SetAsInteger(*n);
    copy(tis, "fTei1", header, "fTei1");
    copy(tis, "fTei2", header, "fTei2");
    copy(tis, "fTRitsu", header, "fTRitsu");
    copy(tis, "fHasu", header, "fHasu");
    copy(tis, "fAdd1", header, "fTAdd1");
    copy(tis, "fAdd2", header, "fTAdd2");
    copy(tis, "fTel1", header, "fTTel1");
    copy(tis, "fTel2", header, "fTTel2");
    copy(tis, "fYubin", header, "fTYubin");
    tis.FieldByName("fCD2").SetAsInteger(0);
    tis.Post();
    return Registration::Added;
}

Registration RegisterPerson(TFrmDbm& dbm, db::Table& header) {
    const std::optional<int> n = codeNumber(header.FieldByName("fTanCD").AsString());
    MasterRow row(dbm.DbTbl, QStringLiteral("M10TNT.DB"));
    // The same guard as for customers: a missing or non-numeric fTanCD appends nothing.
    if (!n || row.find(*n)) return Registration::TakenMeanwhile;
    db::Table& tnt = row.table();
    tnt.Append();
    tnt.FieldByName("fTanCD").SetAsInteger(*n);
    copy(tnt, "fTMei", header, "fTMei");
    copy(tnt, "fTel", header, "fTTel");
    copy(tnt, "fMail", header, "fTMail");
    tnt.Post();
    return Registration::Added;
}

std::optional<QString> GroupName(TFrmDbm& dbm, int code) {
    return nameOf(dbm, QStringLiteral("M8GRP.DB"), code, "fMei");
}

std::optional<QString> RemarkText(TFrmDbm& dbm, int code) {
    return nameOf(dbm, QStringLiteral("M6BCO.DB"), code, "fBikou");
}

std::optional<QString> CompanyName(TFrmDbm& dbm, int code) {
    return nameOf(dbm, QStringLiteral("M10SYA.db"), code, "fMei1");
}

std::optional<std::array<QString, 6>> ConditionNames(TFrmDbm& dbm, int code) {
    MasterRow row(dbm.DbTbl, QStringLiteral("M6JYOMEI.DB"));
    if (!row.find(code)) return std::nullopt;
    std::array<QString, 6> names;
    // Index i from 0 to 5 builds the field names fMei1 to fMei6, so names[0] holds fMei1.
    for (int i = 0; i < 6; ++i) names[static_cast<size_t>(i)] = row.table().FieldByName(QStringLiteral("fMei%1").arg(i + 1)).AsString();
    return names;
}

bool HasTaxLine(TFrmDbm& dbm, const QString& misNo) {
    db::Table items(dbm.DbIni, dbm.TblKbn.TableName());
    db::Table lines(dbm.DbIni, dbm.TblMei.TableName());
    items.Open();
    lines.Open();
    items.SetIndexName({});
    // With the default index chosen by the empty name, the range keeps only the items whose key
    // equals misNo; an estimate with no items skips the loop and returns false.
    items.SetRange({misNo}, {misNo});
    // Each item's fKouNo is looked up among the lines together with misNo and fGyoKu 4, and the
    // first hit ends the search.
    for (items.First(); !items.Eof(); items.Next())
        if (lines.Locate(QStringLiteral("fMisNo;fKouNo;fGyoKu"),
                         {misNo, items.FieldByName("fKouNo").AsInteger(), 4}))
            return true;
    return false;
}

}  // namespace nm::cover
