// Setting and getting the layout name of a print slot.
#include "estimatefile/records/report_names.h"

#include "estimatefile/estimate_cursor.h"
#include "estimatefile/records/chunk_records.h"

namespace nm {

namespace {
// Locate takes the estimate number and the slot in this order; the two columns together pick the
// one row of a slot of an estimate.
const QString kKey = QStringLiteral("fMisNo;fGyoNo");
}

void LoadRepName(db::Table& rep, const QString& misNo, qint16 slot, const QString& name) {
    // An empty name deletes an existing row, and when there is none it returns before Append, so
    // this routine never leaves a row with an empty name.
    if (rep.Locate(kKey, {misNo, slot})) {
        if (name.isEmpty()) {
            rep.Delete();
            return;
        }
        rep.Edit();
    } else {
        if (name.isEmpty()) return;
        rep.Append();
        rep.FieldByName(QStringLiteral("fMisNo")).SetAsString(misNo);
        rep.FieldByName(QStringLiteral("fGyoNo")).SetAsInteger(slot);
    }
    rep.FieldByName(QStringLiteral("fName")).SetAsString(name);
    rep.Post();
}

void PutRepNames(db::Table& source, const QString& misNo, const std::map<int, QString>& names, RepNameRules rules) {
    if (names.empty()) return;
    // The rows are written through a cursor opened on `source` for this estimate, not through
    // `source` itself; an empty map returns before the cursor is opened.
    auto rep = nm8::openEstimateCursor(source, misNo, nm8::CursorOrder::PrimaryKey);
    for (const auto& [slot, name] : names) {
        // An empty name passes the plain-name test, and unlike in LoadRepName it is stored as an
        // empty fName instead of removing the row.
        if (rules.plainFileNamesOnly && !name.isEmpty() && !isPlainFileName(name)) continue;
        if (rep->Locate(kKey, {misNo, slot})) {
            if (rules.keepExisting) continue;
            rep->Edit();
        } else {
            rep->Append();
            rep->FieldByName(QStringLiteral("fMisNo")).SetAsString(misNo);
            rep->FieldByName(QStringLiteral("fGyoNo")).SetAsInteger(slot);
        }
        rep->FieldByName(QStringLiteral("fName")).SetAsString(name);
        rep->Post();
    }
}

QString GetRepName(db::Table& rep, const QString& misNo, quint16 slot) {
    if (!rep.Locate(kKey, {misNo, static_cast<int>(slot)})) return {};
    return rep.FieldByName(QStringLiteral("fName")).AsString();
}

}  // namespace nm
