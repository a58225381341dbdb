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

class TNMGridBase;
// The brush and the six pens of a grid from a record's style fields.
void ApplyGridStyle(TNMGridBase& grid, const LayoutRecord& record,
                    const layout::GridStyleFields& fields, int slot);

}  // namespace nm
