// Counting ink: the dark pixels of a drawn picture, so that tests compare
// how heavy a text is drawn without comparing pixels one by one.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <vector>

namespace nm::test {

// A pixel darker than mid-grey (read directly from a grey picture, which
// large pictures are best converted to first).
inline bool IsInk(const QImage& image, int x, int y) {
    if (image.format() == QImage::Format_Grayscale8) return image.constScanLine(y)[x] < 128;
    return qGray(image.pixel(x, y)) < 128;
}

// Pixels of `area` (the whole picture when empty) darker than mid-grey.
inline int DarkPixels(const QImage& image, QRect area = QRect()) {
    if (area.isEmpty()) area = image.rect();
    area &= image.rect();
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsInk(image, x, y)) ++dark;
    return dark;
}

// The smallest rectangle holding the dark pixels of `area` (the whole
// picture when empty); empty when there are none.
inline QRect InkBounds(const QImage& image, QRect area = QRect()) {
    if (area.isEmpty()) area = image.rect();
    area &= image.rect();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsInk(image, x, y)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The pixels of `thick` that are not dark although they lie within
// `radius` pixels (steps across and down, a diamond) of a dark pixel of
// `thin` in `thinArea`, shifted by `shift`: where `thick` falls short of the
// ink of `thin` widened on every side, as white inside a thickened stroke
// does.
inline int ShortOfWidened(const QImage& thin, QRect thinArea, QPoint shift, const QImage& thick, int radius) {
    thinArea &= thin.rect();
    const QRect box = thinArea.adjusted(-radius, -radius, radius, radius);
    const int w = box.width(), h = box.height(), far = w + h;
    // Steps from each pixel of the box to the nearest ink of `thin`: two
    // passes, from the upper left and from the lower right.
    std::vector<int> steps(size_t(w) * h, far);
    auto at = [&](int x, int y) -> int& { return steps[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QPoint p = box.topLeft() + QPoint(x, y);
            if (thinArea.contains(p) && IsInk(thin, p.x(), p.y())) at(x, y) = 0;
            if (x > 0) at(x, y) = std::min(at(x, y), at(x - 1, y) + 1);
            if (y > 0) at(x, y) = std::min(at(x, y), at(x, y - 1) + 1);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            if (x + 1 < w) at(x, y) = std::min(at(x, y), at(x + 1, y) + 1);
            if (y + 1 < h) at(x, y) = std::min(at(x, y), at(x, y + 1) + 1);
        }
    int shortfall = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (at(x, y) > radius) continue;
            const QPoint p = box.topLeft() + QPoint(x, y) + shift;
            if (!thick.rect().contains(p) || !IsInk(thick, p.x(), p.y())) ++shortfall;
        }
    return shortfall;
}

}  // namespace nm::test
