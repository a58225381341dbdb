// The rows a fresh data folder needs in its tables: the settings row, the
// item-master folder registry, the condition names of the three print kinds
// and the two fixed detail print headers. The era table is filled from the
// system's eras elsewhere.
#pragma once

#include "app/schema/catalogue.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace nm::schema {

struct DefaultRow {
    QString fileName;
    std::vector<std::pair<QString, QVariant>> values;  // field name, value; others stay NULL
};

// Default rows of the tables of one database, in insertion order.
// itemMasterFolder is recorded as the folder of item master 1.
std::vector<DefaultRow> DefaultRows(DatabaseKind kind, const QString& itemMasterFolder = {});

}  // namespace nm::schema
