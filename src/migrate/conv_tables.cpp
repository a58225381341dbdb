// The tool's database and work tables.
#include "migrate/conv_tables.h"

#include "app/schema/settings_tables.h"

namespace nm::migrate {

ConvTables::ConvTables(const QString& workFolder) : DB1(workFolder, db::Durability::Scratch) {
    // The settings tables keep their journal, as in the estimate program.
    for (const db::TableDef& def : schema::SettingsTables())
        DB1.SetFileDurability(def.fileName, db::Durability::Durable);
}

void ConvTables::openWorkTables() {
    for (db::Table* t : {&TblKen, &TblKbn, &TblMei, &TblGrd, &TblMem, &TblRep})
        if (!t->Active()) t->Open();
}

void ConvTables::closeWorkTables() {
    for (db::Table* t : {&TblKen, &TblKbn, &TblMei, &TblGrd, &TblMem, &TblRep}) t->Close();
}

}  // namespace nm::migrate
