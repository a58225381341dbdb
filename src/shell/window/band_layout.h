// The layout of the toolbar bands: which toolbar each of the five bands holds,
// its width, whether it is visible and whether it starts a new row.
//
// Kept apart from the widgets so that saving it to the registry, restoring
// it, switching button captions and the band rules of the toolbar menu can be
// computed and tested without a window. The registry holds the layout as
// four binary values: BarWidth (five signed 16-bit widths), BarBreak,
// BarVisible and BarName (five bytes each; BarName holds the toolbar numbers
// 1 to 5).
#pragma once

#include "platform/settings/registry_settings.h"

#include <array>
#include <optional>

namespace nm {

inline constexpr int kBandCount = 5;
// A band that the bar has collapsed shows only its grip, this wide.
inline constexpr int kCollapsedBandWidth = 9;

struct Band {
    int toolbar = 1;  // 1 to 5: ToolBar1 .. ToolBar5
    int width = 0;    // pixels
    bool visible = true;
    bool breakBefore = false;  // starts a new row

    bool operator==(const Band&) const = default;
};

using BandLayout = std::array<Band, kBandCount>;

// The four registry values of a layout; a value that is missing or of
// another length is nullopt.
struct SavedBands {
    std::optional<RegSettings::BandWidths> width;
    std::optional<RegSettings::BandBytes> breaks;   // 0 or 1
    std::optional<RegSettings::BandBytes> visible;  // 0 or 1
    std::optional<RegSettings::BandBytes> name;     // 1 to 5
};

SavedBands saveBands(const BandLayout& layout);
// Reads and writes the four values in the registry (BarWidth, BarBreak,
// BarVisible, BarName, written in this order).
SavedBands readSavedBands();
void writeSavedBands(const SavedBands& saved);

// Applies saved values to a layout, as the first show does: nothing changes
// without the widths; then breaks, visibility and toolbars with widths are
// applied in three passes, each of the other three values only when it was
// read. A width below a collapsed band's is raised to it. A toolbar number outside 1..5
// leaves the band's toolbar as it is; a band given a toolbar that another
// band holds swaps with it, so every toolbar stays in exactly one band.
BandLayout restoreBands(BandLayout layout, const SavedBands& saved);

// The row of each band as the bar places them (a visible band starts a row
// when it is the first or breaks before itself); -1 for a hidden band.
std::array<int, kBandCount> bandRows(const BandLayout& layout);

// A visible band dragged to another place: into row `row` (as bandRows
// numbers the rows before the move; the number of rows gives a new last
// row) before the `position`-th of that row's other visible bands (at the
// end when there are fewer). The band keeps its toolbar, width and
// visibility; breaks are set so that the other bands keep their rows.
BandLayout moveBand(const BandLayout& layout, int band, int row, int position);

// The index of the band that holds a toolbar, or -1.
int bandOfToolbar(const BandLayout& layout, int toolbar);

// Band widths for the captions switch, at 96 dots per inch.
int captionsOnMinWidth(int toolbar);
int captionsOffMaxWidth(int toolbar);
// A width at 96 dots per inch scaled to the screen (integer, truncating).
int scaledToDpi(int pixels, int dpi);

// Captions on: no band narrower than its toolbar's at-least width.
void widenForCaptions(BandLayout& layout, int dpi);
// Captions off: no band wider than its toolbar's at-most width.
void narrowWithoutCaptions(BandLayout& layout, int dpi);

// After a toolbar's band b was shown or hidden, gives collapsed bands back
// their widths. `before` holds the widths recorded before the change;
// contentWidth is what the toolbar in band b - 1 needs (its buttons, indent
// and margin).
void restoreCollapsedBands(BandLayout& layout, const BandLayout& before, int b, bool shown,
                           int contentWidthOfPrevious);

// The standard layout: ToolBar1, 2, 3 and 5 on the first row, ToolBar4 alone
// on the second, all visible, each band as wide as its toolbar's buttons
// (widths indexed by toolbar number - 1) plus dpi / 96 + 16.
BandLayout standardBands(const std::array<int, kBandCount>& buttonsWidthOfToolbar, int dpi);

}  // namespace nm
