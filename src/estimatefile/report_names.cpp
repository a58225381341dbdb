// Setting and getting the layout name of a print slot.
#include "estimatefile/report_names.h"

namespace nm {

namespace {
// Locate matches these two key fields against the value lists passed with it, in this order:
// estimate number, then slot.
const QString kKey = QStringLiteral("fMisNo;fGyoNo");
}

void LoadRepName(db::Table& rep, const QString& misNo, qint16 slot, const QString& name) {
    // A found row is deleted for an empty name and edited otherwise; a missing row is appended
    // with its key only when there is a name, so empty names never leave rows.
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

QString GetRepName(db::Table& rep, const QString& misNo, quint16 slot) {
    if (!rep.Locate(kKey, {misNo, static_cast<int>(slot)})) return {};
    return rep.FieldByName(QStringLiteral("fName")).AsString();
}

}  // namespace nm
