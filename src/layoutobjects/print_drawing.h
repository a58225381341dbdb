// The drawing of layout objects on a printer or metafile page.
//
// Every routine takes the owner (its Tag cancels), the device, the object
// and offsets in 0.1 mm added to the object's own position (the band's or
// the page's place on the paper). The device's resolution and physical
// offset are read at every call, so one routine serves every device.
#pragma once

#include "layoutobjects/device_geometry.h"
#include "layoutobjects/layout_font.h"

namespace nm {

class TNMHiroiGrid;
class TNMLabelEx;
class TNMShapeEx;
class TNMImageEx;
class TNMLineGridEx;
class TNMMeisaiGridEx;

// Numeric text of a print item as printed: with ShowKanma, "," inserted
// every three digits left of the point (never after a leading "-"); with
// ShowYen and a text, the yen sign in front. Text with any character other
// than digits, "-" and "." is left as it is.
QString FormatPrintedNumber(const QString& text, bool showKanma, bool showYen);

// Where a print item's text goes on the device: the rectangle (grown to
// the text with MAuto, 4 pixels lower for underlined text), the text as
// printed, the extra character spacing of the label's FontSpace, and
// whether it is drawn as formatted text (CR LF in it or WordWrap) with
// `format`. Selects `font` and the spacing and sets the brush (clear for a
// transparent label, else white). `designer`: the designer's text, drawn
// as formatted text only for CR LF and, auto-sized, grown from its left
// edge (right-aligned keeping its right edge, centred ones too).
struct ItemTextPlace {
    DeviceRect rect;
    QString text;
    int extra = 0;
    bool multiLine = false;
    unsigned format = 0;
};
ItemTextPlace PlaceItemText(DrawingDevice& device, const TNMLabelEx& label, const LayoutFont& font,
                            int mode, int offsetY, int offsetX, bool designer = false);
// Left edge of one line of text aligned in the rectangle.
int AlignedTextX(DrawingDevice& device, const DeviceRect& r, TAlignment alignment,
                 const QString& text);

// Mode 0: offsets in 0.1 mm before conversion; mode 1: offsets in device
// pixels after conversion (the list prints).
//
// An owner with DesignerDrawing draws the designer's text: one line of it
// is cut at the box's edge (never shrunk), formatted text keeps the
// letter spacing and a WordWrap without CR LF is ignored. Clipping to the
// box ends with the owner's ClipInForce put back.
void DrawItemText(const TPrintOwner& owner, DrawingDevice& device, const TNMLabelEx& label,
                  int mode, int offsetY, int offsetX);
void DrawShapeItem(const TPrintOwner& owner, DrawingDevice& device, const TNMShapeEx& shape,
                   int offsetY, int offsetX);
// Pictures of the detail band keep their proportions, centred in the frame;
// others are stretched to it. An owner with DesignerDrawing stretches
// every picture into its box, clipped to it, the owner's ClipInForce put
// back afterwards.
void DrawImageItem(const TPrintOwner& owner, DrawingDevice& device, const TNMImageEx& image,
                   int offsetY, int offsetX);
void DrawLineGridItem(const TPrintOwner& owner, DrawingDevice& device, const TNMLineGridEx& grid,
                      bool fill, int offsetY, int offsetX);
// A detail grid placed on a band: rows at exact fractions of its height.
void DrawMeisaiGridItem(const TPrintOwner& owner, DrawingDevice& device,
                        const TNMMeisaiGridEx& grid, bool fill, int offsetY, int offsetX);
// A take-off grid: rows by carried rounding half away from zero, the rule
// after an even column with the vertical pen and the rule closing a pair
// with the left pen, no fill.
void DrawHiroiGridItem(const TPrintOwner& owner, DrawingDevice& device, const TNMHiroiGrid& grid,
                       int offsetY, int offsetX);
// The detail grid of a detail page: rows by carried rounding.
void DrawMeisaiGridLines(const TPrintOwner& owner, DrawingDevice& device,
                         const TNMMeisaiGridEx& grid, bool fill, int offsetY, int offsetX);
// Fill the grid's rectangle with its brush, its top no higher than floorY
// (0.1 mm on the paper).
void FillLineGridBack(const TPrintOwner& owner, DrawingDevice& device, const TNMLineGridEx& grid,
                      int floorY, int offsetY, int offsetX);
void FillMeisaiGridBack(const TPrintOwner& owner, DrawingDevice& device,
                        const TNMMeisaiGridEx& grid, int floorY, int offsetY, int offsetX);

// The floors of text fitting: the run's fitting goes down to 3 points; a
// text of the page head that shrinks on its own stops at 7, the smallest a
// customer reads without effort.
constexpr int kSmallestFitPoints = 3;
constexpr int kSmallestHeadPoints = 7;

// Text fitting of print items, measured on the printer (`printer`): the
// largest size down to `smallest` points at which the text fits the item's
// width. The fraction companion of an item (name with "B" as ninth
// character) takes the size its main item left on the printer.
int FitFontToWidth(DrawingDevice& printer, const QString& text, const TNMLabelEx& label, int style,
                   int smallest = kSmallestFitPoints);
// The floor to which a print item's one-line text is shrunk into its frame
// whether or not the run fits its texts, or 0 when it keeps its size: a
// value (a number with its separators and yen mark) down to 3 points, so
// that it never runs over the item beside it; any other text of the page
// head (band 1: the customer, the destination, the construction's name)
// down to 7, so that a name of its field's full length stays readable
// inside its box. Auto-sized items keep their size.
int ShrinkFloor(const TNMLabelEx& label, const QString& shown);
// True when the text at that size and style is wider than the item; for an
// item that wraps its text, when its lines need more than the item's height.
bool TextOverflowsItem(DrawingDevice& printer, const QString& text, const TNMLabelEx& label,
                       int size, int style);
// The largest size down to 1 point at which the text fits the item's frame
// in lines, measured on `canvas` at the printer's resolution; the canvas is
// left at that size.
int FitFontToFrame(DrawingDevice& canvas, DrawingDevice& printer, const QString& text,
                   const TNMLabelEx& label);

}  // namespace nm
