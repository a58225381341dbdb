// Opening the item master editor; see item_master_opener.h.
#include "masters/item_master_opener.h"

#include "app/data_module.h"
#include "masters/item_master_window.h"
#include "platform/messages.h"

namespace nm {

namespace {

// Opens the table if needed and refreshes it so a folder change made in the editor is seen. Any
// exception gives 0.
int currentHikCD(TFrmDbm& dbm) {
    try {
        if (!dbm.TblDrv.Active()) dbm.TblDrv.Open();
        dbm.TblDrv.Refresh();
        return dbm.TblDrv.FieldByName("fHikCD").AsInteger();
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

int ItemMasterPageOf(const QString& sender) {
    if (sender == QLatin1String("MnHme")) return TFrmHin::Tbs2;
    if (sender == QLatin1String("MnHsy") || sender == QLatin1String("MnHsy2")) return TFrmHin::Tbs3;
    if (sender == QLatin1String("MnHik")) return TFrmHin::Tbs4;
    return TFrmHin::Tbs1;
}

ItemMasterSession OpenItemMaster(TFrmDbm& dbm, QWidget* owner, const QString& sender) {
    ItemMasterSession session;
    session.hikBefore = currentHikCD(dbm);
    int page = ItemMasterPageOf(sender);
    // The kinds and folders pages skip the check, because the folder page is where a folder gets
    // registered.
    if (page != TFrmHin::Tbs3 && page != TFrmHin::Tbs4) {
        // The flag starts true, so a failure to open the folder table is treated as no folder
        // registered: a warning, then the folder page.
        bool empty = true;
        try {
            const bool wasOpen = dbm.TblHik.Active();
            if (!wasOpen) dbm.TblHik.Open();
            empty = dbm.TblHik.IsEmpty();
            // The table is closed only when this function opened it.
            if (!wasOpen) dbm.TblHik.Close();
        } catch (const std::exception&) {
        }
        if (empty) {
            messages().beep();
            showMessage(QStringLiteral("品名ﾏｽﾀが品名管理ﾌｧｲﾙに登録されていません。使用する品名ﾏｽﾀを品名管理ﾌｧｲﾙ "
                                       "に登録してください。"),
                        MsgIcon::Warning);
            page = TFrmHin::Tbs4;
        }
    }
    {
        TFrmHin form(dbm, owner);
        form.SetActivePage(TFrmHin::Page(page));
        // SetActivePage blocks the tab signal, so the page change is run here to bind the
        // navigator and show the count.
        form.PgcHinChange();
        form.exec();
    }
    dbm.TblHme.Close();
    session.hikAfter = currentHikCD(dbm);
    return session;
}

}  // namespace nm
