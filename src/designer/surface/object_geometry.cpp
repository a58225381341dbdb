// Display bounds and logical sizes of the layout objects.
#include "designer/surface/object_geometry.h"

#include "layoutobjects/device_geometry.h"
#include "layoutobjects/grids/hiroi_grid.h"
#include "layoutobjects/grids/line_grid_ex.h"
#include "layoutobjects/grids/meisai_grid_ex.h"
#include "layoutobjects/image_ex.h"
#include "layoutobjects/label_ex.h"
#include "layoutobjects/screen_units.h"
#include "layoutobjects/shape_ex.h"

#include <QRect>
#include <array>
#include <QWidget>

namespace nm::designer {

namespace {

// The 16-bit logical size of the object, or null (take-off grid and others).
TNMPrintableSize* IntegerSize(QWidget* object) {
    // Each of these classes has its own 16-bit Size member, found by its dynamic type.
    if (auto* o = dynamic_cast<TNMLabelEx*>(object)) return &o->Size;
    if (auto* o = dynamic_cast<TNMShapeEx*>(object)) return &o->Size;
    if (auto* o = dynamic_cast<TNMImageEx*>(object)) return &o->Size;
    if (auto* o = dynamic_cast<TNMLineGridEx*>(object)) return &o->Size;
    if (auto* o = dynamic_cast<TNMMeisaiGridEx*>(object)) return &o->Size;
    return nullptr;
}

TNMPrintableSizeF* FloatSize(QWidget* object) {
    // Only the take-off grid holds its size in floating-point millimetres.
    auto* grid = dynamic_cast<TNMHiroiGrid*>(object);
    return grid ? &grid->Size : nullptr;
}

// Coordinates in the order of LogicalSize and of the display rectangle.
constexpr TNMPrintableSize::Index kIndexes[4] = {TNMPrintableSize::kLeft, TNMPrintableSize::kTop,
                                                 TNMPrintableSize::kWidth, TNMPrintableSize::kHeight};

std::array<int, 4> DisplayValues(const QWidget* object) {
    const QRect r = object->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

std::array<bool, 4> Flags(Coordinates which) { return {which.left, which.top, which.width, which.height}; }

}  // namespace

LogicalSize GetObjectLSize(const QWidget* object) {
    // The cast is needed because the helpers take non-const widgets; here the size is only read.
    auto* o = const_cast<QWidget*>(object);
    std::array<int, 4> v{};
    if (const TNMPrintableSize* size = IntegerSize(o))
        for (int i = 0; i < 4; ++i) v[i] = size->ByIndex(kIndexes[i]);
    else if (const TNMPrintableSizeF* size = FloatSize(o))
        for (int i = 0; i < 4; ++i) v[i] = RoundHalfAway(size->ByIndex(kIndexes[i]) * 10);
    // A widget of neither kind returns all zeros.
    return {v[0], v[1], v[2], v[3]};
}

void SetObjectLSize(QWidget* object, const LogicalSize& lsize) {
    const int v[4] = {lsize.left, lsize.top, lsize.width, lsize.height};
    if (TNMPrintableSize* size = IntegerSize(object))
        for (int i = 0; i < 4; ++i) size->SetByIndex(kIndexes[i], static_cast<int16_t>(v[i]));
    else if (TNMPrintableSizeF* size = FloatSize(object))
        for (int i = 0; i < 4; ++i) size->SetByIndex(kIndexes[i], v[i] / 10.0L);
}

void PutDSizeToLSize(QWidget* object, int ppi, Coordinates which) {
    const std::array<int, 4> display = DisplayValues(object);
    const std::array<bool, 4> flags = Flags(which);
    TNMPrintableSize* size = IntegerSize(object);
    TNMPrintableSizeF* sizeF = FloatSize(object);
    for (int i = 0; i < 4; ++i) {
        // Coordinates that are not flagged keep their logical value.
        if (!flags[i]) continue;
        // Pixels go to millimetres, then to rounded tenths. For example, 96 pixels at 96 ppi give
        // 25.4 mm and then 254.
        const int tenths = RoundHalfAway(static_cast<long double>(PixelsToMm(display[i], ppi)) * 10);
        if (size) size->SetByIndex(kIndexes[i], static_cast<int16_t>(tenths));
        // The take-off grid gets the rounded tenths over 10, so both kinds of size land on the
        // same 0.1 mm step.
        if (sizeF) sizeF->SetByIndex(kIndexes[i], tenths / 10.0L);
    }
}

void PutLSizeToDSize(QWidget* object, int ppi, Coordinates which) {
    TNMPrintableSize* size = IntegerSize(object);
    TNMPrintableSizeF* sizeF = FloatSize(object);
    // Widgets without a logical size keep their geometry.
    if (!size && !sizeF) return;
    std::array<int, 4> display = DisplayValues(object);
    const std::array<bool, 4> flags = Flags(which);
    for (int i = 0; i < 4; ++i) {
        // Coordinates that are not flagged keep their current display value.
        if (!flags[i]) continue;
        display[i] = size ? MmToPixels(ppi, size->ByIndex(kIndexes[i]) / 10.0L)
                          : MmToPixels(ppi, sizeF->ByIndex(kIndexes[i]));
    }
    object->setGeometry(display[0], display[1], display[2], display[3]);
}

}  // namespace nm::designer
