// Loading the settings globals from the settings row.
#include "shell/settings_globals.h"

#include "platform/db/table.h"

namespace nm {

int gSuSyo = 3;
int gTanSyo = 1;
int gSuHa = 1;
int gSouTanSyo = 1;
int gKinHa = 1;
int gGSyori = 1;
bool gMeiCopyFlg = false;
bool gUndoFlg = false;

namespace {
// Reads an integer field and gives def when the field is Null or its trimmed text is not a number;
// for example " 2 " gives 2, and "x" gives def.
int fieldOr(db::Table& table, const char* name, int def) {
    db::Field& field = table.FieldByName(QString::fromLatin1(name));
    if (field.IsNull()) return def;
    bool ok = false;
    const int value = field.AsString().trimmed().toInt(&ok);
    return ok ? value : def;
}
}  // namespace

QString loadSettingsGlobals(db::Table& TblDrv) {
    gSuSyo = fieldOr(TblDrv, "fSuSyo", 3);
    gTanSyo = fieldOr(TblDrv, "fTanSyo", 1);
    gSuHa = fieldOr(TblDrv, "fSuHa", 1);
    // Not read from the table: it is reset to 1 on each load.
    gSouTanSyo = 1;
    gKinHa = fieldOr(TblDrv, "fKinHa", 1);
    gGSyori = fieldOr(TblDrv, "fGSyori", 1);
    gMeiCopyFlg = false;
    gUndoFlg = false;
    // The item text is answered only when fOffHSW reads as 1; a Null or non-numeric switch counts
    // as 0 and gives an empty string.
    return fieldOr(TblDrv, "fOffHSW", 0) == 1 ? TblDrv.FieldByName(QStringLiteral("fOffHin")).AsString()
                                               : QString();
}

}  // namespace nm
