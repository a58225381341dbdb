// Saving, restoring and adjusting the toolbar band layout.
#include "shell/window/band_layout.h"

#include <algorithm>
#include <vector>

namespace nm {

// Widths are clamped to the signed 16-bit range before the cast, so 40000 is stored as 32767.
// Flags become bytes of 0 or 1. All four values are present in the result.
SavedBands saveBands(const BandLayout& layout) {
    RegSettings::BandWidths width{};
    RegSettings::BandBytes breaks{}, visible{}, name{};
    for (int i = 0; i < kBandCount; ++i) {
        const Band& band = layout[i];
        width[i] = static_cast<qint16>(std::clamp(band.width, -32768, 32767));
        breaks[i] = band.breakBefore ? 1 : 0;
        visible[i] = band.visible ? 1 : 0;
        name[i] = static_cast<quint8>(band.toolbar);
    }
    return {width, breaks, visible, name};
}

SavedBands readSavedBands() {
    return {RegSettings::BarWidth(), RegSettings::BarBreak(), RegSettings::BarVisible(),
            RegSettings::BarName()};
}

// Each value is written only when present, so values that were missing on reading are not written
// back.
void writeSavedBands(const SavedBands& saved) {
    if (saved.width) RegSettings::SetBarWidth(*saved.width);
    if (saved.breaks) RegSettings::SetBarBreak(*saved.breaks);
    if (saved.visible) RegSettings::SetBarVisible(*saved.visible);
    if (saved.name) RegSettings::SetBarName(*saved.name);
}

int bandOfToolbar(const BandLayout& layout, int toolbar) {
    for (int i = 0; i < kBandCount; ++i)
        if (layout[i].toolbar == toolbar) return i;
    return -1;
}

// Example: visible, visible with break, hidden, visible, visible with break give rows 0, 1, -1, 1,
// 2. The first visible band opens row 0 whether or not it breaks.
std::array<int, kBandCount> bandRows(const BandLayout& layout) {
    std::array<int, kBandCount> rows{};
    int row = -1;
    for (int i = 0; i < kBandCount; ++i) {
        rows[i] = -1;
        if (!layout[i].visible) continue;
        if (row < 0 || layout[i].breakBefore) ++row;
        rows[i] = row;
    }
    return rows;
}

BandLayout moveBand(const BandLayout& layout, int band, int row, int position) {
    // A bad index, a hidden band or a negative row leaves the layout as it is.
    if (band < 0 || band >= kBandCount || !layout[band].visible || row < 0) return layout;
    const std::array<int, kBandCount> rows = bandRows(layout);
    // Hidden bands are -1, but the moved band is visible, so the maximum is at least 0.
    const int rowCount = 1 + *std::max_element(rows.begin(), rows.end());
    // The other bands of the target row, as indexes after the band is taken out.
    std::vector<int> members;
    for (int i = 0; i < kBandCount; ++i)
        if (i != band && row < rowCount && rows[i] == row) members.push_back(i < band ? i : i - 1);
    // Every existing row holds at least one visible band, so no other members means the band's own
    // row, where it is already alone.
    if (row < rowCount && members.empty()) return layout;  // alone in its own row

    std::vector<Band> seq(layout.begin(), layout.end());
    Band moved = seq[size_t(band)];
    seq.erase(seq.begin() + band);
    // The band that followed it in its row now starts that row.
    const bool startedRow = std::none_of(rows.begin(), rows.begin() + band, [&](int r) { return r == rows[band]; });
    if (startedRow)
        for (size_t j = size_t(band); j < seq.size(); ++j) {
            if (!seq[j].visible) continue;
            if (!seq[j].breakBefore) seq[j].breakBefore = moved.breakBefore;
            break;
        }

    // The default place is the end of the sequence, used for a new last row.
    size_t at = seq.size();
    if (row >= rowCount) {
        moved.breakBefore = true;
    } else if (position < int(members.size())) {
        at = size_t(members[size_t(std::max(position, 0))]);
        moved.breakBefore = position <= 0 && seq[at].breakBefore;
        if (position <= 0) seq[at].breakBefore = false;
    } else {
        at = size_t(members.back()) + 1;
        moved.breakBefore = false;
    }
    seq.insert(seq.begin() + std::ptrdiff_t(at), moved);
    BandLayout out;
    std::copy(seq.begin(), seq.end(), out.begin());
    return out;
}

// Without widths nothing is applied. For toolbars, band i pulls its saved toolbar from whichever
// band holds it; with saved names 2, 1, … band 0 swaps with band 1, so the toolbars stay a
// permutation.
BandLayout restoreBands(BandLayout layout, const SavedBands& saved) {
    if (!saved.width) return layout;
    if (saved.breaks)
        for (int i = 0; i < kBandCount; ++i) layout[i].breakBefore = (*saved.breaks)[i] != 0;
    if (saved.visible)
        for (int i = 0; i < kBandCount; ++i) layout[i].visible = (*saved.visible)[i] != 0;
    for (int i = 0; i < kBandCount; ++i) {
        if (saved.name) {
            const int toolbar = (*saved.name)[i];
            if (toolbar >= 1 && toolbar <= kBandCount) {
                const int holder = bandOfToolbar(layout, toolbar);
                if (holder >= 0) std::swap(layout[holder].toolbar, layout[i].toolbar);
            }
        }
        // A saved width below 9 is raised to the collapsed width.
        layout[i].width = std::max<int>((*saved.width)[i], kCollapsedBandWidth);
    }
    return layout;
}

namespace {
struct CaptionWidths {
    int onMin;
    int offMax;
};
// Indexed by toolbar number minus one; a number outside 1 to 5 gives 0 from both accessors.
constexpr CaptionWidths kCaptionWidths[kBandCount] = {
    {414, 174}, {854, 348}, {490, 192}, {625, 293}, {307, 197}};
}  // namespace

int captionsOnMinWidth(int toolbar) {
    return toolbar >= 1 && toolbar <= kBandCount ? kCaptionWidths[toolbar - 1].onMin : 0;
}

int captionsOffMaxWidth(int toolbar) {
    return toolbar >= 1 && toolbar <= kBandCount ? kCaptionWidths[toolbar - 1].offMax : 0;
}

// At 144 dots per inch, 414 becomes 621; integer division truncates.
int scaledToDpi(int pixels, int dpi) { return pixels * dpi / 96; }

void widenForCaptions(BandLayout& layout, int dpi) {
    for (Band& band : layout)
        band.width = std::max(band.width, scaledToDpi(captionsOnMinWidth(band.toolbar), dpi));
}

void narrowWithoutCaptions(BandLayout& layout, int dpi) {
    for (Band& band : layout)
        band.width = std::min(band.width, scaledToDpi(captionsOffMaxWidth(band.toolbar), dpi));
}

void restoreCollapsedBands(BandLayout& layout, const BandLayout& before, int b, bool shown,
                           int contentWidthOfPrevious) {
    // The first band that may have collapsed: b itself when shown, the one after it when hidden.
    const int i = shown ? b : b + 1;
    // Nothing happens for the first band, for an i past the last band, or when band i is not
    // collapsed.
    if (b <= 0 || i >= kBandCount || layout[i].width != kCollapsedBandWidth) return;
    layout[b - 1].width = contentWidthOfPrevious;
    // Only bands still exactly at the collapsed width get their earlier widths back.
    for (int k = i; k < kBandCount; ++k)
        if (layout[k].width == kCollapsedBandWidth) layout[k].width = before[k].width;
}

BandLayout standardBands(const std::array<int, kBandCount>& buttonsWidthOfToolbar, int dpi) {
    // This gives 17 at 96 or 144 dots per inch and 18 at 192.
    const int margin = dpi / 96 + 16;
    // Toolbar 5 goes in band 3 and toolbar 4 in band 4, the only band that breaks.
    static constexpr int order[kBandCount] = {1, 2, 3, 5, 4};
    BandLayout layout;
    for (int i = 0; i < kBandCount; ++i) {
        layout[i].toolbar = order[i];
        layout[i].width = buttonsWidthOfToolbar[order[i] - 1] + margin;
        layout[i].visible = true;
        layout[i].breakBefore = i == 4;
    }
    return layout;
}

}  // namespace nm
