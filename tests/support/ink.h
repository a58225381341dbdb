// Counting ink: the dark pixels of a drawn picture, so that tests compare
// how heavy a text is drawn without comparing pixels one by one.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace nm::test {

// Pixels of `area` (the whole picture when empty) darker than mid-grey.
inline int DarkPixels(const QImage& image, QRect area = QRect()) {
    if (area.isEmpty()) area = image.rect();
    area &= image.rect();
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

}  // namespace nm::test
