// Reading a layout file of 225-byte records (or of the 207-byte records of
// ".rp1", the same fields cut short, without pictures) into a layout form:
// objects on their band panels, named by kind, band and layout ("SPr",
// "IPr", "LPr", "KPr", "GPr", "MPr", "HPr"), the page model, the drawing
// order.
//
// A damaged layout (a record cut short, a report kind that is no digit, a
// font size outside 1-1638 points, a ruled grid of more than 20 columns, a
// page layout without a row for the detail lines) is refused with a
// message; objects made before the damage was found stay with the form,
// which frees them.
#pragma once

#include "layoutfile/layout_file.h"
#include "layoutfile/layout_form.h"
#include "layoutfile/printitems/print_item_catalog.h"

#include <functional>

namespace nm {

struct DeviceMode;

struct LayoutLoadContext {
    // The open estimate's print kind (1 estimate, 2 invoice, 3 other); 0
    // when no estimate is open. Picks the texts of print items 7, 8, 9.
    int estimatePrintKind = 0;
    // Decimals of quantities and unit prices (the settings' copies).
    int suSyo = 0;
    int tanSyo = 0;
    // Fills the print items of a band (1 page head, 3 page foot) after the
    // objects are made; unset: the items keep their blank captions.
    std::function<void(TLayoutForm&, int band)> fillPrintItems;
    // The printer's device mode, on which the header forces the layout's
    // orientation; unset: the layout's own orientation stands.
    DeviceMode* printer = nullptr;
    // TateFlg: print in the printer's orientation rather than the layout's.
    bool followPrinter = false;
    // The designer's preview and print: the text records are not read,
    // pictures come only from the layout's picture data, print items get
    // no companion labels, a ruled grid takes its record's rows only for
    // report kinds 1 and 5 (which also lay the detail band's ruled grids
    // over the detail area), take-off grids are placed as detail grids
    // are, no page layout is refused for want of detail rows (every layout
    // prints one page), and every print item shows its sample text under
    // `samples`.
    bool designer = false;
    printitems::SampleSettings samples;
};

bool FileLoadPro(TLayoutForm& form, const QString& path, const LayoutLoadContext& context,
                 QString* error);
// The same from records already read from `path` (beside which older
// layouts keep their pictures).
bool LoadLayoutRecords(TLayoutForm& form, const LayoutFile& file, const QString& path,
                       const LayoutLoadContext& context, QString* error);

// Reading an old layout of 193-byte records (".nrp"): lengths in
// millimetres become 0.1 mm; a length that is no number or lies beyond the
// 16-bit range is damage. `fPixel` is the screen resolution at which layouts
// before version 202 placed their ruled-grid rules.
bool FileLoad(TLayoutForm& form, const QString& path, int fPixel, const LayoutLoadContext& context,
              QString* error);

// The picture data of picture `number` from the kind 16 records starting at
// record `first`: the chunks of consecutive records of that number, at most
// the stated total and never more than those records hold.
QByteArray CollectPictureData(const LayoutFile& file, size_t first, int number);

}  // namespace nm
