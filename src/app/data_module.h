// The program-wide data module TFrmDbm (global FrmDbm): the three databases
// of the estimate program and one table component for each shared table.
//
//   NMRAINI8  DbIni  settings folder: estimate work tables, settings tables
//   NMRATBL8  DbTbl  master folder: the masters and the era table
//   NMRAHIN8  DbHin  item-master folder: the current item master
//
// Create() settles where the data lives before the main window exists: it
// runs the start-up checks, reads the folders from NM101.ini, runs the
// update mode on the first start after an installation (writing the folders
// of the database aliases into the ini file), creates the tables a fresh data
// folder lacks, finds the item-master folder through M9hink.DB and M10drv.DB,
// empties the work tables and makes the backup folder. Before it touches a
// table it locks the settings folder, so that a second program started on the
// same data folder (from another login, say) ends with a message instead of
// emptying the work tables under the first one's open estimates. Afterwards TblDrv
// (the settings row) and TblHsy (item kinds) stay open; every other table is
// opened by the code that uses it.
//
// The table components belong to sessions 0 (NMRAINI8), 1 (NMRATBL8) and
// 2 (NMRAHIN8), so that SessionTableClose(n) closes every table of one
// database before its folder changes.
#pragma once

#include "app/data_folder_lock.h"
#include "app/schema/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace nm {


class TFrmDbm {
public:
    // Builds the databases (without folders yet) and the table components;
    // touches no file.
    TFrmDbm();
    // Destroy().
    ~TFrmDbm();
    TFrmDbm(const TFrmDbm&) = delete;
    TFrmDbm& operator=(const TFrmDbm&) = delete;

    // The creation handler. Returns the start-up result code, also kept in
    // Tag (kStartGoOn or the code of the failing step, whose message has
    // been shown; see app/startup_checks.h). Any code but 0 ends the program.
    int Create();
    // The destroy handler: closes every table. Safe to call more than once.
    void Destroy();

    int Tag = 0;

    // The folder of one of the three databases with a trailing "/"; "" for
    // another name (compared exactly) or a database without a folder.
    QString GetAliasPath(const QString& databaseName) const;

    // Points the database named NMRAINI8, NMRATBL8 or NMRAHIN8 at another
    // folder (an empty one: no folder) after closing the tables of its
    // session. Raises nm::Error for another name.
    void SetDatabaseFolder(const QString& databaseName, const QString& folder);

    // Closes every table component of session myNo (0 NMRAINI8, 1 NMRATBL8,
    // 2 NMRAHIN8); any other number closes nothing.
    void SessionTableClose(int myNo);

    // The scratch folder of session 0 to 2: temp/prv0 .. temp/prv2 in the
    // program folder, with a trailing "/".
    QString PrivateDir(int session) const;

    // Databases.
    db::Database DbIni;
    db::Database DbTbl;
    db::Database DbHin;

    // Session 0, NMRAINI8: estimate work tables and settings.
    db::Table TblKen{DbIni, "M10KENMEI.DB"};
    db::Table TblKbn{DbIni, "M10KBN.DB"};
    db::Table TblMei{DbIni, "M9MEISAI.DB"};
    db::Table TblMei4{DbIni, "M9MEISAI.DB"};  // index "MeiIX4"
    db::Table TblMem{DbIni, "M9memo.db"};
    db::Table TblGrd{DbIni, "M7Grid.DB"};
    db::Table TblMLog{DbIni, "M10MisLog.db"};
    db::Table TblRep{DbIni, "M10RepName.DB"};
    db::Table TblPMei{DbIni, "M10PrtMei.DB"};
    db::Table TblWKen{DbIni, "M10WKEN.DB"};
    db::Table TblWKbn{DbIni, "M10WKBN.DB"};
    db::Table TblWMei{DbIni, "M9WMEI.DB"};
    db::Table TblDrv{DbIni, "M10drv.DB"};
    db::Table TblHik{DbIni, "M9hink.DB"};
    db::Table TblKKen{DbIni, "P3KENMEI.DB"};
    db::Table TblKMei{DbIni, "P3MEISAI.DB"};
    db::Table TblKKbn{DbIni, "P2KBN.DB"};
    db::Table TblKRep{DbIni, "P2RepName.DB"};
    db::Table TblKMem{DbIni, "P3Memo.DB"};
    db::Table TblGtoN{DbIni, "M10GtoN.DB"};
    db::Table TblWGtoN{DbIni, "M10WGtoN.DB"};

    // Session 1, NMRATBL8: masters.
    db::Table TblTis{DbTbl, "M8TIS.DB"};
    db::Table TblGrp{DbTbl, "M8GRP.DB"};
    db::Table TblTnt{DbTbl, "M10TNT.DB"};
    db::Table TblBco{DbTbl, "M6BCO.DB"};
    db::Table TblMbc{DbTbl, "M8MBC.DB"};
    db::Table TblTan{DbTbl, "M6TANI.DB"};
    db::Table TblKom{DbTbl, "M6KOM.DB"};
    db::Table TblFuk{DbTbl, "M9FUK.DB"};
    db::Table TblHsy{DbTbl, "M7HINCD.DB"};
    db::Table TblKis{DbTbl, "M9KIS.DB"};
    db::Table TblJMe{DbTbl, "M6JYOMEI.DB"};
    db::Table TblPrh{DbTbl, "M8PRH.db"};
    db::Table TblHat{DbTbl, "M6HAT.db"};
    db::Table TblSya{DbTbl, "M10SYA.db"};
    db::Table TblRki{DbTbl, "M10Rki.db"};  // index "ix2", newest era first

    // Session 2, NMRAHIN8: the current item master.
    db::Table TblHme{DbHin, "M9HIMST.DB"};
    db::Table TblHin{DbHin, "M9HINMEI.DB"};
    db::Table TblHin2{DbHin, "M9HINMEI.DB"};  // index "ix2"
    db::Table TblSet{DbHin, "M9HINSET.db"};

    // Calculation state kept for the calculation routines.
    int mKinHa = 0;
    int mTaniPer = 0;

private:
    struct Component {
        db::Table* table;
        int session;
    };

    int runCreate();
    void setFolder(int session, const QString& folder);
    bool isNewInstallation(const QString& settingsFolder) const;
    void prepareDatabase(db::Database& db, schema::DatabaseKind kind,
                         const QString& itemMasterFolder);
    void migrateItemMasterFolder(const QString& folder);
    std::optional<QString> currentItemMasterFolder();
    void lockSettingsFolder(const QString& settingsFolder);
    void emptyWorkTables();
    void makeBackupFolder();

    std::vector<Component> components_;
    // Held from the moment the settings folder is known until the module is
    // freed; no table is touched before.
    std::unique_ptr<FolderLock> folderLock_;
};

// The data module; set by the program entry for the life of the program.
extern TFrmDbm* FrmDbm;

// The data module; raises "データモジュールがありません。" before it is made.
TFrmDbm& DataModule();

// The backup folder of estimates: the settings folder + "BACKUP/"; empty
// until the data module made it.
extern QString gBackUpDir;

// FrmDbm->GetAliasPath(databaseName); "" while there is no data module.
QString GetAliasPath(const QString& databaseName);

}  // namespace nm
