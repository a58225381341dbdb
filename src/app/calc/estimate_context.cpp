// Filling an estimate context from a header row; see estimate_context.h.
#include "app/calc/estimate_context.h"

#include "platform/db/table.h"

namespace nm {

int TextSettingValue(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

namespace {

// A header setting that may be stored as a number or as a one-character text.
int headerInt(db::Table& header, const char* name) {
    db::Field& f = header.FieldByName(QString::fromLatin1(name));
    if (f.IsNull()) return 0;
    if (f.DataType() == db::FieldType::Alpha) return TextSettingValue(f.AsString());
    return f.AsInteger();
}

}  // namespace

void LoadHeaderValues(EstimateContext& ctx, db::Table& header) {
    ctx.zRitsu = headerInt(header, "fZRitsu");
    ctx.zHasu = headerInt(header, "fZHasu");
    ctx.hasu = headerInt(header, "fHasu");
    ctx.kinHa = headerInt(header, "fKinHa");
    ctx.taniPer = headerInt(header, "fTaniPer");
}

}  // namespace nm
