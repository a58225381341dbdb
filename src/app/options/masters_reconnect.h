// Pointing the master database NMRATBL8 at the master folder confirmed in the
// options dialog: the windows close what they hold on the masters, every
// master table of the data module is closed and the database takes the new
// folder; afterwards the item kind table and the windows' queries open again.
#pragma once

#include <QString>

namespace nm {

class TFrmDbm;

// Closes the listeners' master queries and the data module's master tables
// and points NMRATBL8 at `masterFolder`.
void reconnectMasters(TFrmDbm& dbm, const QString& masterFolder);

// Opens the item kind table TblHsy again and lets the listeners reopen their
// queries. Raises the table layer's error when the folder holds no usable
// item kind table.
void reopenMasters(TFrmDbm& dbm);

}  // namespace nm
