// The edited copy of the settings row.
#include "app/options/settings_row.h"

#include "platform/db/table.h"
#include "platform/errors.h"

namespace nm {

SettingsRow SettingsRow::read(db::Table& TblDrv) {
    SettingsRow row;
    // First() is called only on a non-empty table; an empty one yields the same columns with null
    // values.
    const bool empty = TblDrv.IsEmpty();
    if (!empty) TblDrv.First();
    for (db::Field* field : TblDrv.Fields()) {
        const QString name = field->FieldName();
        row.order_ << name;
        // Keeps the table's spelling for each lower-case name, so later lookups find it in any
        // case; names equal apart from case map to the last one.
        row.byLower_[name.toLower()] = name;
        row.values_[name] = empty ? QVariant() : field->Value();
    }
    return row;
}

QString SettingsRow::checked(const QString& field) const {
    const auto it = byLower_.find(field.toLower());
    // Every public accessor and set go through here, so an unknown column always throws nm::Error
    // instead of creating an entry.
    if (it == byLower_.end())
        throw Error(QStringLiteral("M10drv.DB にフィールド %1 がありません。").arg(field));
    return it->second;
}

QVariant SettingsRow::value(const QString& field) const { return values_.at(checked(field)); }

bool SettingsRow::isNull(const QString& field) const {
    const QVariant v = value(field);
    return !v.isValid() || v.isNull();
}

QString SettingsRow::text(const QString& field) const {
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull()) return {};
    // Booleans read as "True" or "False" rather than QVariant's own text.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

int SettingsRow::integer(const QString& field, int whenNull) const {
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull()) return whenNull;
    bool ok = false;
    // Surrounding spaces are ignored: " 12 " gives 12, while "1.5" or "" give `whenNull`.
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : whenNull;
}

void SettingsRow::set(const QString& field, const QVariant& value) {
    const QString name = checked(field);
    values_[name] = value;
    // changed_ stores the table's spelling, so setting "FZRITSU" and "fZRitsu" marks one column.
    changed_.insert(name);
}

bool SettingsRow::changed(const QString& field) const { return changed_.count(checked(field)) != 0; }

void SettingsRow::post(db::Table& TblDrv) const {
    // With no changes the table is not even positioned or put into edit state.
    if (changed_.empty()) return;
    if (TblDrv.IsEmpty()) {
        TblDrv.Append();
    } else {
        TblDrv.First();
        TblDrv.Edit();
    }
    try {
        // Columns are written in the set's sorted order, not table order.
        for (const QString& name : changed_) TblDrv.FieldByName(name).SetValue(values_.at(name));
        TblDrv.Post();
    } catch (...) {
        // Any failure while writing or posting cancels the append or edit before the error is
        // rethrown.
        TblDrv.Cancel();
        throw;
    }
}

}  // namespace nm
