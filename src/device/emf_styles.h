// Pen, brush and colour values between Qt and the metafile's records, one
// table for the recorder and the player.
#pragma once

#include "device/emf_format.h"

#include <QBrush>
#include <QColor>
#include <QPen>

namespace nm::emf {

uint32_t ColorRef(const QColor& color);
QColor FromColorRef(uint32_t ref);
uint32_t PenStyleOf(Qt::PenStyle style);
Qt::PenStyle QtPenStyle(uint32_t style);
// Brush style and hatch of a Qt brush; patterns without a metafile hatch
// are recorded as solid.
void BrushStyleOf(Qt::BrushStyle style, uint32_t* brushStyle, uint32_t* hatch);
Qt::BrushStyle QtBrushStyle(uint32_t brushStyle, uint32_t hatch);

}  // namespace nm::emf
