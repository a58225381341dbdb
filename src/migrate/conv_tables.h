// The migration tool's database: the work folder of the estimate program
// (NM101's settings folder, named by "AliasIni" of nm101.ini beside the
// tool) and the tool's own table components on its work tables. Every old
// file is read into them under the one estimate number "FrmMis_cpy".
#pragma once

#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QString>

namespace nm::migrate {

// The estimate number of every file the tool reads.
inline const QString kMyMisName = QStringLiteral("FrmMis_cpy");

struct ConvTables {
    explicit ConvTables(const QString& workFolder);

    // TblKen, TblKbn, TblMei, TblGrd, TblMem and TblRep, opened for a
    // conversion and closed after it.
    void openWorkTables();
    void closeWorkTables();

    db::Database DB1;  // nmra40
    db::Table TblKen{DB1, "M10KENMEI.DB"};
    db::Table TblKbn{DB1, "M10KBN.DB"};
    db::Table TblMei{DB1, "M9MEISAI.DB"};
    db::Table TblGrd{DB1, "M7Grid.DB"};
    db::Table TblMem{DB1, "M9memo.db"};
    db::Table TblDrv{DB1, "M10drv.DB"};
    db::Table TblRep{DB1, "M10RepName.db"};
};

}  // namespace nm::migrate
