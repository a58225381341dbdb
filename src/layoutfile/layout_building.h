// What both layout readers (225-byte and 193-byte records) do alike when
// they build a layout form: checked fonts and digits, companion labels of
// numeric print items, the drawing order, the layout-2 flags, the check
// that every page layout has a row for the detail lines.
#pragma once

#include "layoutfile/layout_reader.h"
#include "layoutobjects/label_ex.h"

namespace nm {

// Thrown while reading when a record is damaged; the reader reports it.
struct LayoutDamaged {};

// An ASCII digit of the header; a zero byte (and "0") reads as 1.
int ReportDigit(int byte);
// A band height of the header or the layout table in 0.1 mm; a negative
// one (0xFFFF and the like) is damage.
int BandHeight(int64_t tenths);
// The tallest band height its signed 16-bit field holds, in 0.1 mm: a
// writer writes no taller one, which would read back negative.
constexpr int kTallestBand = 32767;
// A font of 1-1638 points; any other size is damage.
LayoutFont LayoutFontOf(const QString& name, int64_t size, int style, uint32_t color);
// The paper of a layout's paper code: 0-3 JIS B5, A4, JIS B4, A3 (4-7 the
// same, landscape), 8 and 9 continuous paper of 10 and 15 inches, 10 a user
// size of `userWidth` x `userLength`.
void SetPaperFromCode(TPageModel& page, int paper, int userWidth, int userLength);
// The header's orientation reconciled with the printer of `context` (when
// there is one): Landscape as the page prints, PrinterLandscape when
// landscape was set on the printer.
void ForceLayoutOrientation(TPageModel& page, const LayoutLoadContext& context);
// Items 29 and 30 get a "C" companion; numeric items aligned on the decimal
// point get a "C" (whole number) and a "B" (fraction) companion.
// `copySize`: the "C" companion of items 29 and 30 takes the item's Size.
void AddCompanions(TNMLabelEx& label, int item, const TPageModel& page,
                   const LayoutLoadContext& context, bool copySize);
// Sorts the drawing order and brings the objects to the front in that
// order from entry `from` on, each with its companions. `gridsFirst`: detail
// grids sort before other objects of equal key.
void RaiseInDrawingOrder(TLayoutForm& form, bool gridsFirst, int from);
// Pg2HFlg, Pg2CFlg, Pg2DFlg, Pg2FFlg and Page2Flg from the object names.
void SetLayoutTwoFlags(TLayoutForm& form);
// False with a message when a page layout has no row for the detail lines
// (a print would add pages without end).
bool CheckDetailRows(const TPageModel& page, QString* error);

}  // namespace nm
