// Column layouts of the detail grid; see grid_layout.h.
#include "editor/window/grid_layout.h"

#include <cmath>

namespace nm {

namespace {

int roundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

bool isJapaneseInputColumn(const QString& field) {
    return columnIn(field, {"fMei", "fBikou", "fHatMei"}) ||
           field.startsWith(QLatin1String("fKaMei"), Qt::CaseInsensitive);
}

bool isTaxInclusiveColumn(const QString& field) { return columnIn(field, {"fSouTan", "fSouKin"}); }

// 100 units at 144 dpi give 150 pixels; 75 units at 120 dpi give 93.75, which rounds to 94.
int toScreenWidth(int width96, int screenDpi) { return roundHalfEven(double(width96) * screenDpi / 96.0); }

// A screenDpi of 0 or less returns the width unchanged. Otherwise it reverses toScreenWidth, so
// 150 pixels at 144 dpi give 100.
int toStoredWidth(int screenWidth, int screenDpi) {
    return screenDpi > 0 ? roundHalfEven(double(screenWidth) * 96.0 / screenDpi) : screenWidth;
}

std::vector<GridColumnDef> gridColumnsFor(const std::vector<GridLayoutRow>& rows, int zSyori,
                                          int screenDpi) {
    std::vector<GridColumnDef> out;
    for (const GridLayoutRow& r : rows) {
        // The tax-inclusive columns are dropped for every zSyori other than 3.
        if (isTaxInclusiveColumn(r.field) && zSyori != 3) continue;
        GridColumnDef c;
        c.field = r.field;
        c.width = toScreenWidth(r.width, screenDpi);
        c.readOnly = r.readOnly;
        c.titleAlign = r.titleAlign;
        c.japaneseInput = isJapaneseInputColumn(r.field);
        c.lineNumber = r.field.compare(QLatin1String("fGyoNo"), Qt::CaseInsensitive) == 0;
        out.push_back(c);
    }
    return out;
}

bool CheckJyogaiHin(bool lineEditing, bool restricted, const QString& gOffHin,
                    const QString& field) {
    // contains() tests for a substring and is case-sensitive, so a field also matches when it is
    // only part of a longer name in gOffHin.
    return lineEditing && restricted && !field.isEmpty() && gOffHin.contains(field);
}

}  // namespace nm
