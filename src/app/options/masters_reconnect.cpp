// Reconnection of the master database after the options dialog's OK.
#include "app/options/masters_reconnect.h"

#include "app/data_module.h"
#include "app/options/options_listeners.h"

namespace nm {

void reconnectMasters(TFrmDbm& dbm, const QString& masterFolder) {
    notifyMastersClosing();
    dbm.SetDatabaseFolder(QStringLiteral("NMRATBL8"), masterFolder);
}

void reopenMasters(TFrmDbm& dbm) {
    dbm.TblHsy.Open();
    notifyMastersReopened();
}

}  // namespace nm
