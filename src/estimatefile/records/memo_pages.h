// The memo pages an older or foreign estimate file carries, put into the
// memo table (M9memo.db): each page of the file replaces the page's text.
#pragma once

#include "platform/db/table.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace nm {

// `pages`: page number to the page's pieces joined byte for byte, so that a
// character cut between two pieces is whole again before it is decoded.
void replaceMemoPages(const std::map<int, QByteArray>& pages, const QString& key, db::Table& memoTable);

}  // namespace nm
