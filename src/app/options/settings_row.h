// A copy of the one row of the settings table M10drv.DB that the options
// dialog edits.
//
// The dialog's controls change the copy, never the table, so that Cancel
// leaves the row exactly as it was and OK writes the changed columns in one
// post. Values are kept as the table layer gives them (a null QVariant for
// NULL), and column names are those of the table, checked when a value is set.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <set>

namespace nm::db {
class Table;
}

namespace nm {

class SettingsRow {
public:
    SettingsRow() = default;

    // The first row of the open settings table; every column null when the
    // table has no row.
    static SettingsRow read(db::Table& TblDrv);

    // The column's value; a null QVariant for NULL. nm::Error for a column
    // the table does not have.
    QVariant value(const QString& field) const;
    bool isNull(const QString& field) const;
    // The value as text ("" for NULL), as Field::AsString gives it.
    QString text(const QString& field) const;
    // The value as a whole number; `whenNull` for NULL or a text that is no number.
    int integer(const QString& field, int whenNull = 0) const;

    // Sets a column (a null QVariant stores NULL) and marks it changed.
    void set(const QString& field, const QVariant& value);
    void setNull(const QString& field) { set(field, QVariant()); }

    // A column has been set since the row was read.
    bool modified() const { return !changed_.empty(); }
    bool changed(const QString& field) const;

    // Writes the changed columns into the first row of the table (a new row
    // when the table has none) and posts it. Nothing happens while no column
    // has changed. Errors of the table layer propagate; the row then stays
    // unposted and the table is put back into browse state.
    void post(db::Table& TblDrv) const;

    QStringList fieldNames() const { return order_; }

private:
    QString checked(const QString& field) const;

    QStringList order_;                      // column names in table order
    std::map<QString, QVariant> values_;     // by the column's own spelling
    std::map<QString, QString> byLower_;     // lower-case name -> own spelling
    std::set<QString> changed_;
};

}  // namespace nm
