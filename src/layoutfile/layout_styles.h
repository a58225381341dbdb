// Colours, pens, brushes and fonts as the layout records store them.
#pragma once

#include "layoutfile/layout_fields.h"
#include "layoutobjects/layout_font.h"

#include <QBrush>
#include <QPen>

namespace nm {

// 0x00BBGGRR, or a system colour (high byte 0xFF): the window colour reads
// as white, every other system colour as black.
QColor LayoutColor(uint32_t value);
// Pen styles 0-4 and 5 (clear); 6, 7 and anything above draw solid.
Qt::PenStyle LayoutPenStyle(int style);
// Brush styles 0 solid, 1 clear, 2-7 hatches; anything else solid.
Qt::BrushStyle LayoutBrushStyle(int style);

// The reverse, as the designer writes them: a colour as 0x00BBGGRR, a Qt
// pen or brush style as its code (styles without one: 0).
uint32_t LayoutColorValue(const QColor& color);
int LayoutPenStyleCode(Qt::PenStyle style);
int LayoutBrushStyleCode(Qt::BrushStyle style);

class TNMGridBase;
// The brush and the six pens of a grid from a record's style fields.
void ApplyGridStyle(TNMGridBase& grid, const LayoutRecord& record,
                    const layout::GridStyleFields& fields, int slot);
// And into them: one pen colour (the left pen's) for all six pens.
void StoreGridStyle(const TNMGridBase& grid, LayoutRecord& record, const layout::GridStyleFields& fields,
                    int slot);

}  // namespace nm
