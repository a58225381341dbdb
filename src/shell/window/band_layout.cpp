// Saving, restoring and adjusting the toolbar band layout.
#include "shell/window/band_layout.h"

#include <algorithm>

namespace nm {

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
        layout[i].width = std::max<int>((*saved.width)[i], kCollapsedBandWidth);
    }
    return layout;
}

namespace {
struct CaptionWidths {
    int onMin;
    int offMax;
};
constexpr CaptionWidths kCaptionWidths[kBandCount] = {
    {414, 174}, {854, 348}, {490, 192}, {625, 293}, {307, 197}};
}  // namespace

int captionsOnMinWidth(int toolbar) {
    return toolbar >= 1 && toolbar <= kBandCount ? kCaptionWidths[toolbar - 1].onMin : 0;
}

int captionsOffMaxWidth(int toolbar) {
    return toolbar >= 1 && toolbar <= kBandCount ? kCaptionWidths[toolbar - 1].offMax : 0;
}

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
    const int i = shown ? b : b + 1;
    if (b <= 0 || i >= kBandCount || layout[i].width != kCollapsedBandWidth) return;
    layout[b - 1].width = contentWidthOfPrevious;
    for (int k = i; k < kBandCount; ++k)
        if (layout[k].width == kCollapsedBandWidth) layout[k].width = before[k].width;
}

BandLayout standardBands(const std::array<int, kBandCount>& buttonsWidthOfToolbar, int dpi) {
    const int margin = dpi / 96 + 16;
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
