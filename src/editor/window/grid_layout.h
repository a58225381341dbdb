// The detail grid's columns as the estimate window shows them, computed
// from the layout rows (app/grid_patterns.h), and the column sets of the
// window's own treatment.
#pragma once

#include "app/grid_patterns.h"

#include <QString>
#include <vector>

namespace nm {

// Column sets of the window's own treatment.
bool isJapaneseInputColumn(const QString& field); // input method in Hiragana mode
bool isTaxInclusiveColumn(const QString& field);  // fSouTan, fSouKin

// A grid column as the window shows it.
struct GridColumnDef {
    QString field;
    int width = 0;  // screen pixels
    bool readOnly = false;
    int titleAlign = 0;
    bool japaneseInput = false;
    bool lineNumber = false;  // fGyoNo: the registry's line-number colours
};

// The columns CreateMeiGrid makes of the layout rows: the tax-inclusive
// columns only with tax treatment 3, widths scaled to the screen.
std::vector<GridColumnDef> gridColumnsFor(const std::vector<GridLayoutRow>& rows, int zSyori,
                                          int screenDpi);

// Width conversions between 96-dpi units and screen pixels, rounded half to
// even.
int toScreenWidth(int width96, int screenDpi);
int toStoredWidth(int screenWidth, int screenDpi);

// CheckJyogaiHin: a line is being changed, the restriction of item-master
// overwriting is on, and the name occurs in the protected list gOffHin.
bool CheckJyogaiHin(bool lineEditing, bool restricted, const QString& gOffHin,
                    const QString& field);

}  // namespace nm
